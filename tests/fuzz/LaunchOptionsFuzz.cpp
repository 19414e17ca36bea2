// The command line, its arguments separated by NUL bytes: parsed as the program parses it. What
// is accepted reads the same once written back as arguments.
#include <vector>

#include "FuzzSupport.h"
#include "platform/host/LaunchOptions.h"

namespace {

std::vector<std::string> arguments(const platform::LaunchOptions& o) {
  std::vector<std::string> a = {"soltarin"};
  if (o.headless && o.exportJournal.empty() && o.importJournal.empty()) a.push_back("--headless");
  const std::pair<const char*, const std::string*> valued[] = {
      {"--device", &o.device},   {"--data-dir", &o.dataDir},
      {"--server", &o.server},   {"--locale", &o.locale},
      {"--script", &o.script},   {"--out", &o.outDir},
      {"--app-dir", &o.appDir},  {"--export-journal", &o.exportJournal},
      {"--import-journal", &o.importJournal}};
  for (auto& [name, value] : valued) {
    // The device is one of the profiles' names when given at all; the journal's two options
    // exclude each other even when empty.
    if (value->empty() &&
        (value == &o.device || value == &o.exportJournal || value == &o.importJournal))
      continue;
    a.push_back(name);
    a.push_back(*value);
  }
  return a;
}

bool same(const platform::LaunchOptions& a, const platform::LaunchOptions& b) {
  return a.headless == b.headless && a.device == b.device && a.dataDir == b.dataDir &&
         a.server == b.server && a.locale == b.locale && a.script == b.script &&
         a.outDir == b.outDir && a.appDir == b.appDir && a.exportJournal == b.exportJournal &&
         a.importJournal == b.importJournal;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> words = {"soltarin"};
  std::string input(fuzzsupport::text(data, size));
  for (size_t start = 0; start <= input.size();) {
    size_t end = input.find('\0', start);
    if (end == std::string::npos) end = input.size();
    words.push_back(input.substr(start, end - start));
    start = end + 1;
  }
  auto argv = [](const std::vector<std::string>& w) {
    std::vector<const char*> v;
    for (auto& s : w) v.push_back(s.c_str());
    return v;
  };
  std::string message;
  int status = 0;
  auto first = argv(words);
  auto options = platform::LaunchOptions::parse(int(first.size()), first.data(), status, message);
  if (!options) {
    // --help and --version, or a mistake said with the usage.
    if (message.empty()) fuzzsupport::broken("refused without a reason");
    return 0;
  }
  const std::vector<std::string> written = arguments(*options);
  auto second = argv(written);
  auto again = platform::LaunchOptions::parse(int(second.size()), second.data(), status, message);
  if (!again || !same(*options, *again)) fuzzsupport::broken("options read back differently");
  return 0;
}
