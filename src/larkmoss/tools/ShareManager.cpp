/*
 * Puts up the platform's share sheet or mail composer and turns its outcome into one true or false
 * for the caller. The two paths are separate: a share is tied to its sheet by listeners, an e-mail
 * to its composer by a ticket number. Both move the stored completion out of its member before
 * calling it, so a completion may itself start the next share or message.
 */
#include "larkmoss/tools/ShareManager.h"

#include <utility>

#include "larkmoss/tools/NativeServicesManager.h"
#include "platform/host/Host.h"
#include "platform/native/MailComposer.h"

namespace larkmoss::tools {

using platform::MailComposer;
using platform::ShareSheet;

ShareManager::~ShareManager() {
  // The listeners go first, so that an outcome reported while the sheet closes cannot reach an
  // object being destroyed.
  _sheetListeners.clear();
  if (_sheet) _sheet->close();
}

void ShareManager::InitStage(const std::shared_ptr<platform::Stage>& pStage) {
  _stage = pStage;
}

platform::Stage* ShareManager::_shareStage() const {
  // Only a weak reference is kept, so a stage destroyed since InitStage counts as none and the
  // host's is used.
  if (auto stage = _stage.lock()) return stage.get();
  platform::Host* host = platform::Host::current();
  return host ? &host->stage() : nullptr;
}

void ShareManager::share(const std::string& pText, std::shared_ptr<platform::BitmapData> pBitmap,
                         const std::string& pURL, Completion pCallback) {
  if (!NativeServicesManager::instance().shareServiceSupported()) return;
  platform::Stage* stage = _shareStage();
  if (!stage) return;
  // A sheet still up is replaced, and its outcome is no longer listened to.
  _sheetListeners.clear();
  if (_sheet) _sheet->close();
  _shareCallback = std::move(pCallback);
  _sheet = std::make_shared<ShareSheet>(pText, std::move(pBitmap), pURL, nullptr);
  for (const char* type : {ShareSheet::COMPLETE, ShareSheet::CANCELLED, ShareSheet::FAILED})
    _sheetListeners.push_back(
        _sheet->subscribe(type, [this, type](platform::Event&) { _onShareOutcome(type); }));
  _sheet->present(*stage);
}

void ShareManager::_onShareOutcome(const std::string& pType) {
  _sheetListeners.clear();
  // Dropped once the sheet has finished reporting, not from inside its own report.
  std::shared_ptr<ShareSheet> sheet = std::move(_sheet);
  _sheet.reset();
  Completion callback = std::move(_shareCallback);
  _shareCallback = nullptr;
  if (callback) callback(pType == ShareSheet::COMPLETE);
}

void ShareManager::email(const std::string& pSubject, const std::string& pBody,
                         const std::string& pRecipients, const std::string& pCcRecipients,
                         const std::string& pBccRecipients, std::vector<std::string> pAttachments,
                         bool pIsHTML, Completion pCallback) {
  if (!NativeServicesManager::instance().shareServiceSupported()) return;
  _emailCallback = std::move(pCallback);
  MailComposer::Message message;
  message.subject = pSubject;
  message.body = pBody;
  message.isHtml = pIsHTML;
  message.to = pRecipients;
  message.cc = pCcRecipients;
  message.bcc = pBccRecipients;
  message.attachments = std::move(pAttachments);
  // Each message takes a new number, and an outcome carrying an older one is dropped: if message 1
  // is still open when message 2 starts, the member holds 2 and the outcome of 1 fails the test.
  const unsigned ticket = ++_mailTicket;
  MailComposer::compose(message, _guard.guard([this, ticket](MailComposer::Outcome pOutcome) {
    if (ticket != _mailTicket) return;
    switch (pOutcome) {
      case MailComposer::Outcome::Complete:
        _onMailOutcome(MAIL_COMPOSE, "sent");
        break;
      case MailComposer::Outcome::AttachmentError:
        _onMailOutcome(MAIL_ATTACHMENT_ERROR, "");
        break;
      case MailComposer::Outcome::Failed:
        _onMailOutcome(MAIL_COMPOSE, "failed");
        break;
    }
  }));
}

void ShareManager::_onMailOutcome(const std::string& pType, const std::string& pDetail) {
  // Moves past the ticket just answered, so that a second report from the same composer is
  // ignored.
  ++_mailTicket;
  Completion callback = std::move(_emailCallback);
  _emailCallback = nullptr;
  // An attachment error counts as not sent, whatever the detail.
  const bool sent = pType == MAIL_COMPOSE && (pDetail == "sent" || pDetail == "complete");
  if (callback) callback(sent);
}

}  // namespace larkmoss::tools
