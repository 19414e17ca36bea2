// The rating prompt's record: read at a launch, counted on, saved, and asked whether to
// prompt, as every start does.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "FuzzSupport.h"
#include "platform/host/HeadlessHost.h"
#include "platform/io/RecordStore.h"
#include "platform/native/RatingPrompt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto host = std::make_unique<platform::HeadlessHost>(64, 96);
  // Made once per process and shared by all inputs; mkdtemp overwrites the six X's in place, so
  // the path has to be a mutable string.
  static const std::string folder = [] {
    std::string path = (std::filesystem::temp_directory_path() / "soltarin-fuzz-XXXXXX").string();
    if (!mkdtemp(path.data())) fuzzsupport::broken("no temporary folder");
    return path;
  }();
  {
    // The enclosing block closes the stream, so the bytes are flushed to disk before the store is
    // opened on the folder.
    std::ofstream out(folder + "/RatingPrompt.json", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  platform::RecordStore store(folder);
  platform::RatingPrompt prompt(store);
  prompt.setAutoPrompt(false);
  prompt.setLaunchesUntilPrompt(10);
  prompt.setDaysUntilPrompt(3);
  prompt.setTimeBeforeReminding(3);
  prompt.applicationLaunched();
  prompt.userDidSignificantEvent();
  // Whatever count the input held, negative or unreadable included, it must be at least 1 after
  // the launch above.
  if (prompt.launches() < 1) fuzzsupport::broken("a launch not counted");
  (void)prompt.shouldPrompt();
  std::error_code ec;
  // The folder outlives this call, so it is emptied to keep one input's record from reaching the
  // next.
  for (auto& entry : std::filesystem::directory_iterator(folder, ec))
    std::filesystem::remove(entry.path(), ec);
  return 0;
}
