#pragma once

#include <memory>

#include "platform/host/HeadlessHost.h"
#include "platform/host/Runtime.h"

namespace testsupport {

// A fresh platform for one case: its runtime is current from the start (so the case may set the
// device, the folders or the openers first), and a headless host takes it over when the case
// asks for a screen.
class FreshRuntime {
 public:
  platform::HeadlessHost& host(int width = 640, int height = 960) {
    if (!_host)
      _host = std::make_unique<platform::HeadlessHost>(width, height, std::move(_runtime));
    return *_host;
  }
  bool hasHost() const { return _host != nullptr; }
  platform::Runtime& runtime() { return _host ? _host->runtime() : *_runtime; }

 private:
  std::unique_ptr<platform::Runtime> _runtime = std::make_unique<platform::Runtime>();
  std::unique_ptr<platform::HeadlessHost> _host;
};

}  // namespace testsupport
