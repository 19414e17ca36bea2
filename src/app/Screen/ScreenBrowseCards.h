#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/Cards/Card.h"
#include "app/Cards/CardThumbnail.h"
#include "app/Screen/Screen.h"
#include "larkmoss/tools/Singleton.h"
#include "larkmoss/ui/BitmapTF.h"
#include "larkmoss/ui/IPhoneCarouselScale.h"
#include "platform/display/Bitmap.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/events/LifeGuard.h"
#include "platform/events/Subscription.h"

namespace app {

// The whole deck face up, cards 1 to 44 in order, in the scaled carousel; a tap on a card grows
// it from its thumbnail to full size in the middle of the screen. Home goes back from an open
// card to the strip, which is where the user left it, and from the strip to the main menu.
//
// The 44 thumbnails in the strip are the stored ones, not copies: this screen owns them while
// it shows them.
class ScreenBrowseCards : public Screen, public larkmoss::tools::Singleton<ScreenBrowseCards> {
 public:
  static constexpr const char* LAYOUT = "ScreenBrowse";
  static constexpr const char* BACKGROUND = "Background";
  static constexpr double THUMBNAIL_SCALE = 1.02;
  static constexpr double MIN_SCALE = 0.65;
  static constexpr double MAX_SCALE = 1.6;
  static constexpr int SCALE_FACTOR = 300;
  static constexpr int H_SPACING = 10;
  // The right arrow shows while the strip's end lies further than this past the canvas.
  static constexpr double RIGHT_ARROW_MARGIN = 80;
  static constexpr double LAYOUT_FADE_SECONDS = 0.2;
  // From the tap to the card replacing its thumbnail, then to the start of its zoom.
  static constexpr double OPEN_DELAY = 0.3;
  static constexpr double ZOOM_DELAY = 0.1;
  static constexpr double ZOOM_SECONDS = 0.75;

  ~ScreenBrowseCards() override;

  // Browsing: the strip where it was left, its arrows, the toolbar with home only.
  void showScreen() override;
  // Lays the thumbnails out along a new carousel, first card centred.
  void updateCarousel();
  // Home while browsing: back to the main menu.
  void endBrowsing(platform::Event* e = nullptr);
  // Home while a card is open: back to the strip.
  void endReading(platform::Event* e = nullptr);
  void onTap();

  // Sharing of the open card: its reading link on the Facebook or Twitter web
  // pages, or the share sheet on phones and tablets; its e-mail through the maker's server.
  void facebook(platform::Event* e);
  void twitter(platform::Event* e);
  void email(platform::Event* e);
  // Closes the e-mail dialogs and gives the toolbar back.
  void endMail();

  const platform::MovieClipPtr& interfaceLayout() const { return _interface; }
  const larkmoss::ui::BitmapTFPtr& instructions() const { return _instructions; }
  const platform::DisplayObjectPtr& leftArrow() const { return _leftArrow; }
  const platform::DisplayObjectPtr& rightArrow() const { return _rightArrow; }
  const platform::BitmapPtr& emptyBackground() const { return _emptyBackground; }
  const std::vector<CardThumbnailPtr>& cards() const { return _cards; }
  const platform::SpritePtr& thumbnails() const { return _thumbnails; }
  const std::shared_ptr<larkmoss::ui::IPhoneCarouselScale>& carousel() const { return _carousel; }
  const CardPtr& card() const { return _card; }

 private:
  friend class larkmoss::tools::Singleton<ScreenBrowseCards>;
  ScreenBrowseCards();

  platform::Stage* _appStage() const;
  void _onCarouselTap(int pElement);
  void _showCard(int pElement);
  void _startArrowCheck();
  void _stopArrowCheck();
  void _removeArrowHandlers();
  void _updateArrows();

  platform::MovieClipPtr _interface;
  larkmoss::ui::BitmapTFPtr _instructions;
  platform::DisplayObjectPtr _rightArrow;
  platform::DisplayObjectPtr _leftArrow;
  platform::BitmapPtr _emptyBackground;
  // The stored thumbnails of cards 1 to 44.
  std::vector<CardThumbnailPtr> _cards;
  platform::SpritePtr _thumbnails;
  std::shared_ptr<larkmoss::ui::IPhoneCarouselScale> _carousel;
  CardPtr _card;

  // What the strip holds, in strip order: item n (1-based) is entry n - 1.
  std::vector<CardThumbnailPtr> _strip;
  std::vector<int32_t> _stripNumbers;
  // A tap was taken and its card is on its way: no second one until it is open.
  bool _opening = false;

  platform::Subscription _frame;
  platform::Subscription _leftClick;
  platform::Subscription _rightClick;
  platform::LifeGuard _guard;
};

}  // namespace app
