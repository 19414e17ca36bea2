/*
 * Turns instants into text with ICU, or with strftime when IcuLibrary::open() gives no library.
 * The constructor settles which: it either notes the choices for the plain form or opens an ICU
 * formatter for the locale, pattern and zone, and format() follows that decision on each call.
 * Pattern and zone go to ICU as UTF-16, and the result comes back as UTF-8.
 */
#include "platform/io/DateFormatter.h"

#include <time.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <mutex>
#include <string>

#include "platform/io/IcuLibrary.h"

namespace platform {

// Has three states: `plain` set, `format` set, or neither when ICU refused the arguments. `format`
// is owned and closed here through `icu`, which is set before it; `icu` itself is not freed.
struct DateFormatter::Impl {
  const IcuLibrary* icu = nullptr;
  UDateFormat* format = nullptr;
  // Without ICU: year-month-day and the time when the pattern has one, in UTC or local time.
  bool plain = false, utc = false, withTime = false;
  ~Impl() {
    if (format) icu->udat_close(format);
  }
};

namespace {

std::u16string utf16(const IcuLibrary& icu, const std::string& text) {
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  // This first call has no buffer and only measures. It ends with an overflow error, so the status
  // is reset before the second call: ICU functions do nothing when handed a failed status.
  icu.u_strFromUTF8(nullptr, 0, &length, text.data(), int32_t(text.size()), &status);
  std::u16string out(size_t(length), u'\0');
  status = U_ZERO_ERROR;
  icu.u_strFromUTF8(out.data(), length, &length, text.data(), int32_t(text.size()), &status);
  return U_FAILURE(status) ? std::u16string() : out;
}

// "fr_FR", "en-US" as ICU's locale id; the name itself when it is no language tag.
std::string localeFor(const IcuLibrary& icu, std::string name) {
  std::string tag = name;
  std::replace(tag.begin(), tag.end(), '_', '-');
  char id[ULOC_FULLNAME_CAPACITY] = {};
  int32_t parsed = 0;
  UErrorCode status = U_ZERO_ERROR;
  icu.uloc_forLanguageTag(tag.c_str(), id, int32_t(sizeof id), &parsed, &status);
  // An id that fills the buffer has no closing zero and could not be returned as a C string, so
  // that warning counts as a failure. `parsed` is how many characters were accepted as a tag.
  if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING ||
      (parsed <= 0 && !tag.empty()))
    return name;
  return id;
}

}  // namespace

DateFormatter::DateFormatter(const std::string& locale, const std::string& pattern,
                             const std::string& timeZone)
    : _impl(std::make_unique<Impl>()) {
  const IcuLibrary* icu = IcuLibrary::open();
  if (!icu) {
    _impl->plain = true;
    // Other zone names cannot be looked up without ICU and get the host's local time.
    _impl->utc = timeZone == "UTC" || timeZone == "Etc/UTC" || timeZone == "GMT";
    // "dd MMM yyyy" has none of these letters and gives the date alone; "HH:mm" adds the time. A
    // capital M is the month and must stay out of the set.
    _impl->withTime = pattern.find_first_of("Hhkm") != std::string::npos;
    return;
  }
  _impl->icu = icu;
  std::u16string zone;
  if (timeZone.empty()) {
    // ICU keeps the zone it found first as its default; the host's is asked for again, so a
    // changed TZ is honoured. Asking is not thread-safe.
    static std::mutex hostZone;
    std::lock_guard guard(hostZone);
    UChar id[128];
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = icu->ucal_getHostTimeZone(id, 128, &status);
    // An id that did not fit leaves `zone` empty, and udat_open is then given null, which means
    // ICU's default zone.
    if (U_SUCCESS(status) && length > 0 && length < 128) zone.assign(id, id + length);
  } else {
    zone = utf16(*icu, timeZone);
  }
  std::u16string text = utf16(*icu, pattern);
  UErrorCode status = U_ZERO_ERROR;
  UDateFormat* format = icu->udat_open(UDAT_PATTERN, UDAT_PATTERN, localeFor(*icu, locale).c_str(),
                                       zone.empty() ? nullptr : zone.data(), int32_t(zone.size()),
                                       text.data(), int32_t(text.size()), &status);
  if (U_FAILURE(status)) {
    if (format) icu->udat_close(format);
    // With neither `format` nor `plain` set, format() returns "".
    return;
  }
  _impl->format = format;
}

std::string DateFormatter::plain(double millisecondsSinceEpoch, bool utc, bool withTime) {
  // Converting a double outside the range of time_t is undefined, so NaN, infinities and huge
  // values stop here.
  if (!std::isfinite(millisecondsSinceEpoch) || std::fabs(millisecondsSinceEpoch) > 1e17) return {};
  // Rounds down, also before 1970: -1 ms becomes second -1, 23:59:59 UTC on 1969-12-31, where
  // truncation would give 0 and the next day.
  time_t seconds = time_t(std::floor(millisecondsSinceEpoch / 1000));
  tm parts{};
  if (!(utc ? gmtime_r(&seconds, &parts) : localtime_r(&seconds, &parts))) return {};
  char text[64];
  size_t n = std::strftime(text, sizeof text, withTime ? "%Y-%m-%d %H:%M" : "%Y-%m-%d", &parts);
  return std::string(text, n);
}

// The destructor and moves are defined here because unique_ptr needs the complete Impl.
DateFormatter::~DateFormatter() = default;
DateFormatter::DateFormatter(DateFormatter&&) noexcept = default;
DateFormatter& DateFormatter::operator=(DateFormatter&&) noexcept = default;

// Also false in the plain mode, where format() still gives text, and for a formatter that was
// moved from.
bool DateFormatter::valid() const {
  return _impl && _impl->format;
}

std::string DateFormatter::format(double millisecondsSinceEpoch) const {
  if (_impl && _impl->plain) return plain(millisecondsSinceEpoch, _impl->utc, _impl->withTime);
  if (!valid()) return {};
  const IcuLibrary& icu = *_impl->icu;
  std::u16string text(64, u'\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = icu.udat_format(_impl->format, UDate(millisecondsSinceEpoch), text.data(),
                                     int32_t(text.size()), nullptr, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      // `length` is now the size needed: for 80 units the second attempt gets 81.
      text.assign(size_t(length) + 1, u'\0');
      continue;
    }
    if (U_FAILURE(status)) return {};
    // One UTF-16 unit takes at most three bytes in UTF-8 (a surrogate pair takes four for its
    // two), so this cannot overflow.
    std::string out(size_t(length) * 3, '\0');
    int32_t written = 0;
    status = U_ZERO_ERROR;
    icu.u_strToUTF8(out.data(), int32_t(out.size()), &written, text.data(), length, &status);
    if (U_FAILURE(status)) return {};
    out.resize(size_t(written));
    return out;
  }
  return {};
}

}  // namespace platform
