#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/Cards/Card.h"
#include "app/Readings/JournalEntry.h"
#include "app/Readings/Reading.h"
#include "app/Readings/ReadingSlot.h"
#include "app/Screen/Screen.h"
#include "larkmoss/tools/Singleton.h"
#include "larkmoss/ui/OverlayTextInput.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/events/LifeGuard.h"

namespace app {

// The screen on which readings take place: a new reading from the main menu, or a saved one
// shown again from the journal. It opens a tapped card large over its small image, lets the
// user turn it, share it and go back to the reading, saves the reading to the journal, asks
// whether to save it before leaving, and returns to the screen that opened it.
class ScreenDrawCard : public Screen, public larkmoss::tools::Singleton<ScreenDrawCard> {
 public:
  static constexpr const char* BACKGROUND = "Background";
  // From a tap on a card to the start of its zoom, and the zoom itself.
  static constexpr double ZOOM_DELAY = 0.5;
  static constexpr double ZOOM_SECONDS = 0.75;

  ~ScreenDrawCard() override;

  void showScreen() override;
  // What the main menu's reading buttons do first: this screen, returning to the menu.
  static void openFromMenu();
  // Where to go when the reading is left; none: the main menu.
  void setScreenCallback(std::function<void()> pCallback);
  // A new reading of the type, from its introduction.
  void startReading(int32_t pType);
  // A saved reading shown again from its type, cards string and topic.
  void showReading(int32_t pType, const std::string& pCards, const std::string& pQuestion);

  void onCardPickingComplete(platform::Event* e = nullptr);
  // Opens the card of the tapped position over its small image.
  void drawCard(const ReadingSlotPtr& pModel);
  // Home while a card is open: back to the laid-out reading.
  void backToDrawnCards(platform::Event* e = nullptr);
  // Home while picking or laid out: leaves, asking first whether to save when that is due.
  void endReading(platform::Event* e = nullptr);
  // The two answers to that question: save, or leave without saving.
  void stayOnReading();
  void confirmedExit();
  void journalClicked(platform::Event* e = nullptr);
  void afterEditJournal(int pResult, const JournalEntryPtr& pEntry);
  // E-mail of the whole reading, and of the open card.
  void showSendEmail(platform::Event* e = nullptr);
  void email(platform::Event* e = nullptr);
  void facebook(platform::Event* e = nullptr);
  void twitter(platform::Event* e = nullptr);
  void endMail(bool pResult = false);
  void onTap();

  // Milliseconds since 1970-01-01 UTC, the time a saved reading carries; the system clock
  // unless replaced (tests).
  std::function<double()> clock;

  const ReadingPtr& currentReading() const { return _currentReading; }
  const CardPtr& card() const { return _card; }
  const platform::BitmapPtr& emptyBackground() const { return _emptyBackground; }
  bool journalOffered() const { return bool(_journalFunc); }
  bool mustExit() const { return _mustExit; }
  const larkmoss::ui::OverlayTextInputPtr& confirmOverlay() const { return _confirmOverlay; }

 private:
  friend class larkmoss::tools::Singleton<ScreenDrawCard>;
  ScreenDrawCard();

  platform::Stage* _appStage() const;
  void _overlayPicking();
  void _overlayLaidOut();
  void _overlayCardOpen();
  void _flipCard(platform::Event* e = nullptr, const std::string& pDirection = "left");
  void _zoomCard(const CardPtr& pCard);
  void _closeCard();
  // Takes the save-before-leaving question down, when it is up.
  void _closeQuestion();
  void _leaveTo(const std::function<void()>& pTarget);
  // The e-mail dialog for a reading or a card, and sharing the open card.
  void _sendReading(int32_t pType, const std::string& pCards, const std::string& pTopic);
  void _share(const std::string& pNetwork);

  platform::BitmapPtr _emptyBackground;
  ReadingPtr _currentReading;
  CardPtr _card;
  std::function<void()> _callback;
  std::function<void(platform::Event*)> _journalFunc;
  larkmoss::ui::OverlayTextInputPtr _confirmOverlay;
  bool _mustExit = false;
  platform::LifeGuard _guard;
};

}  // namespace app
