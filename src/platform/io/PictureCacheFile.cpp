#include "platform/io/PictureCacheFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/io/RegularFile.h"

namespace platform {

namespace {

constexpr char kMagic[8] = {'S', 'L', 'T', 'P', 'I', 'C', '1', '\n'};
// Far above what a deck's thumbnails need; anything larger is damage.
constexpr uint32_t kMaxEntries = 4096;
constexpr uint32_t kMaxSide = 4096;
constexpr uint32_t kMaxName = 256;

// Exact reads and writes straight between the file and the pictures: no copy of the whole
// file is ever held, which would double the memory of a start-up for a moment.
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

template <class T>
bool get(int fd, size_t& left, T& value) {
  return readAll(fd, &value, sizeof(T), left);
}

template <class T>
bool put(int fd, const T& value) {
  return writeAll(fd, &value, sizeof(T));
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
  int fd = -1;
  uint64_t size = 0;
  std::string error;
  if (RegularFile::open(path, uint64_t(1) << 30, fd, size, error) != RegularFile::Status::Ok)
    return {};
  size_t left = size_t(size);
  auto entries = [&]() -> std::optional<std::map<std::string, Entry>> {
    char magic[sizeof kMagic];
    uint32_t count = 0;
    if (!readAll(fd, magic, sizeof magic, left) || std::memcmp(magic, kMagic, sizeof kMagic) != 0 ||
        !get(fd, left, count) || count > kMaxEntries)
      return std::nullopt;
    std::map<std::string, Entry> read;
    for (uint32_t i = 0; i < count; ++i) {
      uint32_t nameLength = 0, width = 0, height = 0;
      uint8_t transparent = 0;
      Entry e;
      if (!get(fd, left, nameLength) || nameLength > kMaxName) return std::nullopt;
      std::string name(nameLength, '\0');
      if (!readAll(fd, name.data(), nameLength, left) || !get(fd, left, e.sourceSize) ||
          !get(fd, left, e.sourceHash) || !get(fd, left, width) || !get(fd, left, height) ||
          !get(fd, left, transparent) || width > kMaxSide || height > kMaxSide)
        return std::nullopt;
      // Checked against what the file still holds before any memory is taken for it.
      if (size_t(width) * height * 4 > left) return std::nullopt;
      std::vector<uint32_t> pixels(size_t(width) * height);
      if (!readAll(fd, pixels.data(), pixels.size() * 4, left)) return std::nullopt;
      e.picture = std::make_shared<BitmapData>(int(width), int(height), transparent != 0,
                                               std::move(pixels));
      read[std::move(name)] = std::move(e);
    }
    if (left != 0) return std::nullopt;
    return read;
  }();
  ::close(fd);
  return entries ? std::move(*entries) : std::map<std::string, Entry>();
}

bool PictureCacheFile::save(const std::string& path, const std::map<std::string, Entry>& entries) {
  for (const auto& [name, e] : entries)
    if (!e.picture || name.size() > kMaxName) return false;
  const std::string temporary = path + ".tmp";
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  bool ok = writeAll(fd, kMagic, sizeof kMagic) && put(fd, uint32_t(entries.size()));
  for (auto it = entries.begin(); ok && it != entries.end(); ++it) {
    const std::string& name = it->first;
    const Entry& e = it->second;
    const BitmapData& p = *e.picture;
    ok = put(fd, uint32_t(name.size())) && writeAll(fd, name.data(), name.size()) &&
         put(fd, e.sourceSize) && put(fd, e.sourceHash) && put(fd, uint32_t(p.width())) &&
         put(fd, uint32_t(p.height())) && put(fd, uint8_t(p.transparent())) &&
         writeAll(fd, p.data(), size_t(p.width()) * p.height() * 4);
  }
  if (::close(fd) != 0) ok = false;
  if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace platform
