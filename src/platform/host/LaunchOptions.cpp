/*
 * Turns the command line into the options of a run, or into an exit status and a message when
 * there is nothing to run. makeParser ties the options to the fields of one object, so parsing
 * writes straight into it; parse and help both build their parser there and so print the same
 * usage. CLI11 reports help, version and mistakes by throwing, and parse gives each its status.
 * Leftover words are checked after that, and an export or import turns `headless` on last.
 */
#include "platform/host/LaunchOptions.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <sstream>
#include <vector>

#include "platform/base/ProgramInfo.h"
#include "platform/host/DisplayScale.h"
#include "platform/native/DeviceProfile.h"

namespace platform {

namespace {

// Plain text tied to no constant: a changed EXIT_OK, EXIT_CANNOT_RUN or EXIT_USAGE has to be
// changed here too.
constexpr const char* kFooter =
    "Exit status: 0 when the run ends normally (and for --help, --version); 1 when it cannot\n"
    "go on (no display, a library or a script that cannot be used); 2 for a mistake on the\n"
    "command line; 3 when a run without a window cannot load the application's files; 4 when\n"
    "another instance runs on the same data folder.";

// The parser holds references to the fields of `o`, so `o` must stay in place and outlive any
// parsing.
std::unique_ptr<CLI::App> makeParser(LaunchOptions& o) {
  auto app = std::make_unique<CLI::App>(
      "Soltarin: oracle cards, a deck of 44 and its readings, in a desktop window or emulating "
      "the phones and tablets of its device profiles.",
      "soltarin");
  app->footer(kFooter);
  app->set_version_flag("-V,--version", std::string("soltarin ") + ProgramInfo::VERSION,
                        "Print the version and exit");
  app->set_help_flag("-h,--help", "Print this help and exit");
  // Left over words are named in order below, rather than listed backwards by CLI11.
  app->allow_extras();
  // An unknown name fails while parsing and ends as a usage mistake; without the option the field
  // stays empty.
  app->add_option("--device", o.device, "Device profile to run as (default linux)")
      ->type_name("NAME")
      ->check(CLI::IsMember(DeviceProfile::names()));
  app->add_option("--data-dir", o.dataDir,
                  "Folder of the journal and the thumbnails (default: the XDG folders)")
      ->type_name("DIR");
  app->add_option("--server", o.server, "Address of the maker's web server")->type_name("URL");
  app->add_option("--locale", o.locale,
                  "Language of the texts (en, fr, ...); one the build does not offer falls back "
                  "to English")
      ->type_name("CODE");
  app->add_option("--app-dir", o.appDir,
                  "Folder holding Assets/ (default: found from the program's own place)")
      ->type_name("DIR");
  // Taken as text so that DisplayScale::parse sets the rule: "5" gives nothing and is thrown as a
  // mistake. The limits in the message are written out, and must follow MIN_SCALE and MAX_SCALE.
  app->add_option_function<std::string>(
         "--scale",
         [&o](const std::string& v) {
           o.scale = DisplayScale::parse(v);
           if (!o.scale) throw CLI::ValidationError("--scale", "needs a number from 0.5 to 4");
         },
         "Scale of the window (default: the display's, from GDK_SCALE or Xft.dpi)")
      ->type_name("F");
  app->add_flag("--reduced-motion", o.reducedMotion,
                "Short cross-fades in place of moves, flips and page turns");
  app->add_flag("--headless", o.headless, "Run without a window, on a virtual clock");
  app->add_option("--script", o.script, "Play a script of taps, keys and screenshots")
      ->type_name("FILE");
  app->add_option("--out", o.outDir, "Folder of the script's screenshots (default .)")
      ->type_name("DIR");
  auto* exportJournal =
      app->add_option("--export-journal", o.exportJournal,
                      "Write the journal to FILE.json or FILE.pdf, without a window, and exit")
          ->type_name("FILE");
  // Excluding the export makes a command line with both a parse error, so a run has at most one of
  // the two.
  app->add_option("--import-journal", o.importJournal,
                  "Merge the readings of FILE.json into the journal, without a window, and exit")
      ->type_name("FILE")
      ->excludes(exportJournal);
  return app;
}

}  // namespace

std::string LaunchOptions::help() {
  // Only gives the options something to bind to; nothing is parsed into it.
  LaunchOptions o;
  return makeParser(o)->help();
}

std::optional<LaunchOptions> LaunchOptions::parse(int argc, const char* const* argv,
                                                  int& exitStatus, std::string& message) {
  LaunchOptions o;
  auto app = makeParser(o);
  // CLI11 derives its help and version exceptions from ParseError, so their handlers must come
  // before the general one, or --help would end with EXIT_USAGE.
  try {
    app->parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    exitStatus = EXIT_OK;
    message = app->help();
    return std::nullopt;
  } catch (const CLI::CallForVersion& e) {
    exitStatus = EXIT_OK;
    message = std::string(e.what()) + "\n";
    return std::nullopt;
  } catch (const CLI::ParseError& e) {
    exitStatus = EXIT_USAGE;
    message = std::string("soltarin: ") + e.what() + "\n" + app->help();
    return std::nullopt;
  }
  // Only the first leftover is named: "--foo" is an unknown option, "foo" is unexpected.
  if (std::vector<std::string> left = app->remaining(); !left.empty()) {
    const std::string& word = left.front();
    exitStatus = EXIT_USAGE;
    message = "soltarin: " + std::string(word.starts_with("-") ? "unknown option " : "unexpected ") +
              word + "\n" + app->help();
    return std::nullopt;
  }
  // Both run without a window.
  if (!o.exportJournal.empty() || !o.importJournal.empty()) o.headless = true;
  exitStatus = EXIT_OK;
  message.clear();
  return o;
}

}  // namespace platform
