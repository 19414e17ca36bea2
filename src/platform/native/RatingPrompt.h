#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/io/RecordStore.h"
#include "platform/native/AlertDialog.h"

namespace platform {

// The app-rating prompt: counts launches and significant events in a record of its own,
// decides when to ask, and asks with a three-choice dialog (rate now, remind me later, no
// thanks). Days are wall-clock days from a clock that tests can set.
class RatingPrompt {
 public:
  enum class Choice { Rate, Decline, Later };
  using Clock = std::function<double()>;  // seconds since 1970

  static constexpr const char* STATE_NONE = "";
  static constexpr const char* STATE_LATER = "later";
  static constexpr const char* STATE_RATED = "rated";
  static constexpr const char* STATE_DECLINED = "declined";

  struct StoreId {
    std::string id, platform, store;
  };

  explicit RatingPrompt(RecordStore& store, std::string recordName = "RatingPrompt");
  // An open dialog goes with the prompt, unanswered.
  ~RatingPrompt();
  RatingPrompt(const RatingPrompt&) = delete;
  RatingPrompt& operator=(const RatingPrompt&) = delete;

  static bool isSupported();
  // The clock (the system's wall clock unless set); an empty function restores it.
  static void setClock(Clock clock);
  static double now();

  // Conditions; a negative value switches a condition off.
  void setAutoPrompt(bool on) { autoPrompt_ = on; }
  void setLaunchesUntilPrompt(int n) { launchesUntil_ = n; }
  void setDaysUntilPrompt(double days) { daysUntil_ = days; }
  void setSignificantEventsUntilPrompt(int n) { eventsUntil_ = n; }
  // Days after "remind me later" before asking again.
  void setTimeBeforeReminding(double days) { remindAfter_ = days; }

  void setDialogTitle(std::string t) { title_ = std::move(t); }
  void setDialogMessage(std::string m) { message_ = std::move(m); }
  void setButtonLabels(std::string rate, std::string decline, std::string later);
  // The application's id in a store; the one for this device's platform is opened on "rate".
  void addApplicationId(std::string id, std::string platform, std::string store = "");

  // Counts a launch (the first one also starts the days); with automatic prompting on and the
  // conditions met, shows the dialog on the alert surface.
  void applicationLaunched();
  void userDidSignificantEvent();
  // Whether the conditions are met now.
  bool shouldPrompt() const;

  // This device has no in-app review.
  bool isInAppReviewSupported() const { return false; }
  bool requestInAppReview() { return false; }

  void setLastPromptDate(double secondsSince1970);
  void setState(const std::string& state);

  int launches() const { return launches_; }
  int significantEvents() const { return events_; }
  double firstLaunch() const { return firstLaunch_; }
  double lastPromptDate() const { return lastPrompt_; }
  const std::string& state() const { return state_; }

  // Shows the three-choice dialog on the alert surface (false when there is none). `done`
  // gets the choice; a dismissal counts as "later".
  bool showRateDialog(std::function<void(Choice)> done = {});
  const std::shared_ptr<AlertDialog>& dialog() const { return dialog_; }
  // The store page of this device's platform, or "" when no id fits.
  std::string storeUrl() const;

 private:
  void load();
  void save();
  void chosen(Choice c);

  RecordStore& store_;
  std::string recordName_;
  bool autoPrompt_ = false;
  int launchesUntil_ = 3, eventsUntil_ = -1;
  double daysUntil_ = -1, remindAfter_ = 1;
  std::string title_ = "Rate This App", message_;
  std::string rateLabel_ = "Rate Now", declineLabel_ = "No, Thanks",
              laterLabel_ = "Remind Me Later";
  std::vector<StoreId> ids_;

  int launches_ = 0, events_ = 0;
  double firstLaunch_ = 0, lastPrompt_ = 0;
  std::string state_;
  std::shared_ptr<AlertDialog> dialog_;
  std::function<void(Choice)> done_;
};

}  // namespace platform
