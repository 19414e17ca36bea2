#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/Readings/JournalEntry.h"

namespace app {

// Backups of the journal: exported to a file (JSON or a PDF book, told by the file's
// extension) and imported back from a JSON export, from the command line or the journal
// screen.
class JournalTransfer {
 public:
  enum class Form { Json, Pdf, Unknown };
  static Form formOf(const std::string& pPath);

  // Writes the journal to `pPath`. With `pReplace` a file already there is replaced whole
  // (the command line, where the user named it); without, one there is never touched and the
  // export fails. False with a sentence for the user in `pError`.
  static bool exportJournal(const std::vector<JournalEntryPtr>& pEntries, const std::string& pPath,
                            bool pReplace, std::string& pError);
  // Merges the JSON export at `pPath` into the application's journal and saves it; `pAdded`
  // is the number of readings it did not have. A damaged or foreign file changes nothing.
  static bool importJournal(const std::string& pPath, size_t& pAdded, std::string& pError);

  // A file in the documents folder that does not exist yet, for an export made now:
  // "Soltarin journal YYYY-MM-DD.EXT", then "... (2).EXT" and so on.
  static std::string freshExportPath(const std::string& pExtension);
  // The newest JSON export in the documents folder named as above; empty when there is none.
  static std::string latestExport();
};

}  // namespace app
