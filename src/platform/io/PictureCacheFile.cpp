#include "platform/io/PictureCacheFile.h"

#include <fcntl.h>
#include <unistd.h>

#define XXH_INLINE_ALL
#include <xxhash.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/RegularFile.h"

namespace platform {

namespace {

// Version 3: each entry's pixels carry a hash of their own.
constexpr char kMagic[8] = {'S', 'L', 'T', 'P', 'I', 'C', '3', '\n'};
// Far above what a deck's thumbnails need; anything larger is damage.
constexpr uint32_t kMaxEntries = 4096;
// Checked when saving and when loading. It bounds one entry's pixels to 4096 * 4096 * 4 bytes, 64
// MiB, so the size computed from a header cannot overflow.
constexpr uint32_t kMaxSide = 4096;
constexpr uint32_t kMaxName = 256;

// The descriptor of a read file, shared by its entries and closed with the last of them.
struct OpenFile {
  explicit OpenFile(int f) : fd(f) {}
  ~OpenFile() { ::close(fd); }
  int fd;
};

// One entry's pixels, where the file holds them.
class StoredPixels : public PictureSource {
 public:
  // `hash`, when given, is checked at every decode: pixels that no longer match read as none.
  StoredPixels(std::shared_ptr<const OpenFile> file, uint64_t offset, size_t count,
               std::optional<uint64_t> hash = std::nullopt)
      : _file(std::move(file)), _offset(offset), _count(count), _hash(hash) {}

  std::vector<uint32_t> decode() const override {
    std::vector<uint32_t> pixels(_count);
    auto* p = reinterpret_cast<char*>(pixels.data());
    const size_t size = _count * 4;
    for (size_t done = 0; done < size;) {
      ssize_t n = ::pread(_file->fd, p + done, size - done, off_t(_offset + done));
      if (n <= 0) return {};
      done += size_t(n);
    }
    if (_hash && XXH3_64bits(pixels.data(), size) != *_hash) return {};
    return pixels;
  }
  std::string_view compressed() const override { return {}; }

 private:
  std::shared_ptr<const OpenFile> _file;
  uint64_t _offset;
  size_t _count;
  std::optional<uint64_t> _hash;
};

// `left` counts the file's bytes not yet consumed. Comparing it first keeps a length taken from
// the file from reaching past the size seen at opening; it shrinks only after a complete read.
bool readAll(int fd, void* into, size_t size, size_t& left) {
  if (size > left) return false;
  auto* p = static_cast<char*>(into);
  for (size_t done = 0; done < size;) {
    ssize_t n = ::read(fd, p + done, size - done);
    if (n <= 0) return false;
    done += size_t(n);
  }
  left -= size;
  return true;
}

bool writeAll(int fd, const void* from, size_t size) {
  const auto* p = static_cast<const char*>(from);
  for (size_t done = 0; done < size;) {
    ssize_t n = ::write(fd, p + done, size - done);
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

// Copies the raw bytes of the value, so T must be a plain number of the same width that put()
// wrote. That is why save() casts to uint32_t and uint8_t explicitly.
template <class T>
bool get(int fd, size_t& left, T& value) {
  return readAll(fd, &value, sizeof(T), left);
}

template <class T>
bool put(int fd, const T& value) {
  return writeAll(fd, &value, sizeof(T));
}

// Links a finished nameless file under `name`, over any earlier one a run left there.
bool giveName(int fd, const std::string& name) {
  ::unlink(name.c_str());
  if (::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return true;
  // Without the capability that needs, through the descriptor's link in /proc.
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

}  // namespace

uint64_t PictureCacheFile::hash(std::string_view bytes) {
  return XXH3_64bits(bytes.data(), bytes.size());
}

std::map<std::string, PictureCacheFile::Entry> PictureCacheFile::load(const std::string& path,
                                                                      Check check) {
  int fd = -1;
  uint64_t size = 0;
  std::string error;
  if (RegularFile::open(path, uint64_t(1) << 30, fd, size, error) != RegularFile::Status::Ok)
    return {};
  auto file = std::make_shared<const OpenFile>(fd);
  size_t left = size_t(size);
  char magic[sizeof kMagic];
  uint32_t count = 0;
  if (!readAll(fd, magic, sizeof magic, left) || std::memcmp(magic, kMagic, sizeof kMagic) != 0 ||
      !get(fd, left, count) || count > kMaxEntries)
    return {};
  std::map<std::string, Entry> read;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t nameLength = 0, width = 0, height = 0;
    uint8_t transparent = 0;
    uint64_t pixelsHash = 0;
    Entry e;
    if (!get(fd, left, nameLength) || nameLength > kMaxName) return {};
    std::string name(nameLength, '\0');
    if (!readAll(fd, name.data(), nameLength, left) || !get(fd, left, e.sourceSize) ||
        !get(fd, left, e.sourceHash) || !get(fd, left, width) || !get(fd, left, height) ||
        !get(fd, left, transparent) || !get(fd, left, pixelsHash) || width > kMaxSide ||
        height > kMaxSide)
      return {};
    // The pixels must all be there (a truncated file is damaged as a whole) and match their
    // hash: an entry whose pixels changed on the disk is left out, so it is made again.
    const size_t bytes = size_t(width) * height * 4;
    if (bytes > left) return {};
    const uint64_t offset = size - left;
    if (check == Check::WhenDecoded) {
      if (::lseek(fd, off_t(bytes), SEEK_CUR) < 0) return {};
      left -= bytes;
      e.width = int(width);
      e.height = int(height);
      e.transparent = transparent != 0;
      e.pixels = std::make_shared<StoredPixels>(file, offset, size_t(width) * height, pixelsHash);
      read[std::move(name)] = std::move(e);
      continue;
    }
    XXH3_state_t* state = XXH3_createState();
    XXH3_64bits_reset(state);
    bool whole = true;
    char chunk[1 << 16];
    for (size_t done = 0; whole && done < bytes;) {
      const size_t n = std::min(sizeof chunk, bytes - done);
      whole = readAll(fd, chunk, n, left);
      if (whole) XXH3_64bits_update(state, chunk, n);
      done += n;
    }
    const bool sound = whole && XXH3_64bits_digest(state) == pixelsHash;
    XXH3_freeState(state);
    if (!whole) return {};
    if (!sound) continue;
    e.width = int(width);
    e.height = int(height);
    e.transparent = transparent != 0;
    e.pixels = std::make_shared<StoredPixels>(file, offset, size_t(width) * height);
    read[std::move(name)] = std::move(e);
  }
  if (left != 0) return {};
  return read;
}

bool PictureCacheFile::save(const std::string& path, const std::map<std::string, Entry>& entries,
                            const std::atomic<bool>* stop, unsigned threads) {
  for (const auto& [name, e] : entries)
    if (!e.pixels || name.size() > kMaxName || e.width <= 0 || e.height <= 0 ||
        uint32_t(e.width) > kMaxSide || uint32_t(e.height) > kMaxSide)
      return false;
  const std::string temporary = temporaryPath(path);
  // Written nameless where the file system allows it: a process that ends in the middle, by a
  // quit that does not wait or by a crash, leaves nothing behind.
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : path.substr(0, slash);
  int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  const bool nameless = fd >= 0;
  if (!nameless) {
    // Whatever an earlier run left there (a link too, which is removed, not followed).
    ::unlink(temporary.c_str());
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  }
  if (fd < 0) return false;
  bool ok = writeAll(fd, kMagic, sizeof kMagic) && put(fd, uint32_t(entries.size()));
  // Entries decoded on `threads` threads at once and written in order as they come: no more
  // than a window of pictures is held at a time.
  std::vector<const std::pair<const std::string, Entry>*> order;
  for (const auto& item : entries) order.push_back(&item);
  const size_t window = std::max(1u, threads) * 2;
  std::vector<std::vector<uint32_t>> pixels(order.size());
  std::vector<char> done(order.size(), 0);
  std::mutex lock;
  std::condition_variable changed;
  size_t next = 0, written = 0;
  bool quit = false;
  auto decodeSome = [&] {
    std::unique_lock guard(lock);
    for (;;) {
      auto stopped = [&] { return quit || (stop && stop->load()); };
      changed.wait(guard,
                   [&] { return stopped() || next >= order.size() || next < written + window; });
      if (stopped() || next >= order.size()) {
        // The writer may be waiting for an entry nobody will decode now.
        changed.notify_all();
        return;
      }
      const size_t i = next++;
      guard.unlock();
      std::vector<uint32_t> made = stop ? order[i]->second.pixels->decodeUnlessStopped(*stop)
                                        : order[i]->second.pixels->decode();
      guard.lock();
      pixels[i] = std::move(made);
      done[i] = 1;
      changed.notify_all();
    }
  };
  // The writing thread mostly waits, so it takes no share of the decoding.
  std::vector<std::thread> helpers;
  for (unsigned t = 0; t < threads; ++t) helpers.emplace_back(decodeSome);
  for (size_t i = 0; ok && i < order.size(); ++i) {
    std::vector<uint32_t> mine;
    if (helpers.empty()) {
      mine = stop ? order[i]->second.pixels->decodeUnlessStopped(*stop)
                  : order[i]->second.pixels->decode();
    } else {
      std::unique_lock guard(lock);
      changed.wait(guard, [&] { return done[i] != 0 || (stop && stop->load()); });
      if (!done[i]) {
        ok = false;
        break;
      }
      mine = std::move(pixels[i]);
      ++written;
      changed.notify_all();
    }
    const std::string& name = order[i]->first;
    const Entry& e = order[i]->second;
    ok = !(stop && stop->load()) && mine.size() == size_t(e.width) * e.height &&
         put(fd, uint32_t(name.size())) && writeAll(fd, name.data(), name.size()) &&
         put(fd, e.sourceSize) && put(fd, e.sourceHash) && put(fd, uint32_t(e.width)) &&
         put(fd, uint32_t(e.height)) && put(fd, uint8_t(e.transparent)) &&
         put(fd, uint64_t(XXH3_64bits(mine.data(), mine.size() * 4))) &&
         writeAll(fd, mine.data(), mine.size() * 4);
  }
  {
    std::lock_guard guard(lock);
    quit = true;
  }
  changed.notify_all();
  for (auto& t : helpers) t.join();
  if (ok && nameless) ok = giveName(fd, temporary);
  if (::close(fd) != 0) ok = false;
  if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace platform
