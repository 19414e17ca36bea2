#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/anim/Tween.h"
#include "platform/display/SimpleButton.h"
#include "platform/display/Sprite.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/NativeApplication.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/ScriptPlayer.h"

using namespace platform;

namespace {
// Each host makes a fresh runtime: nothing to reset between cases.
struct HostTest : testing::Test {};

SpritePtr square(uint32_t color) {
  auto s = Sprite::create();
  s->graphics().beginFill(color);
  s->graphics().drawRect(0, 0, 100, 100);
  return s;
}
}  // namespace

TEST_F(HostTest, ScriptDrivesPointerAndWritesShots) {
  HeadlessHost host(64, 96);
  auto button = SimpleButton::create();
  button->setUpState(square(0x0000FF));
  button->setDownState(square(0xFF0000));
  host.stage().addChild(button);
  int clicks = 0;
  button->addEventListener("click", [&](Event&) { ++clicks; });
  auto dir =
      std::filesystem::temp_directory_path() / ("soltarin-host-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  ScriptPlayer player(
      host, [&](int n) { host.advanceFrames(n); }, dir.string());
  ASSERT_TRUE(player.play("press 50 50\nshot pressed\nrelease 50 50\ntap 50 50\nwait 0.5\n"))
      << player.error();
  EXPECT_EQ(clicks, 2);
  ASSERT_EQ(player.shots().size(), 1u);
  EXPECT_TRUE(std::filesystem::file_size(player.shots()[0]) > 0);
  // The pressed state was on screen when the shot was taken: top-left pixel red.
  EXPECT_EQ(host.frame()[0] & 0xFFFFFF, 0xFF0000u);
  EXPECT_NEAR(host.time(), (1 + 1 + 2 + 30) / 60.0, 1e-9);

  ScriptPlayer bad(
      host, [&](int n) { host.advanceFrames(n); }, dir.string());
  EXPECT_FALSE(bad.play("tap 1\n"));
  EXPECT_EQ(bad.error(), "line 1: tap needs X Y");
  EXPECT_FALSE(bad.play("shot ../escape\n"));
  // A relaunch is the host owner's to give; without it the script stops there.
  EXPECT_FALSE(bad.play("wait 0.1\nrestart\n"));
  EXPECT_EQ(bad.error(), "line 2: restart is not available on this host");
  int restarts = 0;
  bad.setRestart([&] { ++restarts; });
  EXPECT_TRUE(bad.play("restart\ntap 50 50\n")) << bad.error();
  EXPECT_EQ(restarts, 1);
  EXPECT_EQ(clicks, 3);
  std::filesystem::remove_all(dir);
}

TEST_F(HostTest, BackKeyEndsTheProgramUnlessAScreenPreventsIt) {
  HeadlessHost host;
  host.setBackKeyExits(true);
  bool prevent = true;
  NativeApplication::instance().addEventListener(KeyboardEvent::KEY_DOWN, [&](Event& e) {
    if (prevent) e.preventDefault();
  });
  host.keyDown(KeyboardEvent::BACK);
  EXPECT_FALSE(host.exitRequested());
  prevent = false;
  host.keyDown(KeyboardEvent::ESCAPE);
  EXPECT_FALSE(host.exitRequested());
  host.keyDown(KeyboardEvent::BACK);
  EXPECT_TRUE(host.exitRequested());
}

TEST_F(HostTest, FramesAreDrawnOnlyWhenSomethingChanged) {
  HeadlessHost host(32, 48);
  host.setDrawEveryFrame(true);
  auto s = square(0x00FF00);
  host.stage().addChild(s);
  host.advanceFrames(10);
  EXPECT_EQ(host.drawnFrames(), 1u);
  Tween::to(s, 0.5, {.x = 50}, Ease::Linear);
  host.advanceFrames(30);
  EXPECT_EQ(host.drawnFrames(), 31u);
  host.advanceFrames(30);
  EXPECT_EQ(host.drawnFrames(), 31u);
}
