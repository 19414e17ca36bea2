/*
 * Plays the intro menu with simulated taps, keys and stepped frames, and checks which actions it
 * asks for, which of its two groups shows and how its buttons look. makeMenu() prepares the host,
 * pictures and layouts, swaps the menu's outgoing callbacks for recorders that append to `calls`,
 * and puts the singleton on the root. click() finds a button by name in either group and taps it;
 * a delayed action then needs frames to pass. Delays are counted at 60 frames a second, so 12
 * frames are 0.2 s and 30 are 0.5 s.
 */
#include "app/ScreenIntro.h"

#include <string>
#include <vector>

#include "MenuFixture.h"
#include "app/Screen/ScreenLoading.h"
#include "larkmoss/ui/BitmapTF.h"
#include "platform/display/Shape.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/io/ImageDecoder.h"
#include "platform/text/TextField.h"

using app::ScreenIntro;
using platform::KeyboardEvent;

namespace {

class ScreenIntroTest : public MenuFixture {
 protected:
  // The menu over the two real layouts, on the given device, with what its buttons lead to
  // recorded.
  ScreenIntro& makeMenu(const std::string& profile = "android",
                        const std::string& mainLayout = layoutText("IntroScreenLite")) {
    // Host, pictures and layouts are in place before the singleton is used, so the menu finds them
    // whenever it builds its groups.
    host(profile);
    registerButtonPictures();
    registerLayout("IntroScreenLite", mainLayout);
    registerLayout("IntroScreenReadings", layoutText("IntroScreenReadings"));
    ScreenIntro& menu = ScreenIntro::instance();
    // Each recorder adds one entry, so a test can check both which actions ran and their order.
    // The reading type becomes part of the text: type 2 is recorded as "start 2".
    menu.showBrowseScreen = [this] { calls.push_back("browse"); };
    menu.showJournalScreen = [this] { calls.push_back("journal"); };
    menu.showAboutScreen = [this] { calls.push_back("about"); };
    menu.showAppsCatalogue = [this] { calls.push_back("apps"); };
    menu.showReadingScreen = [this] { calls.push_back("reading screen"); };
    menu.startReading = [this](int type) { calls.push_back("start " + std::to_string(type)); };
    // Nothing here calls showScreen(): the tests count on the menu being visible, with its main
    // group up, straight after this call.
    menu.addToContainer(root(), true);
    return menu;
  }

  // Looks in the main group first, then in the reading group, where at() throws on an unknown
  // name, so a misspelt button ends the test there.
  platform::SimpleButton& button(const std::string& name) {
    auto& menu = ScreenIntro::instance();
    auto it = menu.mainButtons().find(name);
    if (it != menu.mainButtons().end()) return *it->second;
    return *menu.readingButtons().at(name);
  }

  // Press and release on a button; the click arrives with the release.
  void click(const std::string& name) {
    // The bounds are taken in the coordinates the pointer uses, so the tap hits the middle
    // wherever the layout puts the button: x 100 and width 60 give 130.
    auto r = button(name).getBounds(nullptr);
    double x = r.x + r.width / 2, y = r.y + r.height / 2;
    host().pointerDown(x, y);
    // One frame passes between press and release. A delay counted from the click therefore starts
    // after this frame, and the frame counts in the tests do not include it.
    host().step();
    host().pointerUp(x, y);
  }

  std::vector<std::string> calls;
};

// Takes the caption from child 1 of a button state, above the picture at child 0. If that child is
// not a BitmapTF the result is empty and the comparison with the expected caption fails.
std::string captionText(platform::SimpleButton& b, const platform::DisplayObjectPtr& state) {
  auto& s = dynamic_cast<platform::DisplayObjectContainer&>(*state);
  auto label = std::dynamic_pointer_cast<larkmoss::ui::BitmapTF>(s.childAt(1));
  return label ? label->text() : "";
}

}  // namespace

TEST_F(ScreenIntroTest, BothGroupsAreDressedWithTheirCaptionsAndPictures) {
  ScreenIntro& menu = makeMenu();
  const std::vector<std::pair<std::string, std::string>> captions = {
      {"btnReading", "READINGS"},         {"btnBrowse", "BROWSE"},
      {"btnJournal", "JOURNAL"},          {"btnAbout", "ABOUT"},
      {"btnBuy", "COMPLETE\nCOLLECTION"}, {"btnVideos", "CONNECT\nWITH ANGELS"},
      {"btnReading1", "1 CARD"},          {"btnReading2", "3 CARDS"},
      {"btnReading3", "5 CARDS"},         {"btnReadingBack", "BACK"},
  };
  auto& loader = larkmoss::tools::AssetLoader::getInstance();
  for (const auto& [name, caption] : captions) {
    platform::SimpleButton& b = button(name);
    // The three states are read one by one, because a caption set on one of them proves nothing
    // about the other two.
    for (const auto& state : {b.upState(), b.overState(), b.downState()})
      EXPECT_EQ(captionText(b, state), caption) << name;
    auto& down = dynamic_cast<platform::DisplayObjectContainer&>(*b.downState());
    auto* bg = dynamic_cast<platform::Bitmap*>(down.getChildAt(0));
    ASSERT_TRUE(bg) << name;
    // Compares the handles, not the pixels: the pressed state has to show the very picture the
    // loader holds.
    EXPECT_EQ(bg->bitmapData(), loader.getBitmap("ButtonPressed")) << name;
  }
  // The answer button keeps the look of its layout.
  auto& ask = dynamic_cast<platform::DisplayObjectContainer&>(*button("btnReading4").upState());
  // A plain TextField at child 2 and no Bitmap at child 0 are the marks of a button that was not
  // dressed like the others.
  EXPECT_TRUE(dynamic_cast<platform::TextField*>(ask.getChildAt(2)));
  EXPECT_FALSE(dynamic_cast<platform::Bitmap*>(ask.getChildAt(0)));

  // The background comes first, then the groups; the menu opens on the main group.
  EXPECT_EQ(menu.getChildAt(0), menu.background().get());
  EXPECT_EQ(menu.background()->bitmapData()->width(), 640);
  EXPECT_FALSE(menu.background()->bitmapData()->transparent());
  // The last child is drawn on top, so the reading group lies above everything else in the menu.
  EXPECT_EQ(menu.getChildAt(menu.numChildren() - 1), menu.readingGroup().get());
  EXPECT_TRUE(menu.visible());
  EXPECT_TRUE(menu.mainGroupVisible());
  EXPECT_FALSE(menu.readingGroupVisible());
}

TEST_F(ScreenIntroTest, WithoutTheNewsletterButtonTheMainGroupSimplyHasNone) {
  std::string xml = layoutText("IntroScreenLite");
  size_t from = xml.find("<button name=\"btnVideos\"");
  size_t to = xml.find("</button>", from);
  ASSERT_NE(from, std::string::npos);
  // The length reaches past the closing tag, which has 9 characters: with `from` at 100 and `to`
  // at 180, 89 characters go. What is left is a layout with the five other main buttons.
  xml.erase(from, to + std::string("</button>").size() - from);
  ScreenIntro& menu = makeMenu("android", xml);
  EXPECT_EQ(menu.mainButtons().count("btnVideos"), 0u);
  EXPECT_EQ(menu.mainButtons().size(), 5u);
}

TEST_F(ScreenIntroTest, TheBackgroundIsACopyOfTheLoadingScreen) {
  auto& loading = app::ScreenLoading::instance();
  auto art = std::make_shared<platform::Shape>();
  art->graphics().beginFill(0x3366AA);
  // The art fills y 0 to 479 only, so the probe at y 100 lands on it and the one at y 700 lands
  // below it.
  art->graphics().drawRect(0, 0, 640, 480);
  art->graphics().endFill();
  loading.addChild(art);
  loading.hideScreen();  // hidden by then, and drawn all the same
  ScreenIntro& menu = makeMenu();
  auto& pixels = *menu.background()->bitmapData();
  // The fill 0x3366AA reads back with a full alpha byte in front, as 0xFF3366AA.
  EXPECT_EQ(pixels.getPixel32(100, 100), 0xFF3366AAu);
  EXPECT_EQ(pixels.getPixel32(100, 700), 0xFF000000u) << "black where the loading screen is empty";
  // A copy: later changes of the loading screen do not show.
  art->setVisible(false);
  EXPECT_EQ(pixels.getPixel32(100, 100), 0xFF3366AAu);
}

TEST_F(ScreenIntroTest, MainGroupButtonsActAFifthOfASecondAfterTheClick) {
  ScreenIntro& menu = makeMenu();
  struct Row {
    const char* name;
    const char* call;
  } rows[] = {{"btnBrowse", "browse"},
              {"btnJournal", "journal"},
              {"btnAbout", "about"},
              {"btnBuy", "apps"}};
  for (const Row& r : rows) {
    calls.clear();
    click(r.name);
    // The twelfth frame completes 0.2 s. After 11 frames nothing may have run, and the single step
    // that follows must run the action, which pins the delay to the frame.
    host().advanceFrames(11);
    EXPECT_TRUE(calls.empty()) << r.name << " acted before 0.2 s";
    host().step();
    EXPECT_EQ(calls, std::vector<std::string>{r.call}) << r.name;
  }

  // "READINGS" swaps the groups, after the same delay.
  click("btnReading");
  host().advanceFrames(11);
  EXPECT_TRUE(menu.mainGroupVisible());
  host().step();
  EXPECT_FALSE(menu.mainGroupVisible());
  EXPECT_TRUE(menu.readingGroupVisible());
}

TEST_F(ScreenIntroTest, ReadingButtonsActAtOnceAndTheReadingStartsHalfASecondLater) {
  ScreenIntro& menu = makeMenu();
  click("btnReading");
  // Past the double-click time: the next press is a tap of its own.
  host().advanceFrames(13);
  ASSERT_TRUE(menu.readingGroupVisible());

  struct Row {
    const char* name;
    int type;
  } rows[] = {{"btnReading1", 1}, {"btnReading2", 2}, {"btnReading3", 3}, {"btnReading4", 4}};
  for (const Row& r : rows) {
    calls.clear();
    click(r.name);
    // No frame has passed since the click, so the reading screen is asked for within the click
    // itself; only the start of the reading is delayed.
    EXPECT_EQ(calls, std::vector<std::string>{"reading screen"}) << r.name;
    // 29 frames stop one short of 0.5 s. With the step below, each turn lasts 30 frames, which
    // also keeps the next button's press clear of the double-click time.
    host().advanceFrames(29);
    EXPECT_EQ(calls.size(), 1u) << r.name << " started before 0.5 s";
    host().step();
    EXPECT_EQ(calls,
              (std::vector<std::string>{"reading screen", "start " + std::to_string(r.type)}))
        << r.name;
  }

  // BACK swaps the groups without a delay, unlike READINGS, so no frames are stepped before the
  // checks.
  click("btnReadingBack");
  EXPECT_TRUE(menu.mainGroupVisible());
  EXPECT_FALSE(menu.readingGroupVisible());
}

TEST_F(ScreenIntroTest, TheNewsletterButtonOpensTheAuthorsPage) {
  std::vector<std::string> opened;
  // Collects each address the menu asks to open and reports success to the caller.
  platform::UrlOpener::setHandler([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  ASSERT_TRUE(app::Settings::loadFromText(R"({"newsletterPage": "https://example.org/news"})"));
  makeMenu();
  click("btnVideos");
  host().advanceFrames(12);
  EXPECT_EQ(opened, std::vector<std::string>{app::Settings::NEWSLETTER_PAGE()});
  // The menu opens the page itself, so none of the recorded callbacks may have run.
  EXPECT_TRUE(calls.empty());
}

TEST_F(ScreenIntroTest, TheBackKeyLeavesTheReadingGroupThenEndsTheProgram) {
  ScreenIntro& menu = makeMenu("android");
  click("btnReading");
  // Past the double-click time: the next press is a tap of its own.
  host().advanceFrames(13);
  ASSERT_TRUE(menu.readingGroupVisible());

  // Escape presses BACK as a desktop user expects; the Back key is the menu's own.
  host().keyDown(KeyboardEvent::ESCAPE);
  EXPECT_TRUE(menu.mainGroupVisible());
  click("btnReading");
  host().advanceFrames(12);
  ASSERT_TRUE(menu.readingGroupVisible());

  int others = 0;
  // Added after the menu began listening, so the key would reach this listener second. A count of
  // 0 shows that the menu stopped the event and did not merely prevent its default action.
  auto id = platform::NativeApplication::instance().addEventListener(
      KeyboardEvent::KEY_DOWN, [&](platform::Event&) { ++others; });
  host().keyDown(KeyboardEvent::BACK);
  EXPECT_TRUE(menu.mainGroupVisible());
  EXPECT_FALSE(menu.readingGroupVisible());
  EXPECT_FALSE(host().exitRequested()) << "the device's own Back action is prevented";
  EXPECT_EQ(others, 0) << "the key goes to no other listener";
  platform::NativeApplication::instance().removeEventListener(id);

  // On the main group there is nothing to go back to, so this time the key ends in an exit
  // request.
  host().keyDown(KeyboardEvent::BACK);
  EXPECT_TRUE(host().exitRequested());
}

TEST_F(ScreenIntroTest, OnDesktopTheBackKeyDoesNothing) {
  for (const char* profile : {"windows", "mac"}) {
    // Each profile gets its own set-up and tear-down inside the pair gtest already runs around the
    // body, so SetUp() and TearDown() must both bear being called twice in a row.
    SetUp();
    ScreenIntro& menu = makeMenu(profile);
    host().keyDown(KeyboardEvent::BACK);
    EXPECT_FALSE(host().exitRequested()) << profile;
    click("btnReading");
    host().advanceFrames(12);
    host().keyDown(KeyboardEvent::BACK);
    EXPECT_TRUE(menu.readingGroupVisible()) << profile;
    TearDown();
  }
}

TEST_F(ScreenIntroTest, HiddenTheMenuTakesNoInputAndReopensOnTheMainGroup) {
  ScreenIntro& menu = makeMenu("android");
  click("btnReading");
  // Past the double-click time: the next press is a tap of its own.
  host().advanceFrames(13);
  ASSERT_TRUE(menu.readingGroupVisible());

  menu.hideScreen();
  EXPECT_FALSE(menu.visible());
  EXPECT_FALSE(menu.contains(menu.mainGroup().get())) << "the main group is detached";
  host().keyDown(KeyboardEvent::BACK);
  EXPECT_TRUE(host().exitRequested()) << "no longer prevented: the device's own Back acts";
  platform::NativeApplication::instance().resetExit();
  // Clicks that still reach a button (it is off the stage here) are not listened to.
  platform::MouseEvent stray(platform::MouseEvent::CLICK, 0, 0, false);
  button("btnReading1").dispatchEvent(stray);
  // 40 frames outlast the 30 a reading waits for, so a late "start 1" would have been recorded
  // too.
  host().advanceFrames(40);
  EXPECT_TRUE(calls.empty());

  // Something on top of the menu, like the close button, ends up under the groups again.
  auto closeButton = platform::Sprite::create();
  menu.addChild(closeButton);
  menu.showScreen();
  EXPECT_TRUE(menu.visible());
  EXPECT_TRUE(menu.mainGroupVisible());
  EXPECT_FALSE(menu.readingGroupVisible());
  EXPECT_LT(menu.getChildIndex(closeButton.get()), menu.getChildIndex(menu.mainGroup().get()));
  // Showing twice listens once.
  menu.showScreen();
  // With two listeners this one click would record "browse" twice; the exact match with a single
  // entry rules that out.
  click("btnBrowse");
  host().advanceFrames(12);
  EXPECT_EQ(calls, std::vector<std::string>{"browse"});
}

// The menu as the program shows it: the generated pictures and the built-in loading screen.
// With SOLTARIN_SHOTS set it leaves main-menu.png and readings-menu.png there.
TEST_F(ScreenIntroTest, TheRealMenuOverTheTitleScreen) {
  const std::filesystem::path assets = std::filesystem::path(SOLTARIN_BINARY_DIR) / "Assets";
  if (!std::filesystem::exists(assets / "ButtonIdle.png"))
    GTEST_SKIP() << "the generated pictures are not built";
  host("android");
  auto& loading = app::ScreenLoading::instance();
  bool ready = false;
  loading.initScreen([&] { ready = true; });
  // initScreen() reports through its callback, so frames are stepped until it fires, for at most
  // 600 frames or 10 s.
  for (int i = 0; i < 600 && !ready; ++i) host().step();
  ASSERT_TRUE(ready);
  loading.addToContainer(root(), true);
  loading.setProgress(100);
  loading.hideProgressBar();
  loading.hideScreen();

  for (const char* name : {"ButtonIdle", "ButtonPressed"}) {
    auto pixels = platform::ImageDecoder::decode(
        testsupport::readFile(assets / (std::string(name) + ".png")));
    ASSERT_TRUE(pixels) << name;
    registerPicture(name, pixels);
  }
  registerLayout("IntroScreenLite", testsupport::readFile(assets / "IntroScreenLite.lyt"),
                 assets.string());
  registerLayout("IntroScreenReadings", testsupport::readFile(assets / "IntroScreenReadings.lyt"),
                 assets.string());
  // makeMenu() is not used here, since it would register the test's own pictures and layout texts
  // in place of the built ones.
  ScreenIntro& menu = ScreenIntro::instance();
  menu.addToContainer(root(), true);
  host().advanceFrames(1);
  shot("main-menu");

  // The title screen shows through: the background is not left black.
  auto& background = *menu.background()->bitmapData();
  // Opaque black is what the background keeps wherever the loading screen drew nothing.
  EXPECT_NE(background.getPixel32(320, 200), 0xFF000000u);

  // Pressed: the pressed picture under the caption in its inverted colour.
  auto r = button("btnJournal").getBounds(nullptr);
  host().pointerDown(r.x + r.width / 2, r.y + r.height / 2);
  host().step();
  shot("main-menu-pressed");
  host().pointerUp(r.x + r.width / 2, r.y + r.height / 2);
  // Lets the 0.2 s delay of the JOURNAL click run out before READINGS is clicked.
  host().advanceFrames(12);

  click("btnReading");
  // Past the double-click time: the next press is a tap of its own.
  host().advanceFrames(13);
  ASSERT_TRUE(menu.readingGroupVisible());
  shot("readings-menu");
}

TEST_F(ScreenIntroTest, AMainButtonKeepsItsPressedLookUntilItsActionRuns) {
  ScreenIntro& menu = makeMenu();
  click("btnBrowse");
  auto& b = button("btnBrowse");
  host().advanceFrames(11);
  // The pointer was released 11 frames ago, yet the button still looks pressed; it leaves that
  // state by the frame that runs the action.
  EXPECT_EQ(b.state(), platform::SimpleButton::State::Down);
  host().step();
  EXPECT_EQ(calls, std::vector<std::string>{"browse"});
  EXPECT_NE(b.state(), platform::SimpleButton::State::Down);
  (void)menu;
}
