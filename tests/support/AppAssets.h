#pragma once

// Helpers for tests of the application: reading the source tree's layouts and putting layouts and
// pictures in the asset registry.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/Launcher.h"
#include "app/Settings.h"
#include "app/Tools/ApplicationManager.h"
#include "app/Tools/FixedEnvironment.h"
#include "app/Tools/ServicesSetup.h"
#include "larkmoss/tools/AssetLoader.h"
#include "larkmoss/tools/SingletonRegistry.h"
#include "platform/anim/Tween.h"
#include "platform/events/NativeApplication.h"
#include "platform/events/RunLoop.h"
#include "platform/io/LayoutLoader.h"
#include "platform/native/DeviceProfile.h"

namespace testsupport {

inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline std::string sourceAssets() {
  return std::string(SOLTARIN_SOURCE_DIR) + "/assets";
}

// The text of assets/NAME.lyt in the source tree.
inline std::string layoutText(const std::string& name) {
  return readFile(std::filesystem::path(sourceAssets()) / (name + ".lyt"));
}

// Registers a layout under `name` as the boot phase would, its pictures read from
// `assetsFolder`; returns the shared instance.
inline platform::MovieClipPtr registerLayout(const std::string& name, const std::string& xml,
                                             const std::string& assetsFolder = sourceAssets()) {
  std::string error;
  auto definition = platform::LayoutLoader::parse(xml, assetsFolder, error);
  EXPECT_TRUE(definition) << name << ": " << error;
  if (!definition) return nullptr;
  auto file = std::make_shared<larkmoss::tools::AssetFile>(name, "", "", 0, "", "false", 0, "Boot");
  file->fileLayout = definition;
  file->fileSwf = definition->instantiate();
  larkmoss::tools::AssetLoader::getInstance().registerAsset(name, file);
  return file->fileSwf;
}

inline void registerPicture(const std::string& name, std::shared_ptr<platform::BitmapData> pixels) {
  auto file = std::make_shared<larkmoss::tools::AssetFile>(name, "", "", 0, "", "false", 0, "Boot");
  file->fileBitmap = std::move(pixels);
  larkmoss::tools::AssetLoader::getInstance().registerAsset(name, file);
}

// Every singleton, the asset registry, tweens, the loop, the application object, the device,
// the settings and the application's environment back to how a run starts.
inline void resetApplication() {
  app::Launcher::resetRunState();
  platform::DeviceProfile::setCurrent(*platform::DeviceProfile::byName("linux"));
  app::Settings::resetToDefaults();
  app::ApplicationManager::setEnvironment(std::make_shared<app::FixedEnvironment>());
  app::ServicesSetup::install();
}

}  // namespace testsupport
