/*
 * Checks that one moment reads correctly in different zones and languages, and that the plain
 * format used without ICU copes with odd input. Most expected texts show the same clock time,
 * because march7() shifts the moment to suit each zone.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "platform/io/DateFormatter.h"
#include "support/ScopedTz.h"

using namespace platform;
using namespace std::chrono;

namespace {

const char kPattern[] = "EE yy/MM/dd, HH:mm:ssa";

// 2015-03-07 14:05:09 at `offset` hours east of UTC, in milliseconds since the epoch.
double march7(int offset) {
  // Local time minus the offset gives UTC: for Tokyo, 14:05:09 less 9 hours is 05:05:09.
  auto t = sys_days{2015y / March / 7} + 14h + 5min + 9s - hours(offset);
  return double(duration_cast<milliseconds>(t.time_since_epoch()).count());
}

using testsupport::ScopedTz;

}  // namespace

TEST(DateFormatter, FormatsInTheGivenZoneAndLocale) {
  DateFormatter utc("en-US", kPattern, "UTC");
  ASSERT_TRUE(utc.valid());
  EXPECT_EQ(utc.format(march7(0)), "Sat 15/03/07, 14:05:09PM");
  EXPECT_EQ(DateFormatter("en_US", kPattern, "Asia/Tokyo").format(march7(9)),
            "Sat 15/03/07, 14:05:09PM");
  EXPECT_EQ(DateFormatter("en-US", "yyyy-MM-dd HH:mm:ss.SSS", "UTC").format(march7(0) + 250),
            "2015-03-07 14:05:09.250");

  std::string french = DateFormatter("fr-FR", kPattern, "UTC").format(march7(0));
  // The language data may vary in detail, so only the day's name at the start and the digits are
  // compared.
  EXPECT_EQ(french.rfind("sam.", 0), 0u) << french;
  EXPECT_NE(french.find("15/03/07, 14:05:09"), std::string::npos) << french;
  EXPECT_EQ(DateFormatter("fr-FR", "EEEE d MMMM", "UTC").format(march7(0)), "samedi 7 mars");
}

TEST(DateFormatter, LocalTimeFollowsTheHostZone) {
  {
    // The zone holds for this block alone. On 7 March neither Paris nor New York is on summer
    // time, hence the offsets 1 and -5.
    ScopedTz tz("Europe/Paris");
    EXPECT_EQ(DateFormatter("en-US", kPattern).format(march7(1)), "Sat 15/03/07, 14:05:09PM");
  }
  {
    ScopedTz tz("America/New_York");
    EXPECT_EQ(DateFormatter("en-US", kPattern).format(march7(-5)), "Sat 15/03/07, 14:05:09PM");
  }
}

TEST(DateFormatter, WithoutIcuADateReadsYearMonthDay) {
  // 2014-05-13 16:53:20 UTC.
  EXPECT_EQ(DateFormatter::plain(1.4e12, true, true), "2014-05-13 16:53");
  EXPECT_EQ(DateFormatter::plain(1.4e12, true, false), "2014-05-13");
  // Before 1970, a fraction of a second down to the second before.
  EXPECT_EQ(DateFormatter::plain(-500, true, true), "1969-12-31 23:59");
  // A time that is no number, or is beyond any calendar date, gives an empty text.
  EXPECT_EQ(DateFormatter::plain(std::nan(""), true, true), "");
  EXPECT_EQ(DateFormatter::plain(1e300, true, true), "");
}
