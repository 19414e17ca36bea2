#include <cstdio>
#include <string>

#include "app/DemoScene.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/LaunchOptions.h"
#include "platform/host/ScriptPlayer.h"
#include "platform/host/SdlHost.h"

void registerEmbeddedResources();

using namespace platform;

int main(int argc, char** argv) {
  registerEmbeddedResources();
  std::string error;
  auto options = LaunchOptions::parse(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "soltarin: %s\n%s", error.c_str(), LaunchOptions::usage());
    return 2;
  }
  if (options->headless) {
    HeadlessHost host(450, 974);
    host.stage().addChild(app::DemoScene::create());
    if (options->script.empty()) {
      host.advance(1);
      return 0;
    }
    ScriptPlayer player(host, [&](int n) { host.advanceFrames(n); }, options->outDir);
    if (!player.playFile(options->script)) {
      std::fprintf(stderr, "soltarin: %s\n", player.error().c_str());
      return 1;
    }
    for (auto& s : player.shots()) std::printf("%s\n", s.c_str());
    return 0;
  }
  SdlHost host(450, 974, 450, 974, "Soltarin");
  if (!host.ok()) {
    std::fprintf(stderr, "soltarin: no display; try --headless --script FILE --out DIR\n");
    return 1;
  }
  host.stage().addChild(app::DemoScene::create());
  if (!options->script.empty()) {
    ScriptPlayer player(host, [&](int n) { host.runFor(n / 60.0); }, options->outDir);
    if (!player.playFile(options->script)) {
      std::fprintf(stderr, "soltarin: %s\n", player.error().c_str());
      return 1;
    }
    return 0;
  }
  return host.run();
}
