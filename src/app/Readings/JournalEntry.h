#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace app {

// One saved reading.
class JournalEntry {
 public:
  JournalEntry() = default;
  JournalEntry(double pTime, std::string pQuestion, int32_t pType, std::string pCards)
      : time(pTime), question(std::move(pQuestion)), cards(std::move(pCards)), type(pType) {}

  // The date and time for display, in the device's time zone: "Sat 15/03/07, 14:05:09PM" in
  // English, the day first ("sam. 07/03/15, ...") in French. `pTime` is in milliseconds since
  // 1970-01-01 00:00 UTC.
  static std::string formatDate(double pTime);

  // The longest topic typed, in characters; what the server accepts too.
  static constexpr size_t MAX_TOPIC_CHARS = 1000;
  // The topic as screens show it: its first MAX_TOPIC_CHARS characters, whatever the record
  // holds.
  std::string shownQuestion() const;

  // Milliseconds since 1970-01-01 00:00 UTC when the user asked to save the reading.
  double time = 0;
  // The topic typed by the user; may be empty.
  std::string question;
  // The reading's card numbers in slot order, separated by ",".
  std::string cards;
  // Reading type, 1 to 4.
  int32_t type = 0;
};

using JournalEntryPtr = std::shared_ptr<JournalEntry>;

}  // namespace app
