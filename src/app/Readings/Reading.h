#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Cards/CardThumbnail.h"
#include "app/Readings/ReadingSlot.h"
#include "larkmoss/ui/BitmapTF.h"
#include "larkmoss/ui/IPhoneCarouselScale.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/events/LifeGuard.h"
#include "platform/events/Subscription.h"

namespace app {

// One reading on the reading screen. A live reading shows the introduction until the first
// tap, then lets the user pick each position's card face down from the shuffled deck in a
// carousel, spreads the positions to their final places and turns the cards face up. A replay
// of a cards string puts the cards straight into their final places. Once laid out, a tap on
// a card is reported to the owner.
class Reading : public platform::Sprite {
 public:
  static constexpr int32_t READING_TYPE_1 = 1;  // one card
  static constexpr int32_t READING_TYPE_2 = 2;  // three cards
  static constexpr int32_t READING_TYPE_3 = 3;  // five cards
  static constexpr int32_t READING_TYPE_4 = 4;  // one card answering a question

  static constexpr const char* CATALOGUE = "CardReadings";
  // How far short of the strip's end the glide may rest and still count as there.
  static constexpr double ARROW_END_TOLERANCE = 1;
  static constexpr const char* SLOT_PICTURE = "CardSlot";
  static constexpr const char* DIMMED_BACK_PICTURE = "CardBackDimmed";
  static constexpr double CAROUSEL_MIN_SCALE = 0.4;
  static constexpr double CAROUSEL_MAX_SCALE = 1.5;
  static constexpr int CAROUSEL_SCALE_FACTOR = 400;
  static constexpr int CAROUSEL_H_SPACING = 5;
  // The row's items overlap by this much before the carousel's first layout pass.
  static constexpr double ROW_OVERLAP = 80;
  // A picked card arrives this much larger than its place.
  static constexpr double ARRIVAL_SCALE = 1.5;
  static constexpr double ARRIVAL_SECONDS = 0.5;
  static constexpr double REPLAY_ARRIVAL_SECONDS = 0.75;
  static constexpr double SPREAD_SECONDS = 0.75;
  static constexpr double REVEAL_INTERVAL = 0.2;
  static constexpr double OPEN_DELAY = 0.2;

  using PickingCompleteCallback = std::function<void()>;
  using ClickCardCallback = std::function<void(const ReadingSlotPtr&)>;

  // Without `pCards` a live reading; with a cards string, its replay.
  Reading(int32_t pType, PickingCompleteCallback pOnPickingComplete,
          ClickCardCallback pClickCardCallback, bool pAlreadySaved,
          std::optional<std::string> pCards = std::nullopt);
  static std::shared_ptr<Reading> create(int32_t pType, PickingCompleteCallback pOnPickingComplete,
                                         ClickCardCallback pClickCardCallback, bool pAlreadySaved,
                                         std::optional<std::string> pCards = std::nullopt) {
    return std::make_shared<Reading>(pType, std::move(pOnPickingComplete),
                                     std::move(pClickCardCallback), pAlreadySaved,
                                     std::move(pCards));
  }
  ~Reading() override;

  // Live readings: the introduction, until the first tap anywhere.
  void startReading();
  // The first tap: the picking begins.
  void startDrawing(platform::Event* e = nullptr);
  // Every position and the information line, and the labels too with `pShowLabels`.
  void showReading(bool pShowLabels);
  // Releases the carousel and the listeners; steps still pending do nothing afterwards.
  void cleanUp();
  // A card tapped but not open yet stays closed, and the laid-out reading shows again; false
  // when no open was pending.
  bool cancelPendingOpen();
  // Whether the catalogue has readings of this type.
  static bool isKnownType(int32_t pType);

  // "12,-5,30": the positions' card numbers in order, "-" for a card upside down.
  std::string getCardsString() const;
  // "card1=12&card2=-5&card3=30".
  std::string getCardsStringForMail() const;

  // Fisher-Yates from the end; with `pAllowReverse` each card fixed at positions 43 down to 1
  // is turned upside down on a coin.
  static void shuffleVector(std::vector<int32_t>& pVector, bool pAllowReverse);
  // The card of one piece of a cards string: a whole decimal number whose absolute value is a
  // card of the deck; none for anything else.
  static std::optional<int32_t> parseCardNumber(const std::string& pPiece);

  int32_t type;
  int32_t numberOfCards = 0;
  int32_t allowReverse = 0;
  bool alreadySaved;
  // The reading's topic once it has one.
  std::optional<std::string> relatedQuestion;
  std::string endMessage;

  bool isReplay() const { return _replay; }
  const std::vector<ReadingSlotPtr>& slots() const { return _slots; }
  const std::vector<larkmoss::ui::BitmapTFPtr>& slotsLabels() const { return _slotsLabels; }
  const larkmoss::ui::BitmapTFPtr& introText() const { return _introText; }
  const larkmoss::ui::BitmapTFPtr& infoText() const { return _infoText; }
  // The text the information line was last given.
  const std::string& infoHtml() const { return _infoHtml; }
  int32_t currentSlot() const { return _currentSlot; }
  const std::vector<int32_t>& cardsNumbers() const { return _cardsNumbers; }
  const std::shared_ptr<larkmoss::ui::IPhoneCarouselScale>& carousel() const { return _carousel; }
  const platform::SpritePtr& thumbnails() const { return _thumbnails; }
  const std::vector<CardThumbnailPtr>& cards() const { return _cards; }
  const platform::DisplayObjectPtr& leftArrow() const { return _leftArrow; }
  const platform::DisplayObjectPtr& rightArrow() const { return _rightArrow; }
  const platform::MovieClipPtr& interfaceLayout() const { return _interface; }

 private:
  void _readDescription();
  void _buildLayout(const std::optional<std::string>& pCards);
  void _buildRow();
  // Takes an arrow out of the layout; a click on it glides the row.
  platform::DisplayObjectPtr _takeArrow(const char* pName, int& pIndex,
                                        platform::Subscription& pClick, bool pScrollLeft);
  void _giveArrowBack(platform::DisplayObjectPtr& pArrow, int pIndex,
                      platform::Subscription& pClick);
  platform::Stage* _appStage() const;
  void _setInfo(const std::string& pHtml);
  void _updateArrows();
  void _stopArrowUpdate();
  void _onCarouselClick(int pElement);
  void _putCardInSlot(const ReadingSlotPtr& pSlot, bool pImmediate);
  void _land(bool pImmediate);
  void _spreadSlots(bool pImmediate);
  void _revealFrom(size_t pIndex);
  void _onSlotClick(const ReadingSlotPtr& pSlot);

  PickingCompleteCallback _pickingCompleteCallBack;
  ClickCardCallback _clickCardCallBack;
  bool _replay = false;
  std::string _model;

  std::vector<ReadingSlotPtr> _slots;
  std::vector<larkmoss::ui::BitmapTFPtr> _slotsLabels;
  larkmoss::ui::BitmapTFPtr _introText;
  larkmoss::ui::BitmapTFPtr _infoText;
  std::string _infoHtml;
  int32_t _currentSlot = 0;
  std::vector<int32_t> _cardsNumbers;
  std::shared_ptr<larkmoss::ui::IPhoneCarouselScale> _carousel;
  platform::SpritePtr _thumbnails;
  std::vector<CardThumbnailPtr> _cards;
  platform::DisplayObjectPtr _leftArrow;
  platform::DisplayObjectPtr _rightArrow;
  // Where the arrows stood in the shared layout, which gets them back at the clean-up.
  int _leftArrowIndex = -1;
  int _rightArrowIndex = -1;
  platform::Subscription _leftClick;
  platform::Subscription _rightClick;
  platform::MovieClipPtr _interface;

  // A tapped card is about to open: further taps wait until the reading shows again.
  bool _opening = false;
  bool _openPending = false;
  bool _cleanedUp = false;
  platform::Subscription _stageClick, _introKeys;
  platform::Subscription _frame;
  std::vector<platform::Subscription> _slotClicks;
  platform::LifeGuard _guard;
  // The open of a tapped card, which a leave before it runs cancels alone.
  platform::LifeGuard _openGuard;
};

using ReadingPtr = std::shared_ptr<Reading>;

}  // namespace app
