/*
 * Counts requests by route and status, their durations in buckets and the outcomes of e-mails, and
 * writes them out as Prometheus text. Threads add to independent atomics with relaxed order, since
 * no other data depends on them. render() reads the same atomics without stopping the writers, so
 * its figures may be a few requests apart.
 */
#include "server/ServerMetrics.h"

#include <cstdio>

namespace server {

// A status outside 100 to 599 is left out of the status counts, as it has no slot, but its
// duration is still recorded.
void ServerMetrics::request(Route route, int status, std::chrono::steady_clock::duration took) {
  const size_t r = size_t(route);
  if (status >= STATUS_LOW && status < STATUS_LOW + STATUS_COUNT)
    _requests[r][size_t(status - STATUS_LOW)].fetch_add(1, std::memory_order_relaxed);
  const double seconds = std::chrono::duration<double>(took).count();
  // Finds the first bound not below the duration: 0.003 s passes 0.0005, 0.001 and 0.0025 and
  // stops at index 3, the bound 0.005. A duration equal to a bound belongs to it, as "le" demands.
  // Above 30 s the index is 14, the extra bucket.
  size_t bucket = 0;
  while (bucket < BUCKETS.size() && seconds > BUCKETS[bucket]) ++bucket;
  // Just this one bucket grows; render() adds them up, which keeps a request to a few additions.
  _latency[r].buckets[bucket].fetch_add(1, std::memory_order_relaxed);
  _latency[r].microseconds.fetch_add(
      (unsigned long long)std::chrono::duration_cast<std::chrono::microseconds>(took).count(),
      std::memory_order_relaxed);
}

std::string ServerMetrics::render(size_t deliveriesQueued, bool limitReachable) const {
  std::string out;
  char line[512];
  out += "# HELP soltarin_requests_total Requests answered, by route and status.\n";
  out += "# TYPE soltarin_requests_total counter\n";
  for (int r = 0; r < ROUTE_COUNT; ++r)
    for (int s = 0; s < STATUS_COUNT; ++s)
      if (auto n = _requests[size_t(r)][size_t(s)].load(std::memory_order_relaxed)) {
        // Combinations with a count of zero are skipped, or 7 routes with 500 statuses would give
        // 3500 lines. Slot 304 is printed as status 404.
        std::snprintf(line, sizeof line, "soltarin_requests_total{route=\"%s\",status=\"%d\"} %llu\n",
                      routeName(Route(r)), s + STATUS_LOW, n);
        out += line;
      }
  out += "# HELP soltarin_request_duration_seconds From a request read whole to its reply written.\n";
  out += "# TYPE soltarin_request_duration_seconds histogram\n";
  for (int r = 0; r < ROUTE_COUNT; ++r) {
    const Latency& latency = _latency[size_t(r)];
    unsigned long long cumulative = 0;
    // Runs one past the bounds, to the extra bucket that is printed as "+Inf".
    for (size_t b = 0; b <= BUCKETS.size(); ++b) {
      // Prometheus buckets include the smaller ones: stored counts 2, 3, 0 are printed as 2, 5, 5.
      cumulative += latency.buckets[b].load(std::memory_order_relaxed);
      if (b < BUCKETS.size())
        std::snprintf(line, sizeof line,
                      "soltarin_request_duration_seconds_bucket{route=\"%s\",le=\"%g\"} %llu\n",
                      routeName(Route(r)), BUCKETS[b], cumulative);
      else
        std::snprintf(line, sizeof line,
                      "soltarin_request_duration_seconds_bucket{route=\"%s\",le=\"+Inf\"} %llu\n",
                      routeName(Route(r)), cumulative);
      out += line;
    }
    // The count reuses the running total, so it equals the "+Inf" line even if requests arrive
    // meanwhile. The sum is kept in microseconds and printed in seconds.
    std::snprintf(line, sizeof line,
                  "soltarin_request_duration_seconds_sum{route=\"%s\"} %.6f\n"
                  "soltarin_request_duration_seconds_count{route=\"%s\"} %llu\n",
                  routeName(Route(r)),
                  double(latency.microseconds.load(std::memory_order_relaxed)) / 1e6,
                  routeName(Route(r)), cumulative);
    out += line;
  }
  // Indexed by the Mail values, so the names must stay in the order Sent, Refused, Failed.
  static const char* kMailNames[MAIL_KINDS] = {"sent", "refused", "failed"};
  out += "# HELP soltarin_emails_total E-mails sent, refused before the relay (limit, store down, busy, stopping) and failed (relay, reader gone).\n";
  out += "# TYPE soltarin_emails_total counter\n";
  for (int k = 0; k < MAIL_KINDS; ++k) {
    std::snprintf(line, sizeof line, "soltarin_emails_total{outcome=\"%s\"} %llu\n", kMailNames[k],
                  _mails[size_t(k)].load(std::memory_order_relaxed));
    out += line;
  }
  // These six lines share the 512-byte buffer, and snprintf would cut longer text without a word.
  std::snprintf(line, sizeof line,
                "# HELP soltarin_deliveries_queued E-mails waiting for or being handed to the relay.\n"
                "# TYPE soltarin_deliveries_queued gauge\nsoltarin_deliveries_queued %zu\n"
                "# HELP soltarin_limit_store_up Whether the store of the e-mail limit answers.\n"
                "# TYPE soltarin_limit_store_up gauge\nsoltarin_limit_store_up %d\n",
                deliveriesQueued, limitReachable ? 1 : 0);
  out += line;
  return out;
}

}  // namespace server
