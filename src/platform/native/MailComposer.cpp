/*
 * Turns a message into something the desktop can open and reports a single outcome for it. Plain
 * text without attachments becomes a mailto: address; the rest is rendered as MIME text and
 * written to a new file in the outbox. Both ways hand the same kind of end callback to
 * DesktopOpener. When nothing opened, that callback removes the file, if there is one, and runs
 * the failure handler kept in NativeState. The outcome is then posted to the main run loop rather
 * than given to the caller directly.
 */
#include "platform/native/MailComposer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <optional>

#include "platform/base/MimeMessage.h"
#include "platform/base/PercentEncoding.h"
#include "platform/base/RegularFile.h"
#include "platform/base/StringHelpers.h"
#include "platform/events/RunLoop.h"
#include "platform/io/AppPaths.h"
#include "platform/native/DeviceProfile.h"
#include "platform/native/NativeState.h"
#include "platform/net/DesktopOpener.h"

namespace platform {

namespace {

// Cuts at ',' and ';', trims spaces and drops blank entries: "a; ,b" gives "a" and "b".
std::vector<std::string> splitAddresses(const std::string& list) {
  std::vector<std::string> out;
  std::string cur;
  auto flush = [&] {
    size_t b = cur.find_first_not_of(' '), e = cur.find_last_not_of(' ');
    if (b != std::string::npos) out.push_back(cur.substr(b, e - b + 1));
    cur.clear();
  };
  for (char c : MimeMessage::safeText(list)) {
    if (c == ',' || c == ';')
      flush();
    else
      cur += c;
  }
  // The last address has no separator behind it, so it is still in cur here.
  flush();
  return out;
}

std::string joinAddresses(const std::vector<std::string>& a, const char* sep) {
  std::string out;
  for (const auto& s : a) {
    if (!out.empty()) out += sep;
    out += s;
  }
  return out;
}

// Goes by the extension alone, in lower case, so "A.JPEG" gives image/jpeg.
std::string contentTypeOf(const std::string& file) {
  std::string ext = StringHelpers::lower(std::filesystem::path(file).extension().string());
  if (ext == ".json") return "application/json";
  if (ext == ".txt" || ext == ".log") return "text/plain";
  if (ext == ".png") return "image/png";
  if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
  if (ext == ".xml") return "application/xml";
  return "application/octet-stream";
}

std::optional<std::string> readFile(const std::string& path) {
  std::string data, error;
  if (RegularFile::read(path, data, error) != RegularFile::Status::Ok) return std::nullopt;
  return data;
}

// Keeps what an address needs ('@', letters, digits and - _ . ~ + ,), encodes the rest.
std::string encodeAddress(const std::string& s) {
  std::string out;
  // Unsigned, because isalnum is undefined for negative values other than EOF, and bytes of UTF-8
  // letters are negative where char is signed.
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '@' || c == '-' || c == '_' || c == '.' || c == '~' || c == '+' ||
        c == ',') {
      out += char(c);
    } else {
      out += PercentEncoding::encodeQueryValue(std::string(1, char(c)));
    }
  }
  return out;
}

// A counter of the process: two messages written in one second get files of their own.
unsigned messageCounter = 0;

}  // namespace

bool MailComposer::isSupported() {
  return DeviceProfile::current().services.shareSheet;
}

// Reads each attachment before building anything, so one unreadable file yields no message at all
// instead of one lacking a part.
std::optional<std::string> MailComposer::buildEml(const Message& m, std::string* unreadable) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& path : m.attachments) {
    auto content = readFile(path);
    if (!content) {
      if (unreadable) *unreadable = path;
      return std::nullopt;
    }
    // Only the file name goes into the message, not the folder it came from.
    files.emplace_back(std::filesystem::path(path).filename().string(), std::move(*content));
  }

  MimeMessage eml;
  eml.addAddresses("To", splitAddresses(m.to));
  eml.addAddresses("Cc", splitAddresses(m.cc));
  eml.addAddresses("Bcc", splitAddresses(m.bcc));
  eml.addText("Subject", m.subject);
  // Mail clients open a message marked unsent as a draft ready to send.
  eml.addField("X-Unsent", "1");
  eml.addPart({std::string(m.isHtml ? "text/html" : "text/plain") + "; charset=UTF-8", m.body, ""});
  for (auto& [name, content] : files) eml.addPart({contentTypeOf(name), std::move(content), name});
  return eml.render("mixed", "=_soltarin_part_" + std::to_string(files.size()));
}

std::string MailComposer::buildMailto(const Message& m) {
  std::string url = "mailto:" + encodeAddress(joinAddresses(splitAddresses(m.to), ","));
  std::vector<std::string> q;
  auto item = [&](const char* key, const std::string& v) {
    if (!v.empty()) q.push_back(std::string(key) + "=" + PercentEncoding::encodeQueryValue(v));
  };
  item("cc", joinAddresses(splitAddresses(m.cc), ","));
  item("bcc", joinAddresses(splitAddresses(m.bcc), ","));
  item("subject", MimeMessage::safeText(m.subject));
  item("body", m.body);
  // The first item present gets "?", later ones "&": with no cc or bcc, the subject takes the "?".
  for (size_t i = 0; i < q.size(); ++i) url += (i == 0 ? "?" : "&") + q[i];
  return url;
}

std::string MailComposer::outboxFolder() {
  return AppPaths::shared().resolveInStorage("outbox");
}

std::optional<std::string> MailComposer::writeToOutbox(const std::string& eml) {
  // The error is not looked at here: without the folder, the open below fails and reports it.
  std::error_code ec;
  std::filesystem::create_directories(outboxFolder(), ec);
  // O_EXCL: never write into a file that is already there (or a link planted in its place).
  for (int attempt = 0; attempt < 1000; ++attempt) {
    // The process id keeps two running programs apart. A file left by an earlier process with the
    // same id gives EEXIST, and the next number is tried.
    std::string path = outboxFolder() + "/message-" + std::to_string(getpid()) + "-" +
                       std::to_string(++messageCounter) + ".eml";
    // Mode 0600 keeps the mail readable by its user alone, and O_CLOEXEC keeps the descriptor out
    // of programs started later.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return std::nullopt;
    }
    size_t done = 0;
    while (done < eml.size()) {
      // write may take only part of the text, so the loop goes on from what is done; an
      // interrupted call is repeated.
      ssize_t n = ::write(fd, eml.data() + done, eml.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += size_t(n);
    }
    // && closes here only after a full write, and the next line closes after a short one, so the
    // descriptor is closed exactly once. A failing close counts as a failed write.
    bool ok = done == eml.size() && ::close(fd) == 0;
    if (done != eml.size()) ::close(fd);
    if (!ok) {
      ::unlink(path.c_str());
      return std::nullopt;
    }
    return path;
  }
  return std::nullopt;
}

void MailComposer::setFailureHandler(std::function<void()> handler) {
  NativeState::current().mailFailureHandler = std::move(handler);
}

void MailComposer::compose(const Message& message, Completion done) {
  auto report = [done = std::move(done)](Outcome outcome) {
    if (done) RunLoop::main().post([done, outcome] { done(outcome); });
  };
  // A message no mail program took leaves nothing behind, and the user hears of it.
  auto ended = [report](std::optional<std::string> pFile) {
    // The callback carries its own copy of the path, since it may run after compose has returned.
    return [report, pFile = std::move(pFile)](bool pOpened) {
      if (!pOpened) {
        if (pFile) ::unlink(pFile->c_str());
        if (auto& handler = NativeState::current().mailFailureHandler) handler();
      }
      report(pOpened ? Outcome::Complete : Outcome::Failed);
    };
  };
  if (!isSupported()) {
    report(Outcome::Failed);
  } else if (message.attachments.empty() && !message.isHtml) {
    auto onEnd = ended(std::nullopt);
    // A false result means the opener will not call onEnd itself; otherwise the outcome would be
    // reported twice.
    if (!DesktopOpener::open(buildMailto(message), onEnd)) onEnd(false);
  } else if (auto eml = buildEml(message)) {
    auto path = writeToOutbox(*eml);
    auto onEnd = ended(path);
    // Without a path nothing is unlinked, but the failure handler still runs.
    if (!path || !DesktopOpener::open(*path, onEnd)) onEnd(false);
  } else {
    // Reported without the failure handler, as in the unsupported case: no mail client was tried.
    report(Outcome::AttachmentError);
  }
}

}  // namespace platform
