#include "app/Readings/JournalEntry.h"

#include "app/Tools/StringsManager.h"
#include "platform/io/DateFormatter.h"

namespace app {

std::string JournalEntry::formatDate(double pTime) {
  // The marker after a 24-hour clock is what the saved entries have always shown.
  const bool french = StringsManager::instance().currentLocale == "fr";
  platform::DateFormatter formatter(french ? "fr-FR" : "en-US",
                                    french ? "EE dd/MM/yy, HH:mm:ssa" : "EE yy/MM/dd, HH:mm:ssa");
  return formatter.format(pTime);
}

}  // namespace app
