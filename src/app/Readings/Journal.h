#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/Readings/JournalEntry.h"
#include "platform/events/LifeGuard.h"

namespace platform {
class Stage;
}

namespace app {

class OverlayJournalEntry;

// The saved readings, newest first, and their stored form. After every change the journal is
// saved through the function its owner gives it. Entries are shared objects: the edit overlay
// changes an entry in place and removal goes by identity.
class Journal {
 public:
  // The result code of the edit (OverlayJournalEntry::RESULT_*) and the entry.
  using EditCallback = std::function<void(int, const JournalEntryPtr&)>;
  // Writes the journal where its owner keeps it; false when the storage refused it (the list
  // in memory keeps the change).
  using SaveFunction = std::function<bool()>;

  Journal();
  ~Journal();
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;

  // At the front.
  void addEntry(JournalEntryPtr pEntry);
  // The first element that is this very object; nothing when it is absent.
  void removeEntry(const JournalEntryPtr& pEntry);
  // Shows the entry overlay on `pStage`: `pEditMode` for an entry already in the journal,
  // false for a new one. `pCallback` runs once the overlay has closed and its result applied;
  // it replaces the completion of any earlier edit.
  void editEntry(platform::Stage* pStage, JournalEntryPtr pEntry, bool pEditMode,
                 EditCallback pCallback);
  // What the overlay calls when it closes.
  void afterEdition(const JournalEntryPtr& pEntry, int pResult);

  void setSaveFunction(SaveFunction pSave) { _saveFunction = std::move(pSave); }
  // Tells the user, by a string-table key, that a save or a deletion was kept.
  void setConfirmFunction(std::function<void(const std::string&)> pConfirm) {
    _confirmFunction = std::move(pConfirm);
  }

  // The stored form: an array of entries, newest first.
  nlohmann::json toJson() const;
  // Replaces the entries with those of a stored array; items that are not entries are skipped,
  // anything but an array reads as no entry.
  void readJson(const nlohmann::json& pStored);
  static nlohmann::json entryToJson(const JournalEntry& pEntry);
  // nullptr for anything but an object; missing or mistyped fields keep their defaults.
  static JournalEntryPtr entryFromJson(const nlohmann::json& pStored);

  // Made on the first edit and kept; none before.
  const std::shared_ptr<OverlayJournalEntry>& editOverlay() const { return _editOverlay; }

  std::vector<JournalEntryPtr> entries;

 private:
  bool _save();

  std::shared_ptr<OverlayJournalEntry> _editOverlay;
  EditCallback _editCallback;
  SaveFunction _saveFunction;
  std::function<void(const std::string&)> _confirmFunction;
  // The overlay may outlive the journal on the stage; its completion then does nothing.
  platform::LifeGuard _guard;
};

}  // namespace app
