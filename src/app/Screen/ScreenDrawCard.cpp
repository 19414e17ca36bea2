/*
 * Runs one reading from picking its cards to leaving it, with a single card opened over it at a
 * time. Each stage gives the toolbar its own set of handlers: picking, laid out, or card open.
 * _journalFunc is set only while a laid-out reading is unsaved; it supplies the journal handler
 * and also decides whether leaving asks first. The answer to that question goes through the
 * journal editor or straight to the exit, where the reading is released and the callback or the
 * menu takes over.
 */
#include "app/Screen/ScreenDrawCard.h"

#include <chrono>

#include "app/Cards/CardProportions.h"
#include "app/Cards/CardsFactory.h"
#include "app/CustomFunctions.h"
#include "app/Interface/Overlay.h"
#include "app/Interface/OverlayJournalEntry.h"
#include "app/Settings.h"
#include "app/Tools/ApplicationManager.h"
#include "app/Tools/CardSharing.h"
#include "app/Tools/_.h"
#include "larkmoss/tools/AssetLoader.h"
#include "larkmoss/tools/EmailManager.h"
#include "larkmoss/tools/PlatformManager.h"
#include "platform/anim/Tween.h"

namespace app {

using platform::Event;
using platform::Tween;

namespace {

// Whole milliseconds since the Unix epoch; a double holds counts of this size exactly.
double systemMilliseconds() {
  using namespace std::chrono;
  return double(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

// The toolbar acts on a button's press: a toolbar or carousel set up by the action must not
// take that same press, on its way up to the stage, for one of its own.
void stop(Event* e) {
  if (e) e->stopImmediatePropagation();
}

}  // namespace

ScreenDrawCard::ScreenDrawCard() : clock(systemMilliseconds) {
  setPosition(ApplicationManager::extraBorderWidth, ApplicationManager::extraBorderHeight);
  if (auto pixels = larkmoss::tools::AssetLoader::getInstance().getBitmap(BACKGROUND))
    _emptyBackground = platform::Bitmap::create(pixels, true);
}

void ScreenDrawCard::openFromMenu() {
  ScreenDrawCard& screen = instance();
  screen.showScreen();
  // With no callback, confirmedExit goes back to the main menu.
  screen.setScreenCallback(nullptr);
}

ScreenDrawCard::~ScreenDrawCard() {
  if (_card) {
    Tween::killTweensOf(_card.get());
    _card->cleanup();
  }
  if (_currentReading) _currentReading->cleanUp();
}

platform::Stage* ScreenDrawCard::_appStage() const {
  if (const auto& s = ApplicationManager::instance().stage) return s.get();
  return stage();
}

// Opens the screen only. The toolbar's handlers and the reading come from startReading or
// showReading.
void ScreenDrawCard::showScreen() {
  setVisible(true);
  if (_emptyBackground) {
    addChild(_emptyBackground);
    _emptyBackground->setVisible(true);
  }
  _hideMenu();
}

void ScreenDrawCard::setScreenCallback(std::function<void()> pCallback) {
  _callback = std::move(pCallback);
}

void ScreenDrawCard::_overlayPicking() {
  auto& overlay = toolbar();
  overlay.initOverlay(
      _appStage(), [this] { onTap(); }, [this](Event* e) { endReading(e); }, nullptr, nullptr,
      nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  overlay.enableOverlay();
}

// Hands over _journalFunc as it is at this moment, so it must be set or cleared before the call; a
// change afterwards needs another call.
void ScreenDrawCard::_overlayLaidOut() {
  auto& overlay = toolbar();
  overlay.initOverlay(
      _appStage(), [this] { onTap(); }, [this](Event* e) { endReading(e); }, nullptr, nullptr,
      nullptr, nullptr, nullptr, [this](Event* e) { showSendEmail(e); }, _journalFunc, nullptr);
  overlay.enableOverlay();
}

void ScreenDrawCard::_overlayCardOpen() {
  auto& overlay = toolbar();
  overlay.initOverlay(
      _appStage(), [this] { onTap(); }, [this](Event* e) { backToDrawnCards(e); },
      [this](Event* e, const std::string& pDirection) { _flipCard(e, pDirection); }, nullptr,
      [this](Event* e) { facebook(e); }, [this](Event* e) { twitter(e); },
      [this](Event* e) { email(e); }, nullptr, nullptr, nullptr,
      larkmoss::tools::PlatformManager::instance().isDesktopOS());
  overlay.enableOverlay();
}

void ScreenDrawCard::startReading(int32_t pType) {
  // A reading still on show (a second start) is released first.
  if (_currentReading) {
    removeChild(_currentReading.get());
    _currentReading->cleanUp();
  }
  _overlayPicking();
  // Null while cards are being picked, so that leaving at this stage asks nothing.
  _journalFunc = nullptr;
  _currentReading = Reading::create(
      pType, [this] { onCardPickingComplete(); },
      [this](const ReadingSlotPtr& pSlot) { drawCard(pSlot); }, false);
  _currentReading->setPosition(0, 0);
  _currentReading->setScale(1);
  addChild(_currentReading);
  _currentReading->startReading();
}

// Lays out a reading from cards already known, so there is no picking stage. The toolbar stays off
// until onCardPickingComplete turns it on.
void ScreenDrawCard::showReading(int32_t pType, const std::string& pCards,
                                 const std::string& pQuestion) {
  if (_currentReading) {
    removeChild(_currentReading.get());
    _currentReading->cleanUp();
  }
  _journalFunc = nullptr;
  _currentReading = Reading::create(
      pType, [this] { onCardPickingComplete(); },
      [this](const ReadingSlotPtr& pSlot) { drawCard(pSlot); }, true, pCards);
  _currentReading->setPosition(0, 0);
  _currentReading->setScale(1);
  _currentReading->relatedQuestion = pQuestion;
  toolbar().disableOverlay();
  addChild(_currentReading);
}

void ScreenDrawCard::onCardPickingComplete(Event*) {
  if (!_currentReading) return;
  if (_currentReading->alreadySaved)
    _journalFunc = nullptr;
  else
    _journalFunc = [this](Event* e) { journalClicked(e); };
  _overlayLaidOut();
  // Clears a pending wish to leave, so that a later save from the journal button keeps the reading
  // open.
  _mustExit = false;
}

void ScreenDrawCard::onTap() {
  toolbar().showOverlay();
}

void ScreenDrawCard::drawCard(const ReadingSlotPtr& pModel) {
  if (!pModel || !_currentReading) return;
  // One card open at a time.
  if (_card) _closeCard();
  auto& deck = CardsFactory::instance();
  deck.lastDrawnCard = pModel->cardNumber;
  const std::string textModel = "CardText" + deck.loadCardData(pModel->cardNumber)._template;
  auto card = Card::create(_emptyBackground, pModel->cardNumber, false, true, textModel,
                           pModel->information, false);
  _card = card;
  // A negative number starts the card upside down like its small card; _zoomCard then turns it
  // upright as it grows.
  if (pModel->cardNumber < 0) card->setRotation(-180);

  // Over the small card as it is drawn: one scale for both axes keeps the picture's shape.
  const double frontWidth = card->cardFront ? card->cardFront->width() : Settings::CARD_WIDTH;
  const double frontHeight = card->cardFront ? card->cardFront->height() : Settings::CARD_HEIGHT;
  card->setScale(
      CardProportions::fitScale(frontWidth, frontHeight, pModel->width(), pModel->height()));
  const Reading& reading = *_currentReading;
  // The slot's place is in the reading's own coordinates. A slot at x = 400 in a reading scaled by
  // 0.5 and placed at 20 lies at 400 * 0.5 + 20 = 220.
  card->setPosition(pModel->x() * reading.scaleX() + reading.x(),
                    pModel->y() * reading.scaleY() + reading.y());

  addChild(card);
  // Hidden, not removed: backToDrawnCards shows the same reading again.
  _currentReading->setVisible(false);
  _overlayCardOpen();

  std::weak_ptr<Card> weak = card;
  Tween::delayedCall(ZOOM_DELAY, _guard.guard([this, weak] {
    auto zoomed = weak.lock();
    // Closed before its zoom began: nothing to grow.
    if (zoomed && zoomed == _card) _zoomCard(zoomed);
  }));
}

void ScreenDrawCard::_zoomCard(const CardPtr& pCard) {
  platform::TweenVars full;
  full.x = Settings::CARD_WIDTH / 2.0;
  full.y = Settings::CARD_HEIGHT / 2.0;
  full.scaleX = 1;
  full.scaleY = 1;
  full.rotation = 0;
  Tween::to(pCard, ZOOM_SECONDS, full);
  pCard->state = Card::STATE_FRONT_SHOWN;
  toolbar().showForAMoment(ZOOM_SECONDS);
}

void ScreenDrawCard::_flipCard(Event* e, const std::string& pDirection) {
  if (_card) _card->flipCard(e, pDirection);
}

// Does nothing when no card is open. The member is emptied before the cleanup, so a zoom still
// waiting in drawCard no longer finds its card there and gives up.
void ScreenDrawCard::_closeCard() {
  CardPtr card = std::move(_card);
  _card.reset();
  if (!card) return;
  Tween::killTweensOf(card.get());
  if (card->cardText) card->cardText->deactivateScrollingText();
  removeChild(card.get());
  card->cleanup();
}

void ScreenDrawCard::backToDrawnCards(Event* e) {
  stop(e);
  if (_emptyBackground) {
    // Index 0 keeps the background below the reading.
    addChildAt(_emptyBackground, 0);
    _emptyBackground->setVisible(true);
  }
  if (_currentReading) {
    _currentReading->showReading(true);
    _currentReading->setVisible(true);
  }
  _closeCard();
  // Uses the _journalFunc left from before, so a reading saved earlier does not offer the journal
  // again.
  _overlayLaidOut();
  _mustExit = false;
}

void ScreenDrawCard::endReading(Event* e) {
  stop(e);
  // A card tapped just before stays closed: nothing opens under the question.
  if (_currentReading) _currentReading->cancelPendingOpen();
  // Only a live reading that is laid out and not saved yet asks first.
  if (_currentReading && !_currentReading->alreadySaved && _journalFunc && !_confirmOverlay) {
    toolbar().disableOverlay();
    // A text with no entry becomes an empty string.
    auto text = [](const char* pKey) { return _(pKey).value_or(""); };
    _confirmOverlay = std::make_shared<larkmoss::ui::OverlayTextInput>();
    _confirmOverlay->show(
        _appStage(), text("DO_YOU_WANT_TO_SAVE"), "", text("SAVE"), text("EXIT"),
        [this] { stayOnReading(); }, [this] { confirmedExit(); }, false);
    return;
  }
  confirmedExit();
}

void ScreenDrawCard::_closeQuestion() {
  if (!_confirmOverlay) return;
  toolbar().enableOverlay();
  // The question may be closing from its own button, so a local reference keeps it alive until
  // hide returns while the member already reads as closed.
  larkmoss::ui::OverlayTextInputPtr question = std::move(_confirmOverlay);
  _confirmOverlay.reset();
  question->hide();
}

void ScreenDrawCard::stayOnReading() {
  _closeQuestion();
  // Remembered across the editor, which answers later: afterEditJournal leaves the reading if the
  // entry was saved and drops the wish if it was not.
  _mustExit = true;
  journalClicked();
}

void ScreenDrawCard::confirmedExit() {
  _closeQuestion();
  _leaveTo(_callback ? _callback : [this] { _showMenu(); });
}

void ScreenDrawCard::_leaveTo(const std::function<void()>& pTarget) {
  // Comes first, so that a delayed zoom or a mail completion does not act on what is released
  // below.
  _guard.cancel();
  _closeCard();
  if (_currentReading) {
    // The member is emptied before the cleanup, so a handler that runs meanwhile finds no reading
    // and returns.
    ReadingPtr reading = std::move(_currentReading);
    _currentReading.reset();
    removeChild(reading.get());
    reading->cleanUp();
  }
  _journalFunc = nullptr;
  _mustExit = false;
  toolbar().disableOverlay();
  toolbar().hideOverlay();
  // Copied: the target may set a new callback while it runs.
  std::function<void()> target = pTarget;
  if (target) target();
  // Comes after the target, so this screen ends up hidden whatever the target has shown.
  setVisible(false);
}

// Reached from the toolbar with an event and from stayOnReading without one. The entry is new each
// time and takes the current time, the reading's type and its cards.
void ScreenDrawCard::journalClicked(Event* e) {
  stop(e);
  if (!_currentReading) return;
  auto entry =
      std::make_shared<JournalEntry>(clock ? clock() : systemMilliseconds(), "",
                                     _currentReading->type, _currentReading->getCardsString());
  toolbar().disableOverlay();
  // The editor answers later, perhaps after this screen is gone, so it holds only a weak handle.
  std::weak_ptr<platform::DisplayObject> self = weak_from_this();
  ApplicationManager::instance().journal.editEntry(
      _appStage(), entry, false, [self](int pResult, const JournalEntryPtr& pEntry) {
        if (auto screen = self.lock())
          static_cast<ScreenDrawCard&>(*screen).afterEditJournal(pResult, pEntry);
      });
}

// The order matters: the journal handler is settled first, then passed on by _overlayLaidOut, and
// leaving comes last because it releases the reading. With alreadySaved set, a later Home no
// longer asks.
void ScreenDrawCard::afterEditJournal(int pResult, const JournalEntryPtr& pEntry) {
  if (!_currentReading) return;
  if (pResult == OverlayJournalEntry::RESULT_SAVE) {
    _journalFunc = nullptr;
    _currentReading->alreadySaved = true;
  } else {
    _mustExit = false;
  }
  // Kept even when the entry was not saved, so that showSendEmail sends the question last typed.
  if (pEntry) _currentReading->relatedQuestion = pEntry->question;
  _overlayLaidOut();
  if (_mustExit) confirmedExit();
}

void ScreenDrawCard::showSendEmail(Event* e) {
  stop(e);
  if (!_currentReading) return;
  toolbar().disableOverlay();
  // iOS puts the reading into the device's own composer, with the content the server makes.
  if (larkmoss::tools::PlatformManager::instance().isiOS()) {
    CardSharing::composeByEmail(_currentReading->type, _currentReading->getCardsStringForMail(),
                                _guard.guard([this](bool pSent) { endMail(pSent); }));
    return;
  }
  _sendReading(_currentReading->type, _currentReading->getCardsStringForMail(),
               _currentReading->relatedQuestion.value_or(""));
}

void ScreenDrawCard::email(Event* e) {
  stop(e);
  if (!_card) return;
  toolbar().disableOverlay();
  // One card is sent as a reading of a single position: card 12 goes out as "card1=12", with no
  // topic.
  _sendReading(Reading::READING_TYPE_1, "card1=" + std::to_string(_card->number), "");
}

void ScreenDrawCard::facebook(Event* e) {
  _share("facebook");
}

void ScreenDrawCard::twitter(Event* e) {
  _share("twitter");
}

void ScreenDrawCard::_sendReading(int32_t pType, const std::string& pCards,
                                  const std::string& pTopic) {
  // The guard wraps the completion because it uses a bare this.
  CardSharing::sendByEmail(pType, pCards, pTopic, _guard.guard([this] { endMail(); }));
}

// Any name other than "twitter" takes the Facebook path.
void ScreenDrawCard::_share(const std::string& pNetwork) {
  if (!_card) return;
  const int32_t number = _card->number;
  if (pNetwork == "twitter") {
    CardSharing::twitter(number);
    return;
  }
  const std::string title =
      CustomFunctions::getBackCardTitle(CardsFactory::instance().loadCardData(number));
  // The sheet is modal: the toolbar fades out once it has closed, whatever it reports.
  CardSharing::facebook(number, title, _guard.guard([toolbar = toolbarHandle()] {
    if (auto held = toolbar.lock()) held->hideOverlay();
  }));
}

// The toolbar comes back whether or not the mail was sent.
void ScreenDrawCard::endMail(bool pResult) {
  larkmoss::tools::EmailManager::instance().hide();
  toolbar().enableOverlay();
}

}  // namespace app
