#pragma once

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/host/HeadlessHost.h"
#include "platform/host/Runtime.h"

namespace testsupport {

// A fresh platform for one case: its runtime is current from the start (so the case may set the
// device, the folders or the openers first), and a headless host takes it over when the case
// asks for a screen. Its storage folder is an empty one of its own, removed at the end: cases
// that run at the same time never share a record.
class FreshRuntime {
 public:
  FreshRuntime() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "soltarin-case-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder for " + pattern);
    _storage = pattern;
    _runtime->io.paths.setStorageFolder(_storage);
  }
  ~FreshRuntime() {
    _host.reset();
    _runtime.reset();
    std::error_code ec;
    std::filesystem::remove_all(_storage, ec);
  }
  FreshRuntime(const FreshRuntime&) = delete;
  FreshRuntime& operator=(const FreshRuntime&) = delete;

  platform::HeadlessHost& host(int width = 640, int height = 960) {
    if (!_host)
      _host = std::make_unique<platform::HeadlessHost>(width, height, std::move(_runtime));
    return *_host;
  }
  bool hasHost() const { return _host != nullptr; }
  platform::Runtime& runtime() { return _host ? _host->runtime() : *_runtime; }

 private:
  std::string _storage;
  std::unique_ptr<platform::Runtime> _runtime = std::make_unique<platform::Runtime>();
  std::unique_ptr<platform::HeadlessHost> _host;
};

}  // namespace testsupport
