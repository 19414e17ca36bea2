/*
 * Opens a share sheet on the headless stage, drives it with taps, keys and clock steps, and checks
 * the clipboard and the outcome reported to the callback. A successful copy fills the clipboard at
 * the tap but reports and closes only after COPIED_SECONDS, so those tests must advance the host.
 * Cancelling and a refused copy report without any time passing.
 */
#include "platform/native/ShareSheet.h"

#include <vector>

#include "NativeFixture.h"
#include "platform/events/KeyboardEvent.h"

using namespace platform;

namespace {

class ShareSheetTest : public NativeFixture {
 public:
  // A list rather than a single value, so an outcome reported twice would fail the comparisons.
  std::vector<ShareSheet::Outcome> outcomes;
  // The callback writes into the fixture, which is still whole when TearDown drops the runtime and
  // its stage.
  std::shared_ptr<ShareSheet> open(std::string url = "https://www.larkmoss.example/r/MTIs") {
    auto picture = BitmapData::create(64, 96, false, 0xFF7A4E9C);
    picture->fillRect({8, 8, 48, 80}, 0xFFE9D8A6);
    return ShareSheet::share(stage(),
                             "[The Star] From Soltarin and @Larkmoss. Full reading: a card "
                             "of hope and renewal, drawn this morning.",
                             picture, std::move(url),
                             [this](ShareSheet::Outcome o) { outcomes.push_back(o); });
  }
};

}  // namespace

TEST_F(ShareSheetTest, CopyPutsTheTextAndLinkOnTheClipboard) {
  host("android");
  auto sheet = open();
  std::vector<std::string> events;
  sheet->addEventListener(ShareSheet::COMPLETE, [&](Event& e) { events.push_back(e.type()); });
  host().advanceFrames(1);
  shot("share-sheet");
  tapOn(*sheet->copyChoice());
  // The choice says it was done, then the sheet goes.
  EXPECT_TRUE(sheet->isOpen());
  EXPECT_FALSE(sheet->copyChoice()->visible());
  EXPECT_TRUE(outcomes.empty());
  shot("share-sheet-copied");
  // The extra 0.05 seconds carries the clock clearly past the delay, so the check doesn't hang on
  // rounding or frame boundaries.
  host().advance(ShareSheet::COPIED_SECONDS + 0.05);
  EXPECT_EQ(outcomes, std::vector{ShareSheet::Outcome::Complete});
  EXPECT_EQ(events, std::vector<std::string>{"share:complete"});
  EXPECT_EQ(Clipboard::text(),
            "[The Star] From Soltarin and @Larkmoss. Full reading: a card of hope and renewal, "
            "drawn this morning.\nhttps://www.larkmoss.example/r/MTIs");
  EXPECT_FALSE(sheet->isOpen());
}

TEST_F(ShareSheetTest, CopyLinkTakesTheLinkAloneAndNoLinkMeansNoSuchChoice) {
  host("ios");
  auto sheet = open();
  tapOn(*sheet->copyLinkChoice());
  // Read before the clock moves: the link is there at once, and only the closing waits.
  EXPECT_EQ(Clipboard::text(), "https://www.larkmoss.example/r/MTIs");
  host().advance(ShareSheet::COPIED_SECONDS + 0.05);
  EXPECT_FALSE(sheet->isOpen());
  auto bare = open("");
  EXPECT_EQ(bare->copyLinkChoice(), nullptr);
  // Text and link are joined by a newline, so a text without one shows that no empty link line was
  // added.
  EXPECT_EQ(bare->sharedText().find('\n'), std::string::npos);
}

TEST_F(ShareSheetTest, CancelEscapeBackAndATapAboveTheSheetCancel) {
  host("android");
  // Each way gets a sheet of its own, as the one before has closed. The last taps near the top of
  // the stage, outside the sheet.
  std::vector<std::function<void(ShareSheet&)>> ways = {
      [&](ShareSheet& s) { tapOn(*s.cancelChoice()); },
      [&](ShareSheet&) { host().keyDown(KeyboardEvent::ESCAPE); },
      [&](ShareSheet&) { host().keyDown(KeyboardEvent::BACK); },
      [&](ShareSheet&) { host().tap(320, 40); },
  };
  for (size_t i = 0; i < ways.size(); ++i) {
    SCOPED_TRACE(i);
    outcomes.clear();
    // A known text that must still be there afterwards, since cancelling may not touch the
    // clipboard.
    Clipboard::setText("before");
    auto sheet = open();
    ways[i](*sheet);
    EXPECT_EQ(outcomes, std::vector{ShareSheet::Outcome::Cancelled});
    EXPECT_EQ(Clipboard::text(), "before");
    EXPECT_FALSE(sheet->isOpen());
  }
}

TEST_F(ShareSheetTest, AClipboardThatRefusesGivesFailed) {
  host("android");
  // The first function stores a text and the second reads it; returning false from the first is
  // how a backend refuses.
  Clipboard::setBackend({[](const std::string&) { return false; }, [] { return std::string(); }});
  auto sheet = open();
  tapOn(*sheet->copyChoice());
  EXPECT_EQ(outcomes, std::vector{ShareSheet::Outcome::Failed});
}

TEST_F(ShareSheetTest, SharingIsSupportedOnlyWhereTheSheetSaysItWorks) {
  auto p = *DeviceProfile::byName("android");
  DeviceProfile::setCurrent(p);
  EXPECT_TRUE(ShareSheet::isSupported());
  // p is a copy, so the change counts only once it is made current again.
  p.services.shareWorks = false;
  DeviceProfile::setCurrent(p);
  EXPECT_FALSE(ShareSheet::isSupported());
}
