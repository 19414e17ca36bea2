#pragma once

#include <optional>
#include <string>

namespace platform {

// Where the window of one device profile was and how large, kept between runs in the record
// "window" of the user's preferences folder: one entry a profile.
class WindowPlacement {
 public:
  // The drawing area's size and the place of the window's frame on the desktop (pixels), and
  // whether it was maximised or full screen: then the size and place are those it goes back to.
  struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
    bool maximized = false, fullscreen = false;
    bool operator==(const Geometry&) const = default;
  };
  // Sizes outside these bounds are not taken back.
  static constexpr int MIN_SIZE = 64, MAX_SIZE = 16384;

  WindowPlacement(std::string folder, std::string profile);

  std::optional<Geometry> load() const;
  // False when it could not be written (the entries of other profiles are kept).
  bool save(const Geometry& g) const;

 private:
  std::string _folder, _profile;
};

}  // namespace platform
