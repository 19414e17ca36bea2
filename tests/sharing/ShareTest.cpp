/*
 * Checks what sharing a card hands to the world outside the application, on desktops and on
 * phones. Cases that need a device boot one by name, then read the share sheet, the clipboard, the
 * addresses in `opened` and those the fixture records in `handedToDesktop`. The toolbar cases go
 * through the screens, while the others call CardSharing or the ShareManager directly. Whatever
 * fades or closes after a delay is checked once the host has been advanced past it.
 */
#include <optional>
#include <string>
#include <vector>

#include "SharingFixture.h"
#include "app/Cards/CardsFactory.h"
#include "app/CustomFunctions.h"
#include "app/Tools/CardSharing.h"
#include "platform/events/MouseEvent.h"
#include "platform/base/Base64.h"
#include "platform/native/ShareSheet.h"
#include "support/DeviceTweaks.h"

using app::CardSharing;
using app::Overlay;
using app::StringsManager;
using larkmoss::tools::ShareManager;
using platform::Base64;
using platform::ShareSheet;

namespace {

class ShareTest : public SharingFixture<> {
 protected:
  static std::string readingPayload(const std::string& pLink) {
    const std::string marker = "apps/readingsurl/readingdata";
    size_t at = pLink.find(marker);
    if (at == std::string::npos) return "<no reading path>";
    return Base64::decode(pLink.substr(at + marker.size())).value_or("<not base64>");
  }
};

TEST_F(ShareTest, OnADesktopTheCardGoesToTheFacebookAndTwitterPagesAsItsReadingLink) {
  ASSERT_TRUE(boot("windows"));
  openFirstBrowsedCard();
  pressToolbarButton("btnShare");
  host().advance(0.3);
  EXPECT_EQ(shownButtons(), (std::vector<std::string>{"btnHome", "btnFlip", "btnShare",
                                                      "btnFacebook", "btnTwitter", "btnEmail"}));
  shot("share-desktop-fly-out");

  pressToolbarButton("btnFacebook");
  ASSERT_EQ(opened.size(), 1u);
  const std::string& facebook = opened[0];
  EXPECT_EQ(facebook.rfind("https://www.facebook.com/sharer/sharer.php?u=", 0), 0u) << facebook;
  // queryValue undoes the percent-encoding and returns a copy, so `link` is the plain address and
  // can serve again in the Twitter text below.
  const std::string link = queryValue(facebook, "u");
  EXPECT_EQ(link, "http://127.0.0.1:8080/apps/readingsurl/readingdata" +
                      Base64::encode("1,/soltarin,true,en"));

  host().advance(0.3);
  pressToolbarButton("btnShare");
  host().advance(0.3);
  pressToolbarButton("btnTwitter");
  ASSERT_EQ(opened.size(), 2u);
  const std::string& twitter = opened[1];
  EXPECT_EQ(twitter.rfind("https://twitter.com/intent/tweet?text=", 0), 0u) << twitter;
  EXPECT_EQ(queryValue(twitter, "text"),
            "From \"Soltarin\" by @MarenSolvik and @Larkmoss. Full reading:" + link);
  // No share sheet on a desktop.
  EXPECT_EQ(ShareManager::instance().sheet(), nullptr);
}

TEST_F(ShareTest, LinksWithPlusSlashAndEqualsReachThePagesIntact) {
  // The product's payloads never hold these in their Base64; another application key might.
  const std::string link = "https://www.larkmoss.example/apps/readingsurl/readingdata" +
                           Base64::encode("\xfb\xff\xbe\xfb\xef");
  // The five bytes split into the six-bit values 62, 63, 62, 62, 62, 62 and 60 plus one pad, so
  // the payload is "+/++++8=".
  ASSERT_NE(link.find('+'), std::string::npos);
  ASSERT_NE(link.find('/', 40), std::string::npos);
  ASSERT_NE(link.find('='), std::string::npos);
  const std::string sentence = "From a & b = c. Full reading:" + link;
  for (const auto& [address, key, value] :
       {std::tuple{CardSharing::facebookAddress(link), "u", link},
        std::tuple{CardSharing::twitterAddress(sentence), "text", sentence}}) {
    SCOPED_TRACE(address);
    const std::string query = address.substr(address.find('?') + 1);
    // One item: nothing in the value can start another or be read as a space.
    EXPECT_EQ(query.find_first_of("+/&", query.find('=') + 1), std::string::npos);
    // queryValue cuts at the first '&', so a sentence left raw would come back as only "From a ".
    // Equality shows that the whole value survives the round trip.
    EXPECT_EQ(queryValue(address, key), value);
  }
}

TEST_F(ShareTest, OnAPhoneTheShareButtonOpensTheSheetAndAnyOutcomeFadesTheToolbar) {
  ASSERT_TRUE(boot("android"));
  openFirstBrowsedCard();
  const std::string title =
      app::CustomFunctions::getBackCardTitle(app::CardsFactory::instance().loadCardData(1));
  const std::string expected =
      "[" + title + "] " + StringsManager::instance().getDefaultTwitterText(1);
  ASSERT_EQ(expected.rfind("[" + title + "] From ", 0), 0u);

  // A phone's sheet lies outside the application: its answer comes without a tap on the stage,
  // so nothing but the outcome can hide the toolbar.
  auto choose = [](platform::DisplayObject& pChoice) {
    platform::MouseEvent click(platform::MouseEvent::CLICK, 0, 0, false);
    pChoice.dispatchEvent(click);
  };
  // The refused copy has to come last: its clipboard backend stays in place until TearDown resets
  // it, and would make a later plain copy a refusal too.
  struct Way {
    const char* name;
    std::function<void(ShareSheet&)> answer;
  } ways[] = {
      {"cancel", [&](ShareSheet& s) { choose(*s.cancelChoice()); }},
      {"copy", [&](ShareSheet& s) { choose(*s.copyChoice()); }},
      {"refused copy",
       [&](ShareSheet& s) {
         platform::Clipboard::setBackend({[](const std::string&) { return false; }, nullptr});
         choose(*s.copyChoice());
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    pressToolbarButton("btnShare");
    auto sheet = ShareManager::instance().sheet();
    ASSERT_TRUE(sheet && sheet->isOpen());
    EXPECT_EQ(sheet->sharedText(), expected) << "no separate link";
    EXPECT_TRUE(opened.empty());
    host().advance(0.5);
    // A string is built because == on two character pointers would compare addresses, not letters.
    if (std::string(way.name) == "cancel") shot("share-phone-sheet");
    // A toolbar that faded merely because the sheet opened would fail here, so its absence further
    // down can be put down to the answer.
    ASSERT_TRUE(Overlay::instance().visible());
    way.answer(*sheet);
    // A copy says so on the sheet for a moment first.
    host().advance(platform::ShareSheet::COPIED_SECONDS + 0.05);
    EXPECT_FALSE(sheet->isOpen());
    host().advance(0.5);
    EXPECT_FALSE(Overlay::instance().visible());
  }
  EXPECT_EQ(platform::Clipboard::text(), expected);
}

TEST_F(ShareTest, TheManagerReportsEachShareAndMessageOnceAndOnlyToTheLatest) {
  ASSERT_TRUE(boot("ios"));
  auto& manager = ShareManager::instance();
  std::vector<std::string> calls;
  // Each callback keeps the tag's pointer and a reference to `calls`, so both have to exist
  // whenever it runs; the tags below are literals. An entry reads "second yes" or "missing no".
  auto record = [&calls](const char* pTag) {
    return
        [&calls, pTag](bool pDone) { calls.push_back(pTag + std::string(pDone ? " yes" : " no")); };
  };

  manager.share("first", nullptr, "", record("first"));
  auto first = manager.sheet();
  manager.share("second", nullptr, "https://www.larkmoss.example/", record("second"));
  EXPECT_FALSE(first->isOpen()) << "a new share replaces the sheet";
  auto second = manager.sheet();
  host().tap(centreOf(*second->copyChoice()).x, centreOf(*second->copyChoice()).y);
  host().advance(platform::ShareSheet::COPIED_SECONDS + 0.05);
  // The replaced share gets no report at all, not even "first no".
  EXPECT_EQ(calls, std::vector<std::string>{"second yes"});
  EXPECT_EQ(platform::Clipboard::text(), "second\nhttps://www.larkmoss.example/");

  // The composer: a message handed over is sent; one whose attachment cannot be read is not;
  // only the newest of two reports.
  calls.clear();
  storage.write("AppStatus.json", "{}");
  // This attachment can be read, but the next call overtakes the message before the case runs the
  // loop again, so its own report must not arrive.
  manager.email("s", "<b>b</b>", "", "", "", {storage.file("AppStatus.json")}, true,
                record("attached"));
  manager.email("s", "b", "", "", "", {storage.file("missing.json")}, true, record("missing"));
  pumpUntil([&] { return !calls.empty(); });
  // One more step gives a second, unwanted report the chance to show up.
  host().step();
  EXPECT_EQ(calls, std::vector<std::string>{"missing no"});
  calls.clear();
  manager.email("s", "b", "a@example.com", "", "", {}, false, record("plain"));
  pumpUntil([&] { return !calls.empty(); });
  EXPECT_EQ(calls, std::vector<std::string>{"plain yes"});
  // Stops the case when nothing was recorded, because back() on an empty vector is undefined. The
  // newest entry is taken since the earlier attached message may have been recorded too.
  ASSERT_FALSE(handedToDesktop.empty());
  EXPECT_EQ(handedToDesktop.back().rfind("mailto:a@example.com?subject=s&body=b", 0), 0u);
}

TEST_F(ShareTest, WithoutTheShareServiceNothingOpensAndNothingReports) {
  ASSERT_TRUE(boot("ios"));
  // Has to come before the calls below: it clears shareWorks in the current profile and drops the
  // PlatformManager, so the device's facts are read again with sharing off.
  testsupport::withoutShareService();
  bool called = false;
  auto& manager = ShareManager::instance();
  manager.share("text", nullptr, "", [&](bool) { called = true; });
  manager.email("s", "b", "", "", "", {}, true, [&](bool) { called = true; });
  // Five frames give a delayed report time to set `called`, which either callback does for true
  // and false alike.
  host().advanceFrames(5);
  EXPECT_EQ(manager.sheet(), nullptr);
  EXPECT_EQ(platform::ModalPanel::openCount(), 0);
  EXPECT_TRUE(handedToDesktop.empty());
  EXPECT_FALSE(called);
}

}  // namespace
