/*
 * Carries one reading from its catalogue entry to face-up cards as a chain of steps, each begun by
 * a tap or by the end of a tween. The constructor reads the positions, builds the display and
 * shuffles the deck; a live reading then waits in `startReading` until `startDrawing`. Each pick
 * runs through `_onCarouselClick`, `_putCardInSlot` and `_land`, and the last landing goes on to
 * `_spreadSlots` and `_revealFrom`. A replay joins the same chain at `_putCardInSlot`, straight
 * from the constructor. `_currentSlot` counts the landings in both cases, and the delayed steps
 * pass through `_guard`, so `cleanUp` can cut the chain at any point.
 */
#include "app/Readings/Reading.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <pugixml.hpp>

#include "app/Cards/CardProportions.h"
#include "app/Cards/CardsFactory.h"
#include "app/Cards/ThumbnailsFactory.h"
#include "app/Interface/ToolbarRequest.h"
#include "app/Settings.h"
#include "app/Tools/ApplicationManager.h"
#include "app/Tools/_.h"
#include "larkmoss/tools/AssetLoader.h"
#include "larkmoss/tools/FormHelper.h"
#include "larkmoss/tools/MathTools.h"
#include "larkmoss/tools/StringTools.h"
#include "platform/anim/Tween.h"
#include "platform/display/Bitmap.h"
#include "platform/display/InteractiveObject.h"
#include "platform/display/KeyboardFocus.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/NativeApplication.h"
#include "platform/text/TextField.h"

namespace app {

using larkmoss::tools::FormHelper;
using platform::Event;
using platform::Tween;

namespace {

// A whole decimal number, optionally negative, and nothing else.
std::optional<int32_t> parseWhole(const std::string& pText) {
  if (pText.empty()) return std::nullopt;
  int32_t value = 0;
  const char* first = pText.data();
  const char* last = first + pText.size();
  auto [end, error] = std::from_chars(first, last, value);
  // `from_chars` takes no leading space or plus sign and reports a number too large for 32 bits;
  // the check on `end` refuses trailing text, so "-5" passes while "5a" and "5 " do not.
  if (error != std::errc() || end != last) return std::nullopt;
  return value;
}

std::string withName(const std::string& pText, const std::string& pName) {
  return larkmoss::tools::StringTools::strReplace(pText, "%name%", pName);
}

// A missing child yields an empty string, since pugixml lets a null node be asked for its text.
std::string childText(const pugi::xml_node& pNode, const char* pName) {
  return pNode.child(pName).text().as_string();
}

// Null when the layout is missing, has no such child, or the child is not a text field; callers
// treat the three alike. The pointer is borrowed from the layout.
const platform::TextField* field(const platform::MovieClipPtr& pLayout, const std::string& pName) {
  if (!pLayout) return nullptr;
  return dynamic_cast<const platform::TextField*>(pLayout->getChildByName(pName));
}

void giveHandCursor(platform::DisplayObject* pObject) {
  auto* interactive = dynamic_cast<platform::InteractiveObject*>(pObject);
  if (!interactive) return;
  interactive->setButtonMode(true);
  interactive->setUseHandCursor(true);
}

void show(const platform::DisplayObjectPtr& pObject, bool pVisible) {
  if (pObject) pObject->setVisible(pVisible);
}

}  // namespace

Reading::Reading(int32_t pType, PickingCompleteCallback pOnPickingComplete,
                 ClickCardCallback pClickCardCallback, bool pAlreadySaved,
                 std::optional<std::string> pCards)
    : type(pType),
      alreadySaved(pAlreadySaved),
      _pickingCompleteCallBack(std::move(pOnPickingComplete)),
      _clickCardCallBack(std::move(pClickCardCallback)),
      _replay(pCards.has_value()) {
  // The description comes first because the layout makes one label and one place for each entry it
  // puts in `_slots`.
  _readDescription();
  _buildLayout(pCards);

  // Shuffling can follow the building of the row, whose items are all made alike: a number is
  // looked up by its index only when an item is picked.
  const auto& deck = CardsFactory::instance().listOfCards;
  _cardsNumbers.assign(deck.begin(),
                       deck.begin() + std::min<size_t>(deck.size(), Settings::NUMBER_OF_CARDS));
  shuffleVector(_cardsNumbers, allowReverse != 0);
}

Reading::~Reading() {
  cleanUp();
}

// Without a catalogue or a matching entry the fields keep their defaults and `_slots` stays empty,
// which the later steps allow for. The first entry of the type wins.
void Reading::_readDescription() {
  auto catalogue = larkmoss::tools::AssetLoader::getInstance().getXML(CATALOGUE);
  if (!catalogue) return;
  pugi::xml_node description;
  for (pugi::xml_node reading : catalogue->child("Readings").children("Reading")) {
    if (parseWhole(reading.attribute("type").as_string()) == type) {
      description = reading;
      break;
    }
  }
  if (!description) return;
  // A missing or malformed number counts as 0, so a bad `allowReverse` means that no card is
  // reversed.
  numberOfCards = parseWhole(description.attribute("numberOfCards").as_string()).value_or(0);
  allowReverse = parseWhole(description.attribute("allowReverse").as_string()).value_or(0);
  _model = description.attribute("model").as_string();
  endMessage = childText(description, "EndMessage");

  for (pugi::xml_node position : description.children("Card")) {
    auto slot = ReadingSlot::create();
    // The name is read before the other texts because it replaces `%name%` in each of them.
    slot->slotName = childText(position, "Name");
    slot->label = withName(childText(position, "Label"), slot->slotName);
    slot->instructions = withName(childText(position, "Instructions"), slot->slotName);
    slot->information = withName(childText(position, "Information"), slot->slotName);
    _slots.push_back(slot);
  }
}

// Prefers the application's stage, which is there even while this reading is not on the display
// list; the result can still be null.
platform::Stage* Reading::_appStage() const {
  if (const auto& s = ApplicationManager::instance().stage) return s.get();
  return stage();
}

void Reading::_buildLayout(const std::optional<std::string>& pCards) {
  // The layout itself is not added to the display: its text fields serve as templates and as
  // measures of where things go, and only the arrows are moved out of it.
  _interface = larkmoss::tools::AssetLoader::getInstance().getSwf(_model);

  _introText = FormHelper::cloneTextField(field(_interface, "txtIntro"));
  if (_introText) {
    FormHelper::setTextFieldText(*_introText, _("READING_INTRO_TEXT").value_or(""),
                                 Settings::DEFAULT_READINGS_FONT,
                                 Settings::DEFAULT_READINGS_FONT_SIZE);
    _introText->setVisible(false);
    addChild(_introText);
  }
  _infoText = FormHelper::cloneTextField(field(_interface, "txtInfo"));
  if (_infoText) addChild(_infoText);

  for (size_t n = 1; n <= _slots.size(); ++n) {
    auto label = FormHelper::cloneTextField(field(_interface, "txtLabel" + std::to_string(n)));
    // A plain label stands in for one the layout lacks, so that `_slotsLabels` keeps the same
    // indices as `_slots`.
    if (!label) label = larkmoss::ui::BitmapTF::create();
    FormHelper::setTextFieldText(*label, _slots[n - 1]->label, Settings::READINGS_LABELS_FONT,
                                 Settings::READINGS_LABELS_FONT_SIZE);
    addChild(label);
    _slotsLabels.push_back(label);
  }

  auto slotPixels = larkmoss::tools::AssetLoader::getInstance().getBitmap(SLOT_PICTURE);
  for (size_t n = 1; n <= _slots.size(); ++n) {
    const ReadingSlotPtr& slot = _slots[n - 1];
    const platform::TextField* place = field(_interface, "cardSlot" + std::to_string(n));
    const platform::TextField* picking = field(_interface, "tmpCardSlot" + std::to_string(n));
    const double width = place ? place->width() : 0;
    const double height = place ? place->height() : 0;
    if (slotPixels) {
      // Drawn as the card that lands in it will be: its true shape on the screen, centred.
      const CardProportions::Size drawn = CardProportions::fit(width, height);
      auto empty = platform::Bitmap::create(slotPixels, true);
      empty->setWidth(drawn.width);
      empty->setHeight(drawn.height);
      // Centred on the slot's origin, so that the slot's position is the middle of its place and
      // scaling leaves the middle where it is.
      empty->setPosition(-drawn.width / 2, -drawn.height / 2);
      slot->addChild(empty);
    }
    if (place) {
      slot->finalX = int32_t(place->x() + width / 2);
      slot->finalY = int32_t(place->y() + height / 2);
    }
    // During picking a live slot stands at its temporary place, scaled to it: a final width of 200
    // and a picking width of 100 give 0.5. The tests for more than 0 keep the divisions valid.
    // Otherwise the slot starts at its final place.
    if (!_replay && picking && width > 0 && height > 0) {
      slot->setScaleX(picking->width() / width);
      slot->setScaleY(picking->height() / height);
      slot->setPosition(picking->x() + picking->width() / 2, picking->y() + picking->height() / 2);
    } else {
      slot->setPosition(slot->finalX, slot->finalY);
    }
    addChild(slot);
  }

  if (!_replay) {
    if (!_slots.empty()) _setInfo(_slots[0]->instructions);
    _rightArrow = _takeArrow("RightArrow", _rightArrowIndex, _rightClick, true);
    _leftArrow = _takeArrow("LeftArrow", _leftArrowIndex, _leftClick, false);
    _buildRow();
    return;
  }

  // A cards string the reading cannot use in full still lays out what it can: a piece that is
  // not a card leaves its position empty, missing pieces too, and extra pieces are ignored.
  std::vector<std::string> pieces;
  const std::string& cards = *pCards;
  for (size_t start = 0;;) {
    size_t comma = cards.find(',', start);
    // Without a further comma the length is huge and `substr` stops at the end of the text. Empty
    // pieces are kept, so "12,,5" gives three pieces and the 5 stays with the third position.
    pieces.push_back(cards.substr(start, comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  for (size_t i = 0; i < _slots.size(); ++i) {
    const ReadingSlotPtr& slot = _slots[i];
    // Each position must cause exactly one `_land`, with or without a card, because the end is
    // recognised by counting landings.
    auto card = i < pieces.size() ? parseCardNumber(pieces[i]) : std::nullopt;
    if (card) {
      slot->cardNumber = *card;
      _putCardInSlot(slot, true);
    } else {
      // Lands with the others, so that the reading still reaches its end.
      Tween::delayedCall(REPLAY_ARRIVAL_SECONDS, _guard.guard([this] { _land(true); }));
    }
  }
  // With no positions nothing would land, so the ending is scheduled here; the delay also keeps
  // the owner's callback from running inside the constructor.
  if (_slots.empty()) {
    Tween::delayedCall(REPLAY_ARRIVAL_SECONDS, _guard.guard([this] {
      _setInfo(endMessage);
      _spreadSlots(true);
    }));
  }
}

platform::DisplayObjectPtr Reading::_takeArrow(const char* pName, int& pIndex,
                                               platform::Subscription& pClick, bool pScrollLeft) {
  if (!_interface) return nullptr;
  platform::DisplayObjectPtr arrow = _interface->childByName(pName);
  if (!arrow) return nullptr;
  // The index is read before the removal, while the arrow is still a child of the layout.
  pIndex = _interface->getChildIndex(arrow.get());
  _interface->removeChild(arrow.get());
  arrow->setVisible(false);
  giveHandCursor(arrow.get());
  addChild(arrow);
  pClick = arrow->subscribe(platform::MouseEvent::CLICK, [this, pScrollLeft](Event&) {
    ToolbarRequest::raise(*this, ToolbarRequest::HIDE);
    if (!_carousel) return;
    pScrollLeft ? _carousel->scrollLeft() : _carousel->scrollRight();
  });
  return arrow;
}

void Reading::_giveArrowBack(platform::DisplayObjectPtr& pArrow, int pIndex,
                             platform::Subscription& pClick) {
  // The click is dropped first because its handler holds a bare `this`, while the arrow goes on
  // living in the layout.
  pClick.reset();
  if (!pArrow) return;
  if (pArrow->parent() == this) removeChild(pArrow.get());
  // An arrow that has meanwhile been given another parent is left there. The clamp keeps the index
  // valid if the layout's number of children has changed.
  if (_interface && !pArrow->parent())
    _interface->addChildAt(pArrow, std::clamp(pIndex, 0, _interface->numChildren()));
}

void Reading::_buildRow() {
  _thumbnails = platform::Sprite::create();
  auto dimmed = larkmoss::tools::AssetLoader::getInstance().getBitmap(DIMMED_BACK_PICTURE);
  auto& factory = ThumbnailsFactory::instance();
  double x = Settings::CARD_WIDTH / 2.0;
  for (int i = 0; i < Settings::NUMBER_OF_CARDS; ++i) {
    auto item = factory.getClonedThumbnailWithAlternative(0, dimmed);
    giveHandCursor(item.get());
    item->setPosition(x, 0);
    // Items are placed by their centres, each one its width less the overlap after the last: a
    // width of 200 gives steps of 120.
    x += item->width() - ROW_OVERLAP;
    _thumbnails->addChild(item);
    _cards.push_back(item);
  }
  // The carousel reports elements counted from 1, in the order the items were added here.
  _carousel = std::make_shared<larkmoss::ui::IPhoneCarouselScale>(
      _thumbnails, _guard.guard([this](int pElement) { _onCarouselClick(pElement); }),
      CAROUSEL_MIN_SCALE, CAROUSEL_MAX_SCALE, CAROUSEL_SCALE_FACTOR, CAROUSEL_H_SPACING,
      Settings::CARD_WIDTH);
  _carousel->setY(Settings::READING_CAROUSEL_Y);
}

void Reading::shuffleVector(std::vector<int32_t>& pVector, bool pAllowReverse) {
  using larkmoss::tools::MathTools;
  // Position `i` is settled once swapped, as later rounds only touch lower ones. With three cards
  // and a random 0.4, `i` is 2 and `j` is int(0.4 * 3) = 1. An empty or one-card vector skips the
  // loop.
  for (size_t i = pVector.size(); i-- > 1;) {
    // Clamped in case a source ever returns 1 itself.
    size_t j = std::min(size_t(MathTools::random() * double(i + 1)), i);
    std::swap(pVector[i], pVector[j]);
    // The coin is tossed after the swap, so it falls to the card that stays at `i` and no card is
    // turned twice.
    if (pAllowReverse && MathTools::randomNumber(0, 1) == 1) pVector[i] = -pVector[i];
  }
}

std::optional<int32_t> Reading::parseCardNumber(const std::string& pPiece) {
  auto value = parseWhole(pPiece);
  // Zero is refused because it cannot carry the sign that marks a reversed card. Widening to 64
  // bits matters for the lowest 32-bit value, whose absolute value does not fit in 32.
  if (!value || *value == 0 || std::abs(int64_t(*value)) > Settings::NUMBER_OF_CARDS)
    return std::nullopt;
  return value;
}

void Reading::_setInfo(const std::string& pHtml) {
  // Remembered even when the layout has no information field, so `infoHtml` still tells what was
  // last set.
  _infoHtml = pHtml;
  if (_infoText)
    FormHelper::setTextFieldText(*_infoText, pHtml, Settings::DEFAULT_READINGS_FONT,
                                 Settings::DEFAULT_READINGS_FONT_SIZE);
}

void Reading::startReading() {
  if (_replay || _cleanedUp) return;
  // This subscription also marks that the introduction is waiting: `startDrawing` does nothing
  // unless it is active.
  if (platform::Stage* s = _appStage())
    _stageClick = s->subscribe(platform::MouseEvent::CLICK, [this](Event& e) { startDrawing(&e); });
  // Enter or Space begins as a tap does, unless the keyboard focus is on a button.
  _introKeys = platform::NativeApplication::instance().subscribe(
      platform::KeyboardEvent::KEY_DOWN, [this](Event& e) {
        auto code = static_cast<platform::KeyboardEvent&>(e).keyCode;
        platform::Stage* s = _appStage();
        if ((code != platform::KeyboardEvent::ENTER && code != platform::KeyboardEvent::SPACE) ||
            !s || s->keyboardFocus().ringShown())
          return;
        e.preventDefault();
        startDrawing(nullptr);
      });
  show(_introText, true);
  show(_leftArrow, false);
  show(_rightArrow, false);
  show(_infoText, false);
  show(_carousel, false);
  for (const auto& slot : _slots) slot->setVisible(false);
  for (const auto& label : _slotsLabels) label->setVisible(false);
}

void Reading::startDrawing(Event*) {
  // Makes a second call harmless, as well as a call on a replay or before `startReading`.
  if (!_stageClick.active()) return;
  // This same tap has just shown the toolbar on its release.
  ToolbarRequest::raise(*this, ToolbarRequest::HIDE);
  _stageClick.reset();
  _introKeys.reset();
  show(_introText, false);
  show(_leftArrow, true);
  show(_rightArrow, true);
  show(_infoText, true);
  show(_carousel, true);
  // The labels stay hidden while cards are picked; `_spreadSlots` shows them once the positions
  // move to their final places.
  showReading(false);
  if (_carousel) {
    _carousel->scrollToMiddle();
    _carousel->start(_appStage());
    _frame = subscribe(Event::ENTER_FRAME, [this](Event&) { _updateArrows(); });
    // Sets the arrows right at once instead of leaving both visible until the next frame.
    _updateArrows();
    addChild(_carousel);
  }
  _currentSlot = 0;
}

void Reading::_updateArrows() {
  if (!_carousel || !_thumbnails) return;
  // A negative `x` means part of the strip lies off to the left. If the view were 1000 wide and
  // the strip 3000, `x` = -1999.6 would leave 1000.4, not above 1001, and the right arrow would
  // hide; at -1998 it would show.
  const double x = _thumbnails->x();
  show(_leftArrow, x < 0);
  // The glide comes to rest a fraction of a unit short of the edge: that is the end.
  show(_rightArrow, x + _carousel->totalWidth() > Settings::CARD_WIDTH + ARROW_END_TOLERANCE);
}

void Reading::_stopArrowUpdate() {
  _frame.reset();
}

void Reading::showReading(bool pShowLabels) {
  // Lets cards be tapped again after one was opened, so whoever closes a card has to come back
  // through here.
  _opening = false;
  for (const auto& slot : _slots) slot->setVisible(true);
  show(_infoText, true);
  if (pShowLabels)
    for (const auto& label : _slotsLabels) label->setVisible(true);
}

void Reading::_onCarouselClick(int pElement) {
  // Picks are ignored when there is no position to fill, and the element must have a number in the
  // shuffled deck.
  if (!_carousel || _currentSlot < 0 || size_t(_currentSlot) >= _slots.size()) return;
  if (pElement < 1 || size_t(pElement) > _cardsNumbers.size()) return;
  ToolbarRequest::raise(*this, ToolbarRequest::DISABLE);
  // The row rests while the card travels; `_land` starts it again for the next position.
  _carousel->stop();
  const ReadingSlotPtr& slot = _slots[size_t(_currentSlot)];
  // Set before `_putCardInSlot`, which builds the preview from this number. Element 1 is index 0.
  slot->cardNumber = _cardsNumbers[size_t(pElement) - 1];
  _carousel->selectElement(pElement);
  _putCardInSlot(slot, false);
}

void Reading::_putCardInSlot(const ReadingSlotPtr& pSlot, bool pImmediate) {
  auto preview = CardPreview::create(pSlot->cardNumber, true, true);
  preview->setAlpha(0);
  double faceWidth = preview->cardFront ? preview->cardFront->width() : 0;
  double faceHeight = preview->cardFront ? preview->cardFront->height() : 0;
  // A face with no measurable size falls back to the thumbnail's, so that the fit below has real
  // dimensions to work from.
  if (faceWidth <= 0 || faceHeight <= 0) {
    faceWidth = Settings::THUMBNAIL_WIDTH;
    faceHeight = Settings::THUMBNAIL_HEIGHT;
  }
  // Measured before the preview is added, which could widen the slot. A live slot's width includes
  // its picking scale, so it is divided out: 100 at a scale of 0.5 gives 200, the size in the
  // slot's own units, which the preview's scale needs.
  double width = pSlot->width(), height = pSlot->height();
  if (!pImmediate && pSlot->scaleX() != 0) width /= pSlot->scaleX();
  if (!pImmediate && pSlot->scaleY() != 0) height /= pSlot->scaleY();
  // Uniform, so that the face keeps the shape it is drawn in.
  const double s = CardProportions::fitScale(faceWidth, faceHeight, width, height);
  // Starts transparent and oversized, then settles: a fit of 0.4 begins at 0.6.
  preview->setScale(ARRIVAL_SCALE * s);
  preview->state = CardPreview::STATE_BACK_SHOWN;
  auto index = std::find(_slots.begin(), _slots.end(), pSlot) - _slots.begin();
  pSlot->number = int32_t(index);
  pSlot->addChild(preview);
  pSlot->setPreview(preview);

  platform::TweenVars arrive;
  arrive.alpha = 1;
  arrive.scaleX = s;
  arrive.scaleY = s;
  Tween::to(preview, pImmediate ? REPLAY_ARRIVAL_SECONDS : ARRIVAL_SECONDS, arrive,
            platform::Ease::QuadOut, 0, _guard.guard([this, pImmediate] { _land(pImmediate); }));
  // The empty place's picture goes as the card comes.
  if (pSlot->numChildren() > 1) pSlot->removeChildAt(0);
}

void Reading::_land(bool pImmediate) {
  // With three positions the first two landings move `_currentSlot` from 0 to 1 and to 2, and the
  // third takes this branch. The index stays on the last position afterwards.
  if (_currentSlot + 1 >= int32_t(_slots.size())) {
    _setInfo(endMessage);
    if (_carousel) {
      show(_leftArrow, false);
      show(_rightArrow, false);
      _stopArrowUpdate();
      // Only taken off the display; the object lives on until `cleanUp` releases it.
      removeChild(_carousel.get());
    }
    _spreadSlots(pImmediate);
    return;
  }
  // A replay is still without its toolbar, which it gets once laid out.
  if (!_replay) ToolbarRequest::raise(*this, ToolbarRequest::ENABLE);
  ++_currentSlot;
  if (_carousel) {
    _setInfo(_slots[size_t(_currentSlot)]->instructions);
    _carousel->start(_appStage());
  }
}

void Reading::_spreadSlots(bool pImmediate) {
  // Replayed slots already stand at their final places, so there is nothing to move and the
  // turning starts at once.
  if (pImmediate || _slots.empty()) {
    _revealFrom(0);
    return;
  }
  for (size_t i = 0; i < _slots.size(); ++i) {
    const ReadingSlotPtr& slot = _slots[i];
    platform::TweenVars place;
    place.x = slot->finalX;
    place.y = slot->finalY;
    place.scaleX = 1;
    place.scaleY = 1;
    std::function<void()> done;
    // All the moves take equally long, so the last slot's end stands for all of them and the
    // reveal starts only once.
    if (i + 1 == _slots.size()) done = _guard.guard([this] { _revealFrom(0); });
    Tween::to(slot, SPREAD_SECONDS, place, platform::Ease::QuadOut, 0, std::move(done));
  }
  for (const auto& label : _slotsLabels) label->setVisible(true);
}

// Turns one card and schedules the next: three cards turn at 0, 0.2 and 0.4 seconds. With no
// positions it falls through to the completion callback.
void Reading::_revealFrom(size_t pIndex) {
  if (pIndex < _slots.size()) {
    if (auto preview = _slots[pIndex]->preview()) preview->flipCard();
  }
  if (pIndex + 1 < _slots.size()) {
    Tween::delayedCall(REVEAL_INTERVAL, _guard.guard([this, pIndex] { _revealFrom(pIndex + 1); }));
    return;
  }
  // Taps are accepted only after the last card has begun to turn, so none can be opened in the
  // middle of the reveal.
  _slotClicks.clear();
  for (const auto& slot : _slots) {
    // An empty position of a damaged cards string has no card to open.
    if (!slot->preview()) continue;
    // A strong pointer kept in the slot's own listener could keep the slot alive.
    std::weak_ptr<ReadingSlot> weak = slot;
    // Reached by the keyboard as by a tap; the cursor stays as it was.
    slot->setButtonMode(true);
    slot->setUseHandCursor(false);
    _slotClicks.push_back(slot->subscribe(platform::MouseEvent::CLICK, [this, weak](Event&) {
      if (auto tapped = weak.lock()) _onSlotClick(tapped);
    }));
  }
  if (_pickingCompleteCallBack) _pickingCompleteCallBack();
}

void Reading::_onSlotClick(const ReadingSlotPtr& pSlot) {
  // One card at a time: a second tap before the first card opens would open another.
  if (_opening || _cleanedUp) return;
  // Stays set until `showReading`, whereas `_openPending` covers only the short delay before the
  // owner is called.
  _opening = true;
  ToolbarRequest::raise(*this, ToolbarRequest::HIDE);
  for (const auto& slot : _slots)
    if (slot != pSlot) slot->setVisible(false);
  for (const auto& label : _slotsLabels) label->setVisible(false);
  show(_infoText, false);
  std::weak_ptr<ReadingSlot> weak = pSlot;
  // Two guards wrap the call: `cleanUp` cancels through `_guard`, and `cancelPendingOpen` through
  // `_openGuard` without stopping anything else.
  Tween::delayedCall(OPEN_DELAY, _guard.guard(_openGuard.guard([this, weak] {
    // Cleared before the owner is called, so that `cancelPendingOpen` then answers false: the open
    // can no longer be taken back.
    _openPending = false;
    auto slot = weak.lock();
    if (slot && _clickCardCallBack) _clickCardCallBack(slot);
  })));
  _openPending = true;
}

bool Reading::cancelPendingOpen() {
  if (!_openPending) return false;
  _openPending = false;
  _openGuard.cancel();
  // Brings back what the tap hid and clears `_opening`, without which further taps would be
  // ignored.
  showReading(true);
  return true;
}

bool Reading::isKnownType(int32_t pType) {
  auto catalogue = larkmoss::tools::AssetLoader::getInstance().getXML(CATALOGUE);
  if (!catalogue) return false;
  // Matches as `_readDescription` does, so a type accepted here finds its description there; a
  // malformed type attribute matches nothing.
  for (pugi::xml_node reading : catalogue->child("Readings").children("Reading"))
    if (parseWhole(reading.attribute("type").as_string()) == pType) return true;
  return false;
}

void Reading::cleanUp() {
  // The owner may call this early and the destructor calls it again; the second run does nothing.
  if (_cleanedUp) return;
  _cleanedUp = true;
  // Cancelled before anything is taken apart, so that no delayed step can run against a
  // half-released reading.
  _guard.cancel();
  _stageClick.reset();
  _introKeys.reset();
  _stopArrowUpdate();
  if (_carousel) {
    _carousel->stop();
    _carousel->cleanup();
    // The carousel is a child only from `startDrawing` until the last landing, hence the check.
    if (_carousel->parent() == this) removeChild(_carousel.get());
    _carousel.reset();
  }
  _giveArrowBack(_rightArrow, _rightArrowIndex, _rightClick);
  _giveArrowBack(_leftArrow, _leftArrowIndex, _leftClick);
  _slotClicks.clear();
  for (const auto& slot : _slots) {
    // The guard silences callbacks but does not stop motion, so running tweens are ended here. The
    // slots themselves are kept, and the card strings can still be read afterwards.
    Tween::killTweensOf(slot.get());
    if (auto preview = slot->preview()) Tween::killTweensOf(preview.get());
  }
}

// Writes one number for each position, even one without a card, so the pieces keep their places
// when the string is replayed. No positions give an empty string.
std::string Reading::getCardsString() const {
  std::string cards;
  for (size_t i = 0; i < _slots.size(); ++i) {
    if (i) cards += ",";
    cards += std::to_string(_slots[i]->cardNumber);
  }
  return cards;
}

std::string Reading::getCardsStringForMail() const {
  std::string form;
  for (size_t i = 0; i < _slots.size(); ++i) {
    if (i) form += "&";
    // Fields count from 1, so `card1` is `_slots[0]`. The values are digits with at most a minus
    // sign and need no escaping.
    form += "card" + std::to_string(i + 1) + "=" + std::to_string(_slots[i]->cardNumber);
  }
  return form;
}

}  // namespace app
