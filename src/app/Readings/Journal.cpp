#include "app/Readings/Journal.h"

#include <algorithm>
#include <utility>

#include "app/Interface/OverlayJournalEntry.h"
#include "app/Tools/ApplicationManager.h"

namespace app {

Journal::Journal() = default;
Journal::~Journal() = default;

void Journal::addEntry(JournalEntryPtr pEntry) {
  entries.insert(entries.begin(), std::move(pEntry));
}

void Journal::removeEntry(const JournalEntryPtr& pEntry) {
  auto it = std::find(entries.begin(), entries.end(), pEntry);
  if (it != entries.end()) entries.erase(it);
}

void Journal::editEntry(platform::Stage* pStage, JournalEntryPtr pEntry, bool pEditMode,
                        EditCallback pCallback) {
  if (!_editOverlay) _editOverlay = OverlayJournalEntry::create();
  _editCallback = std::move(pCallback);
  _editOverlay->show(pStage, std::move(pEntry),
                     _guard.guard([this](const JournalEntryPtr& pEdited, int pResult) {
                       afterEdition(pEdited, pResult);
                     }),
                     pEditMode);
}

void Journal::afterEdition(const JournalEntryPtr& pEntry, int pResult) {
  switch (pResult) {
    case OverlayJournalEntry::RESULT_VIEW:
    case OverlayJournalEntry::RESULT_VALIDATE:
      _save();
      break;
    case OverlayJournalEntry::RESULT_DELETE:
      removeEntry(pEntry);
      _save();
      break;
    case OverlayJournalEntry::RESULT_SAVE:
      addEntry(pEntry);
      _save();
      break;
    default:
      break;
  }
  // Kept after the call: the next edit replaces it. A copy, since the completion may start
  // another edit.
  if (EditCallback callback = _editCallback) callback(pResult, pEntry);
}

void Journal::_save() {
  // The list in memory keeps the change when the storage refuses it.
  ApplicationManager::instance().saveAppStatus();
}

}  // namespace app
