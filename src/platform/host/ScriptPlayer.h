#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/host/Host.h"

namespace platform {

// Plays a text script on a host, one command a line:
//   tap X Y | press X Y | move X Y | release X Y | drag X1 Y1 X2 Y2 SECONDS
//   key [shift+][ctrl+]escape|back|enter|backspace|tab|space|left|right|up|down|home|end|
//       pageup|pagedown|delete|f11|LETTER|CODE | type TEXT | wait SECONDS | shot NAME | frame |
//   resize W H | restart
// Coordinates are design units; `resize` gives the window a drawing area of W x H pixels;
// `shot` writes OUT/NAME.png, `frame` only draws the frame. '#' starts a comment.
class ScriptPlayer {
 public:
  // Bounds of what a line may ask for: far off the stage, an hour of frames, a long script.
  static constexpr double MAX_COORDINATE = 100000;
  static constexpr double MAX_SECONDS = 3600;
  static constexpr double MAX_WHEEL_NOTCHES = 1000;
  static constexpr uint64_t MAX_SCRIPT_BYTES = uint64_t(4) << 20;
  static constexpr int MAX_FRAME_SIDE = 8192;

  // `runFrames` advances the host by that many frames (virtual or real time).
  ScriptPlayer(Host& host, std::function<void(int)> runFrames, std::string outDir);
  // What `restart` does: ends the application and starts it again. Without one, a script that
  // asks for it fails there.
  void setRestart(std::function<void()> pRestart) { _restart = std::move(pRestart); }

  // Returns false and sets error() on the first line that cannot be played.
  bool playFile(const std::string& path);
  bool play(const std::string& script);
  const std::string& error() const { return _error; }
  const std::vector<std::string>& shots() const { return _shots; }

 private:
  bool playLine(const std::string& line, int number);
  Host& _host;
  std::function<void(int)> _runFrames;
  std::function<void()> _restart;
  std::string _outDir;
  std::string _error;
  std::vector<std::string> _shots;
};

}  // namespace platform
