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
  // Requests nobody waits on (a check made at start-up): one made while the library opens
  // starts once it is open, and no frame of a headless run is held up for it. Other requests
  // start at the frame after they are made there, so scripted runs play the same every time.
  bool background = false;
};

}  // namespace platform
