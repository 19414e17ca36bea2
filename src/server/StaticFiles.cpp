/*
 * Resolves a request path in two stages. find first checks the decoded text segment by segment,
 * then lets the file system resolve links and compares the result with the canonical root. Both
 * stages are needed: the text check cannot see links, and the comparison cannot tell a hidden name
 * from an ordinary one.
 */
#include "server/StaticFiles.h"

#include <filesystem>

#include "server/QueryString.h"

namespace fs = std::filesystem;

namespace server {

namespace {

bool endsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

StaticFiles::StaticFiles(std::string root) {
  std::error_code ec;
  fs::path canonical = fs::canonical(root, ec);
  // A root that cannot be resolved is kept as given instead of failing here.
  _root = ec ? root : canonical.string();
  while (_root.size() > 1 && _root.back() == '/') _root.pop_back();
}

StaticFiles::Lookup StaticFiles::find(std::string_view urlPath) const {
  Lookup lookup;
  auto decoded = QueryString::decodePath(urlPath);
  if (!decoded || decoded->empty() || decoded->front() != '/') {
    lookup.result = Lookup::Invalid;
    return lookup;
  }
  std::string relative;
  size_t start = 1;
  while (start < decoded->size()) {
    size_t end = decoded->find('/', start);
    if (end == std::string::npos) end = decoded->size();
    std::string_view segment = std::string_view(*decoded).substr(start, end - start);
    // The leading dot covers ".", ".." and hidden names at once. "/a//b" has an empty segment and
    // is Invalid, while the final slash of "/a/" starts no further segment and passes.
    if (segment.empty() || segment.front() == '.' || segment.find('\\') != std::string_view::npos) {
      lookup.result = Lookup::Invalid;
      return lookup;
    }
    for (unsigned char c : segment)
      if (c < 0x20 || c == 0x7F) {
        lookup.result = Lookup::Invalid;
        return lookup;
      }
    relative += "/";
    relative += segment;
    start = end + 1;
  }

  std::error_code ec;
  fs::path candidate = fs::canonical(_root + relative, ec);
  if (ec) return lookup;
  const std::string resolved = candidate.string();
  // The added "/" keeps out siblings: with the root /srv/site, the path /srv/site-old/x shares the
  // bare prefix but is not below it. Equality admits the root folder itself.
  if (resolved != _root && resolved.rfind(_root + "/", 0) != 0) return lookup;
  if (fs::is_directory(candidate, ec)) {
    // Without the final slash a browser would resolve the index page's relative links against the
    // parent folder.
    if (!endsWith(urlPath, "/")) {
      lookup.result = Lookup::Redirect;
      // Built from the path as sent, so its escapes stay valid in the new address.
      lookup.location = std::string(urlPath) + "/";
      return lookup;
    }
    candidate /= "index.html";
    // An index that is a link out of the folder is not served either.
    fs::path index = fs::canonical(candidate, ec);
    if (ec || index.string().rfind(_root + "/", 0) != 0) return Lookup{};
    candidate = index;
  }
  if (!fs::is_regular_file(candidate, ec)) return lookup;
  lookup.result = Lookup::Found;
  lookup.path = candidate.string();
  lookup.contentType = contentType(lookup.path);
  return lookup;
}

std::string StaticFiles::contentType(std::string_view name) {
  static const std::pair<const char*, const char*> kTypes[] = {
      {".html", "text/html; charset=utf-8"},
      {".htm", "text/html; charset=utf-8"},
      {".xml", "application/xml"},
      {".css", "text/css; charset=utf-8"},
      {".js", "text/javascript"},
      {".json", "application/json"},
      {".txt", "text/plain; charset=utf-8"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".png", "image/png"},
      {".svg", "image/svg+xml"},
      {".ico", "image/x-icon"},
      {".webp", "image/webp"}};
  // The comparison is case-sensitive: "a.jpg" is image/jpeg, "a.JPG" gets the general binary type.
  for (auto [extension, type] : kTypes)
    if (endsWith(name, extension)) return type;
  return "application/octet-stream";
}

}  // namespace server
