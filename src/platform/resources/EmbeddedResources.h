#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Files built into the executable, by their path below the resources folder
// ("fonts/Cinzel-Bold.ttf", "CardsTexts.xml").
class EmbeddedResources {
 public:
  static void add(std::string name, const unsigned char* data, size_t size);
  // Empty view when there is no such resource.
  static std::string_view get(const std::string& name);
  static bool has(const std::string& name);
  static std::vector<std::string> names();
};

}  // namespace platform
