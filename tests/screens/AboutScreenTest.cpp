/*
 * Drives the about screen of the booted application with simulated taps, keys, drags and wheel
 * turns, and checks what it shows, which pages it opens and what it lets go of. Each test boots
 * first, opens the panel from the main menu or with showScreen, and then advances the host so that
 * button waits and scrolling run before results are read. Tests that need their own web addresses
 * load the settings before booting. The panel is a card with only a text side, so much of the
 * checking is on its text's position, measured against the top and height of the text zone.
 */
#include <memory>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "app/Cards/Card.h"
#include "app/Tools/WebAddressFailure.h"
#include "larkmoss/tools/AlertManager.h"
#include "larkmoss/ui/Toast.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/native/AlertDialog.h"
#include "platform/native/Clipboard.h"

using app::Card;
using app::Overlay;
using app::ScreenAbout;
using app::ScreenIntro;

namespace {

class AboutScreenTest : public ScreensFixture {
 protected:
  ScreenAbout& about() { return ScreenAbout::instance(); }

  // A main menu button, and the 0.2 s it waits.
  void pressMenuButton(const std::string& name) {
    auto button = ScreenIntro::instance().mainButtons().at(name);
    host().tap(centreOf(*button).x, centreOf(*button).y);
    host().advance(0.25);
  }

  // Presses the panel's down arrow until the end of the text is in view.
  int scrollToEnd() {
    // Each press gets 1.5 s for its scrolling before the arrow is looked at again. The limit of 50
    // ends the loop if the arrow never goes away; callers then find it still visible. A result of
    // 0 means that there was nothing to scroll.
    const auto& text = about().card()->cardText;
    int presses = 0;
    while (text->downArrow()->visible() && presses < 50) {
      auto c = centreOf(*text->downArrow());
      host().tap(c.x, c.y);
      host().advance(1.5);
      ++presses;
    }
    return presses;
  }
};

TEST_F(AboutScreenTest, OpensFromTheMainMenuOnTheAboutPanelAtItsTop) {
  ASSERT_TRUE(boot());
  pressMenuButton("btnAbout");
  EXPECT_TRUE(about().visible());
  EXPECT_FALSE(ScreenIntro::instance().visible());

  const app::CardPtr& card = about().card();
  ASSERT_TRUE(card);
  EXPECT_EQ(card->parent(), &about());
  // Number 0 is outside the deck, whose cards run from 1 to 44.
  EXPECT_EQ(card->number, 0);
  EXPECT_EQ(card->x(), 320);
  EXPECT_EQ(card->y(), 480);
  EXPECT_FALSE(card->cardFront);
  EXPECT_TRUE(card->cardTextView->visible());
  EXPECT_EQ(card->cardText->titleField()->text(), "ABOUT");
  EXPECT_FALSE(card->cardText->messageField());
  // The about text is longer than its zone: it scrolls, from its top.
  ASSERT_TRUE(card->cardText->scroller());
  EXPECT_TRUE(card->cardText->scrollActivated());
  EXPECT_EQ(card->cardText->textScroller()->y(), card->cardText->topTextScroller());
  host().step();
  EXPECT_TRUE(card->cardText->downArrow()->visible());
  EXPECT_FALSE(card->cardText->upArrow()->visible());

  auto& overlay = Overlay::instance();
  EXPECT_TRUE(overlay.isEnabled);
  EXPECT_FALSE(overlay.visible());
  // The toolbar is enabled from the start but stays hidden until a tap, here on the panel away
  // from its arrows.
  host().tap(320, 560);
  host().advance(0.3);
  EXPECT_EQ(shownButtons(), (std::vector<std::string>{"btnHome", "btnWeb", "btnMoreApps"}));
  // A swipe turns nothing: no flip is given.
  host().drag(560, 600, 200, 600, 0.2);
  // A swipe of the same length, 360 units in 0.2 s, turns an open card on the browse screen. One
  // second would be ample for such a turn to show.
  host().advance(1);
  EXPECT_EQ(card->state, Card::STATE_UNKOWN);
  EXPECT_TRUE(card->cardTextView->visible());
}

TEST_F(AboutScreenTest, WebAndOtherAppsOpenTheConfiguredPagesAndTheScreenStaysOpen) {
  ASSERT_TRUE(app::Settings::loadFromText(R"({"serverBasePath": "https://apps.maker.test/",
      "moreAppsPath": "catalogue/", "officialPage": "https://author.test/deck/"})"));
  ASSERT_TRUE(boot());
  pressMenuButton("btnAbout");
  pressToolbarButton("btnWeb", 100, 560);
  host().advance(0.5);
  pressToolbarButton("btnMoreApps", 100, 560);
  // Comparing the whole list also proves that each press opened exactly one page, in the order of
  // the presses.
  EXPECT_EQ(opened, (std::vector<std::string>{"https://author.test/deck/",
                                              "https://apps.maker.test/catalogue/"}));
  EXPECT_TRUE(about().visible());
  EXPECT_TRUE(about().card());

  // The main menu's collection button leads to the same page.
  host().keyDown(platform::KeyboardEvent::ESCAPE);
  host().step();
  ASSERT_TRUE(ScreenIntro::instance().visible());
  pressMenuButton("btnBuy");
  EXPECT_EQ(opened.back(), "https://apps.maker.test/catalogue/");
  EXPECT_FALSE(about().visible());
}

TEST_F(AboutScreenTest, ScrollsToTheEndOfTheTextWithItsArrow) {
  ASSERT_TRUE(boot());
  about().showScreen();
  host().step();
  const auto& text = about().card()->cardText;
  EXPECT_GT(scrollToEnd(), 0);
  EXPECT_FALSE(text->downArrow()->visible());
  EXPECT_TRUE(text->upArrow()->visible());
  // Its last line rests at the bottom of the zone.
  EXPECT_NEAR(text->textScroller()->y() + text->cardTextBitmapHeight(),
              text->topTextScroller() + text->textZoneHeight(), 2);
  EXPECT_FALSE(Overlay::instance().visible()) << "an arrow hides the toolbar";
  shot("about-end");
}

TEST_F(AboutScreenTest, HomeClosesItAndTheNextOpeningStartsAFreshPanelAtItsTop) {
  ASSERT_TRUE(boot("android"));
  // Scrolling away from the top first is what lets the later position check tell a fresh panel
  // from a reused one.
  pressMenuButton("btnAbout");
  scrollToEnd();
  // A weak pointer, so that the test itself does not keep the panel alive; it expires only if
  // closing the screen drops the last owner.
  std::weak_ptr<Card> first = about().card();

  pressToolbarButton("btnHome", 100, 560);
  host().step();
  EXPECT_FALSE(about().visible());
  EXPECT_FALSE(about().card());
  EXPECT_TRUE(first.expired());
  EXPECT_TRUE(ScreenIntro::instance().visible());
  EXPECT_TRUE(ScreenIntro::instance().mainGroupVisible());
  EXPECT_FALSE(Overlay::instance().isEnabled);
  EXPECT_FALSE(Overlay::instance().visible());
  // The shared layout has its arrows back for the next panel.
  auto layout = larkmoss::tools::AssetLoader::getInstance().getSwf("CardAbout");
  EXPECT_TRUE(layout->getChildByName("UpArrow"));
  EXPECT_TRUE(layout->getChildByName("DownArrow"));

  pressMenuButton("btnAbout");
  ASSERT_TRUE(about().card());
  const auto& text = about().card()->cardText;
  EXPECT_EQ(text->textScroller()->y(), text->topTextScroller());

  // Back closes it too, and does not end the application.
  host().keyDown(platform::KeyboardEvent::BACK);
  host().step();
  EXPECT_FALSE(about().visible());
  EXPECT_TRUE(ScreenIntro::instance().visible());
  EXPECT_FALSE(platform::NativeApplication::instance().exitRequested());
}

}  // namespace

TEST_F(AboutScreenTest, WheelScrollsTheTextWithinItsBoundsAndSpringsBackAtItsEnds) {
  ASSERT_TRUE(boot());
  pressMenuButton("btnAbout");
  const auto& text = about().card()->cardText;
  const int top = text->topTextScroller();
  // Reads the position anew at each call, since every wheel turn and frame may move it.
  auto y = [&] { return text->textScroller()->y(); };
  // Over the text, in the middle of its zone.
  host().pointerMove(320, 480);
  host().step();

  host().wheel(0, -2);
  // One notch is 40 units, so -2 gives top - 80, still within the bounds.
  EXPECT_EQ(y(), top - 80) << "two notches toward the user move the text up 80 units";
  host().advance(2);
  EXPECT_EQ(y(), top - 80) << "and it stays where the wheel left it";

  // Past the top it springs back.
  host().wheel(0, 5);
  // From top - 80, five notches of 40 would reach top + 120. Only being beyond the top is required
  // here, before any time passes for the spring.
  EXPECT_GT(y(), top);
  host().advance(3);
  EXPECT_NEAR(y(), top, 2);

  // Past the end likewise: it rests with the end of the text at the bottom of its zone.
  for (int i = 0; i < 200; ++i) host().wheel(0, -1);
  // The resting position that puts the text's lower edge on the zone's lower edge. With a zone of
  // 600 units and a text of 1000, for example, it is top - 400.
  const double end = top + text->textZoneHeight() - text->cardTextBitmapHeight();
  EXPECT_LT(y(), end);
  host().advance(3);
  EXPECT_NEAR(y(), end, 2);
}

TEST_F(AboutScreenTest, AWebAddressThatCannotBeOpenedIsNamedInADialog) {
  ASSERT_TRUE(app::Settings::loadFromText(R"({"officialPage": "https://author.test/deck/"})"));
  ASSERT_TRUE(boot());
  app::WebAddressFailure::install();
  // No browser: the opener cannot be started.
  platform::UrlOpener::setHandler([](const std::string&) { return false; });
  pressMenuButton("btnAbout");
  // Capturing starts just before the press, so the exact comparison below sees only what opening
  // the address writes.
  testing::internal::CaptureStderr();
  pressToolbarButton("btnWeb", 100, 560);
  host().advance(0.5);
  const std::string terminal = testing::internal::GetCapturedStderr();
  // The failure handler is static and would outlive this test. It is cleared before the first
  // ASSERT, because a failed ASSERT leaves the function at once.
  platform::UrlOpener::setFailureHandler(nullptr);

  EXPECT_EQ(larkmoss::tools::AlertManager::instance().openAlerts(), 1);
  std::shared_ptr<platform::AlertDialog> dialog;
  // Searches from the topmost child of the stage downwards and stops at the first dialog. Without
  // one the pointer stays null and the ASSERT ends the test before it is used.
  for (int i = host().stage().numChildren() - 1; i >= 0 && !dialog; --i)
    dialog = std::dynamic_pointer_cast<platform::AlertDialog>(host().stage().childAt(i));
  ASSERT_TRUE(dialog);
  EXPECT_NE(dialog->message().find("could not be opened"), std::string::npos);
  EXPECT_NE(dialog->message().find("https://author.test/deck/"), std::string::npos);
  EXPECT_EQ(terminal, "This web address could not be opened: https://author.test/deck/\n");
  EXPECT_TRUE(about().visible()) << "the screen stays as it was";

  // The address can be taken whole: COPY LINK puts it on the clipboard and says so.
  ASSERT_TRUE(dialog->button(0));
  EXPECT_EQ(dialog->options().at(0).label, "COPY LINK");
  // A known text beforehand proves that the address found later was put there by the button.
  platform::Clipboard::setText("before");
  host().advance(0.3);
  host().tap(centreOf(*dialog->button(0)).x, centreOf(*dialog->button(0)).y);
  host().step();
  EXPECT_EQ(platform::Clipboard::text(), "https://author.test/deck/");
  // The test's shared pointer keeps the dialog object alive after it closes, so it can still be
  // asked.
  EXPECT_FALSE(dialog->isOpen());
  ASSERT_TRUE(larkmoss::ui::Toast::current());
  EXPECT_EQ(larkmoss::ui::Toast::current()->text(), "Link copied");
}
