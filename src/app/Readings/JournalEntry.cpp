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

namespace app {

std::string JournalEntry::shownQuestion() const {
  size_t characters = 0, end = 0;
  for (; end < question.size(); ++end) {
    if ((static_cast<unsigned char>(question[end]) & 0xC0) == 0x80) continue;
    if (characters == MAX_TOPIC_CHARS) break;
    ++characters;
  }
  return question.substr(0, end);
}

}  // namespace app
