/*
 * Counts launches and significant events in a stored record and decides from them, the days passed
 * and the last answer when to ask the user for a rating. The constructor loads the record, each
 * counting call saves it and, with automatic prompting on, may go on to the dialog. The dialog's
 * answer ends in chosen(), which records it, opens the store page for a "rate" and then tells the
 * caller. Counts, dates and state are written back on every change, so a later run goes on from
 * them.
 */
#include "platform/native/RatingPrompt.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/base/PercentEncoding.h"
#include "platform/native/DeviceProfile.h"
#include "platform/native/NativeState.h"
#include "platform/net/UrlOpener.h"

namespace platform {

namespace {
// Shared through NativeState rather than held by one prompt, so a clock set here serves every
// prompt that uses the same state; an empty one means system time.
RatingPrompt::Clock& clock() {
  return NativeState::current().ratingClock;
}
constexpr double kDay = 86400;
// Launches and events are counted up to here and no further.
constexpr int kMaxCount = 1000000000;
}  // namespace

RatingPrompt::RatingPrompt(RecordStore& store, std::string recordName)
    : _store(store), _recordName(std::move(recordName)) {
  load();
}

// The dialog's callback holds a bare `this`, so the dialog must not outlive the prompt.
RatingPrompt::~RatingPrompt() {
  if (_dialog) _dialog->close();
}

bool RatingPrompt::isSupported() {
  return DeviceProfile::current().services.rater;
}

void RatingPrompt::setClock(Clock c) {
  clock() = std::move(c);
}

double RatingPrompt::now() {
  if (clock()) return clock()();
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

void RatingPrompt::setButtonLabels(std::string rate, std::string decline, std::string later) {
  _rateLabel = std::move(rate);
  _declineLabel = std::move(decline);
  _laterLabel = std::move(later);
}

void RatingPrompt::addApplicationId(std::string id, std::string platform, std::string store) {
  _ids.push_back({std::move(id), std::move(platform), std::move(store)});
}

void RatingPrompt::load() {
  auto r = _store.read(_recordName);
  auto num = [&](const char* key) {
    auto it = r.find(key);
    const double value = it != r.end() && it->is_number() ? it->get<double>() : 0.0;
    return std::isfinite(value) ? value : 0.0;
  };
  // A count is a whole number from 0 well short of the top of an int, so a file of any content
  // converts defined and the next launch still adds one.
  auto count = [&](const char* key) {
    const double value = num(key);
    // The fraction is cut off: 2.7 gives 2, -3 gives 0 and 5e12 gives 1000000000.
    return value > 0 ? int(std::min(value, double(kMaxCount))) : 0;
  };
  _launches = count("launches");
  _events = count("significantEvents");
  _firstLaunch = num("firstLaunch");
  _lastPrompt = num("lastPromptDate");
  auto st = r.find("state");
  _state = st != r.end() && st->is_string() ? st->get<std::string>() : "";
}

// Keys and types must match what load() reads: a mismatch comes back as 0 or an empty state, with
// no error.
void RatingPrompt::save(RecordStore::Durability durability) {
  nlohmann::json r = {{"launches", _launches},
                      {"significantEvents", _events},
                      {"firstLaunch", _firstLaunch},
                      {"lastPromptDate", _lastPrompt},
                      {"state", _state}};
  _store.write(_recordName, r, durability);
}

void RatingPrompt::applicationLaunched() {
  if (_launches < kMaxCount) ++_launches;
  // Set once and kept by later launches, as the day count runs from it; 0 stands for not yet
  // known.
  if (_firstLaunch <= 0) _firstLaunch = now();
  // Counted at every start: not worth a wait for the disk there, a crash loses one launch.
  save(RecordStore::Durability::Relaxed);
  if (_autoPrompt && shouldPrompt()) showRateDialog();
}

void RatingPrompt::userDidSignificantEvent() {
  if (_events < kMaxCount) ++_events;
  save();
  if (_autoPrompt && shouldPrompt()) showRateDialog();
}

// Every condition must hold, and a negative threshold switches its own test off. With `_daysUntil`
// 3, 259200 seconds must have passed since the first launch.
bool RatingPrompt::shouldPrompt() const {
  if (_state == STATE_RATED || _state == STATE_DECLINED) return false;
  if (_launchesUntil >= 0 && _launches < _launchesUntil) return false;
  if (_eventsUntil >= 0 && _events < _eventsUntil) return false;
  double t = now();
  if (_daysUntil >= 0 && (_firstLaunch <= 0 || t - _firstLaunch < _daysUntil * kDay)) return false;
  // The wait applies after a "later" answer; with no answer recorded, the last prompt's date holds
  // nothing back.
  if (_state == STATE_LATER && _remindAfter >= 0 && t - _lastPrompt < _remindAfter * kDay)
    return false;
  return true;
}

void RatingPrompt::setLastPromptDate(double s) {
  _lastPrompt = s;
  save();
}

// A value that is none of the STATE constants counts as no answer yet.
void RatingPrompt::setState(const std::string& state) {
  _state = state;
  save();
}

// Doesn't ask shouldPrompt(), so a direct call shows the dialog whatever the counts. On false,
// `done` is dropped uncalled and an open dialog keeps its own.
bool RatingPrompt::showRateDialog(std::function<void(Choice)> done) {
  if (!AlertDialog::surface() || (_dialog && _dialog->isOpen())) return false;
  _done = std::move(done);
  _dialog = AlertDialog::create(
      _title, _message,
      {{_rateLabel, AlertDialog::STYLE_DEFAULT},
       {_laterLabel, AlertDialog::STYLE_DEFAULT},
       {_declineLabel, AlertDialog::STYLE_CANCEL}},
      [this](AlertDialog::Outcome o, int option) {
        // Options count from 1 in the order of the buttons above: 1 rate, 2 later, 3 decline. Any
        // other outcome is taken as "later".
        chosen(o == AlertDialog::Outcome::Closed && option == 1   ? Choice::Rate
               : o == AlertDialog::Outcome::Closed && option == 3 ? Choice::Decline
                                                                  : Choice::Later);
      });
  _lastPrompt = now();
  save();
  _dialog->show();
  return true;
}

void RatingPrompt::chosen(Choice c) {
  switch (c) {
    case Choice::Rate:
      _state = STATE_RATED;
      if (auto url = storeUrl(); !url.empty()) UrlOpener::open(url);
      break;
    case Choice::Decline:
      _state = STATE_DECLINED;
      break;
    case Choice::Later:
      _state = STATE_LATER;
      _lastPrompt = now();
      break;
  }
  save();
  // Moved to a local first, so the callback can open a new prompt with its own `_done`.
  if (auto done = std::move(_done)) done(c);
}

std::string RatingPrompt::storeUrl() const {
  const auto& p = DeviceProfile::current();
  std::string platform = p.manufacturer == DeviceProfile::IOS_MANUFACTURER ? "iOS"
                         : !p.androidSection.empty()                       ? "Android"
                                                                           : "";
  // The first entry added for this platform with a non-empty id wins.
  for (const auto& s : _ids) {
    if (s.platform != platform || s.id.empty()) continue;
    std::string id = PercentEncoding::encodeQueryValue(s.id);
    if (platform == "iOS") return "https://apps.apple.com/app/id" + id + "?action=write-review";
    if (s.store == "amazon") return "https://www.amazon.com/gp/mas/dl/android?p=" + id;
    return "https://play.google.com/store/apps/details?id=" + id;
  }
  return "";
}

}  // namespace platform
