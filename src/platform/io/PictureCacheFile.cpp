#include "platform/io/PictureCacheFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

namespace platform {

namespace {

constexpr char kMagic[8] = {'S', 'L', 'T', 'P', 'I', 'C', '1', '\n'};
// Far above what a deck's thumbnails need; anything larger is damage.
constexpr uint32_t kMaxEntries = 4096;
constexpr uint32_t kMaxSide = 4096;
constexpr uint32_t kMaxName = 256;

template <class T>
bool get(const std::string& data, size_t& at, T& value) {
  if (data.size() - at < sizeof(T)) return false;
  std::memcpy(&value, data.data() + at, sizeof(T));
  at += sizeof(T);
  return true;
}

template <class T>
void put(std::string& out, const T& value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

}  // namespace

uint64_t PictureCacheFile::hash(std::string_view bytes) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

std::map<std::string, PictureCacheFile::Entry> PictureCacheFile::load(const std::string& path) {
  std::map<std::string, Entry> out;
  // A regular file only, opened without blocking: a FIFO or device must not stall start-up.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return out;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > (off_t(1) << 30)) {
    ::close(fd);
    return out;
  }
  std::string data(size_t(st.st_size), '\0');
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::read(fd, data.data() + done, data.size() - done);
    if (n <= 0) break;
    done += size_t(n);
  }
  ::close(fd);
  if (done != data.size() || data.size() < sizeof kMagic ||
      std::memcmp(data.data(), kMagic, sizeof kMagic) != 0)
    return out;
  size_t at = sizeof kMagic;
  uint32_t count = 0;
  if (!get(data, at, count) || count > kMaxEntries) return out;
  std::map<std::string, Entry> entries;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t nameLength = 0, width = 0, height = 0;
    uint8_t transparent = 0;
    Entry e;
    if (!get(data, at, nameLength) || nameLength > kMaxName || data.size() - at < nameLength)
      return out;
    std::string name = data.substr(at, nameLength);
    at += nameLength;
    if (!get(data, at, e.sourceSize) || !get(data, at, e.sourceHash) || !get(data, at, width) ||
        !get(data, at, height) || !get(data, at, transparent) || width > kMaxSide ||
        height > kMaxSide)
      return out;
    const size_t bytes = size_t(width) * height * 4;
    if (data.size() - at < bytes) return out;
    std::vector<uint32_t> pixels(size_t(width) * height);
    std::memcpy(pixels.data(), data.data() + at, bytes);
    at += bytes;
    e.picture =
        std::make_shared<BitmapData>(int(width), int(height), transparent != 0, std::move(pixels));
    entries[std::move(name)] = std::move(e);
  }
  if (at != data.size()) return out;
  return entries;
}

bool PictureCacheFile::save(const std::string& path, const std::map<std::string, Entry>& entries) {
  std::string out(kMagic, sizeof kMagic);
  put(out, uint32_t(entries.size()));
  for (const auto& [name, e] : entries) {
    if (!e.picture || name.size() > kMaxName) return false;
    const BitmapData& p = *e.picture;
    put(out, uint32_t(name.size()));
    out += name;
    put(out, e.sourceSize);
    put(out, e.sourceHash);
    put(out, uint32_t(p.width()));
    put(out, uint32_t(p.height()));
    put(out, uint8_t(p.transparent()));
    out.append(reinterpret_cast<const char*>(p.data()), size_t(p.width()) * p.height() * 4);
  }
  const std::string temporary = path + ".tmp";
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < out.size()) {
    ssize_t n = ::write(fd, out.data() + done, out.size() - done);
    if (n <= 0) break;
    done += size_t(n);
  }
  bool ok = done == out.size();
  if (::close(fd) != 0) ok = false;
  if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace platform
