#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The e-mail composer: hands a message to the desktop's mail client. A message with
// attachments or an HTML body is written as an .eml file (MIME) into the outbox folder and
// opened; a plain-text message without attachments goes out as a mailto: address.
class MailComposer {
 public:
  struct Message {
    std::string subject;
    std::string body;
    bool isHtml = true;
    // Addresses separated by ',' or ';'; "" for none.
    std::string to, cc, bcc;
    // Paths of files to attach.
    std::vector<std::string> attachments;
  };
  enum class Outcome { Complete, Failed, AttachmentError };
  using Completion = std::function<void(Outcome)>;

  // The names of the outcomes as a phone's composer reports them.
  static constexpr const char* COMPOSE_EVENT = "message:mail:compose";
  static constexpr const char* ATTACHMENT_ERROR_EVENT = "message:mail:attachment:error";

  // Whether the device has a composer (part of the share service).
  static bool isSupported();

  // Builds the message and hands it over; `done` runs once, on the UI thread: Complete when
  // the mail client took it, AttachmentError when an attachment cannot be read, Failed
  // otherwise. A message that no mail client took is removed from the outbox, and the
  // failure handler runs.
  static void compose(const Message& message, Completion done);
  // What tells the user that no mail client could be opened; none by default.
  static void setFailureHandler(std::function<void()> handler);

  // The MIME text of the message; nothing when an attachment cannot be read (its path in
  // `unreadable`).
  static std::optional<std::string> buildEml(const Message& message,
                                             std::string* unreadable = nullptr);
  static std::string buildMailto(const Message& message);
  // Where .eml files are written: "outbox" in the storage folder.
  static std::string outboxFolder();

 private:
  static std::optional<std::string> writeToOutbox(const std::string& eml);
};

}  // namespace platform
