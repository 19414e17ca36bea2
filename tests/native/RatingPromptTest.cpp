/*
 * Checks when a rating prompt falls due, what each answer in its dialog stores and opens, which
 * store page a device gets, and how counters read back from odd stored values. Time and the
 * opening of pages go through the fixture, which supplies a settable clock and records each
 * address. A prompt keeps its state in a RecordStore, so a second prompt over the same store plays
 * the part of a later run. Conditions are configured first, launches and events are counted next,
 * and only then is the prompt asked whether it is due.
 */
#include "platform/native/RatingPrompt.h"

#include <optional>

#include "NativeFixture.h"
#include "io/TempDir.h"
#include "platform/net/UrlOpener.h"

using namespace platform;

namespace {

// The clock runs in seconds, so day counts are multiplied by this first: 4.9 days is 423360
// seconds, just short of the 432000 that five days need.
constexpr double kDay = 86400;
constexpr double kStart = 1.7e9;

class RatingPromptTest : public NativeFixture {
 public:
  TempDir dir;
  // Built from the directory's path, so it must stay declared after dir; members are destroyed in
  // reverse, and the directory then outlives the store.
  RecordStore store{dir.path()};
  double clock = kStart;
  std::vector<std::string> opened;

  void SetUp() override {
    // This override replaces the base's, which creates the runtime; without the call, host() would
    // reach into an empty optional.
    NativeFixture::SetUp();
    // The lambda reads the member at each call, so a test moves time simply by assigning to clock.
    RatingPrompt::setClock([this] { return clock; });
    UrlOpener::setHandler([this](const std::string& u) {
      opened.push_back(u);
      return true;
    });
  }

  // The set-up the application makes at start.
  static void configure(RatingPrompt& r, int launches, double days, int events, double remind) {
    // With automatic prompting off, counting launches opens no dialog; a test that wants one turns
    // it on after this call.
    r.setAutoPrompt(false);
    r.setLaunchesUntilPrompt(launches);
    r.setDaysUntilPrompt(days);
    r.setSignificantEventsUntilPrompt(events);
    r.setTimeBeforeReminding(remind);
    r.setDialogTitle("Rate This App");
    r.setDialogMessage("If you like this app, please spread the word!");
    // The labels are given as rate, decline, later, while the dialog shows them as rate, later,
    // decline.
    r.setButtonLabels("Rate Now", "Don't Ask Again", "Ask Me Later");
  }
};

}  // namespace

TEST_F(RatingPromptTest, ConditionsDecideWhenToAsk) {
  struct Row {
    const char* what;
    int launchesUntil;
    double daysUntil;
    int eventsUntil;
    double remind;
    int launches;
    double daysLater;  // since the first launch
    int events;
    // Empty leaves the new prompt's state and last prompt date untouched.
    const char* state;
    double sinceReminder;  // days since "later"
    bool expected;
  };
  // A limit of -1 switches its condition off, and limits are inclusive: exactly 5.0 days is
  // enough. In the "later" rows launches and days are well past their limits, so the reminder time
  // alone decides.
  const Row rows[] = {
      {"third launch", 3, -1, -1, 3, 3, 0, 0, "", 0, true},
      {"second launch", 3, -1, -1, 3, 2, 0, 0, "", 0, false},
      {"days not yet", 3, 5, -1, 3, 4, 4.9, 0, "", 0, false},
      {"days reached", 3, 5, -1, 3, 4, 5.0, 0, "", 0, true},
      {"events missing", 1, -1, 2, 3, 5, 0, 1, "", 0, false},
      {"events reached", 1, -1, 2, 3, 5, 0, 2, "", 0, true},
      {"later, too soon", 3, -1, -1, 3, 9, 10, 0, "later", 2.5, false},
      {"later, time up", 3, -1, -1, 3, 9, 10, 0, "later", 3, true},
      {"declined", 3, -1, -1, 3, 50, 100, 0, "declined", 100, false},
      {"rated", 3, -1, -1, 3, 50, 100, 0, "rated", 100, false},
      {"every condition off", -1, -1, -1, -1, 1, 0, 0, "", 0, true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    TempDir fresh;
    RecordStore s(fresh.path());
    clock = kStart;
    RatingPrompt p(s);
    configure(p, r.launchesUntil, r.daysUntil, r.eventsUntil, r.remind);
    // All launches happen at kStart, which fixes the first launch there; the clock moves only
    // afterwards, so daysLater is the full distance from it.
    for (int i = 0; i < r.launches; ++i) p.applicationLaunched();
    for (int i = 0; i < r.events; ++i) p.userDidSignificantEvent();
    clock = kStart + r.daysLater * kDay;
    if (*r.state) {
      p.setState(r.state);
      // Counted back from the moved clock: "later, too soon" puts the last prompt at day 7.5 of
      // 10, 2.5 days ago where 3 are required.
      p.setLastPromptDate(clock - r.sinceReminder * kDay);
    }
    EXPECT_EQ(p.shouldPrompt(), r.expected);
  }
}

TEST_F(RatingPromptTest, TheCountersOutliveTheRun) {
  {
    RatingPrompt p(store);
    p.applicationLaunched();
    p.applicationLaunched();
  }
  // Moving the clock between the runs is what shows that the third launch leaves the first
  // launch's date alone.
  clock += 2 * kDay;
  RatingPrompt again(store);
  configure(again, 3, -1, -1, 3);
  EXPECT_FALSE(again.shouldPrompt());
  again.applicationLaunched();
  EXPECT_EQ(again.launches(), 3);
  EXPECT_EQ(again.firstLaunch(), kStart);  // the first launch starts the days, once
  EXPECT_TRUE(again.shouldPrompt());
}

TEST_F(RatingPromptTest, TheDialogsThreeChoices) {
  // The first host() call fixes the profile; later calls through stage() or tapOn() find a host
  // and ignore their default.
  host("android");
  AlertDialog::setSurface(&stage());
  struct Row {
    // Position in the dialog as shown, from 0, not the order in which the labels were set.
    int button;
    RatingPrompt::Choice choice;
    const char* state;
    bool opensStore;
  } rows[] = {{0, RatingPrompt::Choice::Rate, "rated", true},
              {1, RatingPrompt::Choice::Later, "later", false},
              {2, RatingPrompt::Choice::Decline, "declined", false}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.state);
    TempDir fresh;
    RecordStore s(fresh.path());
    opened.clear();
    RatingPrompt p(s);
    configure(p, 3, -1, -1, 3);
    p.addApplicationId("com.larkmoss.soltarin", "Android", "googleplay");
    p.addApplicationId("123456789", "iOS");
    // Stays empty until the callback runs, so a tap that gave no answer can't pass for one of the
    // choices.
    std::optional<RatingPrompt::Choice> got;
    ASSERT_TRUE(p.showRateDialog([&](RatingPrompt::Choice c) { got = c; }));
    if (r.button == 0) shot("rating-prompt");
    ASSERT_EQ(p.dialog()->options().size(), 3u);
    EXPECT_EQ(p.dialog()->options()[0].label, "Rate Now");
    EXPECT_EQ(p.dialog()->options()[1].label, "Ask Me Later");
    EXPECT_EQ(p.dialog()->options()[2].label, "Don't Ask Again");
    tapOn(*p.dialog()->button(r.button));
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, r.choice);
    EXPECT_EQ(p.state(), r.state);
    // A second prompt reads the store while the first still lives, so the answer must be written
    // at once, not when the prompt is destroyed.
    EXPECT_EQ(RatingPrompt(s).state(), r.state);
    if (r.opensStore)
      EXPECT_EQ(opened, std::vector<std::string>{
                            "https://play.google.com/store/apps/details?id=com.larkmoss.soltarin"});
    else
      EXPECT_TRUE(opened.empty());
  }
}

TEST_F(RatingPromptTest, ADismissalMeansLaterAndAutomaticPromptingShowsTheDialog) {
  host("ios");
  AlertDialog::setSurface(&stage());
  RatingPrompt p(store);
  configure(p, 2, -1, -1, 3);
  p.setAutoPrompt(true);
  p.applicationLaunched();
  EXPECT_EQ(ModalPanel::openCount(), 0);
  p.applicationLaunched();
  ASSERT_EQ(ModalPanel::openCount(), 1);
  // Closing without a choice counts as "later" and stamps the current time. The clock stands
  // still, so none of the 3 days has passed and the prompt is not due, though two launches meet
  // its limit.
  p.dialog()->dismiss();
  EXPECT_EQ(p.state(), "later");
  EXPECT_EQ(p.lastPromptDate(), clock);
  EXPECT_FALSE(p.shouldPrompt());
  EXPECT_FALSE(p.isInAppReviewSupported());
  EXPECT_FALSE(p.requestInAppReview());
}

// One prompt serves all three profiles, so the address must be worked out at each call from the
// current profile. The tablet profile takes the iOS id, and windows, with no id added for it,
// gives an empty address.
TEST_F(RatingPromptTest, TheStorePageFollowsTheDevice) {
  RatingPrompt p(store);
  p.addApplicationId("com.larkmoss.soltarin", "Android", "amazon");
  p.addApplicationId("123456789", "iOS");
  DeviceProfile::setCurrent(*DeviceProfile::byName("amazon"));
  EXPECT_EQ(p.storeUrl(), "https://www.amazon.com/gp/mas/dl/android?p=com.larkmoss.soltarin");
  DeviceProfile::setCurrent(*DeviceProfile::byName("tablet"));
  EXPECT_EQ(p.storeUrl(), "https://apps.apple.com/app/id123456789?action=write-review");
  DeviceProfile::setCurrent(*DeviceProfile::byName("windows"));
  EXPECT_EQ(p.storeUrl(), "");
}

TEST_F(RatingPromptTest, CountersOfAnyStoredSizeReadDefinedAndStillCount) {
  // Launches are held between 0 and 1000000000, so adding one can't overflow an int. Negative
  // numbers and the string "7" count as 0 and give 1 after the launch; 1.5 is cut to 1 and gives
  // 2.
  struct Case {
    nlohmann::json stored;
    int launches;  // after this launch
  } cases[] = {
      {1e30, 1000000000}, {2147483647, 1000000000}, {-1e30, 1}, {-5, 1}, {1.5, 2}, {"7", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.dump());
    ASSERT_TRUE(store.write("RatingPrompt", {{"launches", c.stored},
                                             {"significantEvents", c.stored},
                                             {"firstLaunch", c.stored}}));
    RatingPrompt p(store);
    p.applicationLaunched();
    EXPECT_EQ(p.launches(), c.launches);
    p.userDidSignificantEvent();
  }
}
