/*
 * Lets the user scroll through thumbnails in a carousel and open one as a full card, and swaps the
 * toolbar's handlers to match. A tap freezes the strip, fades the layout and, after a delay, puts
 * the card over its thumbnail; a second delay starts the zoom. Closing the card runs showScreen
 * again, which undoes the freeze and puts the strip and layout back. The strip and its list of
 * card numbers are filled together, since a tap reports only a position.
 */
#include "app/Screen/ScreenBrowseCards.h"

#include "app/Cards/CardsFactory.h"
#include "app/Cards/ThumbnailsFactory.h"
#include "app/CustomFunctions.h"
#include "app/Interface/Overlay.h"
#include "app/Settings.h"
#include "app/Tools/ApplicationManager.h"
#include "app/Tools/CardSharing.h"
#include "larkmoss/tools/AssetLoader.h"
#include "larkmoss/tools/EmailManager.h"
#include "larkmoss/tools/FormHelper.h"
#include "larkmoss/tools/PlatformManager.h"
#include "platform/anim/Tween.h"
#include "platform/display/InteractiveObject.h"
#include "platform/events/MouseEvent.h"
#include "platform/text/TextField.h"

namespace app {

using larkmoss::tools::FormHelper;
using platform::Event;
using platform::Tween;

namespace {

// Null and objects that are not interactive are both skipped, as dynamic_cast gives null for
// either.
void giveHandCursor(platform::DisplayObject* pObject) {
  auto* interactive = dynamic_cast<platform::InteractiveObject*>(pObject);
  if (!interactive) return;
  interactive->setButtonMode(true);
  interactive->setUseHandCursor(true);
}

}  // namespace

ScreenBrowseCards::ScreenBrowseCards() : _thumbnails(platform::Sprite::create()) {
  auto& assets = larkmoss::tools::AssetLoader::getInstance();
  _interface = assets.getSwf(LAYOUT);
  if (_interface) {
    auto* field = dynamic_cast<platform::TextField*>(_interface->getChildByName("txtIntro"));
    // The layout's own field serves as the pattern for its replacement and is removed only once
    // the copy is in place; without a copy it stays.
    _instructions = FormHelper::cloneTextField(field);
    if (_instructions) {
      FormHelper::setTextFieldText(*_instructions, Settings::BROWSE_INSTRUCTIONS,
                                   Settings::DEFAULT_INSTRUCTIONS_FONT);
      _interface->addChildAt(_instructions, 1);
      _interface->removeChild(field);
    }
    _leftArrow = _interface->childByName("LeftArrow");
    _rightArrow = _interface->childByName("RightArrow");
    for (const auto& arrow : {_leftArrow, _rightArrow}) {
      if (!arrow) continue;
      // Hidden until _updateArrows has measured the strip.
      arrow->setVisible(false);
      giveHandCursor(arrow.get());
    }
  }
  if (auto pixels = assets.getBitmap(BACKGROUND))
    _emptyBackground = platform::Bitmap::create(pixels, true);

  auto& thumbnails = ThumbnailsFactory::instance();
  for (int32_t n = 1; n <= Settings::NUMBER_OF_CARDS; ++n) {
    auto thumbnail = thumbnails.getThumbnail(n);
    if (thumbnail) giveHandCursor(thumbnail.get());
    // A missing thumbnail is stored as null too, so that card n stays at index n - 1, where
    // updateCarousel looks it up.
    _cards.push_back(thumbnail);
  }

  updateCarousel();
  setPosition(ApplicationManager::extraBorderWidth, ApplicationManager::extraBorderHeight);
}

// Frame checks, arrow clicks, the carousel and the tweens are stopped before the members they work
// on are destroyed.
ScreenBrowseCards::~ScreenBrowseCards() {
  _stopArrowCheck();
  _removeArrowHandlers();
  if (_carousel) _carousel->stop();
  if (_interface) Tween::killTweensOf(_interface.get());
  if (_card) {
    Tween::killTweensOf(_card.get());
    _card->cleanup();
  }
}

platform::Stage* ScreenBrowseCards::_appStage() const {
  if (const auto& s = ApplicationManager::instance().stage) return s.get();
  return stage();
}

void ScreenBrowseCards::updateCarousel() {
  if (_carousel) {
    _carousel->stop();
    removeChild(_carousel.get());
  }
  // The sprite and both lists are emptied together, because a strip position must mean the same
  // card in all three.
  _thumbnails->removeChildren();
  _strip.clear();
  _stripNumbers.clear();

  // Each thumbnail starts one scaled width after the one before. With a canvas of 640 and
  // thumbnails 100 wide the positions are 320, 420 and 520.
  double x = ApplicationManager::instance().initialWidth / 2.0;
  if (x <= 0) x = Settings::CARD_WIDTH / 2.0;
  for (int32_t number : CardsFactory::instance().listOfCards) {
    // Skipped entries leave no gap, so strip positions can differ from card numbers: with 44
    // cards, a list of 3, 99, 5 makes card 5 the second item.
    if (number < 1 || number > int32_t(_cards.size())) continue;
    const CardThumbnailPtr& thumbnail = _cards[size_t(number) - 1];
    if (!thumbnail) continue;
    thumbnail->setScale(THUMBNAIL_SCALE);
    thumbnail->setVisible(true);
    thumbnail->setPosition(x, 0);
    x += thumbnail->width();
    _thumbnails->addChild(thumbnail);
    _strip.push_back(thumbnail);
    _stripNumbers.push_back(number);
  }

  _thumbnails->setX(0);
  const int canvas = ApplicationManager::instance().initialWidth > 0
                         ? ApplicationManager::instance().initialWidth
                         : Settings::CARD_WIDTH;
  _carousel = std::make_shared<larkmoss::ui::IPhoneCarouselScale>(
      _thumbnails, [this](int pElement) { _onCarouselTap(pElement); }, MIN_SCALE, MAX_SCALE,
      SCALE_FACTOR, H_SPACING, canvas);
  _carousel->setY(Settings::BROWSER_CAROUSEL_Y);
}

void ScreenBrowseCards::showScreen() {
  if (_emptyBackground) {
    // The background is taken out while browsing; _onCarouselTap puts it back underneath when a
    // card is about to open.
    if (_emptyBackground->parent() == this) removeChild(_emptyBackground.get());
    _emptyBackground->setVisible(true);
  }
  if (_interface) addChild(_interface);
  setVisible(true);
  if (_carousel) {
    // Brings back the thumbnails that isolateElement put aside when a card was opened.
    _carousel->showAllElements();
    addChild(_carousel);
  }

  auto& overlay = toolbar();
  overlay.initOverlay(
      _appStage(), [this] { onTap(); }, [this](Event* e) { endBrowsing(e); }, nullptr, nullptr,
      nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  overlay.enableOverlay();

  _hideMenu();
  // After the toolbar: the carousel consumes presses at the stage, and the toolbar must see them.
  if (_carousel) _carousel->start(_appStage());

  _startArrowCheck();
  _updateArrows();
}

// The active() tests make a repeated call harmless. Coming back from a card needs this: opening
// one stops only the frame check, so the arrow clicks are still subscribed.
void ScreenBrowseCards::_startArrowCheck() {
  if (!_frame.active()) _frame = subscribe(Event::ENTER_FRAME, [this](Event&) { _updateArrows(); });
  auto glide = [this](bool pLeft) {
    toolbar().hideOverlay(true);
    if (!_carousel) return;
    // The flag picks the scroll call, not the arrow: the right arrow passes true and so ends in
    // scrollLeft.
    pLeft ? _carousel->scrollLeft() : _carousel->scrollRight();
  };
  if (_rightArrow && !_rightClick.active())
    _rightClick =
        _rightArrow->subscribe(platform::MouseEvent::CLICK, [glide](Event&) { glide(true); });
  if (_leftArrow && !_leftClick.active())
    _leftClick =
        _leftArrow->subscribe(platform::MouseEvent::CLICK, [glide](Event&) { glide(false); });
}

void ScreenBrowseCards::_stopArrowCheck() {
  _frame.reset();
}

void ScreenBrowseCards::_removeArrowHandlers() {
  _rightClick.reset();
  _leftClick.reset();
}

// Runs on each frame while browsing, because the strip's x changes as it scrolls. With a canvas of
// 640 and a strip of 1000, x = 0 shows only the right arrow (1000 > 720); at x = -300 the left one
// shows and the right one goes (700 is not above 720).
void ScreenBrowseCards::_updateArrows() {
  if (!_carousel) return;
  const double x = _thumbnails->x();
  const double canvas = ApplicationManager::instance().initialWidth > 0
                            ? ApplicationManager::instance().initialWidth
                            : Settings::CARD_WIDTH;
  if (_leftArrow) _leftArrow->setVisible(x < 0);
  if (_rightArrow)
    _rightArrow->setVisible(x + _carousel->totalWidth() > canvas + RIGHT_ARROW_MARGIN);
}

void ScreenBrowseCards::onTap() {
  toolbar().showOverlay();
}

void ScreenBrowseCards::_onCarouselTap(int pElement) {
  // _opening covers the delay before _card is set, and _card the time after it. The range test is
  // what lets _showCard index the strip without checking again.
  if (_opening || _card || pElement < 1 || pElement > int(_strip.size())) return;
  _opening = true;
  toolbar().disableOverlay();
  _carousel->stop();
  _carousel->isolateElement(pElement);
  _stopArrowCheck();

  if (_emptyBackground) addChildAt(_emptyBackground, 0);
  if (_interface) {
    platform::TweenVars out;
    out.autoAlpha = 0;
    Tween::to(_interface, LAYOUT_FADE_SECONDS, out, platform::Ease::Linear);
  }
  // The callback holds a bare this and runs later, hence the guard.
  Tween::delayedCall(OPEN_DELAY, _guard.guard([this, pElement] { _showCard(pElement); }));
}

// Expects a position already checked by _onCarouselTap. From here on _card, set below, is what
// refuses further taps.
void ScreenBrowseCards::_showCard(int pElement) {
  _opening = false;
  const CardThumbnailPtr& thumbnail = _strip[size_t(pElement) - 1];
  const int32_t number = _stripNumbers[size_t(pElement) - 1];
  if (_interface) {
    // The fade must not go on after the reset: the layout is made opaque and visible again while
    // off the screen, so that showScreen can simply add it back.
    Tween::killTweensOf(_interface.get());
    removeChild(_interface.get());
    _interface->setAlpha(1);
    _interface->setVisible(true);
  }

  auto& deck = CardsFactory::instance();
  deck.lastDrawnCard = number;
  const std::string textModel = "CardText" + deck.loadCardData(number)._template;
  auto card = Card::create(_emptyBackground, number, false, true, textModel, "", true);
  _card = card;

  // Over its thumbnail, at the thumbnail's size as drawn.
  card->setPosition(thumbnail->x() + _thumbnails->x(),
                    thumbnail->y() + _thumbnails->y() + Settings::BROWSER_CAROUSEL_Y);
  // Measured before any scaling. A thumbnail 130 wide, a deck scale of 2 and a card 650 wide give
  // 130 / 2 / 650 = 0.1. If either divisor is not positive, the scale is left alone.
  const double fullWidth = card->width();
  const double deckScaleX = ApplicationManager::instance().deckScaleX;
  if (fullWidth > 0 && deckScaleX > 0) card->setScale(thumbnail->width() / deckScaleX / fullWidth);
  addChild(card);
  if (_carousel) removeChild(_carousel.get());

  auto& overlay = toolbar();
  overlay.initOverlay(
      _appStage(), [this] { onTap(); }, [this](Event* e) { endReading(e); },
      [this](Event* e, const std::string& pDirection) {
        // Looks at _card when the button is used, so a flip after the card has closed does
        // nothing.
        if (_card) _card->flipCard(e, pDirection);
      },
      nullptr, [this](Event* e) { facebook(e); }, [this](Event* e) { twitter(e); },
      [this](Event* e) { email(e); }, nullptr, nullptr, nullptr,
      larkmoss::tools::PlatformManager::instance().isDesktopOS());
  overlay.enableOverlay();

  std::weak_ptr<Card> weakCard = card;
  Tween::delayedCall(ZOOM_DELAY, _guard.guard([this, weakCard] {
    auto zoomed = weakCard.lock();
    // Closed before its zoom began: nothing to grow.
    if (!zoomed || _card != zoomed) return;
    platform::TweenVars centre;
    centre.x = Settings::CARD_WIDTH / 2.0;
    centre.y = Settings::CARD_HEIGHT / 2.0;
    centre.scaleX = 1;
    centre.scaleY = 1;
    Tween::to(zoomed, ZOOM_SECONDS, centre);
    // Set as the zoom starts, not when it ends.
    zoomed->state = Card::STATE_FRONT_SHOWN;
    toolbar().showForAMoment(ZOOM_SECONDS);
  }));
}

void ScreenBrowseCards::endReading(Event* e) {
  // The toolbar acts on the press: the toolbar and strip set up below must not take that same
  // press, on its way up to the stage, for one of their own.
  if (e) e->stopImmediatePropagation();
  if (!_card) return;
  // Taken out of the member first: _onCarouselTap refuses taps while _card is set, and showScreen
  // below starts the carousel again.
  CardPtr card = std::move(_card);
  _card.reset();
  Tween::killTweensOf(card.get());
  if (card->cardText) card->cardText->deactivateScrollingText();
  removeChild(card.get());
  card->cleanup();
  toolbar().disableOverlay();
  showScreen();
}

void ScreenBrowseCards::endBrowsing(Event* e) {
  if (e) e->stopImmediatePropagation();
  _stopArrowCheck();
  _removeArrowHandlers();
  if (_carousel) {
    _carousel->stop();
    removeChild(_carousel.get());
  }
  toolbar().disableOverlay();
  _showMenu();
  hideScreen();
}

void ScreenBrowseCards::facebook(Event*) {
  if (!_card) return;
  const std::string title =
      CustomFunctions::getBackCardTitle(CardsFactory::instance().loadCardData(_card->number));
  // The sheet is modal: the toolbar fades out once it has closed, whatever it reports.
  CardSharing::facebook(_card->number, title, [toolbar = toolbarHandle()] {
    if (auto held = toolbar.lock()) held->hideOverlay();
  });
}

void ScreenBrowseCards::twitter(Event*) {
  if (_card) CardSharing::twitter(_card->number);
}

void ScreenBrowseCards::email(Event*) {
  if (!_card) return;
  toolbar().disableOverlay();
  // The dialog can finish after this screen is gone, so it gets a weak handle. The cast holds
  // because the handle was made from this very object.
  std::weak_ptr<platform::DisplayObject> self = weak_from_this();
  CardSharing::email(_card->number, [self] {
    if (auto screen = self.lock()) static_cast<ScreenBrowseCards&>(*screen).endMail();
  });
}

void ScreenBrowseCards::endMail() {
  larkmoss::tools::EmailManager::instance().hide();
  toolbar().enableOverlay();
}

}  // namespace app
