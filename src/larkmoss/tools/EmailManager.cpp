#include "larkmoss/tools/EmailManager.h"

#include <cctype>
#include <utility>
#include <vector>

#include "larkmoss/tools/NativeServicesManager.h"
#include "platform/base/PercentEncoding.h"

namespace larkmoss::tools {

using platform::PercentEncoding;

namespace {

EmailManager::Setup& currentSetup() {
  static auto* held = new EmailManager::Setup();
  return *held;
}

std::string call(const std::function<std::string()>& pFn) {
  return pFn ? pFn() : std::string();
}

std::string text(const std::string& pKey) {
  const auto& setup = currentSetup();
  return setup.text ? setup.text(pKey) : std::string();
}

std::string upperCase(std::string pText) {
  for (char& c : pText) c = char(std::toupper(static_cast<unsigned char>(c)));
  return pText;
}

}  // namespace

std::optional<std::optional<std::string>> EmailManager::resultOf(std::string pReply) {
  while (!pReply.empty() && (pReply.back() == '\n' || pReply.back() == '\r')) pReply.pop_back();
  if (pReply.empty()) return std::nullopt;
  std::optional<std::string> result;
  size_t start = 0;
  while (true) {
    size_t end = pReply.find('&', start);
    const std::string item =
        pReply.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const size_t eq = item.find('=');
    if (eq == std::string::npos || eq == 0) return std::nullopt;
    auto name = PercentEncoding::decodeQueryValue(item.substr(0, eq));
    auto value = PercentEncoding::decodeQueryValue(item.substr(eq + 1));
    if (!name || !value) return std::nullopt;
    // The first one counts, as a form decoder's single value would.
    if (*name == "result" && !result) result = std::move(*value);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return result;
}

void EmailManager::setup(Setup pSetup) {
  currentSetup() = std::move(pSetup);
}

EmailManager::~EmailManager() {
  _sendReq.cancel();
  if (_sendMailOverlay) _sendMailOverlay->hide();
}

platform::Stage* EmailManager::_liveStage() const {
  return static_cast<platform::Stage*>(_stage.lock().get());
}

platform::HttpClient& EmailManager::_loader() {
  if (!_sendLoader) {
    const auto& setup = currentSetup();
    _sendLoader = std::make_unique<platform::HttpClient>(
        setup.httpOptions ? setup.httpOptions() : platform::HttpOptions());
  }
  return *_sendLoader;
}

void EmailManager::showSendEmail(platform::Stage* pStage, const std::string& pPrompt,
                                 int32_t pReadingType, const std::string& pReadingCards,
                                 const std::string& pReadingQuestion, ResultCallback pCallbackFunc,
                                 const std::string& pAppFolder) {
  // One dialog and one request at a time: an earlier one is dropped without a report.
  _sendReq.cancel();
  hide();
  _stage = pStage ? pStage->weak_from_this() : std::weak_ptr<platform::DisplayObject>();
  _callbackFunc = std::move(pCallbackFunc);
  _readingType = pReadingType;
  _readingCards = pReadingCards;
  _readingQuestion = pReadingQuestion;
  _appFolder = pAppFolder;

  const auto& setup = currentSetup();
  _sendMailOverlay = std::make_shared<ui::OverlayTextInput>();
  _sendMailOverlay->show(pStage, pPrompt, call(setup.lastUsedEmail), text("SEND"), text("CANCEL"),
                         _guard.guard([this] { _onSend(); }), _guard.guard([this] { _onCancel(); }),
                         true, text("FROM_OPTIONAL"), call(setup.lastUsedFrom), true);
}

void EmailManager::_onCancel() {
  _complete(std::string(CANCELLED));
}

void EmailManager::_onSend() {
  if (!_sendMailOverlay) return;
  const std::string email = _sendMailOverlay->getLastInputText();
  const std::string from = _sendMailOverlay->getLastSecondInputText();
  const auto& setup = currentSetup();
  if (setup.setLastUsed) setup.setLastUsed(email, from);
  _sendMailOverlay->show(_liveStage(), text("SENDING_EMAIL"), "", "", "", nullptr, nullptr, false);

  const std::string keyword = upperCase(call(setup.supportKeyword));
  if (!keyword.empty() && upperCase(email) == keyword) {
    // No request: the composer's end takes the sending message down. Without a composer
    // there is nothing to wait for, and the screen hears at once that nothing was sent.
    if (!NativeServicesManager::instance().shareServiceSupported) {
      _complete(std::string(FAILED));
      return;
    }
    sendDebugEmail(STATUS_RECORD,
                   _guard.guard([this](bool) { _complete(std::string(CANCELLED)); }));
    return;
  }

  std::string query = _readingCards + "&type=" + std::to_string(_readingType) +
                      "&lang=" + PercentEncoding::encodeQueryValue(call(setup.locale)) +
                      "&email=" + PercentEncoding::encodeQueryValue(email);
  if (!from.empty()) query += "&from=" + PercentEncoding::encodeQueryValue(from);
  if (!_appFolder.empty()) query += "&app=" + PercentEncoding::encodeQueryValue(_appFolder);
  // A topic the user never touched is the prompt itself: it is not sent.
  const std::string body = _readingQuestion == text("ENTER_TOPIC") ? "" : _readingQuestion;
  _sendReq =
      _loader().post(call(setup.scriptAddress) + "?" + query, CONTENT_TYPE_HEADER, CONTENT_TYPE,
                     body, _guard.guard([this](const std::string& pReply) {
                       auto result = resultOf(pReply);
                       _complete(result ? *result : std::optional<std::string>(FAILED));
                     }),
                     _guard.guard([this](const std::string&) { _complete(std::string(FAILED)); }));
}

void EmailManager::_complete(const std::optional<std::string>& pResult) {
  ResultCallback callback = std::move(_callbackFunc);
  _callbackFunc = nullptr;
  if (callback) callback(pResult);
}

void EmailManager::showMessage(platform::Stage* pStage, const std::string& pMessage,
                               const std::string& pDefaultInput, const std::string& pOkLabel,
                               const std::string& pCancelLabel,
                               ui::OverlayTextInput::Callback pOnValidate) {
  if (pStage) _stage = pStage->weak_from_this();
  if (!_sendMailOverlay) _sendMailOverlay = std::make_shared<ui::OverlayTextInput>();
  _sendMailOverlay->show(pStage ? pStage : _liveStage(), pMessage, pDefaultInput, pOkLabel,
                         pCancelLabel, std::move(pOnValidate), nullptr, false);
}

void EmailManager::getEmailContent(int32_t pReadingType, const std::string& pReadingCards,
                                   ContentCallback pCallbackFunc, const std::string& pAppFolder,
                                   const std::string& pExtraData) {
  _contentCallback = std::move(pCallbackFunc);
  _readingType = pReadingType;
  _readingCards = pReadingCards;
  const auto& setup = currentSetup();
  std::string query = pReadingCards + "&type=" + std::to_string(pReadingType) +
                      "&lang=" + PercentEncoding::encodeQueryValue(call(setup.locale));
  if (!pAppFolder.empty()) query += "&app=" + PercentEncoding::encodeQueryValue(pAppFolder);
  auto deliver = [this](const std::string& pContent) {
    ContentCallback callback = std::move(_contentCallback);
    _contentCallback = nullptr;
    if (callback) callback(pContent);
  };
  _sendReq.cancel();
  _sendReq =
      _loader().post(call(setup.scriptAddress) + "?" + query, CONTENT_TYPE_HEADER, CONTENT_TYPE,
                     pExtraData, _guard.guard(deliver),
                     _guard.guard([deliver](const std::string&) { deliver(CONTENT_ERROR); }));
}

void EmailManager::hide() {
  if (!_sendMailOverlay) return;
  ui::OverlayTextInputPtr overlay = std::move(_sendMailOverlay);
  _sendMailOverlay.reset();
  overlay->hide();
}

void EmailManager::sendDebugEmail(const std::string& pSOname, ShareManager::Completion pCallback) {
  if (!NativeServicesManager::instance().shareServiceSupported) return;
  const auto& setup = currentSetup();
  std::vector<std::string> attachments;
  if (setup.recordFile) attachments.push_back(setup.recordFile(pSOname));
  ShareManager::instance().email(DEBUG_SUBJECT, "DEBUG INFO:<br>" + std::string(24, '*') + "<br>",
                                 call(setup.supportAddress), "", "", std::move(attachments), true,
                                 std::move(pCallback));
}

}  // namespace larkmoss::tools
