#pragma once

namespace server {

// What a request asked for, as the metrics count it: a small fixed set, never the path itself.
enum class Route { File, Picture, ReadingPage, EmailScript, Health, Metrics, Other };
constexpr int ROUTE_COUNT = 7;

inline const char* routeName(Route route) {
  switch (route) {
    case Route::File: return "file";
    case Route::Picture: return "picture";
    case Route::ReadingPage: return "reading_page";
    case Route::EmailScript: return "email_script";
    case Route::Health: return "healthz";
    case Route::Metrics: return "metrics";
    case Route::Other: break;
  }
  return "other";
}

}  // namespace server
