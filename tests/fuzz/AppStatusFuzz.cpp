// fuzz-max-len: 1048576
// The status record as the application loads it at start-up: whatever the file holds, the
// run starts with what could be read of it, says so at most once, and the next start reads
// the same journal without a word.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "FuzzSupport.h"
#include "app/Tools/ApplicationManager.h"
#include "app/Tools/FixedEnvironment.h"
#include "larkmoss/tools/ServiceOwner.h"
#include "larkmoss/tools/SingletonRegistry.h"
#include "platform/display/Sprite.h"
#include "platform/host/HeadlessHost.h"
#include "platform/io/AppPaths.h"

namespace {

struct Run {
  nlohmann::json journal;
  size_t problems = 0;
};

Run start() {
  larkmoss::tools::SingletonRegistry::resetAll();
  auto env = std::make_shared<app::FixedEnvironment>();
  app::ApplicationManager::setEnvironment(env);
  auto stage = std::make_shared<platform::Stage>();
  stage->setStageSize(640, 960);
  auto& manager = app::ApplicationManager::instance();
  manager.initApplication(stage, platform::Sprite::create(), 640, 960);
  return {manager.journal.toJson(), env->problems.size()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto host = std::make_unique<platform::HeadlessHost>(64, 96);
  static auto services = std::make_unique<larkmoss::tools::ServiceOwner>();
  static const std::string folder = [] {
    std::string path = (std::filesystem::temp_directory_path() / "soltarin-fuzz-XXXXXX").string();
    if (!mkdtemp(path.data())) fuzzsupport::broken("no temporary folder");
    platform::AppPaths::shared().setStorageFolder(path);
    return path;
  }();
  {
    std::ofstream out(folder + "/AppStatus.json", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  const Run first = start();
  if (first.problems > 1) fuzzsupport::broken("told more than once");
  const Run second = start();
  if (second.problems != 0) fuzzsupport::broken("the saved journal was not sound");
  if (second.journal != first.journal) fuzzsupport::broken("the next start read another journal");
  std::error_code ec;
  for (auto& entry : std::filesystem::directory_iterator(folder, ec))
    std::filesystem::remove_all(entry.path(), ec);
  return 0;
}
