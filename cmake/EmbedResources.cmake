# Generates one assembler file that pulls every file below DIR into the binary with
# .incbin, and a C++ table that hands them to platform::EmbeddedResources by name.
# GENERATED lists files made at build time (absolute paths), embedded under their file name;
# GENERATED_BY names the targets that make them.
function(soltarin_embed_resources target dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "GENERATED;GENERATED_BY")
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${dir} ${dir}/*)
  list(FILTER files EXCLUDE REGEX "(LICENSE|OFL)[^/]*$")
  list(SORT files)
  set(paths "")
  foreach(f ${files})
    list(APPEND paths ${dir}/${f})
  endforeach()
  foreach(g ${arg_GENERATED})
    get_filename_component(name ${g} NAME)
    list(APPEND files ${name})
    list(APPEND paths ${g})
  endforeach()
  set(asm "${CMAKE_CURRENT_BINARY_DIR}/${target}.S")
  set(cpp "${CMAKE_CURRENT_BINARY_DIR}/${target}.cpp")
  set(asm_text "  .section .rodata\n")
  set(decl "")
  set(rows "")
  set(i 0)
  foreach(f ${files})
    list(GET paths ${i} path)
    string(APPEND asm_text "  .global soltarin_res_${i}_begin\n  .global soltarin_res_${i}_end\n  .balign 16\nsoltarin_res_${i}_begin:\n  .incbin \"${path}\"\nsoltarin_res_${i}_end:\n  .byte 0\n")
    string(APPEND decl "extern const unsigned char soltarin_res_${i}_begin[];\nextern const unsigned char soltarin_res_${i}_end[];\n")
    string(APPEND rows "    {\"${f}\", soltarin_res_${i}_begin, soltarin_res_${i}_end},\n")
    math(EXPR i "${i} + 1")
  endforeach()
  string(APPEND asm_text "  .section .note.GNU-stack,\"\",@progbits\n")
  file(GENERATE OUTPUT ${asm} CONTENT "${asm_text}")
  file(GENERATE OUTPUT ${cpp} CONTENT
"// Generated from ${dir}; do not edit.
#include \"platform/resources/EmbeddedResources.h\"
extern \"C\" {
${decl}}
namespace {
struct Row { const char* name; const unsigned char* begin; const unsigned char* end; };
const Row kRows[] = {
${rows}    {nullptr, nullptr, nullptr}};
}  // namespace
void registerEmbeddedResources() {
  for (const Row* r = kRows; r->name; ++r)
    platform::EmbeddedResources::add(r->name, r->begin, static_cast<size_t>(r->end - r->begin));
}
")
  add_library(${target} STATIC ${asm} ${cpp})
  set_source_files_properties(${asm} PROPERTIES OBJECT_DEPENDS "${paths}")
  if(arg_GENERATED_BY)
    add_dependencies(${target} ${arg_GENERATED_BY})
  endif()
endfunction()
