#pragma once

#include <string>

#include "Scene.h"

namespace artgen {

// The motifs a card description may name, each drawn by its own function.
class MotifLibrary {
 public:
  using Draw = void (*)(Scene&);

  // The function for `keyword`, or nullptr when there is none.
  static Draw find(const std::string& keyword);
};

}  // namespace artgen
