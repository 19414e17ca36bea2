// appicon: writes the application's icon in the hicolor theme's layout, at every PNG size and
// as a scalable SVG: appicon --out DIR --name APPLICATION_ID
#include <cstdio>
#include <filesystem>
#include <string>

#include "AppIcon.h"
#include "ImageFile.h"

// Returns 0 on success, 1 when an image can't be written and 2 when an option is missing.
int main(int argc, char** argv) {
  std::string out, name;
  // Options are read in pairs, so a last flag without a value is ignored, as is an unknown flag
  // together with its value.
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--out") out = argv[i + 1];
    else if (a == "--name") name = argv[i + 1];
  }
  if (out.empty() || name.empty()) {
    std::fprintf(stderr, "usage: appicon --out DIR --name APPLICATION_ID\n");
    return 2;
  }
  namespace fs = std::filesystem;
  std::string error;
  for (int size : artgen::AppIcon::kSizes) {
    const std::string px = std::to_string(size);
    // A size of 48, for example, goes to DIR/48x48/apps/NAME.png.
    const fs::path folder = fs::path(out) / (px + "x" + px) / "apps";
    fs::create_directories(folder);
    cairo_surface_t* s = artgen::AppIcon::picture(size);
    bool ok = artgen::ImageFile::writePng(s, (folder / (name + ".png")).string(), &error);
    // Destroyed before the result is looked at, so the early return on failure doesn't leak the
    // surface.
    cairo_surface_destroy(s);
    if (!ok) {
      std::fprintf(stderr, "appicon: %s\n", error.c_str());
      return 1;
    }
  }
  const fs::path scalable = fs::path(out) / "scalable" / "apps";
  fs::create_directories(scalable);
  if (!artgen::AppIcon::writeSvg((scalable / (name + ".svg")).string(), &error)) {
    std::fprintf(stderr, "appicon: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
