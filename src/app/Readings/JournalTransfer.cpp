/*
 * Writes the journal to a file and takes one back in. An export chooses its format by the
 * extension and builds all the bytes in memory before it touches the disk. An import reads and
 * checks the whole file before it changes the journal that ApplicationManager holds, and puts the
 * old list back if saving fails. Two helpers work on the documents folder through a shared
 * file-name stem: one finds a free name, the other the newest JSON export.
 */
#include "app/Readings/JournalTransfer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "app/Readings/JournalArchive.h"
#include "app/Readings/JournalBook.h"
#include "app/Tools/ApplicationManager.h"
#include "platform/io/AppPaths.h"
#include "platform/base/RegularFile.h"

namespace app {

namespace {

// With another stem here, latestExport would no longer find the exports made under this one.
constexpr const char* kExportStem = "Soltarin journal ";

std::string errnoText(int pError) {
  return std::generic_category().message(pError);
}

bool writeAll(int pFd, const std::string& pBytes) {
  size_t done = 0;
  // A write may take fewer bytes than asked, so the loop goes on from `done`; a call interrupted
  // by a signal is simply repeated.
  while (done < pBytes.size()) {
    ssize_t n = ::write(pFd, pBytes.data() + done, pBytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A return of zero sets no error code, so one is supplied for the caller's message.
      if (n == 0) errno = ENOSPC;
      return false;
    }
    done += size_t(n);
  }
  return true;
}

// The bytes into a new file at `pPath`, or in place of the one there with `pReplace` (through
// a temporary file renamed over it, so a failure leaves the old one whole).
bool store(const std::string& pPath, const std::string& pBytes, bool pReplace,
           std::string& pError) {
  // The temporary file lies in the same folder as its target, because a rename cannot cross file
  // systems.
  const std::string target = pReplace ? pPath + ".tmp-" + std::to_string(::getpid()) : pPath;
  // O_EXCL makes the open fail when the name is taken, even by a symbolic link, so an export
  // without `pReplace` cannot overwrite anything.
  int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    pError = errno == EEXIST ? pPath + " exists already"
                             : "cannot write " + pPath + ": " + errnoText(errno);
    return false;
  }
  // The data is synced before the rename, so the final name does not come to stand for contents
  // still unwritten.
  bool ok = writeAll(fd, pBytes) && ::fsync(fd) == 0;
  // Kept at once, since the close and unlink calls below can change errno; the first failure is
  // the one reported.
  int error = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && pReplace && ::rename(target.c_str(), pPath.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(target.c_str());
    pError = "cannot write " + pPath + ": " + errnoText(error);
  }
  return ok;
}

// Lower case lets "Journal.PDF" count as a PDF. A name that is just ".json" has no extension under
// the std::filesystem rules.
std::string extensionOf(const std::string& pPath) {
  std::string extension = std::filesystem::path(pPath).extension().string();
  for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

}  // namespace

JournalTransfer::Form JournalTransfer::formOf(const std::string& pPath) {
  const std::string extension = extensionOf(pPath);
  if (extension == ".json") return Form::Json;
  if (extension == ".pdf") return Form::Pdf;
  return Form::Unknown;
}

bool JournalTransfer::exportJournal(const std::vector<JournalEntryPtr>& pEntries,
                                    const std::string& pPath, bool pReplace,
                                    std::string& pError) {
  std::string bytes;
  switch (formOf(pPath)) {
    case Form::Json:
      bytes = JournalArchive::write(pEntries);
      break;
    case Form::Pdf:
      if (!JournalBook::write(pEntries, bytes, pError)) return false;
      break;
    case Form::Unknown:
      pError = pPath + ": the file's name must end in .json or .pdf";
      return false;
  }
  return store(pPath, bytes, pReplace, pError);
}

bool JournalTransfer::importJournal(const std::string& pPath, size_t& pAdded,
                                    std::string& pError) {
  pAdded = 0;
  std::string text, error;
  if (platform::RegularFile::read(pPath, text, error) != platform::RegularFile::Status::Ok) {
    pError = error;
    return false;
  }
  std::vector<JournalEntryPtr> imported;
  if (!JournalArchive::read(text, imported, error)) {
    pError = "cannot import " + pPath + ": " + error + "; the journal is left as it was";
    return false;
  }
  ApplicationManager& manager = ApplicationManager::instance();
  if (manager.recordUnreadable()) {
    pError = "the journal of this data folder cannot be read, so nothing is imported into it";
    return false;
  }
  // Copies the pointers, not the entries. That is enough to go back, since the merge adds and
  // reorders pointers without changing an entry.
  std::vector<JournalEntryPtr> before = manager.journal.entries;
  pAdded = JournalArchive::merge(manager.journal.entries, imported);
  // A file whose readings are all present already counts as a success, with nothing to save.
  if (pAdded == 0) return true;
  if (!manager.saveAppStatus()) {
    manager.journal.entries = std::move(before);
    pAdded = 0;
    pError = "the imported readings could not be saved; the journal is left as it was";
    return false;
  }
  return true;
}

std::string JournalTransfer::freshExportPath(const std::string& pExtension) {
  const std::string folder = platform::AppPaths::documentsFolder();
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char date[16];
  std::strftime(date, sizeof date, "%Y-%m-%d", &local);
  // The first name tried has no number, the next ends in " (2)". lstat does not follow links, so a
  // dangling link also counts as taken. The name is not reserved: another program may take it
  // before the export.
  for (int n = 1;; ++n) {
    std::string path = folder + "/" + kExportStem + date +
                       (n > 1 ? " (" + std::to_string(n) + ")" : std::string()) + pExtension;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 && errno == ENOENT) return path;
  }
}

std::string JournalTransfer::latestExport() {
  std::error_code ec;
  std::string best;
  std::filesystem::file_time_type bestTime;
  for (const auto& entry :
       std::filesystem::directory_iterator(platform::AppPaths::documentsFolder(), ec)) {
    const std::string name = entry.path().filename().string();
    // Tests that the name begins with the stem. PDF exports are passed over, as the import reads
    // only JSON.
    if (name.rfind(kExportStem, 0) != 0 || formOf(name) != Form::Json) continue;
    if (!entry.is_regular_file(ec)) continue;
    auto time = entry.last_write_time(ec);
    if (ec) continue;
    // With equal times the first one met stays, and the directory order is unspecified.
    if (best.empty() || time > bestTime) {
      best = entry.path().string();
      bestTime = time;
    }
  }
  return best;
}

}  // namespace app
