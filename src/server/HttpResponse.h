#pragma once

#include <string>
#include <utility>
#include <vector>

#include "server/Route.h"

namespace server {

// A reply: a status, headers and either a body or a file to send.
struct HttpResponse {
  int status = 200;
  std::string contentType = "text/plain; charset=utf-8";
  std::string body;
  std::string filePath;  // when set, the body is this file
  std::vector<std::pair<std::string, std::string>> headers;
  bool close = false;  // end the connection after this reply
  Route route = Route::Other;

  static HttpResponse text(int status, std::string body) {
    HttpResponse r;
    r.status = status;
    r.body = std::move(body);
    return r;
  }
  static HttpResponse html(int status, std::string body) {
    HttpResponse r;
    r.status = status;
    r.contentType = "text/html; charset=utf-8";
    r.body = std::move(body);
    return r;
  }
};

}  // namespace server
