#include <cstdio>
#include <optional>
#include <string>

#include "app/Launcher.h"
#include "larkmoss/tools/ServiceOwner.h"
#include "platform/host/DisplayScale.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/LaunchOptions.h"
#include "platform/host/ScriptPlayer.h"
#include "platform/host/SdlHost.h"
#include "platform/events/NativeApplication.h"
#include "platform/io/AppPaths.h"
#include "platform/native/AlertDialog.h"
#include "platform/native/DeviceProfile.h"
#include "platform/resources/EmbeddedResources.h"

void registerEmbeddedResources();

using namespace platform;

int main(int argc, char** argv) {
  registerEmbeddedResources();
  // Made first so the device and the folders are set before the host (and its window) exists;
  // the host takes it over. The host is declared before the services owner, which holds the
  // run's configuration from the start and is dropped first, so no service outlives the loops
  // and loaders it uses.
  auto runtime = std::make_unique<Runtime>();
  std::optional<HeadlessHost> headlessHost;
  std::optional<SdlHost> windowHost;
  larkmoss::tools::ServiceOwner services;
  int status = LaunchOptions::EXIT_OK;
  std::string error;
  auto options = LaunchOptions::parse(argc, argv, status, error);
  if (!options) {
    std::fputs(error.c_str(), status == LaunchOptions::EXIT_OK ? stdout : stderr);
    return status;
  }
  if (!app::Launcher::configure(*options, error)) {
    std::fprintf(stderr, "soltarin: %s\n%s", error.c_str(), LaunchOptions::help().c_str());
    return LaunchOptions::EXIT_USAGE;
  }
  int sw, sh;
  app::Launcher::stageSize(sw, sh);
  std::string inUseTitle, inUse;
  const bool claimed = app::Launcher::claimDataFolder(inUseTitle, inUse);
  if (!claimed && options->headless) {
    std::fprintf(stderr, "soltarin: %s\n", inUse.c_str());
    return app::Launcher::EXIT_FOLDER_IN_USE;
  }

  if (options->headless) {
    HeadlessHost& host = headlessHost.emplace(sw, sh, std::move(runtime));
    auto main = app::Launcher::start(host);
    if (!options->exportJournal.empty() || !options->importJournal.empty()) {
      // The deck is loaded first: the book draws its pictures and texts.
      std::string failure;
      int status = app::Launcher::headlessExitStatus(host, *main, failure);
      if (status == 0) status = app::Launcher::transferJournal(*options, failure);
      std::fprintf(status == 0 ? stdout : stderr, "soltarin: %s\n", failure.c_str());
      app::Launcher::exitNow(status);
    }
    if (options->script.empty()) {
      host.advance(5);
    } else {
      ScriptPlayer player(
          host, [&](int n) { host.advanceFrames(n); }, options->outDir);
      player.setRestart([&] { main = app::Launcher::restart(host, main); });
      if (!player.playFile(options->script)) {
        std::fprintf(stderr, "soltarin: %s\n", player.error().c_str());
        return 1;
      }
      for (auto& s : player.shots()) std::printf("%s\n", s.c_str());
    }
    // A start that cannot load its files ends on a screen saying so; here it also has to show
    // in the exit status and on the error output.
    std::string failure;
    int status = app::Launcher::headlessExitStatus(host, *main, failure);
    if (status != 0) std::fprintf(stderr, "soltarin: %s\n", failure.c_str());
    app::Launcher::exitNow(status);
  }

  if (std::string problem = SdlHost::windowProblem(); !problem.empty()) {
    std::fprintf(stderr, "soltarin: %s\n", (claimed ? problem : inUse).c_str());
    return claimed ? LaunchOptions::EXIT_CANNOT_RUN : app::Launcher::EXIT_FOLDER_IN_USE;
  }
  int dw = 1280, dh = 1024;
  SdlHost::desktopSize(dw, dh);
  const double scale = DisplayScale::resolve(options->scale);
  int ww, wh;
  app::Launcher::windowSize(dw, dh, ww, wh, scale);
  SdlHost& host = windowHost.emplace(sw, sh, ww, wh, "Soltarin", std::move(runtime));
  if (!host.ok()) {
    if (!claimed) {
      std::fprintf(stderr, "soltarin: %s\n", inUse.c_str());
      return app::Launcher::EXIT_FOLDER_IN_USE;
    }
    std::fprintf(stderr,
                 "soltarin: no window could be made; try --headless --script FILE --out DIR\n");
    return LaunchOptions::EXIT_CANNOT_RUN;
  }
  host.setScale(scale);
  host.rememberPlacement(WindowPlacement(AppPaths::userConfigFolder(), DeviceProfile::current().name));
  host.setWindowIcon(EmbeddedResources::get(SOLTARIN_APP_ID ".png"));
  if (!claimed) {
    // Said in the window the user just opened, and nothing else runs.
    std::fprintf(stderr, "soltarin: %s\n", inUse.c_str());
    AlertDialog::create(inUseTitle, inUse, {{"OK"}}, [](AlertDialog::Outcome, int) {
      NativeApplication::instance().exit(app::Launcher::EXIT_FOLDER_IN_USE);
    })->show(host.stage());
    if (options->script.empty()) {
      host.run();
    } else {
      ScriptPlayer player(
          host, [&](int n) { host.runFor(n / 60.0); }, options->outDir);
      player.playFile(options->script);
    }
    app::Launcher::exitNow(app::Launcher::EXIT_FOLDER_IN_USE);
  }
  host.setBackspaceIsBack(DeviceProfile::current().backKey || DeviceProfile::current().touchScreen);
  auto main = app::Launcher::start(host, dw, dh);
  if (!options->script.empty()) {
    ScriptPlayer player(
        host, [&](int n) { host.runFor(n / 60.0); }, options->outDir);
    player.setRestart([&] { main = app::Launcher::restart(host, main, dw, dh); });
    if (!player.playFile(options->script)) {
      std::fprintf(stderr, "soltarin: %s\n", player.error().c_str());
      return 1;
    }
    app::Launcher::exitNow(0);
  }
  app::Launcher::exitNow(host.run());
}
