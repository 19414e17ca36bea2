#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/display/MovieClip.h"

namespace platform {

// A decoded layout: its pictures are decoded once and shared; every instantiate() builds a
// new tree of display objects over them.
class LayoutDefinition {
 public:
  virtual ~LayoutDefinition() = default;
  virtual MovieClipPtr instantiate() const = 0;

  // Class names the layout declares.
  const std::vector<std::string>& classes() const { return _classes; }
  bool definesClass(const std::string& name) const {
    return std::find(_classes.begin(), _classes.end(), name) != _classes.end();
  }

 protected:
  std::vector<std::string> _classes;
};

}  // namespace platform
