/*
 * Takes one card through its face, toolbar, turn and scrolled text, writing a picture at each
 * stage, then lays out six thumbnails. No pixels are compared; the checks only ask that each
 * picture was written. The artwork is registered first because the card and the thumbnails draw on
 * it.
 */
#include <filesystem>
#include <memory>
#include <string>

#include "CardsFixture.h"
#include "app/Cards/Card.h"
#include "app/Cards/ThumbnailsFactory.h"
#include "platform/display/Bitmap.h"
#include "platform/io/ImageDecoder.h"

using app::Card;
using app::Overlay;

namespace {

// Pictures of an open card, its text panel scrolled and the toolbar over it, drawn with the
// generated artwork and the deck's own texts, for a person to look at. Runs only with
// SOLTARIN_SHOTS set and the artwork built.
class SnapshotTest : public CardsFixture {
 protected:
  // Gives false when nothing could be decoded, which the test turns into a skip.
  static bool registerArt(const std::string& name) {
    auto path = std::filesystem::path(SOLTARIN_BINARY_DIR) / "Assets" / (name + ".jpg");
    auto pixels = platform::ImageDecoder::decode(testsupport::readFile(path));
    if (pixels) registerPicture(name, pixels);
    return bool(pixels);
  }
};

TEST_F(SnapshotTest, OpenCardTextPanelAndToolbar) {
  const char* dir = std::getenv("SOLTARIN_SHOTS");
  if (!dir || !*dir) GTEST_SKIP() << "SOLTARIN_SHOTS not set";
  if (!registerArt("Card-5") || !registerArt("Background") || !registerArt("CardBack"))
    GTEST_SKIP() << "artwork not built";
  host("windows");
  auto& deck = app::CardsFactory::instance();
  // The layout to register depends on the template named in the card's own data.
  const std::string model = "CardText" + deck.loadCardData(5)._template;
  registerLayout(model);
  registerLayout("Overlay");

  auto background = platform::Bitmap::create(
      larkmoss::tools::AssetLoader::getInstance().getBitmap("Background"), true);
  stage().addChild(background);
  auto card = Card::create(background, 5, false, true, model, "The heart of the matter.", false);
  card->setPosition(320, 480);
  stage().addChild(card);
  // Set by hand so that the later flipCard() starts from the shown face.
  card->state = Card::STATE_FRONT_SHOWN;
  initCardToolbar([&](platform::Event* e, const std::string& d) { card->flipCard(e, d); });
  host().step();
  EXPECT_TRUE(shot("card-face"));

  host().tap(320, 700);
  host().advanceFrames(20);
  EXPECT_TRUE(shot("card-toolbar"));

  host().tap(320, 700);
  host().advanceFrames(20);
  card->flipCard();
  // Ten frames catch the turn partway; thirty more let it finish.
  host().advanceFrames(10);
  EXPECT_TRUE(shot("card-turning"));
  host().advanceFrames(30);
  EXPECT_TRUE(shot("card-text-top"));
  host().drag(320, 800, 320, 500, 0.3);
  host().advanceFrames(120);
  EXPECT_TRUE(shot("card-text-scrolled"));
  host().tap(320, 700);
  host().advanceFrames(20);
  EXPECT_TRUE(shot("card-text-toolbar"));

  // The thumbnails and an upside-down copy.
  for (int n = 1; n <= 6; ++n) registerArt("Card-" + std::to_string(n));
  app::ThumbnailsFactory::instance().generateThumbnails();
  stage().removeChildren();
  stage().addChild(background);
  // The card was given this background too, so its visibility is set again before reuse.
  background->setVisible(true);
  for (int i = 0; i < 6; ++i) {
    // Gives 1, -2, 3, -4, 5, -6 in two rows of three; i = 4 lands at (320, 540).
    auto t = app::ThumbnailsFactory::instance().getClonedThumbnail(i % 2 ? -(i + 1) : i + 1);
    t->setPosition(110 + (i % 3) * 210, 200 + (i / 3) * 340);
    stage().addChild(t);
  }
  host().step();
  EXPECT_TRUE(shot("thumbnails"));
  card->cleanup();
}

}  // namespace
