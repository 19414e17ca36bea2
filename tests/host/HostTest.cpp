/*
 * Runs HeadlessHost without a window: scripts, key events and counted frames go in, and pixels,
 * draw counts, error texts and decoded-byte totals are checked. ScriptPlayer is handed a lambda
 * for advancing frames, so a case can run the host for real or merely add up the frames asked for.
 * The later cases compare the host's partial redraws with a complete drawing of the same stage,
 * and show that decoded pictures are released by a step, not by drawing.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <span>
#include <vector>

#include "platform/anim/Tween.h"
#include "platform/display/Bitmap.h"
#include "platform/display/PictureBudget.h"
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

// Sizes are in stage units, not pixels. With a stage of 640 by 960 units shown in a 64 by 96
// frame, the square covers the top-left 10 by 10 pixels, so pixel 0 tells its colour.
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
  // A folder that does not exist yet is made by the first shot.
  auto dir = std::filesystem::temp_directory_path() /
             ("soltarin-host-test-" + std::to_string(::getpid())) / "new";
  // The first shot must find no folder, even if an earlier run with the same process id left one.
  std::filesystem::remove_all(dir);
  ScriptPlayer player(
      host, [&](int n) { host.advanceFrames(n); }, dir.string());
  // Point 50 50 is the middle of the square. Press and release there make one click and the tap
  // makes the second. The pixel check below still sees the pressed state because the frames after
  // the shot are not drawn: this host was not told to draw every frame.
  ASSERT_TRUE(player.play("press 50 50\nshot pressed\nrelease 50 50\ntap 50 50\nwait 0.5\n"))
      << player.error();
  EXPECT_EQ(clicks, 2);
  // Stops the case here if no shot was written, since the next line indexes the list.
  ASSERT_EQ(player.shots().size(), 1u);
  EXPECT_TRUE(std::filesystem::file_size(player.shots()[0]) > 0);
  // The pressed state was on screen when the shot was taken: top-left pixel red.
  EXPECT_EQ(host.frame()[0] & 0xFFFFFF, 0xFF0000u);
  // Press and release take one frame each, tap two, and half a second of waiting 30, while the
  // shot takes none: 34 frames at 60 a second.
  EXPECT_NEAR(host.time(), (1 + 1 + 2 + 30) / 60.0, 1e-9);

  // A second player on the same host, so the button and its click count of 2 carry over.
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
  // The tap after the restart still reaches the button, which takes the count from 2 to 3.
  EXPECT_EQ(clicks, 3);
  // The shot folder is the inner "new"; removing its parent takes the folder named after the
  // process id as well.
  std::filesystem::remove_all(dir.parent_path());
}

TEST_F(HostTest, BackKeyEndsTheProgramUnlessAScreenPreventsIt) {
  HeadlessHost host;
  host.setBackKeyExits(true);
  bool prevent = true;
  // The listener reads the flag by reference, so one listener serves both halves of the case. The
  // host ends the program only if the key event comes back without its default prevented.
  NativeApplication::instance().addEventListener(KeyboardEvent::KEY_DOWN, [&](Event& e) {
    if (prevent) e.preventDefault();
  });
  host.keyDown(KeyboardEvent::BACK);
  EXPECT_FALSE(host.exitRequested());
  prevent = false;
  // Nothing prevents this event any more, so it shows that Escape does not count as the back key.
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
  // The first of the ten frames draws the new square; the other nine find nothing changed.
  EXPECT_EQ(host.drawnFrames(), 1u);
  // Half a second is 30 frames, and the linear ease moves the square in each of them, so the count
  // goes from 1 to 31. Once the tween has ended, 30 more frames add nothing.
  Tween::to(s, 0.5, {.x = 50}, Ease::Linear);
  host.advanceFrames(30);
  EXPECT_EQ(host.drawnFrames(), 31u);
  host.advanceFrames(30);
  EXPECT_EQ(host.drawnFrames(), 31u);
}

TEST_F(HostTest, ScriptNumbersOutOfRangeAreLineErrorsAndRunNothing) {
  HeadlessHost host;
  int64_t frames = 0;
  int keys = 0;
  NativeApplication::instance().addEventListener(KeyboardEvent::KEY_DOWN, [&](Event&) { ++keys; });
  // The lambda only counts, so the accepted hour of waiting below costs no real time.
  ScriptPlayer player(
      host, [&](int n) { frames += n; }, ".");
  // Covers negative, overflowing and not-a-number values as well as values just past a bound, such
  // as 3600.5 seconds, key 4294967296 (one more than 32 bits hold) and wheel 1001.
  const char* refused[] = {
      "wait 1e9",           "wait -1",     "wait 1e999",
      "wait nan",           "wait 3600.5", "drag 0 0 1 1 1e9",
      "drag 0 0 1e300 1 1", "tap 1e300 0", "move 0 -1e6",
      "key 99999999999",    "key -1",      "key 4294967296",
      "wheel 1e308 1e308",  "wheel nan 0", "wheel 0 1001",
  };
  for (const char* line : refused) {
    SCOPED_TRACE(line);
    EXPECT_FALSE(player.play(line));
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(player.error().rfind("line 1: ", 0), 0u) << player.error();
  }
  EXPECT_EQ(frames, 0);
  EXPECT_EQ(keys, 0);
  // The bounds themselves are allowed: an hour is 216,000 frames.
  ASSERT_TRUE(player.play("wait 3600\nkey 4294967295\ntap -100000 100000\nwheel -1000 1000"))
      << player.error();
  // The wait gives 216,000 frames, the key one, the tap two and the wheel one.
  EXPECT_EQ(frames, 216000 + 1 + 2 + 1);
  EXPECT_EQ(keys, 1);
}

TEST_F(HostTest, AScriptThatIsNoFileIsRefusedAtOnce) {
  HeadlessHost host;
  auto dir =
      std::filesystem::temp_directory_path() / ("soltarin-script-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "folder.script");
  ASSERT_EQ(mkfifo((dir / "pipe.script").c_str(), 0600), 0);  // no writer: it would block
  for (const char* name : {"pipe.script", "folder.script", "none.script"}) {
    SCOPED_TRACE(name);
    ScriptPlayer player(
        host, [](int) {}, dir.string());
    EXPECT_FALSE(player.playFile((dir / name).string()));
    // The error has to name the file, so that a user can tell which script was refused.
    EXPECT_NE(player.error().find(name), std::string::npos) << player.error();
  }
  std::filesystem::remove_all(dir);
}

TEST_F(HostTest, AFrameTargetIsDrawnWholeWhenGivenEvenAtTheSameAddress) {
  HeadlessHost host(64, 96);
  host.stage().addChild(square(0xFF0000));
  auto moving = square(0x0000FF);
  moving->setScaleX(0.2), moving->setScaleY(0.2);
  host.stage().addChild(moving);
  // Draws the entire stage into a fresh buffer, independent of what the host believes has changed,
  // as the reference for its frames.
  auto whole = [&] {
    std::vector<uint32_t> w(size_t(64) * 96);
    host.stage().drawWhole(w.data(), 64, 96);
    return w;
  };
  // Compares colour only; the top byte is masked off because its content does not matter on
  // screen.
  auto same = [&](std::span<const uint32_t> a, const std::vector<uint32_t>& b) {
    return std::ranges::equal(
        a, b, [](uint32_t x, uint32_t y) { return (x & 0xFFFFFF) == (y & 0xFFFFFF); });
  };
  // Brings the stage up to date in the host's own buffer first, so that nothing is marked as
  // changed when the target is handed over.
  host.renderFrame();

  std::vector<uint32_t> target(size_t(64) * 96, 0x123456u);
  for (int round = 0; round < 2; ++round) {
    // The window's surface holds anything when handed over, the second time at the address
    // of the first; the stage did not change in between.
    std::fill(target.begin(), target.end(), 0x123456u);
    host.setFrameSize(64, 96, target.data());
    host.renderFrame();
    // The host draws straight into the caller's memory, which must therefore stay alive until the
    // frame size is set again.
    EXPECT_EQ(host.frame().data(), target.data());
    EXPECT_TRUE(same(host.frame(), whole())) << "round " << round;
    // Later frames redraw what changed in the target.
    moving->setX(moving->x() + 7);
    host.renderFrame();
    EXPECT_TRUE(same(target, whole())) << "round " << round;
  }

  // Without a pointer the host goes back to a buffer of its own, which again has to be drawn
  // whole.
  host.setFrameSize(64, 96);
  EXPECT_NE(host.frame().data(), target.data());
  EXPECT_EQ(host.frame().size(), size_t(64) * 96);
  host.renderFrame();
  EXPECT_TRUE(same(host.frame(), whole()));
}

namespace {
// A compressed picture of one colour.
class PlainPicture : public PictureSource {
 public:
  explicit PlainPicture(int side) : _side(side) {}
  std::vector<uint32_t> decode() const override {
    return std::vector<uint32_t>(size_t(_side) * _side, 0xFF336699u);
  }
  std::string_view compressed() const override { return "plain"; }

 private:
  int _side;
};
}  // namespace

TEST_F(HostTest, DecodedPicturesBeyondTheBudgetGoBackAtTheNextStepTheLatestDrawnKept) {
  HeadlessHost host(64, 96);
  const int side = 1024;
  const size_t each = size_t(side) * side * 4;
  // Each picture decodes to 4 MiB. Two more than the budget can hold means that at least two must
  // be released.
  const int count = int(PictureBudget::kDefaultBytes / each) + 2;
  std::vector<std::shared_ptr<BitmapData>> pictures;
  for (int i = 0; i < count; ++i) {
    pictures.push_back(
        std::make_shared<BitmapData>(side, side, false, std::make_shared<PlainPicture>(side)));
    // At a hundredth of its size a picture covers about one pixel of the frame, yet drawing it
    // still decodes all of it.
    auto shown = Bitmap::create(pictures.back(), true);
    shown->setScaleX(0.01), shown->setScaleY(0.01);
    host.stage().addChild(shown);
  }
  host.renderFrame();
  // A frame's drawing releases nothing, however far beyond the budget it went.
  for (const auto& p : pictures) EXPECT_TRUE(p->decoded());
  EXPECT_GE(PictureBudget::decodedBytes(), count * each);
  host.step();
  EXPECT_LE(PictureBudget::decodedBytes(), PictureBudget::kDefaultBytes);
  // The pictures were drawn in the order they were added, so the first is the least recently used
  // and the last the most recent.
  EXPECT_FALSE(pictures.front()->decoded());
  EXPECT_TRUE(pictures.back()->decoded());
}
