/*
 * Turns launch options into process-wide state and then starts, restarts and ends the application
 * on a host. configure() comes first: it makes the device profile current, which start() and the
 * size methods read, and sets the storage folder that claimDataFolder() locks. start() puts a new
 * Main on the stage, and restart() clears the run's shared state before calling it again.
 * exitNow() leaves without unwinding, so it settles pending file work itself. Problems are handed
 * back as text with a false or nonzero result, for the caller to show.
 */
#include "app/Launcher.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/Sanitizers.h"
#ifdef PLATFORM_ADDRESS_SANITIZER
#include <sanitizer/lsan_interface.h>
#endif

#include "app/Cards/ThumbnailsFactory.h"
#include "app/Readings/JournalTransfer.h"
#include "app/Settings.h"
#include "app/Tools/ApplicationManager.h"
#include "app/Tools/DeviceEnvironment.h"
#include "app/Tools/ServicesSetup.h"
#include "larkmoss/tools/AssetLoader.h"
#include "larkmoss/tools/DeviceFacts.h"
#include "larkmoss/tools/SingletonRegistry.h"
#include "platform/anim/Tween.h"
#include "platform/events/NativeApplication.h"
#include "platform/events/RunLoop.h"
#include "platform/io/AppPaths.h"
#include "platform/io/FolderLock.h"
#include "platform/native/AlertDialog.h"
#include "platform/native/DeviceInfo.h"
#include "platform/native/DeviceProfile.h"

namespace app {

using platform::DeviceProfile;

namespace {
// "reducedMotion": true in the user's preferences file ($XDG_CONFIG_HOME/soltarin/preferences.json).
bool preferredReducedMotion() {
  // Whatever goes wrong here counts as no preference: no folder, no file, bad JSON, or a value
  // that is not a real boolean, such as "true" in quotes.
  const std::string folder = platform::AppPaths::userConfigFolder();
  if (folder.empty()) return false;
  std::ifstream in(folder + "/preferences.json", std::ios::binary);
  if (!in) return false;
  std::string text;
  // At most 64 << 10 = 65536 bytes are read. A shorter file ends the read early, and gcount() then
  // trims the buffer to what arrived.
  text.resize(64 << 10);
  in.read(text.data(), std::streamsize(text.size()));
  text.resize(size_t(in.gcount()));
  // With exceptions turned off, a parse error gives a discarded value, which the is_object() test
  // below rejects.
  nlohmann::json prefs = nlohmann::json::parse(text, nullptr, false);
  if (!prefs.is_object()) return false;
  auto it = prefs.find("reducedMotion");
  return it != prefs.end() && it->is_boolean() && it->get<bool>();
}
}  // namespace

// A false return may come after the folders and settings have been changed, but before the profile
// is made current and the services are installed, so the caller must not go on to start().
bool Launcher::configure(const platform::LaunchOptions& o, std::string& error) {
  std::string name = o.device.empty() ? "linux" : o.device;
  auto profile = DeviceProfile::byName(name);
  if (!profile) {
    error = "unknown device " + name + " (one of:";
    for (auto& n : DeviceProfile::names()) error += " " + n;
    error += ")";
    return false;
  }
  if (!o.appDir.empty()) platform::AppPaths::shared().setApplicationFolder(o.appDir);
  if (!o.dataDir.empty()) platform::AppPaths::shared().setStorageFolder(o.dataDir);
  Settings::loadDefault();
  // Either source can turn reduced motion on; neither can turn it off against the other.
  platform::Tween::setReducedMotion(o.reducedMotion || preferredReducedMotion());
  // Applied after loadDefault(), so the command line has the last word. An empty option keeps the
  // address already in the settings.
  if (!o.server.empty() && !Settings::setServerBasePath(o.server)) {
    error = "--server needs an http:// or https:// address";
    return false;
  }
  if (!o.locale.empty()) {
    if (!Settings::isLanguageCode(o.locale)) {
      error = "--locale needs a language code such as en or fr";
      return false;
    }
    // A locale such as fr_FR or fr-CA asks for its language.
    std::string language = o.locale.substr(0, o.locale.find_first_of("-_"));
    // For "FR-ca" the separator is at 2, which leaves "FR" and then "fr"; without a separator the
    // whole code is kept. The parameter is unsigned char because tolower() is undefined for
    // negative values.
    std::transform(language.begin(), language.end(), language.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    // The texts fall back to English for a language the settings do not offer.
    std::vector<std::string> offered = Settings::supportedLocales();
    // An unoffered language is no error: it earns a warning on stderr, is set all the same, and
    // the start continues.
    if (std::find(offered.begin(), offered.end(), language) == offered.end()) {
      std::string list;
      for (auto& l : offered) list += (list.empty() ? "" : ", ") + l;
      std::fprintf(stderr,
                   "soltarin: --locale %s: the texts are in %s only here; showing them in "
                   "English\n",
                   o.locale.c_str(), list.c_str());
    }
    Settings::setLocale(language);
    // Written before setCurrent() below, so the profile becomes current with the chosen language
    // already in it.
    profile->language = language;
  }
  DeviceProfile::setCurrent(*profile);
  // The Android store builds ask for server messages over plain HTTP.
  const auto facts = larkmoss::tools::DeviceFacts::of(*profile);
  Settings::setPlainHttpServer(facts.android || facts.amazon);
  ApplicationManager::setEnvironment(std::make_shared<DeviceEnvironment>(o.headless));
  ServicesSetup::install();
  return true;
}

bool Launcher::claimDataFolder(std::string& pTitle, std::string& pMessage) {
  // Held to the end of the process: the folder is this program's while it runs.
  static std::unique_ptr<platform::FolderLock> held;
  // Once the lock is held, later calls succeed without trying to take it again.
  if (held) return true;
  const std::string& folder = platform::AppPaths::shared().storageFolder();
  platform::FolderLock::Status status;
  pid_t holder = 0;
  std::string error;
  held = platform::FolderLock::acquire(folder, status, holder, error);
  // Only a folder in use refuses the start. After another failure held stays null, the run goes on
  // without a lock, and a later call would try again.
  if (status != platform::FolderLock::Status::InUse) return true;
  pTitle = "Soltarin is already running";
  pMessage = "Soltarin is already running on the data folder " + folder +
             (holder > 0 ? " (process " + std::to_string(holder) + ")" : std::string()) +
             ". Close it first: two at once would save over each other's journal.";
  return false;
}

int Launcher::transferJournal(const platform::LaunchOptions& pOptions, std::string& pMessage) {
  auto plural = [](size_t n) { return std::to_string(n) + (n == 1 ? " reading" : " readings"); };
  const auto& entries = ApplicationManager::instance().journal.entries;
  // Export is checked first, so when both options are given only the export is done.
  if (!pOptions.exportJournal.empty()) {
    if (!JournalTransfer::exportJournal(entries, pOptions.exportJournal, true, pMessage))
      return 1;
    pMessage = plural(entries.size()) + " exported to " + pOptions.exportJournal;
    return 0;
  }
  size_t added = 0;
  // Taken before the import because entries refers to the live journal, whose size may change
  // meanwhile. With 3 before and 2 added, the message says the journal holds 5 readings.
  const size_t before = entries.size();
  if (!JournalTransfer::importJournal(pOptions.importJournal, added, pMessage)) return 1;
  pMessage = plural(added) + " imported from " + pOptions.importJournal + "; the journal holds " +
             plural(before + added);
  return 0;
}

void Launcher::stageSize(int& width, int& height) {
  const DeviceProfile& p = DeviceProfile::current();
  width = p.stageWidth();
  height = p.stageHeight();
}

void Launcher::windowSize(int desktopWidth, int desktopHeight, int& width, int& height,
                          double scale) {
  stageSize(width, height);
  // Room for the window's frame and the desktop's panels.
  double k = std::min({scale, (desktopWidth - 40.0) / width, (desktopHeight - 80.0) / height});
  // A 640x960 stage on a 1366x768 desktop at scale 1 is limited by height: k = 688 / 960, or about
  // 0.717, giving 459x688. The lower bound of 1 covers a desktop smaller than the margins, where k
  // would be zero or negative.
  width = std::max(1, int(std::lround(width * k)));
  height = std::max(1, int(std::lround(height * k)));
}

std::shared_ptr<Main> Launcher::start(platform::Host& pHost, int desktopWidth, int desktopHeight) {
  const DeviceProfile& p = DeviceProfile::current();
  if (p.windowed && desktopWidth > 0 && desktopHeight > 0)
    pHost.setScreenResolution(desktopWidth, desktopHeight);
  else
    pHost.setScreenResolution(p.screenWidth, p.screenHeight);
  pHost.setBackKeyExits(p.backKey);
  // While the application handles the Back key itself, an unprevented one no longer ends it.
  bool backKey = p.backKey;
  // The observer captures only a bool and looks up the host when called, so it holds no reference
  // to pHost. Back ends the program only if the device has the key and the application is not
  // handling it.
  platform::DeviceInfo::setBackButtonObserver([backKey](bool handled) {
    if (platform::Host* host = platform::Host::current())
      host->setBackKeyExits(backKey && !handled);
  });
  // Set before Main is created, so a dialog raised during its creation already has a surface.
  platform::AlertDialog::setSurface(&pHost.stage());
  auto main = Main::create();
  pHost.stage().addChild(main);
  return main;
}

std::shared_ptr<Main> Launcher::restart(platform::Host& pHost, std::shared_ptr<Main> pMain,
                                        int desktopWidth, int desktopHeight) {
  // The display tree and this reference to Main go before the singletons do, so destructors run
  // from here can still reach them. A caller that keeps its own copy of pMain keeps the old object
  // alive past this point.
  pHost.stage().removeChildren();
  pMain.reset();
  resetRunState();
  return start(pHost, desktopWidth, desktopHeight);
}

// The loop is reset after the singletons, so work they queue while going away is dropped too. The
// data folder lock is a static of claimDataFolder() and stays held across a restart.
void Launcher::resetRunState() {
  larkmoss::tools::SingletonRegistry::resetAll();
  larkmoss::tools::AssetLoader::resetInstance();
  platform::Tween::reset();
  platform::RunLoop::main().reset();
  platform::NativeApplication::instance().resetExit();
  platform::NativeApplication::instance().removeAllListeners();
}

void Launcher::exitNow(int status) {
  // The exists() checks keep the exit from creating a singleton just to shut it down.
  if (ThumbnailsFactory::exists()) ThumbnailsFactory::instance().abandonStoring();
  // The user's own data: a save under way is finished (it runs at normal priority).
  if (ApplicationManager::exists()) ApplicationManager::instance().finishSaves();
#ifdef PLATFORM_ADDRESS_SANITIZER
  // What is still in use is reachable from here; anything lost on the way is reported.
  __lsan_do_leak_check();
#endif
  // _Exit() runs no destructors or atexit handlers and need not write out stdio buffers, so they
  // are flushed here.
  std::fflush(nullptr);
  std::_Exit(status);
}

int Launcher::headlessExitStatus(platform::Host& pHost, const Main& pMain, std::string& pMessage,
                                 double pSeconds) {
  // The engine is dereferenced unchecked, so pMain must already have one.
  const oEngine& engine = *pMain.engine();
  // The time limit is counted in frames, not on a clock: with a frame of 0.02 s, 30 seconds allow
  // up to 1500 steps. The loop ends sooner once the engine runs, a file is reported missing or an
  // exit is requested.
  for (int frames = int(pSeconds / platform::Host::FRAME_SECONDS);
       frames > 0 && !engine.running() && engine.missingAssets().empty() && !pHost.exitRequested();
       --frames)
    pHost.step();
  const std::vector<std::string>& missing = engine.missingAssets();
  if (missing.empty()) return 0;
  pMessage = "cannot start: these files are missing or damaged:";
  for (size_t i = 0; i < missing.size(); ++i) pMessage += (i ? ", " : " ") + missing[i];
  return EXIT_CANNOT_START;
}

}  // namespace app
