/*
 * Holds bytes that are owned, borrowed or mapped, told apart by `_data` and `_mapped`. A null
 * `_data` means they are in `_owned`; otherwise it points outside the object, so a move can hand
 * the pointer on. Only a mapping has to be given back, which release() does.
 */
#include "platform/io/FileBytes.h"

#include <sys/mman.h>

#include <utility>

namespace platform {

FileBytes FileBytes::borrowed(std::string_view bytes) {
  FileBytes b;
  b._data = bytes.data();
  b._size = bytes.size();
  // A null `_data` would make view() read `_owned` instead.
  if (!b._data) b._data = "";
  return b;
}

FileBytes FileBytes::map(int fd, size_t size) {
  FileBytes b;
  // mmap refuses a length of zero.
  if (size == 0) return b;
  void* p = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  if (p == MAP_FAILED) return b;
  b._data = static_cast<const char*>(p);
  b._size = size;
  b._mapped = true;
  return b;
}

void FileBytes::dropPages() const {
  // The mapping is private and never written: its pages are the file's, never copies of ours.
  if (_mapped) ::madvise(const_cast<char*>(_data), _size, MADV_DONTNEED);
}

FileBytes::FileBytes(FileBytes&& other) noexcept
    : _owned(std::move(other._owned)),
      _data(std::exchange(other._data, nullptr)),
      _size(std::exchange(other._size, 0)),
      _mapped(std::exchange(other._mapped, false)) {}

FileBytes& FileBytes::operator=(FileBytes&& other) noexcept {
  if (this != &other) {
    // The old mapping must go before its address is overwritten, or it could no longer be
    // unmapped.
    release();
    _owned = std::move(other._owned);
    _data = std::exchange(other._data, nullptr);
    _size = std::exchange(other._size, 0);
    _mapped = std::exchange(other._mapped, false);
  }
  return *this;
}

FileBytes::~FileBytes() {
  release();
}

void FileBytes::release() {
  if (_mapped) ::munmap(const_cast<char*>(_data), _size);
  _owned.clear();
  _data = nullptr;
  _size = 0;
  _mapped = false;
}

}  // namespace platform
