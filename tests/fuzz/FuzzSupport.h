#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// What every fuzz target shares: the built-in files registered once, and the input as text.
namespace fuzzsupport {

void initialise();

inline std::string_view text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Stops the run as a crash would: the input broke a property the target checks.
[[noreturn]] void broken(const std::string& what);

}  // namespace fuzzsupport
