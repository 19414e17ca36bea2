/*
 * Fills a MimeMessage with the headers and both bodies and lets it render them as one text.
 */
#include "server/MailMessage.h"

#include "platform/base/MimeMessage.h"

namespace server {

std::string MailMessage::render(std::time_t date, const std::string& uniqueId) const {
  // Without an "@", rfind gives npos, npos + 1 wraps to 0 and the whole address becomes the
  // domain.
  std::string domain = fromAddress.substr(fromAddress.rfind('@') + 1);
  platform::MimeMessage message;
  message.addMailbox("From", fromName, fromAddress);
  message.addMailbox("To", "", to);
  message.addText("Subject", subject);
  message.addField("Date", platform::MimeMessage::date(date));
  message.addField("Message-ID", "<" + uniqueId + "@" + domain + ">");
  message.addPart({"text/plain; charset=UTF-8", plainText, ""});
  message.addPart({"text/html; charset=UTF-8", html, ""});
  return message.render("alternative", "=_soltarin_" + uniqueId);
}

}  // namespace server
