/*
 * Keeps window geometry as JSON in one record, with an entry per profile. Loading yields a
 * geometry only when all four numbers pass their checks; saving replaces one entry and writes the
 * whole record back.
 */
#include "platform/host/WindowPlacement.h"

#include <filesystem>

#include "platform/io/RecordStore.h"

namespace platform {

namespace {
constexpr const char* RECORD = "window";
}

WindowPlacement::WindowPlacement(std::string folder, std::string profile)
    : _folder(std::move(folder)), _profile(std::move(profile)) {}

std::optional<WindowPlacement::Geometry> WindowPlacement::load() const {
  // A first run leaves the folder as it is: nothing is made until there is something to keep.
  std::error_code ec;
  // With the error code passed, a folder that cannot be examined counts as absent instead of
  // throwing.
  if (_folder.empty() || !std::filesystem::is_directory(_folder, ec)) return std::nullopt;
  nlohmann::json all = RecordStore(_folder).read(RECORD);
  auto it = all.find(_profile);
  if (it == all.end() || !it->is_object()) return std::nullopt;
  const nlohmann::json& e = *it;
  auto integer = [&](const char* key, int& out) {
    auto f = e.find(key);
    if (f == e.end() || !f->is_number_integer()) return false;
    long long v = f->get<long long>();
    // Checked while still wide, so a huge number is refused rather than wrapped into a plausible
    // int. Negatives pass, as x and y may need them.
    if (v < -MAX_SIZE * 4LL || v > MAX_SIZE * 4LL) return false;
    out = int(v);
    return true;
  };
  Geometry g;
  if (!integer("x", g.x) || !integer("y", g.y) || !integer("width", g.width) ||
      !integer("height", g.height))
    return std::nullopt;
  // Sizes need tighter limits than the fourfold range shared with x and y.
  if (g.width < MIN_SIZE || g.height < MIN_SIZE || g.width > MAX_SIZE || g.height > MAX_SIZE)
    return std::nullopt;
  g.maximized = e.value("maximized", false);
  g.fullscreen = e.value("fullscreen", false);
  return g;
}

bool WindowPlacement::save(const Geometry& g) const {
  if (_folder.empty()) return false;
  RecordStore store(_folder);
  // Read first, so the other profiles' entries survive the write.
  nlohmann::json all = store.read(RECORD);
  all[_profile] = {{"x", g.x},           {"y", g.y},
                   {"width", g.width},   {"height", g.height},
                   {"maximized", g.maximized}, {"fullscreen", g.fullscreen}};
  // Losing the last move to a crash costs nothing worth a sync.
  return store.write(RECORD, all, RecordStore::Durability::Relaxed);
}

}  // namespace platform
