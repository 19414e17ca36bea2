// Scripts of the headless host, played on a stage of its own with frames only counted: no line
// may ask for more frames than the longest wait allows.
#include <memory>

#include "FuzzSupport.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/ScriptPlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto host = std::make_unique<platform::HeadlessHost>(64, 96);
  std::string script(fuzzsupport::text(data, size));
  int64_t frames = 0;
  // Shots cannot be written there: they fail as a line error.
  platform::ScriptPlayer player(
      *host, [&](int n) { frames += n; }, "/nonexistent");
  player.play(script);
  int64_t lines = 1;
  for (char c : script) lines += c == '\n';
  const int64_t perLine = int64_t(platform::ScriptPlayer::MAX_SECONDS * 60) + 3;
  if (frames < 0 || frames > lines * perLine) fuzzsupport::broken("more frames than asked for");
  return 0;
}
