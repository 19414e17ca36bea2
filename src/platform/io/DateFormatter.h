#pragma once

#include <memory>
#include <string>

namespace platform {

// Formats instants with an ICU date pattern ("EE yy/MM/dd, HH:mm:ssa") in a locale ("en-US",
// "fr_FR"). Times are shown in `timeZone` (an Olson id such as "Europe/Paris"), or, when that is
// empty, in the zone the host uses at the moment the formatter is made.
class DateFormatter {
 public:
  DateFormatter(const std::string& locale, const std::string& pattern,
                const std::string& timeZone = {});
  ~DateFormatter();
  DateFormatter(DateFormatter&&) noexcept;
  DateFormatter& operator=(DateFormatter&&) noexcept;

  // False when ICU could not make a formatter: format() then gives "" for a pattern ICU
  // refused, and the plain year-month-day (and hours:minutes when the pattern has a time)
  // when there is no ICU at all.
  bool valid() const;
  // UTF-8 text for the instant `millisecondsSinceEpoch` (UTC based, as JavaScript's Date).
  std::string format(double millisecondsSinceEpoch) const;
  // The text without ICU: "2027-01-02", and " 14:05" after it `withTime`; in UTC or the host's
  // zone.
  static std::string plain(double millisecondsSinceEpoch, bool utc, bool withTime);

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
};

}  // namespace platform
