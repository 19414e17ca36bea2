/*
 * Gives a test a uniquely named folder and small helpers to write, read and find files in it by
 * name. The folder lives as long as the object.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// A fresh folder below the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  // mkdtemp replaces the X's in `pattern` itself, so afterwards it holds the real path. On failure
  // the path stays empty.
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "soltarin-io-XXXXXX").string();
    _path = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  // The error code keeps remove_all from throwing out of a destructor.
  ~TempDir() {
    std::error_code ec;
    if (!_path.empty()) std::filesystem::remove_all(_path, ec);
  }
  // A copy would remove the same folder a second time.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return _path; }
  std::string file(const std::string& name) const { return _path + "/" + name; }

  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
  }
  std::string read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(file(name)); }

 private:
  std::string _path;
};
