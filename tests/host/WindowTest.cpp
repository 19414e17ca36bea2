/*
 * Checks how the device's screen is fitted into a window of any size, and what decides that
 * window's scale, size and place. The Screen helper paints the stage white over grey, so that
 * pixels alone tell the screen from its margins. The remaining cases feed scripts, environment
 * values, command lines and saved geometry to their readers, with as much weight on what is
 * refused as on what is accepted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "io/TempDir.h"
#include "platform/display/Sprite.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/NativeApplication.h"
#include "platform/events/Subscription.h"
#include "platform/host/DisplayScale.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/LaunchOptions.h"
#include "platform/host/ScriptPlayer.h"
#include "platform/host/WindowPlacement.h"

using namespace platform;

namespace {
// A stage of the device's screen, filled with white over a grey stage colour.
struct Screen {
  HeadlessHost host;
  explicit Screen(int w, int h) : host(w, h) {
    // The stage colour must differ from the white filling, or the margins could not be told from
    // the screen.
    host.stage().setColor(0x808080);
    auto s = Sprite::create();
    s->graphics().beginFill(0xFFFFFF);
    // This is the whole design area; the host stretches it over the device's screen whatever that
    // screen's proportions.
    s->graphics().drawRect(0, 0, 640, 960);
    host.stage().addChild(s);
  }
  // Pixels are stored row by row; the top byte is dropped so that only the colour is compared.
  uint32_t at(int x, int y) const {
    return host.frame()[size_t(y) * host.frameWidth() + x] & 0xFFFFFF;
  }
  // The white area's bounds on the middle row and column.
  void whiteArea(int& x0, int& x1, int& y0, int& y1) const {
    // The bounds are inclusive. If no white is found, the low bound stays at the frame's size and
    // the high one at -1, which gives a width or height below 1 instead of a plausible area.
    const int w = host.frameWidth(), h = host.frameHeight();
    x0 = w, x1 = -1, y0 = h, y1 = -1;
    for (int x = 0; x < w; ++x)
      if (at(x, h / 2) == 0xFFFFFF) x0 = std::min(x0, x), x1 = x;
    for (int y = 0; y < h; ++y)
      if (at(w / 2, y) == 0xFFFFFF) y0 = std::min(y0, y), y1 = y;
  }
};
}  // namespace

// Whatever the window's size, the device's screen keeps its proportions in its middle and the
// rest shows the stage's colour; pointer input lands where it is drawn.
TEST(Window, TheScreenKeepsItsProportionsInAnyFrame) {
  // For example, a 450 by 974 screen in a 1400 by 800 frame is limited by height: it becomes about
  // 370 pixels wide, with some 515 pixels of margin on either side. The first case fits exactly
  // and has no margins.
  struct Case {
    int stageW, stageH, frameW, frameH;
  } cases[] = {{450, 974, 450, 974},   {450, 974, 1400, 800}, {450, 974, 700, 600},
               {450, 974, 900, 1948},  {450, 974, 3840, 2160}, {1080, 1920, 3840, 2160},
               {1080, 1920, 450, 974}, {1536, 2048, 2000, 500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.frameW) + "x" + std::to_string(c.frameH));
    Screen s(c.stageW, c.stageH);
    s.host.resizeWindow(c.frameW, c.frameH);
    s.host.renderFrame();
    int x0, x1, y0, y1;
    s.whiteArea(x0, x1, y0, y1);
    const double w = x1 - x0 + 1, h = y1 - y0 + 1;
    // Both sides are rounded to whole pixels, which shifts the ratio more the smaller the area is,
    // so the tolerance grows with it.
    EXPECT_NEAR(w / h, double(c.stageW) / c.stageH, 2.0 / std::min(w, h));
    // As large as the frame allows, centred.
    EXPECT_TRUE(w == c.frameW || h == c.frameH);
    // With an odd number of spare pixels one margin is a pixel wider than the other.
    EXPECT_LE(std::abs(x0 - (c.frameW - 1 - x1)), 1);
    EXPECT_LE(std::abs(y0 - (c.frameH - 1 - y1)), 1);
    if (x0 > 0) {
      EXPECT_EQ(s.at(0, c.frameH / 2), 0x808080u);
    }
    if (y0 > 0) {
      EXPECT_EQ(s.at(c.frameW / 2, 0), 0x808080u);
    }
    // Maps the white corners back to design units. One pixel is 640 / w units wide, so the
    // tolerance is one and a half pixels. The far corner is taken one past the last white pixel,
    // because the bounds are inclusive.
    double dx, dy;
    s.host.frameToDesign(x0, y0, dx, dy);
    EXPECT_NEAR(dx, 0, 640 / w * 1.5);
    EXPECT_NEAR(dy, 0, 960 / h * 1.5);
    s.host.frameToDesign(x1 + 1, y1 + 1, dx, dy);
    EXPECT_NEAR(dx, 640, 640 / w * 1.5);
    EXPECT_NEAR(dy, 960, 960 / h * 1.5);
  }
}

// Redrawing only what changed stays inside the screen: the margins keep their colour, and a
// new stage colour reaches them.
TEST(Window, MarginsFollowTheStageColourAndSurvivePartialRedraws) {
  Screen s(450, 974);
  // The height already fits, so the screen stays 450 pixels wide with 275 of margin on each side:
  // columns 2 and 997 are margin, column 500 is screen.
  s.host.resizeWindow(1000, 974);
  s.host.renderFrame();
  auto dot = Sprite::create();
  dot->graphics().beginFill(0xFF0000);
  // Ten units are about ten pixels here, so row 2 lies inside the band, which spans the full width
  // of the screen but must not spill into the margins.
  dot->graphics().drawRect(0, 0, 640, 10);
  s.host.stage().addChild(dot);
  s.host.renderFrame();
  EXPECT_EQ(s.at(2, 2), 0x808080u);
  EXPECT_EQ(s.at(500, 2), 0xFF0000u);
  s.host.stage().setColor(0x102030);
  s.host.renderFrame();
  EXPECT_EQ(s.at(2, 500), 0x102030u);
  EXPECT_EQ(s.at(997, 900), 0x102030u);
}

TEST(Window, ScriptsResizeAndNameKeys) {
  Screen s(64, 96);
  std::vector<std::pair<uint32_t, bool>> keys;
  auto sub = NativeApplication::instance().subscribe(KeyboardEvent::KEY_DOWN, [&](Event& e) {
    auto& k = static_cast<KeyboardEvent&>(e);
    // Shift and control are folded into one flag, which is enough to tell a plain key from a
    // modified one.
    keys.push_back({k.keyCode, k.shiftKey || k.ctrlKey});
  });
  ScriptPlayer player(s.host, [&](int n) { s.host.advanceFrames(n); }, "");
  ASSERT_TRUE(player.play("resize 200 100\nkey tab\nkey shift+tab\nkey ctrl+z\nkey pagedown\n"
                          "key space\nkey 65\n"))
      << player.error();
  EXPECT_EQ(s.host.frameWidth(), 200);
  EXPECT_EQ(s.host.frameHeight(), 100);
  // A letter arrives as its capital's code, and a bare number is taken as the key code itself.
  std::vector<std::pair<uint32_t, bool>> expected = {{KeyboardEvent::TAB, false},
                                                     {KeyboardEvent::TAB, true},
                                                     {'Z', true},
                                                     {KeyboardEvent::PAGE_DOWN, false},
                                                     {KeyboardEvent::SPACE, false},
                                                     {65, false}};
  EXPECT_EQ(keys, expected);
  // In turn: an unknown modifier, an unknown key, a zero width, a missing height and a width
  // beyond the limit.
  for (const char* bad : {"key alt+tab\n", "key nosuchkey\n", "resize 0 10\n", "resize 10\n",
                          "resize 100000 10\n"})
    EXPECT_FALSE(player.play(bad)) << bad;
}

TEST(Window, ScaleComesFromTheOptionTheEnvironmentOrXftDpi) {
  // Makes a function that yields the given text, because the resources are passed as something to
  // call only when they are needed.
  auto resources = [](std::string text) { return [text] { return text; }; };
  // 96 dots per inch is scale 1, so 192 gives 2 and 144 gives 1.5. A value that is no number, or a
  // longer key that merely starts the same, reads as 0.
  EXPECT_EQ(DisplayScale::xftDpi("Xft.antialias:\t1\nXft.dpi:\t192\n"), 192);
  EXPECT_EQ(DisplayScale::xftDpi("Xft.dpi: 144"), 144);
  EXPECT_EQ(DisplayScale::xftDpi("Xft.dpi:\tlots\n"), 0);
  EXPECT_EQ(DisplayScale::xftDpi("Xft.dpix:\t192\n"), 0);
  EXPECT_EQ(DisplayScale::fromSources(nullptr, resources("Xft.dpi:\t192\n")), 2);
  EXPECT_EQ(DisplayScale::fromSources(nullptr, resources("")), 1);
  EXPECT_EQ(DisplayScale::fromSources("2", resources("Xft.dpi:\t96\n")), 2);
  // GDK_SCALE decides alone: the resources are not even read.
  bool asked = false;
  // The comma expression records the call before returning an empty text, so the flag shows
  // whether the resources were consulted.
  EXPECT_EQ(DisplayScale::fromSources("1", [&] { return asked = true, std::string(); }), 1);
  EXPECT_FALSE(asked);
  // Nonsense falls through to the next source.
  EXPECT_EQ(DisplayScale::fromSources("x", resources("Xft.dpi:\t144\n")), 1.5);
  // Both sources are out of range: 9 is refused, and so is 9600, which would mean a scale of 100.
  // What remains is the default of 1.
  EXPECT_EQ(DisplayScale::fromSources("9", resources("Xft.dpi:\t9600\n")), 1);
  EXPECT_EQ(DisplayScale::resolve(2.5), 2.5);

  std::string error;
  int status = -1;
  const char* good[] = {"soltarin", "--scale", "2", "--reduced-motion"};
  auto o = LaunchOptions::parse(4, good, status, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->scale, 2.0);
  EXPECT_TRUE(o->reducedMotion);
  // Two values out of range and two that are no usable number; each yields no options and the
  // usage exit status.
  for (const char* v : {"0", "5", "two", "nan"}) {
    const char* bad[] = {"soltarin", "--scale", v};
    EXPECT_FALSE(LaunchOptions::parse(3, bad, status, error)) << v;
    EXPECT_EQ(status, LaunchOptions::EXIT_USAGE) << v;
  }
}

// Each profile keeps its own window; what cannot be a window is not taken back.
TEST(Window, PlacementIsKeptPerProfile) {
  TempDir dir;
  const std::string folder = dir.path() + "/config/soltarin";
  // Both profiles share one folder and one window.json, where each has its own entry. Constructing
  // and loading must not create the folder; only saving does.
  WindowPlacement linux(folder, "linux"), android(folder, "android");
  EXPECT_FALSE(linux.load());
  EXPECT_FALSE(std::filesystem::exists(folder));
  // A negative position is valid, so -5 has to survive the round trip.
  WindowPlacement::Geometry a{10, 20, 900, 1948, false, false}, b{-5, 0, 540, 960, true, false};
  ASSERT_TRUE(linux.save(a));
  ASSERT_TRUE(android.save(b));
  EXPECT_EQ(linux.load(), a);
  EXPECT_EQ(android.load(), b);
  a.fullscreen = true;
  // Saving one profile rewrites the shared file, so the other's entry has to be carried over.
  ASSERT_TRUE(linux.save(a));
  EXPECT_EQ(linux.load(), a);
  EXPECT_EQ(android.load(), b);

  // In turn: too narrow, too high, a position given as text, a missing y, and an array in place of
  // an object.
  for (const char* entry : {R"({"x":0,"y":0,"width":10,"height":500})",
                            R"({"x":0,"y":0,"width":500,"height":100000})",
                            R"({"x":"0","y":0,"width":500,"height":500})",
                            R"({"x":0,"width":500,"height":500})", R"([1,2,3])"}) {
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the load.
    std::ofstream(folder + "/window.json") << R"({"linux":)" << entry << "}";
    EXPECT_FALSE(linux.load()) << entry;
  }
}
