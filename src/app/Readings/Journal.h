#pragma once

#include <vector>

#include "app/Readings/JournalEntry.h"

namespace app {

// The saved readings, newest first. Entries are shared objects: the edit overlay changes an
// entry in place and removal goes by identity.
class Journal {
 public:
  std::vector<JournalEntryPtr> entries;
};

}  // namespace app
