#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/io/LoadKind.h"

namespace pugi {
class xml_document;
}

namespace platform {

class BitmapData;

// What a finished load hands over; only the member of its kind is filled.
struct LoadedFile {
  std::string path;  // the resolved path, or the buffer's name
  LoadKind kind = LoadKind::Bytes;
  uint64_t size = 0;  // bytes read

  std::string text;                                   // Text
  std::shared_ptr<const std::vector<uint8_t>> bytes;  // Bytes, Sound
  std::shared_ptr<BitmapData> bitmap;                 // Picture, Svg
  std::shared_ptr<pugi::xml_document> xml;            // Xml
  std::any object;                                    // kinds added by other modules (Layout)
};

}  // namespace platform
