/*
 * Drives the toolbar overlay through a headless host: taps, drags and keys go in at the host, and
 * the checks read which callbacks ran, which buttons show and how far the toolbar has faded. The
 * overlay is a singleton, so a case first calls initOverlay with the callbacks it wants and then
 * enableOverlay, and sends its input after that. The callbacks write to a record in the fixture,
 * and the tap callback also shows the toolbar. Fades run on frames, so a case advances the host
 * before it checks how one ended.
 */
#include <memory>
#include <string>
#include <vector>

#include "CardsFixture.h"
#include "app/Interface/Overlay.h"
#include "platform/events/KeyboardEvent.h"

using app::Overlay;

namespace {

// `taps` counts runs of the tap callback, and `log` keeps the other callbacks in the order they
// ran, so one comparison checks what ran, how often and in which order.
struct Calls {
  int taps = 0;
  std::vector<std::string> log;
};

class OverlayTest : public CardsFixture {
 protected:
  void SetUp() override {
    CardsFixture::SetUp();
    registerLayout("Overlay");
  }

  Overlay::ButtonCallback record(const std::string& name) {
    // The suffix tells a call without an event from one with it: a button press logs "home", the
    // back key logs "home(null)". The callback keeps a pointer to the fixture, so it must not run
    // after the case has ended.
    return [this, name](platform::Event* e) { calls.log.push_back(name + (e ? "" : "(null)")); };
  }
  Overlay::FlipCallback recordFlip() {
    return [this](platform::Event* e, const std::string& d) {
      calls.log.push_back("flip " + d + (e ? "" : "(null)"));
    };
  }
  Overlay::TapCallback tap() {
    return [this] {
      ++calls.taps;
      Overlay::instance().showOverlay();
    };
  }

  // The card-open set: home, flip and the three sharing buttons.
  void initCardOpen(bool social = false) {
    Overlay::instance().initOverlay(&stage(), tap(), record("home"), recordFlip(), nullptr,
                                    record("facebook"), record("twitter"), record("email"), nullptr,
                                    nullptr, nullptr, social);
    Overlay::instance().enableOverlay();
  }

  bool shown(const char* name) {
    // A missing button counts as not shown. The check covers the parents too, so a button on a
    // hidden toolbar is not shown either.
    auto b = Overlay::instance().button(name);
    return b && b->isVisibleInTree();
  }
  void press(const char* name) {
    // Without a target the bounds come in stage coordinates, the ones the tap needs. The button
    // must exist, as the pointer is not checked.
    auto r = Overlay::instance().button(name)->getBounds(nullptr);
    host().tap(r.x + r.width / 2, r.y + r.height / 2);
  }

  Calls calls;
};

TEST_F(OverlayTest, TapShowsTheToolbarAndTheNextPressAndReleaseHidesIt) {
  auto& overlay = Overlay::instance();
  auto root = platform::Sprite::create();
  stage().addChild(root);
  overlay.initOverlay(&stage(), tap(), record("home"), nullptr, nullptr, nullptr, nullptr, nullptr,
                      nullptr, nullptr, nullptr);
  overlay.enableOverlay();
  host().step();
  EXPECT_FALSE(overlay.visible());

  host().tap(320, 600);
  EXPECT_EQ(calls.taps, 1);
  EXPECT_TRUE(overlay.visible());
  // The last child of a display list is drawn on top, so the toolbar has to come after `root`,
  // which was there first.
  EXPECT_EQ(stage().getChildIndex(&overlay), stage().numChildren() - 1);
  EXPECT_TRUE(shown("btnHome"));
  for (const char* other : {"btnFlip", "btnWeb", "btnShare", "btnFacebook", "btnTwitter",
                            "btnEmail", "btnSend", "btnJournal", "btnMoreApps"})
    EXPECT_FALSE(shown(other)) << other;
  host().advanceFrames(15);
  EXPECT_NEAR(overlay.alpha(), Overlay::SHOWN_ALPHA, 1e-9);

  host().tap(320, 600);
  // The count stays at 1 because a press on a shown toolbar hides it and is not passed on as
  // another tap.
  EXPECT_EQ(calls.taps, 1);
  EXPECT_TRUE(overlay.visible());  // fading
  host().advanceFrames(15);
  EXPECT_FALSE(overlay.visible());

  // A release more than 30 units away is no tap.
  host().drag(320, 600, 351, 600, 0.1);
  // 351 - 320 = 31 is one unit past the limit, so the count is still the one from the first tap.
  EXPECT_EQ(calls.taps, 1);
  EXPECT_FALSE(overlay.visible());
}

TEST_F(OverlayTest, ButtonsRunTheirActionBeforeThePressHidesTheToolbar) {
  initCardOpen();
  host().tap(320, 600);
  host().advanceFrames(15);
  press("btnHome");
  EXPECT_EQ(calls.log, std::vector<std::string>{"home"});
  host().advanceFrames(15);
  EXPECT_FALSE(Overlay::instance().visible());
}

TEST_F(OverlayTest, WithoutTapCallbackTheToolbarStaysShown) {
  auto& overlay = Overlay::instance();
  overlay.initOverlay(&stage(), nullptr, record("home"), nullptr, nullptr, nullptr, nullptr,
                      nullptr, nullptr, nullptr, nullptr);
  // initOverlay alone leaves the toolbar disabled. With no tap callback to bring it up,
  // enableOverlay shows it at once.
  EXPECT_FALSE(overlay.isEnabled);
  overlay.enableOverlay();
  EXPECT_TRUE(overlay.visible());
  host().tap(320, 600);
  host().tap(320, 600);
  host().advanceFrames(30);
  EXPECT_TRUE(overlay.visible());
  EXPECT_TRUE(shown("btnHome"));
  overlay.disableOverlay();
  EXPECT_FALSE(overlay.visible());
}

TEST_F(OverlayTest, LongHorizontalSwipeTurnsTheCardOncePerPress) {
  // The rows sit on both sides of the two limits. 400 - 149 = 251 units across turns the card and
  // 400 - 150 = 250 does not; 499 - 300 = 199 units down still turns it and 500 - 300 = 200 does
  // not.
  struct Case {
    double x1, y1, x2, y2;
    const char* expected;  // "" for none
  } cases[] = {
      {400, 500, 149, 500, "flip left(null)"},
      {149, 500, 400, 500, "flip right(null)"},
      {400, 500, 150, 500, ""},
      {400, 300, 140, 499, "flip left(null)"},
      {400, 300, 140, 500, ""},
      {620, 500, 0, 500, "flip left(null)"},  // far past the limit: still only once
  };
  initCardOpen();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x1) + " -> " + std::to_string(c.x2));
    calls.log.clear();
    host().drag(c.x1, c.y1, c.x2, c.y2, 0.25);
    host().advanceFrames(20);
    std::vector<std::string> expected;
    if (*c.expected) expected.push_back(c.expected);
    EXPECT_EQ(calls.log, expected);
    EXPECT_EQ(calls.taps, 0);
  }
}

TEST_F(OverlayTest, ShareButtonFollowsThePlatform) {
  struct Case {
    const char* profile;
    bool shareSheet;
    bool shareShown;
  } cases[] = {
      {"android", false, false},
      {"android", true, true},
      {"windows", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.profile) + (c.shareSheet ? " with" : " without") + " sheet");
    // host() applies a profile only when it makes the host, so each row needs a new application to
    // get its own profile.
    TearDown();
    SetUp();
    host(c.profile, [&](platform::DeviceProfile& p) { p.services.shareWorks = c.shareSheet; });
    initCardOpen();
    host().tap(320, 600);
    EXPECT_TRUE(shown("btnHome"));
    EXPECT_TRUE(shown("btnFlip"));
    EXPECT_EQ(shown("btnShare"), c.shareShown);
    EXPECT_FALSE(shown("btnFacebook"));
  }
}

TEST_F(OverlayTest, ShareOpensTheSocialButtonsOnADesktopAndSharesAtOnceOnAPhone) {
  host("windows");
  initCardOpen(false);  // forced on a desktop
  host().tap(320, 600);
  host().advanceFrames(15);
  press("btnShare");
  EXPECT_TRUE(calls.log.empty());
  EXPECT_TRUE(Overlay::instance().visible());  // a press on share is not followed
  EXPECT_TRUE(shown("btnFacebook"));
  EXPECT_TRUE(shown("btnTwitter"));
  EXPECT_TRUE(shown("btnEmail"));
  host().advanceFrames(10);
  auto facebook = Overlay::instance().button("btnFacebook");
  auto share = Overlay::instance().button("btnShare");
  EXPECT_GT(facebook->y(), share->y());  // back in its place below the share button
  EXPECT_NEAR(facebook->alpha(), Overlay::SHOWN_ALPHA, 1e-9);
  press("btnTwitter");
  EXPECT_EQ(calls.log, std::vector<std::string>{"twitter"});

  TearDown();
  SetUp();
  // TearDown and SetUp renew the application but not the fixture object, so the record of the
  // first half is cleared by hand.
  calls = {};
  host("android");
  initCardOpen(false);
  host().tap(320, 600);
  host().advanceFrames(15);
  press("btnShare");
  EXPECT_EQ(calls.log, std::vector<std::string>{"facebook(null)"});
  EXPECT_FALSE(shown("btnFacebook"));
}

TEST_F(OverlayTest, BackAndEscapeGoHomeOnceAndGoNoFurther) {
  host("android").setBackKeyExits(true);
  auto& overlay = Overlay::instance();
  int later = 0;
  initCardOpen();
  // Added after the toolbar's own listener, this one counts just the keys the toolbar lets
  // through.
  platform::NativeApplication::instance().addEventListener(platform::KeyboardEvent::KEY_DOWN,
                                                           [&](platform::Event&) { ++later; });
  host().keyDown(platform::KeyboardEvent::BACK);
  EXPECT_EQ(calls.log, std::vector<std::string>{"home(null)"});
  EXPECT_FALSE(host().exitRequested());
  EXPECT_EQ(later, 0);
  host().keyDown(platform::KeyboardEvent::ESCAPE);
  host().keyDown('A');
  EXPECT_EQ(calls.log, (std::vector<std::string>{"home(null)", "home(null)"}));
  EXPECT_EQ(later, 1);

  // Without a home action the keys are left alone; a disabled toolbar hears none.
  overlay.initOverlay(&stage(), tap(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                      nullptr, nullptr, nullptr);
  overlay.enableOverlay();
  host().keyDown(platform::KeyboardEvent::ESCAPE);
  initCardOpen();
  overlay.disableOverlay();
  host().keyDown(platform::KeyboardEvent::ESCAPE);
  EXPECT_EQ(calls.log.size(), 2u);
  // The 'A', the escape without a home action and the escape on the disabled toolbar make 3.
  EXPECT_EQ(later, 3);
  host().keyDown(platform::KeyboardEvent::BACK);
  EXPECT_TRUE(host().exitRequested());
}

}  // namespace
