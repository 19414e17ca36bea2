#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "app/Readings/JournalEntry.h"

namespace app {

// The journal as a file of its own, to keep or to take to another machine: a versioned JSON
// document that this program reads back, and the merge of one into a journal.
class JournalArchive {
 public:
  static constexpr const char* FORMAT = "soltarin-journal";
  static constexpr int VERSION = 1;

  // The whole document, entries in the order given.
  static std::string write(const std::vector<JournalEntryPtr>& pEntries);
  // The entries of a document `write` made (this version or an older one). False, with a
  // sentence for the user in `pError` and nothing in `pEntries`, for anything else: a damaged
  // file refuses as a whole, so an import never takes half of one.
  static bool read(std::string_view pText, std::vector<JournalEntryPtr>& pEntries,
                   std::string& pError);
  // Adds to `pJournal` the entries it does not hold yet (the same time and cards), keeping it
  // newest first; the number added.
  static size_t merge(std::vector<JournalEntryPtr>& pJournal,
                      const std::vector<JournalEntryPtr>& pImported);
};

}  // namespace app
