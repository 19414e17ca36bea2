// Layouts: parsed, their pictures decoded (those of the source tree's assets folder, so the shipped
// layouts find theirs) and instantiated into display objects.
#include "FuzzSupport.h"
#include "platform/io/LayoutLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto layout = platform::LayoutLoader::parse(fuzzsupport::text(data, size),
                                              SOLTARIN_SOURCE_DIR "/assets", error);
  if (!layout) {
    if (error.empty()) fuzzsupport::broken("a refused layout without an error");
    return 0;
  }
  auto clip = layout->instantiate();
  // Bounds walk the whole tree.
  (void)clip->getBounds(clip.get());
  return 0;
}
