#include "platform/io/DateFormatter.h"

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <algorithm>

namespace platform {

struct DateFormatter::Impl {
  std::unique_ptr<icu::SimpleDateFormat> format;
};

namespace {

icu::Locale localeFor(std::string name) {
  std::replace(name.begin(), name.end(), '_', '-');
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale locale = icu::Locale::forLanguageTag(name, status);
  if (U_FAILURE(status) || locale.isBogus()) return icu::Locale(name.c_str());
  return locale;
}

}  // namespace

DateFormatter::DateFormatter(const std::string& locale, const std::string& pattern,
                             const std::string& timeZone)
    : _impl(std::make_unique<Impl>()) {
  UErrorCode status = U_ZERO_ERROR;
  auto format = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString::fromUTF8(pattern),
                                                        localeFor(locale), status);
  if (U_FAILURE(status)) return;
  // ICU caches the host zone at its first use; ask again so a changed TZ is honoured.
  icu::TimeZone* zone = timeZone.empty()
                            ? icu::TimeZone::detectHostTimeZone()
                            : icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZone));
  if (zone) format->adoptTimeZone(zone);
  _impl->format = std::move(format);
}

DateFormatter::~DateFormatter() = default;
DateFormatter::DateFormatter(DateFormatter&&) noexcept = default;
DateFormatter& DateFormatter::operator=(DateFormatter&&) noexcept = default;

bool DateFormatter::valid() const {
  return _impl && _impl->format;
}

std::string DateFormatter::format(double millisecondsSinceEpoch) const {
  if (!valid()) return {};
  icu::UnicodeString text;
  _impl->format->format(static_cast<UDate>(millisecondsSinceEpoch), text);
  std::string out;
  text.toUTF8String(out);
  return out;
}

}  // namespace platform
