#include "platform/host/LaunchOptions.h"

#include "platform/host/DisplayScale.h"

namespace platform {

const char* LaunchOptions::usage() {
  return "usage: soltarin [--device NAME] [--data-dir DIR] [--server URL] [--locale CODE]\n"
         "                [--app-dir DIR] [--scale F] [--reduced-motion]\n"
         "                [--headless --script FILE --out DIR]\n"
         "                [--export-journal FILE.json|FILE.pdf] [--import-journal FILE.json]\n";
}

std::optional<LaunchOptions> LaunchOptions::parse(int argc, const char* const* argv,
                                                  std::string& error) {
  LaunchOptions o;
  const std::map<std::string, std::string LaunchOptions::*> valued = {
      {"--device", &LaunchOptions::device}, {"--data-dir", &LaunchOptions::dataDir},
      {"--server", &LaunchOptions::server}, {"--locale", &LaunchOptions::locale},
      {"--script", &LaunchOptions::script}, {"--out", &LaunchOptions::outDir},
      {"--app-dir", &LaunchOptions::appDir},
      {"--export-journal", &LaunchOptions::exportJournal},
      {"--import-journal", &LaunchOptions::importJournal}};
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--headless") {
      o.headless = true;
      continue;
    }
    if (a == "--reduced-motion") {
      o.reducedMotion = true;
      continue;
    }
    if (a == "--scale") {
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return std::nullopt;
      }
      o.scale = DisplayScale::parse(argv[++i]);
      if (!o.scale) {
        error = "--scale needs a number from 0.5 to 4";
        return std::nullopt;
      }
      continue;
    }
    auto it = valued.find(a);
    if (it == valued.end()) {
      error = "unknown option " + a;
      return std::nullopt;
    }
    if (i + 1 >= argc) {
      error = a + " needs a value";
      return std::nullopt;
    }
    o.*(it->second) = argv[++i];
  }
  if (!o.exportJournal.empty() && !o.importJournal.empty()) {
    error = "--export-journal and --import-journal go one at a time";
    return std::nullopt;
  }
  // Both run without a window.
  if (!o.exportJournal.empty() || !o.importJournal.empty()) o.headless = true;
  return o;
}

}  // namespace platform
