#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/display/MovieClip.h"

namespace pugi {
class xml_document;
}
namespace platform {
class LayoutDefinition;
}

namespace larkmoss::tools {

// One catalogue entry and what was loaded for it.
class AssetFile {
 public:
  // Only the exact text "true" turns looping on; "True" or "1" leaves it off.
  AssetFile(std::string name, std::string path, std::string checksum, int64_t size,
            std::string classNames, const std::string& looping, int64_t timestamp,
            std::string phase)
      : fileName(std::move(name)),
        filePath(std::move(path)),
        fileMD5(std::move(checksum)),
        fileSize(size),
        fileClassName(std::move(classNames)),
        isMusicLooping(looping == "true"),
        timestamp(timestamp),
        loadingPhase(std::move(phase)) {}

  std::string fileName;
  std::string filePath;
  std::string fileMD5;
  int64_t fileSize = 0;
  int64_t fileCurrentSizeLoaded = 0;
  std::string fileClassName;
  std::shared_ptr<platform::BitmapData> fileBitmap;
  // A frame's edges that keep their shape when the picture is stretched (catalogue `slice`).
  platform::EdgeInsets fileSlices;
  platform::MovieClipPtr fileSwf;
  std::shared_ptr<platform::LayoutDefinition> fileLayout;  // what fileSwf was built from
  std::shared_ptr<const std::vector<uint8_t>> fileSound;
  std::shared_ptr<pugi::xml_document> fileXml;
  std::shared_ptr<const std::vector<uint8_t>> fileByteArray;
  bool isMusicLooping = false;
  int64_t timestamp = 0;
  // The phase that asked for the load, even for a "Boot" entry; cleanPhase selects by it.
  std::string loadingPhase;
};

}  // namespace larkmoss::tools
