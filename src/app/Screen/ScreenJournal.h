#pragma once

#include <array>
#include <functional>
#include <memory>

#include "app/Readings/JournalEntry.h"
#include "app/Readings/JournalLine.h"
#include "app/Screen/Screen.h"
#include "larkmoss/tools/Singleton.h"
#include "larkmoss/ui/BitmapTF.h"
#include "platform/display/Bitmap.h"
#include "platform/display/MovieClip.h"
#include "platform/display/SimpleButton.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/events/LifeGuard.h"
#include "platform/events/Subscription.h"

namespace app {

// The saved readings, seven to a page, newest first; a tap on a line opens the entry overlay,
// where the topic changes, the reading is shown again or the entry deleted. The page turns
// with the lines leaving one after another and coming back filled.
class ScreenJournal : public Screen, public larkmoss::tools::Singleton<ScreenJournal> {
 public:
  static constexpr int ENTRIES_PER_PAGE = 7;
  static constexpr double ANIM_SPEED = 0.3;
  // Between the start of one line's movement and the next one's.
  static constexpr double LINE_DELAY = 0.02;
  static constexpr double LINES_TOP = 160;
  static constexpr double LINE_SPACING = 7;
  static constexpr double PAGE_OFFSET = 50;
  static constexpr double BUTTON_ALPHA = 0.8;
  static constexpr int ACTION_FONT_SIZE = 28;
  static constexpr const char* LAYOUT = "ScreenJournal";
  static constexpr const char* BACKGROUND = "Background";

  ~ScreenJournal() override;

  void showScreen() override;
  // Home, Back and Escape: to the main menu.
  void endJournal(platform::Event* e = nullptr);
  // The completion of an edit started from a line.
  void afterEdit(int pResult, const JournalEntryPtr& pEntry);
  // The next page (older entries) and the previous one.
  void showOlder();
  void showNewer();
  // The journal into the documents folder, as JSON and as a book to print, never over a file
  // there; a message says where.
  void exportJournal();
  // Asks, then merges the newest export of the documents folder into the journal.
  void importJournal();

  int currentPage() const { return _currentPage; }
  int totalPages() const { return _totalPages; }
  const std::array<JournalLinePtr, ENTRIES_PER_PAGE>& lines() const { return _lines; }
  const larkmoss::ui::BitmapTFPtr& pageLabel() const { return _txtPages; }
  const larkmoss::ui::BitmapTFPtr& titleLabel() const { return _txtTitle; }
  const platform::SimpleButtonPtr& olderButton() const { return _olderButton; }
  const platform::SimpleButtonPtr& newerButton() const { return _newerButton; }
  const platform::SimpleButtonPtr& exportButton() const { return _exportButton; }
  const platform::SimpleButtonPtr& importButton() const { return _importButton; }
  const platform::BitmapPtr& emptyBackground() const { return _emptyBackground; }

 private:
  friend class larkmoss::tools::Singleton<ScreenJournal>;
  ScreenJournal();

  platform::Stage* _appStage() const;
  // 0: in place at once; +50 or -50: the lines leave by that much and come back.
  void _updatePage(double pOffset);
  void _onLineClick(const JournalLinePtr& pLine);

  platform::BitmapPtr _emptyBackground;
  platform::MovieClipPtr _interface;
  larkmoss::ui::BitmapTFPtr _txtTitle;
  larkmoss::ui::BitmapTFPtr _txtPages;
  platform::SimpleButtonPtr _olderButton;
  platform::SimpleButtonPtr _newerButton;
  platform::SimpleButtonPtr _exportButton;
  platform::SimpleButtonPtr _importButton;
  int _currentPage = 1;
  int _totalPages = 0;
  platform::SpritePtr _frontLayer;
  std::array<JournalLinePtr, ENTRIES_PER_PAGE> _lines;

  platform::Subscription _olderClick, _newerClick, _exportClick, _importClick;
  std::array<platform::Subscription, ENTRIES_PER_PAGE> _lineClicks;
  platform::LifeGuard _guard;
};

}  // namespace app
