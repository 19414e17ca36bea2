/*
 * Picks one of five fixed colour sets by comparing the template name with four known strings and
 * falling back to the last set.
 */
#include "Palette.h"

namespace artgen {

// Each return fills the struct by position, in the order its fields are declared. All fourteen
// values are Colors, so swapped entries, or a field inserted in the middle of Palette, would still
// compile and quietly shift the colours. In the Green set, 0x8fc86c is the accent only because
// both come sixth.
Palette Palette::forTemplate(const std::string& name) {
  using C = Color;
  if (name == "Red") {
    return {C::hex(0x2a0a18), C::hex(0x62203a), C::hex(0xb8526a), C::hex(0xf4b88e),
            C::hex(0xffdc94), C::hex(0xe46a82), C::hex(0xe9b552), C::hex(0xfff0ea),
            C::hex(0x1a050d), C::hex(0x7a2a44), C::hex(0x561a30), C::hex(0x35101e),
            C::hex(0x541228), C::hex(0xf6d896)};
  }
  if (name == "Blue") {
    return {C::hex(0x050f26), C::hex(0x123062), C::hex(0x4274ad), C::hex(0xa8cbec),
            C::hex(0xeef5ff), C::hex(0x80b4e6), C::hex(0xcdd7e2), C::hex(0xf2f7ff),
            C::hex(0x030917), C::hex(0x22426e), C::hex(0x16304f), C::hex(0x0b1c36),
            C::hex(0x12295a), C::hex(0xe4ecf6)};
  }
  if (name == "Green") {
    return {C::hex(0x0a2117), C::hex(0x1f4a34), C::hex(0x6f9b63), C::hex(0xeee6bc),
            C::hex(0xfff4cc), C::hex(0x8fc86c), C::hex(0xeadfb2), C::hex(0xfbf8e8),
            C::hex(0x06140d), C::hex(0x4a7a48), C::hex(0x2e5a34), C::hex(0x183a24),
            C::hex(0x184430), C::hex(0xf2e9c4)};
  }
  if (name == "Yellow") {
    return {C::hex(0x3a1c06), C::hex(0x8e4f10), C::hex(0xe2a232), C::hex(0xfff1c4),
            C::hex(0xfffbea), C::hex(0xf6c443), C::hex(0xff9c3c), C::hex(0xfffaf0),
            C::hex(0x221004), C::hex(0xb06a1e), C::hex(0x834a12), C::hex(0x55300a),
            C::hex(0x6a3a0a), C::hex(0xfff0c4)};
  }
  // The comparison is exact, so "red" in lower case ends up here without any error.
  return {C::hex(0x170c30), C::hex(0x3d2468), C::hex(0x8c5cab), C::hex(0xeebcd8), C::hex(0xffe7ae),
          C::hex(0xbb90e4), C::hex(0xe3bb5c), C::hex(0xf8eeff), C::hex(0x100820), C::hex(0x553578),
          C::hex(0x3a2260), C::hex(0x22143e), C::hex(0x2e1a4e), C::hex(0xf4da8c)};
}

}  // namespace artgen
