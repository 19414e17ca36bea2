#pragma once

#include "screens/ScreensFixture.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>

#include "io/TempDir.h"
#include "larkmoss/tools/ShareManager.h"
#include "platform/io/AppPaths.h"
#include "platform/base/PercentEncoding.h"
#include "platform/native/Clipboard.h"
#include "platform/native/ModalPanel.h"
#include "platform/net/DesktopOpener.h"

// A screens fixture (`Base`) with a storage folder of its own, the desktop's opener recorded,
// no proxy between the application and servers on 127.0.0.1, and the open card's helpers.
template <class Base = ScreensFixture>
class SharingFixture : public Base {
 protected:
  static void SetUpTestSuite() {
    for (const char* v :
         {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
      unsetenv(v);
  }
  void SetUp() override {
    Base::SetUp();
    _oldStorage = platform::AppPaths::shared().storageFolder();
    platform::AppPaths::shared().setStorageFolder(storage.path());
    platform::DesktopOpener::setHandler([this](const std::string& pTarget) {
      handedToDesktop.push_back(pTarget);
      return true;
    });
  }
  void TearDown() override {
    platform::ModalPanel::closeAllPanels();
    Base::TearDown();
    platform::DesktopOpener::setHandler(nullptr);
    platform::Clipboard::setBackend({});
    platform::AppPaths::shared().setStorageFolder(_oldStorage);
  }

  // Opens card 1, centred when browsing starts, and waits for its zoom to end.
  void openFirstBrowsedCard() {
    app::ScreenBrowseCards::instance().showScreen();
    this->host().step();
    this->host().tap(320, app::Settings::BROWSER_CAROUSEL_Y);
    this->host().advance(1.3);
    ASSERT_TRUE(app::ScreenBrowseCards::instance().card());
  }

  // Runs the UI loop, without moving the clock, until `done` or a generous bound of real time
  // for a server on this machine.
  static bool pumpUntil(const std::function<bool()>& done, double seconds = 20) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    auto& loop = platform::RunLoop::main();
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      loop.runPending();
      loop.waitForWork(0.002);
    }
    return true;
  }

  // The decoded value of `key` in the query of `url`; "<missing>" when absent or undecodable.
  static std::string queryValue(const std::string& url, const std::string& key) {
    size_t q = url.find('?');
    if (q == std::string::npos) return "<missing>";
    std::string query = url.substr(q + 1);
    size_t start = 0;
    while (start <= query.size()) {
      size_t end = query.find('&', start);
      if (end == std::string::npos) end = query.size();
      std::string item = query.substr(start, end - start);
      size_t eq = item.find('=');
      if (eq != std::string::npos && item.substr(0, eq) == key)
        return platform::PercentEncoding::decodeQueryValue(item.substr(eq + 1))
            .value_or("<undecodable>");
      start = end + 1;
    }
    return "<missing>";
  }

  TempDir storage;
  // Files and addresses handed to the desktop's opener (the mail composer's messages).
  std::vector<std::string> handedToDesktop;

 private:
  std::string _oldStorage;
};
