#include "platform/native/RatingPrompt.h"

#include <chrono>

#include "platform/io/PercentEncoding.h"
#include "platform/native/DeviceProfile.h"
#include "platform/net/UrlOpener.h"

namespace platform {

namespace {
RatingPrompt::Clock& clock() {
  static RatingPrompt::Clock c;
  return c;
}
constexpr double kDay = 86400;
}  // namespace

RatingPrompt::RatingPrompt(RecordStore& store, std::string recordName)
    : store_(store), recordName_(std::move(recordName)) {
  load();
}

RatingPrompt::~RatingPrompt() {
  if (dialog_) dialog_->close();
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
  rateLabel_ = std::move(rate);
  declineLabel_ = std::move(decline);
  laterLabel_ = std::move(later);
}

void RatingPrompt::addApplicationId(std::string id, std::string platform, std::string store) {
  ids_.push_back({std::move(id), std::move(platform), std::move(store)});
}

void RatingPrompt::load() {
  auto r = store_.read(recordName_);
  auto num = [&](const char* key) {
    auto it = r.find(key);
    return it != r.end() && it->is_number() ? it->get<double>() : 0.0;
  };
  launches_ = int(num("launches"));
  events_ = int(num("significantEvents"));
  firstLaunch_ = num("firstLaunch");
  lastPrompt_ = num("lastPromptDate");
  auto st = r.find("state");
  state_ = st != r.end() && st->is_string() ? st->get<std::string>() : "";
}

void RatingPrompt::save() {
  nlohmann::json r = {{"launches", launches_},
                      {"significantEvents", events_},
                      {"firstLaunch", firstLaunch_},
                      {"lastPromptDate", lastPrompt_},
                      {"state", state_}};
  store_.write(recordName_, r);
}

void RatingPrompt::applicationLaunched() {
  ++launches_;
  if (firstLaunch_ <= 0) firstLaunch_ = now();
  save();
  if (autoPrompt_ && shouldPrompt()) showRateDialog();
}

void RatingPrompt::userDidSignificantEvent() {
  ++events_;
  save();
  if (autoPrompt_ && shouldPrompt()) showRateDialog();
}

bool RatingPrompt::shouldPrompt() const {
  if (state_ == STATE_RATED || state_ == STATE_DECLINED) return false;
  if (launchesUntil_ >= 0 && launches_ < launchesUntil_) return false;
  if (eventsUntil_ >= 0 && events_ < eventsUntil_) return false;
  double t = now();
  if (daysUntil_ >= 0 && (firstLaunch_ <= 0 || t - firstLaunch_ < daysUntil_ * kDay)) return false;
  if (state_ == STATE_LATER && remindAfter_ >= 0 && t - lastPrompt_ < remindAfter_ * kDay)
    return false;
  return true;
}

void RatingPrompt::setLastPromptDate(double s) {
  lastPrompt_ = s;
  save();
}

void RatingPrompt::setState(const std::string& state) {
  state_ = state;
  save();
}

bool RatingPrompt::showRateDialog(std::function<void(Choice)> done) {
  if (!AlertDialog::surface() || (dialog_ && dialog_->isOpen())) return false;
  done_ = std::move(done);
  dialog_ = AlertDialog::create(
      title_, message_,
      {{rateLabel_, AlertDialog::STYLE_DEFAULT},
       {laterLabel_, AlertDialog::STYLE_DEFAULT},
       {declineLabel_, AlertDialog::STYLE_CANCEL}},
      [this](AlertDialog::Outcome o, int option) {
        chosen(o == AlertDialog::Outcome::Closed && option == 1   ? Choice::Rate
               : o == AlertDialog::Outcome::Closed && option == 3 ? Choice::Decline
                                                                  : Choice::Later);
      });
  lastPrompt_ = now();
  save();
  dialog_->show();
  return true;
}

void RatingPrompt::chosen(Choice c) {
  switch (c) {
    case Choice::Rate:
      state_ = STATE_RATED;
      if (auto url = storeUrl(); !url.empty()) UrlOpener::open(url);
      break;
    case Choice::Decline:
      state_ = STATE_DECLINED;
      break;
    case Choice::Later:
      state_ = STATE_LATER;
      lastPrompt_ = now();
      break;
  }
  save();
  if (auto done = std::move(done_)) done(c);
}

std::string RatingPrompt::storeUrl() const {
  const auto& p = DeviceProfile::current();
  std::string platform = p.manufacturer == DeviceProfile::IOS_MANUFACTURER ? "iOS"
                         : !p.androidSection.empty()                       ? "Android"
                                                                           : "";
  for (const auto& s : ids_) {
    if (s.platform != platform || s.id.empty()) continue;
    std::string id = PercentEncoding::encodeQueryValue(s.id);
    if (platform == "iOS") return "https://apps.apple.com/app/id" + id + "?action=write-review";
    if (s.store == "amazon") return "https://www.amazon.com/gp/mas/dl/android?p=" + id;
    return "https://play.google.com/store/apps/details?id=" + id;
  }
  return "";
}

}  // namespace platform
