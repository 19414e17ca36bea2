#pragma once

#include <string>
#include <vector>

#include "app/Screen/Screen.h"

namespace app {

// Shown instead of the screens when the files they are made from could not be read: it names
// what is missing, so the installation can be repaired.
class ScreenError : public Screen {
 public:
  explicit ScreenError(const std::vector<std::string>& pMissing);
  const std::string& message() const { return _message; }

 private:
  std::string _message;
};

}  // namespace app
