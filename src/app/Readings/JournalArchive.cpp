/*
 * Turns a list of entries into versioned JSON text, checks and reads such text back, and merges
 * the result into a journal. The three steps share no state, and Journal decides the shape of a
 * single record in both directions. The reader is stricter than Journal::entryFromJson: that one
 * falls back to defaults for mistyped fields, while here one bad record refuses the whole
 * document.
 */
#include "app/Readings/JournalArchive.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/Readings/Journal.h"

namespace app {

using nlohmann::json;

std::string JournalArchive::write(const std::vector<JournalEntryPtr>& pEntries) {
  json entries = json::array();
  for (const JournalEntryPtr& entry : pEntries)
    if (entry) entries.push_back(Journal::entryToJson(*entry));
  json document = {{"format", FORMAT}, {"version", VERSION}, {"journalEntries", std::move(entries)}};
  // The replace handler writes U+FFFD for bytes that are not valid UTF-8; the default handler
  // would throw on such a topic.
  return document.dump(1, '\t', false, json::error_handler_t::replace) + "\n";
}

bool JournalArchive::read(std::string_view pText, std::vector<JournalEntryPtr>& pEntries,
                          std::string& pError) {
  pEntries.clear();
  // With exceptions turned off, a syntax error comes back as a discarded value, which the next
  // test catches.
  const json document = json::parse(pText, nullptr, false);
  if (document.is_discarded() || !document.is_object()) {
    pError = "it is not a journal exported by Soltarin (or it is damaged)";
    return false;
  }
  auto format = document.find("format");
  if (format == document.end() || *format != FORMAT) {
    pError = "it is not a journal exported by Soltarin";
    return false;
  }
  auto version = document.find("version");
  if (version == document.end() || !version->is_number_integer() || *version < 1) {
    pError = "its version is missing or damaged";
    return false;
  }
  if (*version > VERSION) {
    pError = "it was exported by a newer Soltarin (version " + version->dump() + ")";
    return false;
  }
  auto list = document.find("journalEntries");
  if (list == document.end() || !list->is_array()) {
    pError = "it holds no list of readings";
    return false;
  }
  std::vector<JournalEntryPtr> entries;
  for (size_t i = 0; i < list->size(); ++i) {
    const json& item = (*list)[i];
    // A missing topic is accepted, a mistyped one is not. The range test matters because
    // entryFromJson would quietly leave an out-of-range type at 0.
    const bool sound =
        item.is_object() && item.contains("time") && item["time"].is_number() &&
        std::isfinite(item["time"].get<double>()) && item.contains("cards") &&
        item["cards"].is_string() && item.contains("type") && item["type"].is_number_integer() &&
        item["type"] >= std::numeric_limits<int32_t>::min() &&
        item["type"] <= std::numeric_limits<int32_t>::max() &&
        (!item.contains("question") || item["question"].is_string());
    if (!sound) {
      pError = "reading " + std::to_string(i + 1) + " in it is damaged";
      return false;
    }
    entries.push_back(Journal::entryFromJson(item));
  }
  pEntries = std::move(entries);
  return true;
}

size_t JournalArchive::merge(std::vector<JournalEntryPtr>& pJournal,
                             const std::vector<JournalEntryPtr>& pImported) {
  // The topic is not part of the key, so an entry that differs only there counts as present.
  // Accepted imports join the set, which also drops repeats inside the import itself.
  std::set<std::pair<double, std::string>> present;
  for (const JournalEntryPtr& entry : pJournal)
    if (entry) present.emplace(entry->time, entry->cards);
  size_t added = 0;
  for (const JournalEntryPtr& entry : pImported) {
    if (!entry || !present.emplace(entry->time, entry->cards).second) continue;
    pJournal.push_back(entry);
    ++added;
  }
  // The sort is stable and imports were appended, so at equal times the journal's own entry stays
  // ahead.
  if (added)
    std::stable_sort(pJournal.begin(), pJournal.end(),
                     [](const JournalEntryPtr& a, const JournalEntryPtr& b) {
                       return a && b && a->time > b->time;
                     });
  return added;
}

}  // namespace app
