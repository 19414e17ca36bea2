#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <utility>

#include "app/Cards/CardsFactory.h"
#include "app/Cards/ThumbnailsFactory.h"
#include "app/ScreenIntro.h"
#include "app/Tools/ApplicationManager.h"
#include "app/Tools/DeviceEnvironment.h"
#include "app/Tools/StringsManager.h"
#include "larkmoss/tools/AssetLoader.h"
#include "larkmoss/tools/NativeServicesManager.h"
#include "larkmoss/tools/ServiceOwner.h"
#include "platform/display/Sprite.h"
#include "platform/events/RunLoop.h"
#include "platform/io/AppPaths.h"

// The application booted as start-up boots it, on a host of the benchmark's choosing: the
// catalogue's "Boot" phase of the build folder, the strings, the cards and their thumbnails,
// and the main menu on `root`. The benchmark stacks the screens it measures there.
template <class HostType>
class BenchApp {
 public:
  // `init` sets up the application state; by default the design size alone, no record.
  template <class... Args>
  explicit BenchApp(const std::function<void(HostType&)>& init, Args&&... hostArgs)
      : host(std::make_unique<HostType>(std::forward<Args>(hostArgs)...)),
        services(std::make_unique<larkmoss::tools::ServiceOwner>()) {
    app::ApplicationManager::setEnvironment(std::make_shared<app::DeviceEnvironment>());
    larkmoss::tools::NativeServicesManager::instance().initNativeServices(&host->stage());
    if (init) {
      init(*host);
    } else {
      auto& application = app::ApplicationManager::instance();
      application.initialWidth = 640;
      application.initialHeight = 960;
      application.stage = host->stagePtr();
    }
    platform::AppPaths::shared().setApplicationFolder(SOLTARIN_BINARY_DIR);
    auto& loader = larkmoss::tools::AssetLoader::getInstance();
    bool listed = false, loaded = false;
    loader.loadAssetsList("Assets/Assets.xml", [&] { listed = true; });
    if (!until(listed) || loader.errorsOccurred) return;
    loader.loadForPhase(
        "Boot", [&] { loaded = true; }, nullptr, nullptr, nullptr);
    if (!until(loaded)) return;
    auto& strings = app::StringsManager::instance();
    strings.overrideStrings(strings.currentLocale);
    app::CardsFactory::instance().updateListOfCards();
    app::ThumbnailsFactory::instance().generateThumbnails();
    root = platform::Sprite::create();
    host->stage().addChild(root);
    app::ScreenIntro::instance().addToContainer(root, true);
    ok = true;
  }
  // The services go before the host and its runtime.
  ~BenchApp() {
    root.reset();
    services.reset();
  }

  bool ok = false;
  std::unique_ptr<HostType> host;
  std::unique_ptr<larkmoss::tools::ServiceOwner> services;
  std::shared_ptr<platform::Sprite> root;

 private:
  // Frames until `done`; a window host does not wait for the file workers, so real time passes
  // between its frames.
  bool until(const bool& done) {
    const auto start = std::chrono::steady_clock::now();
    while (!done && std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
      host->step();
      if (!done) platform::RunLoop::main().waitForWork(0.002);
    }
    return done;
  }
};
