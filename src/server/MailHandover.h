#pragma once

#include <atomic>
#include <chrono>
#include <memory>

namespace server {

// Whether a message may still be handed on: before its deadline, and while the reader who asked
// for it still waits for the answer. A message handed on after that would be sent while its
// reader is told it failed, and sent again when they try once more.
struct MailHandover {
  std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
  std::shared_ptr<const std::atomic<bool>> abandoned;  // set when the reader's connection closed

  bool wanted() const {
    return !(abandoned && abandoned->load()) && std::chrono::steady_clock::now() < deadline;
  }
  std::chrono::milliseconds left() const {
    auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return std::chrono::milliseconds(0);
    return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
  }
};

}  // namespace server
