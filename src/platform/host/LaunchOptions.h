#pragma once

#include <map>
#include <optional>
#include <string>

namespace platform {

// The command line: soltarin [--device NAME] [--data-dir DIR] [--server URL] [--locale CODE]
// [--scale F] [--reduced-motion] [--headless] [--script FILE] [--out DIR]
// [--export-journal FILE | --import-journal FILE]. Every option but --headless and
// --reduced-motion takes a value.
struct LaunchOptions {
  bool headless = false;
  std::string device;
  std::string dataDir;
  std::string server;
  std::string locale;
  std::string script;
  std::string outDir = ".";
  std::string appDir;
  // Without a window: the journal written to the file, or a file's readings merged into it.
  std::string exportJournal;
  std::string importJournal;
  // The window's scale when given (else the display's).
  std::optional<double> scale;
  bool reducedMotion = false;

  // Returns nullopt and sets `error` for an unknown option or a missing value.
  static std::optional<LaunchOptions> parse(int argc, const char* const* argv, std::string& error);
  static const char* usage();
};

}  // namespace platform
