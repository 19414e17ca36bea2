#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace platform {

// Limits of one HttpClient's requests. No request may run forever or fill memory.
struct HttpOptions {
  std::chrono::milliseconds connectTimeout{10000};
  // The whole request, redirects included.
  std::chrono::milliseconds totalTimeout{30000};
  // Decoded reply body; a longer reply is aborted while it arrives.
  size_t maxReplyBytes = 1024 * 1024;
  long maxRedirects = 5;
  std::string userAgent = "Soltarin/1.0";
};

}  // namespace platform
