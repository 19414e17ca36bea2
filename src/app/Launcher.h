#pragma once

#include <memory>
#include <string>

#include "app/Main.h"
#include "platform/host/Host.h"
#include "platform/host/LaunchOptions.h"

namespace app {

// Sets the program up from its command line and starts the application on a host.
class Launcher {
 public:
  // Device profile, folders, settings and language. False (with `error`) for an unknown device
  // or an unusable value.
  static bool configure(const platform::LaunchOptions& pOptions, std::string& error);
  // Pixel size of the stage for the current device, and the window that shows it on a desktop
  // of `desktopWidth` x `desktopHeight` (the device's screen zoomed to fit).
  static void stageSize(int& width, int& height);
  // `scale`: the display's (2 on a 192-dpi screen).
  static void windowSize(int desktopWidth, int desktopHeight, int& width, int& height,
                         double scale = 1);
  // Makes the entry object and puts it on the host's stage. `desktopWidth` x `desktopHeight`
  // is the real desktop a windowed device shows on (0: the profile's own screen).
  static std::shared_ptr<Main> start(platform::Host& pHost, int desktopWidth = 0,
                                     int desktopHeight = 0);
  // Ends the running application as a quit would, without a final save, and starts it again
  // on the same host, with the same settings and data folder: what a user's relaunch sees.
  static std::shared_ptr<Main> restart(platform::Host& pHost, std::shared_ptr<Main> pMain,
                                       int desktopWidth = 0, int desktopHeight = 0);
  // Every singleton, the asset registry, tweens, the loop and the application object's exit
  // request and listeners back to how a run starts.
  static void resetRunState();

  // Ends the process with `status` at once, the way a quit ends it: a store of files under way
  // is given up first, and nothing else is torn down. What the next run needs was written when
  // it changed; the display tree, the services and the runtime hold only memory, which the
  // system takes back faster than the program could free it piece by piece. In builds with
  // the leak checker, it checks first.
  [[noreturn]] static void exitNow(int status);

  // What --export-journal or --import-journal asks, on the application started and loaded:
  // 0 with `pMessage` saying what was done, or 1 with it saying why not.
  static int transferJournal(const platform::LaunchOptions& pOptions, std::string& pMessage);

  // The exit status of a run without a window that started `pMain`.
  static constexpr int EXIT_CANNOT_START = 3;
  // The exit status of a start refused because another running instance has the data folder.
  static constexpr int EXIT_FOLDER_IN_USE = 4;
  // Holds the data folder for the rest of the process, so no second instance saves over this
  // one's journal. False, with `pTitle` and `pMessage` for the user, when another running
  // instance holds it. A folder that cannot be locked at all (read-only) is not refused: nothing
  // can be saved there, which the run reports by itself.
  static bool claimDataFolder(std::string& pTitle, std::string& pMessage);
  // EXIT_CANNOT_START, with `pMessage` naming the files, when the start-up could not load what
  // the screens are made from; 0 once the screens are up. A start-up still under way is given
  // up to `pSeconds` more on `pHost` to end.
  static int headlessExitStatus(platform::Host& pHost, const Main& pMain, std::string& pMessage,
                                double pSeconds = 30);
};

}  // namespace app
