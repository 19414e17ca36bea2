#pragma once

#include <map>
#include <string>
#include <string_view>

#include "server/ReadingType.h"

namespace server {

// The reading catalogue the application ships: the positions of each reading type.
class ReadingCatalogue {
 public:
  // False (and `error` set) unless the document is well-formed and names at least one type
  // whose number of positions matches its numberOfCards.
  bool load(std::string_view xml, std::string* error = nullptr);
  bool loadFile(const std::string& path, std::string* error = nullptr);

  const ReadingType* type(int type) const;

 private:
  std::map<int, ReadingType> _types;
};

}  // namespace server
