#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The bytes of a file, kept as they came: read into memory, mapped read-only from the file
// itself (no copy, and the system may drop and re-read the pages), or borrowed from bytes that
// live as long as the program (built-in files). Move-only.
class FileBytes {
 public:
  FileBytes() = default;
  // Takes the bytes over.
  FileBytes(std::string bytes) : _owned(std::move(bytes)) {}  // NOLINT: bytes are bytes
  // Bytes of static storage, never copied nor freed.
  static FileBytes borrowed(std::string_view bytes);
  // The first `size` bytes of the open file `fd`, mapped read-only; empty when mapping fails.
  // The file must not be cut short while mapped: reading past its new end would fault.
  static FileBytes map(int fd, size_t size);

  FileBytes(FileBytes&& other) noexcept;
  FileBytes& operator=(FileBytes&& other) noexcept;
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;
  ~FileBytes();

  std::string_view view() const { return _data ? std::string_view(_data, _size) : _owned; }
  operator std::string_view() const { return view(); }  // NOLINT: read as the bytes they are
  size_t size() const { return view().size(); }
  bool empty() const { return size() == 0; }
  bool mapped() const { return _mapped; }
  // Mapped bytes leave the process's memory until they are read again, when the system reads
  // them back from its cache of the file: for a reader done with them for now. Nothing happens
  // to bytes held in memory.
  void dropPages() const;

 private:
  void release();

  std::string _owned;
  // Set for mapped and borrowed bytes.
  const char* _data = nullptr;
  size_t _size = 0;
  bool _mapped = false;
};

}  // namespace platform
