/*
 * Runs the dialog that mails a reading through a server script and reports the outcome to one
 * callback. showSendEmail stores the reading and opens the dialog, _onSend checks the input and
 * posts it, _onReply or the connection handler works out the result, and _complete hands it over.
 * _failureMessage, the sentence for the user, is set before _complete runs. getEmailContent
 * fetches content through the same HTTP client and request handle. Texts, script address and
 * remembered input come from the current ServiceOwner's Setup, so setup has to run first.
 */
#include "larkmoss/tools/EmailManager.h"

#include <cctype>
#include <utility>
#include <vector>

#include "larkmoss/tools/EmailAddress.h"
#include "larkmoss/tools/NativeServicesManager.h"
#include "larkmoss/tools/ServiceOwner.h"
#include "platform/base/PercentEncoding.h"

namespace larkmoss::tools {

using platform::PercentEncoding;

namespace {

// Looked up at each use and returned by reference, so setup can assign through it and a change of
// the current owner is seen by the next call.
EmailManager::Setup& currentSetup() {
  return ServiceOwner::current().configuration().section<EmailManager::Setup>();
}

// Calling an unset std::function would throw; a hook left out of the Setup counts as an empty
// string instead.
std::string call(const std::function<std::string()>& pFn) {
  return pFn ? pFn() : std::string();
}

std::string text(const std::string& pKey) {
  const auto& setup = currentSetup();
  return setup.text ? setup.text(pKey) : std::string();
}

std::string upperCase(std::string pText) {
  // toupper is undefined for negative values other than EOF, hence the cast for bytes above 127.
  for (char& c : pText) c = char(std::toupper(static_cast<unsigned char>(c)));
  return pText;
}

// The reply's pair `pName`: nothing at all for a reply that is not name=value pairs joined by "&",
// an empty optional inside for pairs without `result`.
std::optional<std::optional<std::string>> pairOf(std::string pReply, const std::string& pName) {
  while (!pReply.empty() && (pReply.back() == '\n' || pReply.back() == '\r')) pReply.pop_back();
  if (pReply.empty()) return std::nullopt;
  std::optional<std::string> result;
  size_t start = 0;
  while (true) {
    size_t end = pReply.find('&', start);
    const std::string item =
        pReply.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const size_t eq = item.find('=');
    // One malformed item rejects the whole reply: an error page without "=", an item such as "=x",
    // or the empty item after a trailing "&".
    if (eq == std::string::npos || eq == 0) return std::nullopt;
    auto name = PercentEncoding::decodeQueryValue(item.substr(0, eq));
    auto value = PercentEncoding::decodeQueryValue(item.substr(eq + 1));
    if (!name || !value) return std::nullopt;
    // The first one counts, as a form decoder's single value would.
    if (*name == pName && !result) result = std::move(*value);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // This fills the outer optional even when the inner one is empty, whereas the nullopt returns
  // above leave the outer one empty. For pName "result", "reason=limit" ends here with an empty
  // inner value.
  return result;
}

// Counts code points, as the server limits the sender name.
size_t characters(const std::string& pText) {
  size_t n = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so "é", stored as C3 A9,
  // counts once.
  for (unsigned char c : pText)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

constexpr size_t MAX_FROM_CHARACTERS = 64;

}  // namespace

// The order decides when reason and status disagree: "delivery" with 503 gives the delivery text,
// while "busy" with 429 gives the limit text. Without a reason, 404 gives the general refusal and
// 500 the server error.
const char* EmailManager::refusalKey(const std::string& pReason, long pStatus) {
  if (pReason == "email") return "EMAIL_REFUSED_ADDRESS";
  if (pReason == "from") return "EMAIL_REFUSED_FROM";
  if (pReason == "topic") return "EMAIL_REFUSED_TOPIC";
  if (pReason == "limit" || pStatus == 429) return "EMAIL_REFUSED_LIMIT";
  if (pReason == "delivery") return "EMAIL_REFUSED_DELIVERY";
  if (pReason == "busy" || pStatus == 503) return "EMAIL_REFUSED_BUSY";
  if (!pReason.empty() || (pStatus >= 400 && pStatus < 500)) return "EMAIL_REFUSED_REQUEST";
  return "EMAIL_SERVER_ERROR";
}

std::optional<std::optional<std::string>> EmailManager::resultOf(std::string pReply) {
  return pairOf(std::move(pReply), "result");
}

void EmailManager::setup(Setup pSetup) {
  // Replaces the whole Setup, so a hook missing from pSetup is unset afterwards, not kept from
  // before.
  currentSetup() = std::move(pSetup);
}

EmailManager::~EmailManager() {
  _sendReq.cancel();
  if (_sendMailOverlay) _sendMailOverlay->hide();
}

platform::Stage* EmailManager::_liveStage() const {
  // The temporary shared_ptr ends with this statement, so the result is null for a destroyed stage
  // and otherwise lives only as long as its other owners. Fetch it anew for each use instead of
  // storing it. The cast relies on _stage being filled from platform::Stage pointers only.
  return static_cast<platform::Stage*>(_stage.lock().get());
}

platform::HttpClient& EmailManager::_loader() {
  // Created on first use with the options of that moment; a later setup does not change an
  // existing client.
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
  _prompt = pPrompt;
  _failureMessage.clear();

  const auto& setup = currentSetup();
  _sendMailOverlay = std::make_shared<ui::OverlayTextInput>();
  _stage = pStage ? pStage->weak_from_this() : std::weak_ptr<platform::DisplayObject>();
  _showDialog(pPrompt, call(setup.lastUsedEmail), call(setup.lastUsedFrom));
}

void EmailManager::_showDialog(const std::string& pMessage, const std::string& pEmail,
                               const std::string& pFrom) {
  // No overlay means that hide has ended the dialog, so there is nothing to show again.
  if (!_sendMailOverlay) return;
  _sendMailOverlay->show(_liveStage(), pMessage, pEmail, text("SEND"), text("CANCEL"),
                         _guard.guard([this] { _onSend(); }), _guard.guard([this] { _onCancel(); }),
                         true, text("FROM_OPTIONAL"), pFrom, true);
}

void EmailManager::_onCancel() {
  _complete(std::string(CANCELLED));
}

void EmailManager::_onSend() {
  if (!_sendMailOverlay) return;
  // Spaces around what was typed or pasted are never part of an address or a name.
  const std::string email = EmailAddress::trimmed(_sendMailOverlay->getLastInputText());
  const std::string from = EmailAddress::trimmed(_sendMailOverlay->getLastSecondInputText());
  const auto& setup = currentSetup();
  _failureMessage.clear();

  const std::string keyword = upperCase(call(setup.supportKeyword));
  // The input was trimmed and both sides are upper-cased, so " Help " matches a keyword "help". An
  // empty keyword turns this off; otherwise an empty address field would match it.
  const bool support = !keyword.empty() && upperCase(email) == keyword;
  if (!support) {
    // A malformed address or name is told in the dialog itself, before any request.
    std::string problem = text(EmailAddress::messageKey(EmailAddress::check(email)));
    if (problem.empty() && characters(from) > MAX_FROM_CHARACTERS)
      problem = text("EMAIL_FROM_TOO_LONG");
    if (!problem.empty()) {
      _showDialog("<font color='#FFB4A2'>" + problem + "</font><br>" + _prompt, email, from);
      return;
    }
  }
  // Kept untrimmed and read before the overlay is shown with other content, so that stopping the
  // request can give back exactly what was typed.
  _typedEmail = _sendMailOverlay->getLastInputText();
  _typedFrom = _sendMailOverlay->getLastSecondInputText();
  // Must be read before setLastUsed replaces them; _onStopSending puts them back.
  _previousEmail = call(setup.lastUsedEmail);
  _previousFrom = call(setup.lastUsedFrom);
  if (setup.setLastUsed) setup.setLastUsed(email, from);

  if (support) {
    _sendMailOverlay->show(_liveStage(), text("SENDING_EMAIL"), "", "", "", nullptr, nullptr,
                           false);
    // No request: the composer's end takes the sending message down. Without a composer
    // there is nothing to wait for, and the screen hears at once that nothing was sent.
    if (!NativeServicesManager::instance().shareServiceSupported()) {
      _complete(std::string(FAILED));
      return;
    }
    sendDebugEmail(STATUS_RECORD,
                   _guard.guard([this](bool) { _complete(std::string(CANCELLED)); }));
    return;
  }

  // _readingCards opens the query unencoded, so it must already be query text. The other text
  // values are encoded, since a raw "&" in one would start a new pair.
  std::string query = _readingCards + "&type=" + std::to_string(_readingType) +
                      "&lang=" + PercentEncoding::encodeQueryValue(call(setup.locale)) +
                      "&email=" + PercentEncoding::encodeQueryValue(email);
  if (!from.empty()) query += "&from=" + PercentEncoding::encodeQueryValue(from);
  if (!_appFolder.empty()) query += "&app=" + PercentEncoding::encodeQueryValue(_appFolder);
  // A topic the user never touched is the prompt itself: it is not sent.
  const std::string body = _readingQuestion == text("ENTER_TOPIC") ? "" : _readingQuestion;
  // The user can give up at once: Cancel ends the request and gives the dialog back.
  _sendMailOverlay->show(_liveStage(), text("SENDING_EMAIL"), "", "", text("CANCEL"), nullptr,
                         _guard.guard([this] { _onStopSending(); }), false);
  _sendMailOverlay->showBusy(true);
  // Three endings: a successful reply is passed on as status 200, a failed connection gives only a
  // reason text, and a refusing status comes with its body, which may hold a `reason`.
  _sendReq = _loader().post(
      call(setup.scriptAddress) + "?" + query, CONTENT_TYPE_HEADER, CONTENT_TYPE, body,
      _guard.guard([this](const std::string& pReply) { _onReply(pReply, 200); }),
      _guard.guard([this](const std::string& pReason) {
        // The client's wording is the only sign of a timeout here; any other text counts as no
        // connection.
        const bool slow = pReason.find("timed out") != std::string::npos ||
                          pReason.find("Timeout") != std::string::npos;
        _failureMessage = text(slow ? "EMAIL_NO_ANSWER" : "EMAIL_NO_CONNECTION");
        _complete(std::string(FAILED));
      }),
      _guard.guard([this](long pStatus, const std::string& pBody) { _onReply(pBody, pStatus); }));
}

void EmailManager::_onReply(const std::string& pReply, long pStatus) {
  const bool ok = pStatus >= 200 && pStatus <= 299;
  auto result = resultOf(pReply);
  // Success needs both a 2xx status and the SENT result; a 2xx status alone proves nothing about
  // the mail.
  if (ok && result && *result == SENT) {
    _complete(*result);
    return;
  }
  // A refusal says why in its `reason`; a reply that cannot be read is only a failure.
  auto reason = pairOf(pReply, "reason");
  if (!ok || (reason && *reason))
    _failureMessage = text(refusalKey(reason && *reason ? **reason : "", ok ? 0 : pStatus));
  // A failing status reports FAILED even if the body carries some other result.
  if (!ok) {
    _complete(std::string(FAILED));
    return;
  }
  // An unreadable reply gives FAILED, pairs without `result` give an empty optional, and another
  // result value is passed on as it came.
  _complete(result ? *result : std::optional<std::string>(FAILED));
}

// Goes back to the dialog without calling _complete, so the stored callback still waits for the
// next Send or Cancel.
void EmailManager::_onStopSending() {
  _sendReq.cancel();
  const auto& setup = currentSetup();
  if (setup.setLastUsed) setup.setLastUsed(_previousEmail, _previousFrom);
  _showDialog(_prompt, _typedEmail, _typedFrom);
}

void EmailManager::_complete(const std::optional<std::string>& pResult) {
  // Emptied before the call, so each callback runs at most once and may itself open a new dialog,
  // whose callback would otherwise be cleared here. Nothing of this object is touched after the
  // call.
  ResultCallback callback = std::move(_callbackFunc);
  _callbackFunc = nullptr;
  if (callback) callback(pResult);
}

void EmailManager::showMessage(platform::Stage* pStage, const std::string& pMessage,
                               const std::string& pDefaultInput, const std::string& pOkLabel,
                               const std::string& pCancelLabel,
                               ui::OverlayTextInput::Callback pOnValidate) {
  // Without a stage the last known one stays in use.
  if (pStage) _stage = pStage->weak_from_this();
  // An overlay already open is reused, and its content is replaced by the message.
  if (!_sendMailOverlay) _sendMailOverlay = std::make_shared<ui::OverlayTextInput>();
  _sendMailOverlay->show(pStage ? pStage : _liveStage(), pMessage, pDefaultInput, pOkLabel,
                         pCancelLabel, std::move(pOnValidate), nullptr, false);
}

void EmailManager::getEmailContent(int32_t pReadingType, const std::string& pReadingCards,
                                   ContentCallback pCallbackFunc, const std::string& pAppFolder,
                                   const std::string& pExtraData) {
  // Replaces an earlier content callback that has not run yet; that one is then never called.
  _contentCallback = std::move(pCallbackFunc);
  _readingType = pReadingType;
  _readingCards = pReadingCards;
  const auto& setup = currentSetup();
  std::string query = pReadingCards + "&type=" + std::to_string(pReadingType) +
                      "&lang=" + PercentEncoding::encodeQueryValue(call(setup.locale));
  if (!pAppFolder.empty()) query += "&app=" + PercentEncoding::encodeQueryValue(pAppFolder);
  // Serves success and failure alike: a failure arrives as the content CONTENT_ERROR, which the
  // receiver has to compare against. The callback is taken out first so that it can request
  // content again.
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
  // The member is emptied before the overlay hides, so code run by that call finds no dialog, and
  // the local pointer keeps the overlay alive until it returns.
  ui::OverlayTextInputPtr overlay = std::move(_sendMailOverlay);
  _sendMailOverlay.reset();
  overlay->hide();
}

void EmailManager::sendDebugEmail(const std::string& pSOname, ShareManager::Completion pCallback) {
  // Returns without running pCallback, so a caller that waits for the end must ask
  // shareServiceSupported first, as _onSend does.
  if (!NativeServicesManager::instance().shareServiceSupported()) return;
  const auto& setup = currentSetup();
  std::vector<std::string> attachments;
  // Without a recordFile hook the mail goes out with no attachment.
  if (setup.recordFile) attachments.push_back(setup.recordFile(pSOname));
  ShareManager::instance().email(DEBUG_SUBJECT, "DEBUG INFO:<br>" + std::string(24, '*') + "<br>",
                                 call(setup.supportAddress), "", "", std::move(attachments), true,
                                 std::move(pCallback));
}

}  // namespace larkmoss::tools
