#include "app/Readings/Journal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/Interface/OverlayJournalEntry.h"
#include "app/Readings/Reading.h"
#include "larkmoss/tools/StringTools.h"

namespace app {

namespace {

std::optional<std::string> storedText(const nlohmann::json& pRecord, const char* pKey) {
  auto it = pRecord.find(pKey);
  if (it == pRecord.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace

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
  if (!pEntry) return;
  OverlayJournalEntry::Shown shown;
  if (!pEntry->question.empty())
    shown.topic = larkmoss::tools::StringTools::cleanHtml(pEntry->shownQuestion());
  shown.date = JournalEntry::formatDate(pEntry->time);
  // A reading of a kind this version does not lay out has nothing to show: it can still be
  // renamed or deleted, and stays in the record as it is.
  shown.viewable = Reading::isKnownType(pEntry->type);
  shown.maxTopicChars = JournalEntry::MAX_TOPIC_CHARS;
  _editOverlay->show(pStage, shown,
                     _guard.guard([this, pEntry](int pResult, const std::string& pTopic) {
                       // The entry takes the topic typed for it, whatever else is done with it.
                       if (pResult == OverlayJournalEntry::RESULT_VALIDATE ||
                           pResult == OverlayJournalEntry::RESULT_SAVE ||
                           pResult == OverlayJournalEntry::RESULT_VIEW)
                         pEntry->question = pTopic;
                       afterEdition(pEntry, pResult);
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
      if (_save() && _confirmFunction) _confirmFunction("READING_DELETED");
      break;
    case OverlayJournalEntry::RESULT_SAVE:
      addEntry(pEntry);
      if (_save() && _confirmFunction) _confirmFunction("SAVED_TO_JOURNAL");
      break;
    default:
      break;
  }
  // Kept after the call: the next edit replaces it. A copy, since the completion may start
  // another edit.
  if (EditCallback callback = _editCallback) callback(pResult, pEntry);
}

bool Journal::_save() {
  return _saveFunction && _saveFunction();
}

nlohmann::json Journal::toJson() const {
  nlohmann::json stored = nlohmann::json::array();
  for (const JournalEntryPtr& entry : entries)
    if (entry) stored.push_back(entryToJson(*entry));
  return stored;
}

void Journal::readJson(const nlohmann::json& pStored) {
  entries.clear();
  if (!pStored.is_array()) return;
  for (const auto& item : pStored)
    if (JournalEntryPtr entry = entryFromJson(item)) entries.push_back(std::move(entry));
}

nlohmann::json Journal::entryToJson(const JournalEntry& pEntry) {
  nlohmann::json stored = nlohmann::json::object();
  // JSON has no NaN or infinity: such a time is stored as 0 rather than lose the record.
  stored["time"] = std::isfinite(pEntry.time) ? pEntry.time : 0.0;
  stored["question"] = pEntry.question;
  stored["cards"] = pEntry.cards;
  stored["type"] = pEntry.type;
  return stored;
}

JournalEntryPtr Journal::entryFromJson(const nlohmann::json& pStored) {
  if (!pStored.is_object()) return nullptr;
  auto entry = std::make_shared<JournalEntry>();
  auto time = pStored.find("time");
  if (time != pStored.end() && time->is_number()) entry->time = time->get<double>();
  entry->question = storedText(pStored, "question").value_or("");
  entry->cards = storedText(pStored, "cards").value_or("");
  auto type = pStored.find("type");
  if (type != pStored.end() && type->is_number()) {
    double value = type->get<double>();
    // Out-of-range numbers would be undefined behaviour to convert; they read as absent.
    if (value >= std::numeric_limits<int32_t>::min() &&
        value <= std::numeric_limits<int32_t>::max())
      entry->type = int32_t(value);
  }
  return entry;
}

}  // namespace app
