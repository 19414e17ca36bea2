// fuzz-max-len: 1048576
// Layouts: parsed, their pictures decoded (those of the source tree's assets folder, so the shipped
// layouts find theirs), instantiated into display objects and drawn, as a screen draws them.
#include <memory>

#include "FuzzSupport.h"
#include "platform/display/BitmapData.h"
#include "platform/host/HeadlessHost.h"
#include "platform/io/LayoutLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto host = std::make_unique<platform::HeadlessHost>(64, 96);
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
  // Drawn small, as a thumbnail would be: every text and picture is made at its own size.
  platform::BitmapData canvas(64, 96);
  canvas.draw(*clip, platform::Matrix::scaling(0.1, 0.1));
  return 0;
}
