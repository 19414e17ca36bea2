// The record "AppStatus" as found on the device: read, its journal rebuilt as the application
// does, and saved again. What is saved must read back as it was saved.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "FuzzSupport.h"
#include "app/Readings/Journal.h"
#include "platform/io/RecordStore.h"

namespace {

// A folder of its own for the whole run, removed at its end.
const std::string& folder() {
  static const struct Folder {
    Folder() {
      path = (std::filesystem::temp_directory_path() / "soltarin-fuzz-XXXXXX").string();
      if (!mkdtemp(path.data())) fuzzsupport::broken("no temporary folder");
    }
    ~Folder() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
    std::string path;
  } folder;
  return folder.path;
}

nlohmann::json saved(const nlohmann::json& stored) {
  nlohmann::json record = nlohmann::json::object();
  nlohmann::json entries = nlohmann::json::array();
  auto list = stored.find("journalEntries");
  if (list != stored.end() && list->is_array())
    for (const auto& item : *list)
      if (auto entry = app::Journal::entryFromJson(item))
        entries.push_back(app::Journal::entryToJson(*entry));
  record["journalEntries"] = std::move(entries);
  for (const char* key : {"lastUsedEmail", "lastUsedFrom", "lastServerMessageDate"}) {
    auto it = stored.find(key);
    record[key] = it != stored.end() && it->is_string() ? *it : nlohmann::json(nullptr);
  }
  return record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& dir = folder();
  {
    std::ofstream out(dir + "/AppStatus.json", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  platform::RecordStore store(dir);
  platform::RecordStore::Reading reading = store.readRecord("AppStatus");
  if (!reading.readable) fuzzsupport::broken("a file of the store unreadable: " + reading.problem);
  // Saving normalises (broken UTF-8 is replaced); from then on a record must come back unchanged.
  if (!store.write("AppStatus", saved(reading.record))) fuzzsupport::broken(store.lastError());
  nlohmann::json once = store.read("AppStatus");
  if (!store.write("AppStatus", once)) fuzzsupport::broken(store.lastError());
  if (store.read("AppStatus") != once) fuzzsupport::broken("a saved record read back changed");
  std::error_code ec;
  for (auto& entry : std::filesystem::directory_iterator(dir, ec))
    std::filesystem::remove(entry.path(), ec);
  return 0;
}
