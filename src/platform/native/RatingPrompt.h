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
  void setAutoPrompt(bool on) { _autoPrompt = on; }
  void setLaunchesUntilPrompt(int n) { _launchesUntil = n; }
  void setDaysUntilPrompt(double days) { _daysUntil = days; }
  void setSignificantEventsUntilPrompt(int n) { _eventsUntil = n; }
  // Days after "remind me later" before asking again.
  void setTimeBeforeReminding(double days) { _remindAfter = days; }

  void setDialogTitle(std::string t) { _title = std::move(t); }
  void setDialogMessage(std::string m) { _message = std::move(m); }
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

  int launches() const { return _launches; }
  int significantEvents() const { return _events; }
  double firstLaunch() const { return _firstLaunch; }
  double lastPromptDate() const { return _lastPrompt; }
  const std::string& state() const { return _state; }

  // Shows the three-choice dialog on the alert surface (false when there is none). `done`
  // gets the choice; a dismissal counts as "later".
  bool showRateDialog(std::function<void(Choice)> done = {});
  const std::shared_ptr<AlertDialog>& dialog() const { return _dialog; }
  // The store page of this device's platform, or "" when no id fits.
  std::string storeUrl() const;

 private:
  void load();
  void save(RecordStore::Durability durability = RecordStore::Durability::Synced);
  void chosen(Choice c);

  RecordStore& _store;
  std::string _recordName;
  bool _autoPrompt = false;
  int _launchesUntil = 3, _eventsUntil = -1;
  double _daysUntil = -1, _remindAfter = 1;
  std::string _title = "Rate This App", _message;
  std::string _rateLabel = "Rate Now", _declineLabel = "No, Thanks",
              _laterLabel = "Remind Me Later";
  std::vector<StoreId> _ids;

  int _launches = 0, _events = 0;
  double _firstLaunch = 0, _lastPrompt = 0;
  std::string _state;
  std::shared_ptr<AlertDialog> _dialog;
  std::function<void(Choice)> _done;
};

}  // namespace platform
