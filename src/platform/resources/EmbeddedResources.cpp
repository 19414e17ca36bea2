/*
 * Maps names to views of bytes that are never copied, so data passed to add() must stay valid as
 * long as lookups are made.
 */
#include "platform/resources/EmbeddedResources.h"

#include <map>

namespace platform {

namespace {
// Built on first call, so registration during static initialisation works in whatever order files
// are initialised.
std::map<std::string, std::string_view>& table() {
  // What is built into the executable, registered once before anything runs.
  static std::map<std::string, std::string_view> t;
  return t;
}
}  // namespace

void EmbeddedResources::add(std::string name, const unsigned char* data, size_t size) {
  // A repeated name replaces the earlier entry.
  table()[std::move(name)] = std::string_view(reinterpret_cast<const char*>(data), size);
}

std::string_view EmbeddedResources::get(const std::string& name) {
  auto it = table().find(name);
  return it == table().end() ? std::string_view() : it->second;
}

bool EmbeddedResources::has(const std::string& name) {
  return table().count(name) != 0;
}

std::vector<std::string> EmbeddedResources::names() {
  std::vector<std::string> out;
  for (auto& [k, v] : table()) out.push_back(k);
  return out;
}

}  // namespace platform
