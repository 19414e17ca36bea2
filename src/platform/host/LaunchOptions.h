#pragma once

#include <optional>
#include <string>

namespace platform {

// The command line of the program (`soltarin --help` lists it).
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

  // Exit statuses of the program.
  static constexpr int EXIT_OK = 0;
  static constexpr int EXIT_CANNOT_RUN = 1;
  static constexpr int EXIT_USAGE = 2;

  // The options of a run; nothing when the command line asks for no run. Then `exitStatus` is
  // EXIT_OK and `message` the text for the standard output (--help, --version), or EXIT_USAGE
  // and the mistake followed by the usage, for the error output.
  static std::optional<LaunchOptions> parse(int argc, const char* const* argv, int& exitStatus,
                                            std::string& message);
  // The text of --help.
  static std::string help();
};

}  // namespace platform
