#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// An Internet mail message as relays and mail programs read it: header fields, then one
// body or a multipart of several. Bodies go in Base64 lines of 76 characters, header lines
// are folded to at most 78 where they can be, every line ends in CRLF. No value handed in
// can end a line, so none can add a field of its own; text that is not short printable
// ASCII goes as UTF-8 encoded words.
class MimeMessage {
 public:
  struct Part {
    std::string type;      // media type and parameters: "text/html; charset=UTF-8"
    std::string content;   // the bytes as they are
    std::string fileName;  // UTF-8; not empty: the part is an attachment of that name
  };

  // A field of free text (a subject).
  void addText(std::string_view name, std::string_view text);
  // "display name <address>", the name quoted or encoded as it needs; "<address>" alone
  // without a name.
  void addMailbox(std::string_view name, std::string_view displayName, std::string_view address);
  // The addresses as given, ", " between them; no field at all for an empty list.
  void addAddresses(std::string_view name, const std::vector<std::string>& addresses);
  // A value the caller made (a date, an identifier, a flag), written as it is once safe.
  void addField(std::string_view name, std::string_view value);
  void addPart(Part part);

  // With one part its type heads the message; with several they go as multipart/`kind`
  // between `boundary` lines. A boundary keeps only what RFC 2046 allows in one, at most
  // 66 characters; Base64 holds no "-", so no body can contain a boundary line.
  std::string render(std::string_view kind, std::string_view boundary) const;

  // Text fit for a header: a tab, CR or LF (or a run of them) one space, other control
  // characters dropped, malformed UTF-8 as U+FFFD.
  static std::string safeText(std::string_view text);
  // `when` as a Date field writes it, in UTC: "Thu, 01 Jan 1970 00:00:00 +0000".
  static std::string date(std::time_t when);

 private:
  std::string _head;
  std::vector<Part> _parts;
};

}  // namespace platform
