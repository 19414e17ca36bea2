#pragma once

#include <memory>
#include <string>

#include "larkmoss/ui/IPhoneScroll.h"
#include "platform/display/Bitmap.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/events/Subscription.h"
#include "platform/text/TextField.h"

namespace app {

class Card;

// The text side of a card: the panel's artwork with the card's title and message, drawn once
// into one opaque picture, and the long text drawn once into a tall picture that scrolls in a
// zone of fixed height when it does not fit. Strips of the background laid over the text hide
// what lies outside the zone, so scrolling moves one picture and redraws nothing.
//
// The text layouts are shared: the panel moves the layout's arrows out while it needs them and
// gives them back in cleanup().
class CardText : public platform::Sprite {
 public:
  static constexpr double TITLE_MARGIN = 11;
  static constexpr int MIN_ZONE_HEIGHT = 200;
  // The long text's field is made this much taller than its text.
  static constexpr int TEXT_FIELD_EXTRA = 10;
  // The bottom mask reaches one unit below the design height.
  static constexpr int MASK_BOTTOM = 961;

  CardText(const Card& pCard, const std::string& pTextModel, const std::string& pExtraInfo,
           bool pFullMeaning, double pContentScaleY = 1);
  ~CardText() override;
  static std::shared_ptr<CardText> create(const Card& pCard, const std::string& pTextModel,
                                          const std::string& pExtraInfo, bool pFullMeaning,
                                          double pContentScaleY = 1) {
    return std::make_shared<CardText>(pCard, pTextModel, pExtraInfo, pFullMeaning, pContentScaleY);
  }

  // Only a text taller than its zone scrolls; for a short one these do nothing.
  void activateScrollingText();
  // Brings the text back within bounds where it is, so a later activation resumes there.
  void deactivateScrollingText();
  void cleanup();

  platform::BitmapPtr background;
  platform::BitmapPtr cardTextBitmap;

  // What the panel worked out, for its owners and tests.
  int textZoneHeight() const { return _textZoneHeight; }
  int topTextScroller() const { return _topTextScroller; }
  int cardTextBitmapHeight() const { return _cardTextBitmapHeight; }
  bool scrollActivated() const { return _scrollActivated; }
  const platform::SpritePtr& textScroller() const { return _textScroller; }
  const std::shared_ptr<larkmoss::ui::IPhoneScroll>& scroller() const { return _scroller; }
  const platform::DisplayObjectPtr& upArrow() const { return _upArrow; }
  const platform::DisplayObjectPtr& downArrow() const { return _downArrow; }
  const platform::TextFieldPtr& titleField() const { return _title; }
  const platform::TextFieldPtr& messageField() const { return _message; }

 private:
  platform::TextFieldPtr _fittedCopy(const char* pName, const std::string& pText);
  void _updateArrows();
  void _giveArrowsBack();

  platform::MovieClipPtr _card;
  platform::TextFieldPtr _title;
  platform::TextFieldPtr _message;
  platform::TextFieldPtr _cardText;
  platform::SpritePtr _textScroller;
  int _textZoneHeight = 0;
  int _topTextScroller = 0;
  int _cardTextBitmapHeight = 0;
  platform::BitmapPtr _topMask;
  platform::BitmapPtr _bottomMask;
  platform::DisplayObjectPtr _upArrow;
  platform::DisplayObjectPtr _downArrow;
  // Where the arrows sat in the layout, to put them back there.
  int _upArrowIndex = -1;
  int _downArrowIndex = -1;
  std::shared_ptr<larkmoss::ui::IPhoneScroll> _scroller;
  bool _scrollActivated = false;

  platform::Subscription _frame;
  platform::Subscription _upClick;
  platform::Subscription _downClick;
};

using CardTextPtr = std::shared_ptr<CardText>;

}  // namespace app
