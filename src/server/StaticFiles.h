#pragma once

#include <string>
#include <string_view>

namespace server {

// Maps a request's path onto the files below a folder, never outside it: no "..", no hidden
// names, no link that leads out.
class StaticFiles {
 public:
  struct Lookup {
    enum Result { Found, NotFound, Redirect, Invalid };
    Result result = NotFound;
    std::string path;         // Found: the file
    std::string location;     // Redirect: the path with a final "/"
    std::string contentType;  // Found
  };

  explicit StaticFiles(std::string root);

  // `urlPath` is the request's path as sent (still %-escaped), starting with "/". A folder
  // answers with its index.html.
  Lookup find(std::string_view urlPath) const;
  static std::string contentType(std::string_view fileName);

 private:
  std::string _root;  // canonical, no final "/"
};

}  // namespace server
