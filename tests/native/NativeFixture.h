#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/Sprite.h"
#include "platform/native/DeviceProfile.h"
#include "support/FreshRuntime.h"
#include "support/HostHelpers.h"

// A headless host of one device profile's screen, on a fresh runtime for each case.
class NativeFixture : public testing::Test {
 public:
  void SetUp() override { _platform.emplace(); }
  void TearDown() override { _platform.reset(); }

  platform::HeadlessHost& host(const std::string& profile = "android") {
    if (!_platform->hasHost()) {
      auto p = platform::DeviceProfile::byName(profile);
      platform::DeviceProfile::setCurrent(*p);
      _platform->host(p->stageWidth(), p->stageHeight()).stage().addChild(backdrop());
    }
    return _platform->host();
  }
  platform::Stage& stage() { return host().stage(); }

  void tapOn(const platform::DisplayObject& o) { testsupport::tapOn(host(), o); }

  void shot(const std::string& name) { testsupport::shot(host(), name); }

 private:
  // Something to look at behind the panels: a sky and a card.
  static std::shared_ptr<platform::Sprite> backdrop() {
    auto s = platform::Sprite::create();
    auto& g = s->graphics();
    g.beginFill(0x2E4A7A);
    g.drawRect(0, 0, 640, 960);
    g.beginFill(0xE9D8A6);
    g.drawRoundRect(170, 200, 300, 450, 24);
    g.beginFill(0xB5543C);
    g.drawCircle(320, 400, 90);
    g.endFill();
    return s;
  }

  std::optional<testsupport::FreshRuntime> _platform;
};
