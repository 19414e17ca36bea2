#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/DecoderRegistry.h"
#include "platform/io/LayoutDefinition.h"

namespace platform {

// Decodes layouts (.lyt): XML describing clips, sprites, buttons, text fields, rectangles,
// ellipses and pictures. The XML and every picture are decoded on a worker; the display
// objects are built on the UI thread by LayoutDefinition::instantiate().
class LayoutLoader {
 public:
  // Adds the Layout kind and the "lyt" extension to a registry. LoadedFile::object then holds
  // a std::shared_ptr<LayoutDefinition>.
  static void install(DecoderRegistry& registry = DecoderRegistry::shared());

  // Parses a layout. Picture sources are files below `assetsFolder`, or embedded resources
  // when it is empty. Null (with `error`) for a document that is not a layout; a picture that
  // cannot be read is left out of the layout.
  static std::shared_ptr<LayoutDefinition> parse(std::string_view xml,
                                                 const std::string& assetsFolder,
                                                 std::string& error);
  // The vector art a layout draws, each picture at the size it is rasterised at (its source's
  // compressed form is the drawing's text); empty, with `error`, for a document that is not a
  // layout.
  static std::vector<std::shared_ptr<BitmapData>> drawings(std::string_view xml,
                                                           const std::string& assetsFolder,
                                                           std::string& error);
};

}  // namespace platform
