#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "larkmoss/tools/ShareManager.h"
#include "larkmoss/tools/Singleton.h"
#include "larkmoss/ui/OverlayTextInput.h"
#include "platform/display/Stage.h"
#include "platform/events/LifeGuard.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpOptions.h"
#include "platform/net/HttpRequest.h"

namespace larkmoss::tools {

// E-mail of a reading or a card through the maker's server script: the dialog in which the
// user types the destination and an optional sender name, the request, and the outcome handed
// to the screen that asked; the messages shown in the same overlay while and after sending;
// the e-mail's content for the device's own composer; the support e-mail.
class EmailManager : public Singleton<EmailManager> {
 public:
  // "1", "Cancelled", "0", another result of the server, or none when its reply had none.
  using ResultCallback = std::function<void(const std::optional<std::string>&)>;
  using ContentCallback = std::function<void(const std::string&)>;

  static constexpr const char* SENT = "1";
  static constexpr const char* CANCELLED = "Cancelled";
  static constexpr const char* FAILED = "0";
  static constexpr const char* CONTENT_TYPE_HEADER = "Content-type";
  static constexpr const char* CONTENT_TYPE = "application/octet-stream";
  static constexpr const char* CONTENT_ERROR =
      "An error occurred while creating the email. Please check your internet connection and "
      "try again.";
  static constexpr const char* DEBUG_SUBJECT = "DEBUG INFORMATION";
  static constexpr const char* STATUS_RECORD = "AppStatus";

  // What the application tells the service; each read when it is used.
  struct Setup {
    // The server script's address, without a query.
    std::function<std::string()> scriptAddress;
    // The string table's text for a key ("" when it has none) and its language.
    std::function<std::string(const std::string&)> text;
    std::function<std::string()> locale;
    // The destination and sender name offered in the dialog, and where the typed ones go.
    std::function<std::string()> lastUsedEmail;
    std::function<std::string()> lastUsedFrom;
    std::function<void(const std::string& pEmail, const std::string& pFrom)> setLastUsed;
    std::function<std::string()> supportAddress;
    // Typed as the destination, it opens the support e-mail instead of a request.
    std::function<std::string()> supportKeyword;
    // The file of a persisted record, attached to the support e-mail.
    std::function<std::string(const std::string& pRecord)> recordFile;
    std::function<platform::HttpOptions()> httpOptions;
  };
  static void setup(Setup pSetup);
  // The server reply's `result`: nothing at all for a reply that is not name=value pairs
  // joined by "&", an empty optional inside for pairs without `result`.
  static std::optional<std::optional<std::string>> resultOf(std::string pReply);

  ~EmailManager() override;

  // Opens the dialog; `pCallbackFunc` gets the outcome once. `pReadingCards` is the query's
  // cards part ("card1=12&card2=-3..."), `pReadingQuestion` the body unless it is the untouched
  // topic prompt.
  void showSendEmail(platform::Stage* pStage, const std::string& pPrompt, int32_t pReadingType,
                     const std::string& pReadingCards, const std::string& pReadingQuestion,
                     ResultCallback pCallbackFunc, const std::string& pAppFolder = "");
  // A message in the dialog's overlay (a new one when there is none): at most one button, no
  // input.
  void showMessage(platform::Stage* pStage, const std::string& pMessage,
                   const std::string& pDefaultInput, const std::string& pOkLabel,
                   const std::string& pCancelLabel, ui::OverlayTextInput::Callback pOnValidate);
  // The e-mail's HTML from the server; on a failure the sentence CONTENT_ERROR.
  void getEmailContent(int32_t pReadingType, const std::string& pReadingCards,
                       ContentCallback pCallbackFunc, const std::string& pAppFolder = "",
                       const std::string& pExtraData = "");
  void hide();
  // The composer with the support message and the record `pSOname` attached; nothing without
  // the share service.
  void sendDebugEmail(const std::string& pSOname, ShareManager::Completion pCallback = nullptr);

  const ui::OverlayTextInputPtr& overlay() const { return _sendMailOverlay; }
  // Why the last request did not send the e-mail, in the user's words ("" when nothing more
  // is known than that it failed).
  const std::string& failureMessage() const { return _failureMessage; }
  // The string-table key of the sentence for a server's refusal `reason` with HTTP `status`.
  static const char* refusalKey(const std::string& pReason, long pStatus);
  // A request to the script is on its way.
  bool pending() const { return _sendReq.pending(); }

 private:
  friend class Singleton<EmailManager>;
  EmailManager() = default;

  void _onSend();
  void _onCancel();
  // Cancel while sending: the request ends at once and the dialog shows again as it was.
  void _onStopSending();
  void _showDialog(const std::string& pMessage, const std::string& pEmail,
                   const std::string& pFrom);
  void _onReply(const std::string& pReply, long pStatus);
  void _complete(const std::optional<std::string>& pResult);
  std::string _commonQuery() const;
  platform::HttpClient& _loader();
  platform::Stage* _liveStage() const;

  ResultCallback _callbackFunc;
  ContentCallback _contentCallback;
  platform::HttpRequest _sendReq;
  std::unique_ptr<platform::HttpClient> _sendLoader;
  ui::OverlayTextInputPtr _sendMailOverlay;
  int32_t _readingType = 0;
  std::string _readingCards;
  std::string _readingQuestion;
  std::string _appFolder;
  std::string _prompt;
  // What the dialog held when SEND was pressed, and what was used before it.
  std::string _typedEmail, _typedFrom, _previousEmail, _previousFrom;
  std::string _failureMessage;
  std::weak_ptr<platform::DisplayObject> _stage;
  platform::LifeGuard _guard;
};

}  // namespace larkmoss::tools
