#pragma once

#include <string>
#include <vector>

namespace server {

// One kind of reading of the reading catalogue: its positions in order.
struct ReadingType {
  struct Position {
    std::string name;
    std::string information;  // "%name%" already replaced
  };
  int type = 0;
  std::vector<Position> positions;
};

}  // namespace server
