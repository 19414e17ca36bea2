/*
 * Pages through the journal's saved entries on a fixed set of reused lines, and writes the journal
 * to files or merges one back in. The constructor builds lines and buttons once; after that a page
 * turn, an edit or an import ends in _updatePage, which reads the application's journal afresh and
 * refills the lines. A tapped line hands its entry to the journal's edit overlay, whose result
 * comes back through afterEdit and may pass control to ScreenDrawCard. showScreen takes over the
 * toolbar and hides the menu, and endJournal undoes both.
 */
#include "app/Screen/ScreenJournal.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/Interface/Overlay.h"
#include "app/Interface/OverlayJournalEntry.h"
#include "app/Readings/JournalTransfer.h"
#include "app/Screen/ScreenDrawCard.h"
#include "app/Settings.h"
#include "app/Tools/ApplicationManager.h"
#include "app/Tools/_.h"
#include "larkmoss/tools/AlertManager.h"
#include "larkmoss/tools/AssetLoader.h"
#include "larkmoss/tools/FormHelper.h"
#include "larkmoss/tools/StringTools.h"
#include "platform/anim/Tween.h"
#include "platform/events/MouseEvent.h"
#include "platform/io/AppPaths.h"
#include "platform/text/TextField.h"

namespace app {

using larkmoss::tools::FormHelper;
using platform::Event;
using platform::Tween;

// Pieces of the layout are fetched by name and placed on _frontLayer. A missing layout or piece
// leaves a null pointer, which the later steps test for, so the lines are still built.
ScreenJournal::ScreenJournal() : _frontLayer(platform::Sprite::create()) {
  auto& assets = larkmoss::tools::AssetLoader::getInstance();
  if (auto pixels = assets.getBitmap(BACKGROUND))
    _emptyBackground = platform::Bitmap::create(pixels, true);
  _interface = assets.getSwf(LAYOUT);
  if (_interface) {
    auto field = [this](const char* pName) {
      return dynamic_cast<platform::TextField*>(_interface->getChildByName(pName));
    };
    _txtTitle = FormHelper::cloneTextField(field("txtTitle"));
    if (_txtTitle) _txtTitle->setHtmlText(_("JOURNAL_TITLE").value_or(""));
    _txtPages = FormHelper::cloneTextField(field("txtPage"));
    auto button = [this](const char* pName) {
      auto b = std::dynamic_pointer_cast<platform::SimpleButton>(_interface->childByName(pName));
      if (b) b->setAlpha(BUTTON_ALPHA);
      return b;
    };
    _olderButton = button("btnOlder");
    _newerButton = button("btnNewer");
    auto action = [this](const char* pName, const char* pCaption) {
      auto b = std::dynamic_pointer_cast<platform::SimpleButton>(_interface->childByName(pName));
      // The layout draws the background at the button's size; only the caption is the
      // language's.
      if (b)
        FormHelper::setButtonText(*b, _(pCaption).value_or(pCaption),
                                  Settings::DEFAULT_BUTTON_FONT, ACTION_FONT_SIZE);
      return b;
    };
    _exportButton = action("btnExport", "EXPORT");
    _importButton = action("btnImport", "IMPORT");
  }
  if (_exportButton)
    _exportClick =
        _exportButton->subscribe(platform::MouseEvent::CLICK, [this](Event&) { exportJournal(); });
  if (_importButton)
    _importClick =
        _importButton->subscribe(platform::MouseEvent::CLICK, [this](Event&) { importJournal(); });
  if (_olderButton)
    _olderClick =
        _olderButton->subscribe(platform::MouseEvent::CLICK, [this](Event&) { showOlder(); });
  if (_newerButton)
    _newerClick =
        _newerButton->subscribe(platform::MouseEvent::CLICK, [this](Event&) { showNewer(); });

  setPosition(ApplicationManager::extraBorderWidth, ApplicationManager::extraBorderHeight);
  _frontLayer->setScale(1);
  for (const platform::DisplayObjectPtr& child :
       {platform::DisplayObjectPtr(_txtTitle), platform::DisplayObjectPtr(_txtPages),
        platform::DisplayObjectPtr(_olderButton), platform::DisplayObjectPtr(_newerButton),
        platform::DisplayObjectPtr(_exportButton), platform::DisplayObjectPtr(_importButton)})
    if (child) _frontLayer->addChild(child);
  addChild(_frontLayer);

  // Each line starts below the one above it plus the spacing: if a line were 60 high, the tops
  // would be 160, 227, 294. A page turn shifts x and leaves y alone.
  double y = LINES_TOP;
  for (size_t i = 0; i < _lines.size(); ++i) {
    JournalLinePtr line = JournalLine::create();
    line->setY(y);
    y += line->height() + LINE_SPACING;
    _frontLayer->addChild(line);
    _lineClicks[i] = line->subscribe(platform::MouseEvent::CLICK,
                                     [this, weak = std::weak_ptr<JournalLine>(line)](Event&) {
                                       if (auto l = weak.lock()) _onLineClick(l);
                                     });
    _lines[i] = std::move(line);
  }

  // This has to follow the loop, since _updatePage uses every element of _lines without a null
  // test.
  _currentPage = 1;
  _updatePage(0);
}

ScreenJournal::~ScreenJournal() {
  for (const JournalLinePtr& line : _lines)
    if (line) Tween::killTweensOf(line.get());
}

platform::Stage* ScreenJournal::_appStage() const {
  if (const auto& s = ApplicationManager::instance().stage) return s.get();
  return stage();
}

// The page is refilled on every showing, as entries may have come or gone meanwhile. The page
// number is kept, so coming back from a reading lands on the page it was opened from.
void ScreenJournal::showScreen() {
  if (_emptyBackground) {
    addChildAt(_emptyBackground, 0);
    _emptyBackground->setVisible(true);
  }
  setVisible(true);
  auto& overlay = toolbar();
  overlay.initOverlay(
      _appStage(), nullptr, [this](Event* e) { endJournal(e); }, nullptr, nullptr, nullptr, nullptr,
      nullptr, nullptr, nullptr, nullptr);
  overlay.enableOverlay();
  _hideMenu();
  _updatePage(0);
}

void ScreenJournal::endJournal(Event* e) {
  // The toolbar acts on the press, which goes no further than its button.
  if (e) e->stopImmediatePropagation();
  toolbar().disableOverlay();
  _showMenu();
  hideScreen();
}

// The number is raised without a check; _updatePage clamps it, so a step past the last page stays
// on the last.
void ScreenJournal::showOlder() {
  ++_currentPage;
  _updatePage(PAGE_OFFSET);
}

void ScreenJournal::showNewer() {
  --_currentPage;
  _updatePage(-PAGE_OFFSET);
}

namespace {

std::string replaced(std::string pText, const std::string& pKey, const std::string& pValue) {
  return larkmoss::tools::StringTools::strReplace(pText, pKey, pValue);
}

void tell(const std::string& pTitle, const std::string& pText) {
  larkmoss::tools::AlertManager::instance().showSimpleModal(pTitle, pText,
                                                            _("OK").value_or("OK"));
}

}  // namespace

// The two export calls differ only in the path, so its ending is what tells the formats apart. The
// || stops at the first failure, which leaves error with the text of the call that failed.
void ScreenJournal::exportJournal() {
  const auto& entries = ApplicationManager::instance().journal.entries;
  const std::string json = JournalTransfer::freshExportPath(".json");
  const std::string pdf = JournalTransfer::freshExportPath(".pdf");
  std::string error;
  if (!JournalTransfer::exportJournal(entries, json, false, error) ||
      !JournalTransfer::exportJournal(entries, pdf, false, error)) {
    tell(_("JOURNAL_TRANSFER_FAILED").value_or(""), error);
    return;
  }
  tell(_("JOURNAL_EXPORTED").value_or(""),
       replaced(replaced(_("JOURNAL_EXPORTED_TEXT").value_or(""), "%json%", json), "%pdf%", pdf));
}

// The file is chosen before the question and captured by value, so the one named in the question
// is the one imported even if a newer export appears meanwhile.
void ScreenJournal::importJournal() {
  const std::string file = JournalTransfer::latestExport();
  if (file.empty()) {
    tell(_("IMPORT").value_or(""), replaced(_("JOURNAL_NO_EXPORT").value_or(""), "%folder%",
                                            platform::AppPaths::documentsFolder()));
    return;
  }
  larkmoss::tools::AlertManager::instance().showQuestionDialog(
      "", replaced(_("JOURNAL_IMPORT_QUESTION").value_or(""), "%file%", file),
      _("YES").value_or("YES"), _("NO").value_or("NO"),
      _guard.guard([this, file] {
        size_t added = 0;
        std::string error;
        if (!JournalTransfer::importJournal(file, added, error)) {
          tell(_("JOURNAL_TRANSFER_FAILED").value_or(""), error);
          return;
        }
        // Merged entries can shift the others between pages, so the old page number may no longer
        // mean the same entries.
        _currentPage = 1;
        _updatePage(0);
        tell(_("JOURNAL_IMPORTED").value_or(""),
             replaced(_("JOURNAL_IMPORTED_TEXT").value_or(""), "%count%", std::to_string(added)));
      }),
      nullptr);
}

void ScreenJournal::_updatePage(double pOffset) {
  const std::vector<JournalEntryPtr>& entries = ApplicationManager::instance().journal.entries;
  const int count = int(entries.size());
  // Rounds up: 15 entries give 21 / 7 = 3 pages, 14 give 20 / 7 = 2, and none give 6 / 7 = 0.
  _totalPages = (count + ENTRIES_PER_PAGE - 1) / ENTRIES_PER_PAGE;
  // The order of the two clamps matters for an empty journal: the page is raised to 1 and then cut
  // to 0, which equals _totalPages and so hides both buttons below. After the only entry on page 3
  // is deleted, the second clamp falls back to page 2.
  if (_currentPage < 1) _currentPage = 1;
  if (_currentPage > _totalPages) _currentPage = _totalPages;
  const int first = std::max(0, (_currentPage - 1) * ENTRIES_PER_PAGE);

  double delay = 0;
  for (int i = 0; i < ENTRIES_PER_PAGE; ++i) {
    const JournalLinePtr& line = _lines[size_t(i)];
    // A turn still under way gives way to this one.
    Tween::killTweensOf(line.get());
    if (first + i < count) {
      JournalEntryPtr entry = entries[size_t(first + i)];
      if (pOffset == 0) {
        line->setData(entry);
        // A turn stopped halfway leaves the line shifted and partly transparent, so position,
        // opacity and visibility are all set again.
        line->setX(0);
        line->setAlpha(1);
        line->setVisible(true);
      } else {
        // The new entry is captured now but put into the line only once it has faded out, so the
        // text does not change in view. The line is held weakly because the callback runs later
        // and must not keep it alive.
        std::weak_ptr<JournalLine> weak = line;
        Tween::to(line, ANIM_SPEED, {.x = pOffset, .autoAlpha = 0}, platform::Ease::QuadOut, delay,
                  [weak, entry] {
                    auto l = weak.lock();
                    if (!l) return;
                    l->setData(entry);
                    Tween::to(l, ANIM_SPEED, {.x = 0, .autoAlpha = 1});
                  });
      }
      // Only filled lines add to the delay: with three entries on the page they start at 0, 0.02
      // and 0.04 seconds, and the four unused lines leave together at 0.06.
      delay += LINE_DELAY;
    } else {
      Tween::to(line, ANIM_SPEED, {.x = pOffset, .autoAlpha = 0}, platform::Ease::QuadOut, delay);
    }
  }

  if (_newerButton) _newerButton->setVisible(_currentPage > 1);
  if (_olderButton) _olderButton->setVisible(_currentPage != _totalPages);
  if (_txtPages) {
    _txtPages->setText(_totalPages > 0
                           ? std::to_string(_currentPage) + " / " + std::to_string(_totalPages)
                           : _("JOURNAL_EMPTY").value_or(""));
  }
}

void ScreenJournal::_onLineClick(const JournalLinePtr& pLine) {
  Journal& journal = ApplicationManager::instance().journal;
  // A line fading out still holds the entry it showed, which may be gone.
  if (!pLine->entry || std::find(journal.entries.begin(), journal.entries.end(), pLine->entry) ==
                           journal.entries.end())
    return;
  journal.editEntry(
      _appStage(), pLine->entry, true,
      [this](int pResult, const JournalEntryPtr& pEntry) { afterEdit(pResult, pEntry); });
}

// For viewing, the way back is set first, then the reading screen is shown and given the saved
// type, cards and topic, and this screen hides last. With any other result the page is just
// redrawn, which picks up a changed topic or a deleted entry.
void ScreenJournal::afterEdit(int pResult, const JournalEntryPtr& pEntry) {
  if (pResult == OverlayJournalEntry::RESULT_VIEW && pEntry) {
    toolbar().hideOverlay(true);
    ScreenDrawCard& reading = ScreenDrawCard::instance();
    reading.setScreenCallback([] { ScreenJournal::instance().showScreen(); });
    reading.showScreen();
    reading.showReading(pEntry->type, pEntry->cards, pEntry->question);
    hideScreen();
  }
  _updatePage(0);
}

}  // namespace app
