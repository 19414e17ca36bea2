#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Settings.h"
#include "app/Tools/ApplicationManager.h"
#include "app/Tools/FixedEnvironment.h"
#include "larkmoss/tools/MathTools.h"
#include "larkmoss/tools/SingletonRegistry.h"
#include "platform/io/AppPaths.h"
#include "platform/native/DeviceProfile.h"

// Every case starts without singletons, with the built-in settings, a fresh environment and an
// empty storage folder of its own.
class AppCoreTest : public testing::Test {
 protected:
  void SetUp() override {
    larkmoss::tools::SingletonRegistry::resetAll();
    app::Settings::resetToDefaults();
    larkmoss::tools::MathTools::setRandomSource(nullptr);
    env = std::make_shared<app::FixedEnvironment>();
    app::ApplicationManager::setEnvironment(env);
    std::string pattern =
        (std::filesystem::temp_directory_path() / "soltarin-appcore-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    storage = pattern;
    savedStorage = platform::AppPaths::shared().storageFolder();
    platform::AppPaths::shared().setStorageFolder(storage);
  }

  void TearDown() override {
    larkmoss::tools::SingletonRegistry::resetAll();
    app::ApplicationManager::setEnvironment(nullptr);
    app::Settings::resetToDefaults();
    larkmoss::tools::MathTools::setRandomSource(nullptr);
    platform::AppPaths::shared().setStorageFolder(savedStorage);
    // The device too goes back to the one a run starts on.
    platform::DeviceProfile::setCurrent(
        *platform::DeviceProfile::byName(platform::DeviceProfile::names().front()));
    std::error_code ec;
    std::filesystem::remove_all(storage, ec);
  }

  // A new run on the same device: the singletons go, the stored files stay.
  void restart() {
    larkmoss::tools::SingletonRegistry::resetAll();
    auto next = std::make_shared<app::FixedEnvironment>(*env);
    env = next;
    app::ApplicationManager::setEnvironment(env);
  }

  std::shared_ptr<app::FixedEnvironment> env;
  std::string storage;
  std::string savedStorage;
};
