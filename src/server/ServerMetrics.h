#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <string>

#include "server/Route.h"

namespace server {

// Counters of what the server did, read by the operator in the Prometheus text format. Lock-free:
// every request counts itself.
class ServerMetrics {
 public:
  enum class Mail { Sent, Refused, Failed };
  static constexpr int MAIL_KINDS = 3;

  void request(Route route, int status, std::chrono::steady_clock::duration took);
  void mail(Mail kind) { _mails[size_t(kind)].fetch_add(1, std::memory_order_relaxed); }
  // The exposition text, with the deliveries queued now as a gauge.
  std::string render(size_t deliveriesQueued, bool limitReachable) const;

 private:
  static constexpr int STATUS_LOW = 100, STATUS_COUNT = 500;
  static constexpr std::array<double, 14> BUCKETS = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                     0.05,   0.1,   0.25,   0.5,   1,    2.5,
                                                     5,      30};
  struct Latency {
    std::array<std::atomic<unsigned long long>, BUCKETS.size() + 1> buckets{};
    std::atomic<unsigned long long> microseconds{0};
  };

  std::array<std::array<std::atomic<unsigned long long>, STATUS_COUNT>, ROUTE_COUNT> _requests{};
  std::array<Latency, ROUTE_COUNT> _latency{};
  std::array<std::atomic<unsigned long long>, MAIL_KINDS> _mails{};
};

}  // namespace server
