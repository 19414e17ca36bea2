/*
 * Plays a script, one command a line, against a Host: pointer, wheel, key and text input, waits,
 * resizes and snapshots. playFile reads the text, play walks its lines, and playLine checks a
 * command's arguments before acting on them. Commands other than `frame` and `shot` then run at
 * least one frame through the callback, so the host takes up the input before the next line. The
 * first bad line stops the script and leaves its number and reason in `_error`, while an exit
 * request ends it as a success.
 */
#include "platform/host/ScriptPlayer.h"

#include <filesystem>

#include <charconv>
#include <map>
#include <cmath>
#include <sstream>

#include "platform/events/KeyboardEvent.h"
#include "platform/base/RegularFile.h"

namespace platform {

ScriptPlayer::ScriptPlayer(Host& host, std::function<void(int)> runFrames, std::string outDir)
    : _host(host), _runFrames(std::move(runFrames)), _outDir(std::move(outDir)) {}

bool ScriptPlayer::playFile(const std::string& path) {
  std::string text, error;
  // No line has been played yet, so this error carries no line number.
  if (RegularFile::read(path, MAX_SCRIPT_BYTES, text, error) != RegularFile::Status::Ok) {
    _error = "cannot read script: " + error;
    return false;
  }
  return play(text);
}

bool ScriptPlayer::play(const std::string& script) {
  std::istringstream in(script);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    // Blank and comment lines count too, so an error gives the line's place in the file.
    ++n;
    // Asked before each line: once a command has made the program exit, the rest is left unplayed
    // and the script still succeeds.
    if (_host.exitRequested()) return true;
    if (!playLine(line, n)) return false;
  }
  return true;
}

namespace {
// Only called with seconds checked to lie in [0, MAX_SECONDS].
int framesFor(double seconds) {
  // Rounds up to whole frames, at least one: 0.01 s is 0.6 of a frame and gives 1. Taking off 1e-9
  // keeps a rounding residue from adding a frame, so 0.5 s stays at 30 even if the quotient lands
  // just above it.
  return std::max(1, int(std::ceil(seconds / Host::FRAME_SECONDS - 1e-9)));
}

// Either sign passes, so a script can press outside the screen.
bool isCoordinate(double v) {
  return std::isfinite(v) && std::fabs(v) <= ScriptPlayer::MAX_COORDINATE;
}

bool isDuration(double v) {
  return std::isfinite(v) && v >= 0 && v <= ScriptPlayer::MAX_SECONDS;
}

// "shift+tab", "ctrl+z", "pagedown", "65"...
bool keyByName(const std::string& name, uint32_t& code, uint32_t& modifiers) {
  static const std::map<std::string, uint32_t> keys = {
      {"escape", KeyboardEvent::ESCAPE},     {"back", KeyboardEvent::BACK},
      {"enter", KeyboardEvent::ENTER},       {"backspace", KeyboardEvent::BACKSPACE},
      {"tab", KeyboardEvent::TAB},           {"space", KeyboardEvent::SPACE},
      {"left", KeyboardEvent::LEFT},         {"right", KeyboardEvent::RIGHT},
      {"up", KeyboardEvent::UP},             {"down", KeyboardEvent::DOWN},
      {"home", KeyboardEvent::HOME},         {"end", KeyboardEvent::END},
      {"pageup", KeyboardEvent::PAGE_UP},    {"pagedown", KeyboardEvent::PAGE_DOWN},
      {"delete", KeyboardEvent::DELETE},     {"f11", KeyboardEvent::F11}};
  std::string rest = name;
  // Each turn takes one modifier off the front: "ctrl+shift+z" leaves "z" with both bits set. A
  // plus at the very end separates nothing and stops the loop, so "ctrl+" is then refused as a
  // key.
  for (size_t plus; (plus = rest.find('+')) != std::string::npos && plus + 1 < rest.size();) {
    std::string m = rest.substr(0, plus);
    if (m == "shift")
      modifiers |= KeyboardEvent::SHIFT;
    else if (m == "ctrl")
      modifiers |= KeyboardEvent::CONTROL;
    else
      return false;
    rest.erase(0, plus + 1);
  }
  if (auto it = keys.find(rest); it != keys.end()) {
    code = it->second;
    return true;
  }
  // A letter stands for its upper-case code, as a keyboard sends it.
  if (rest.size() == 1 && rest[0] >= 'a' && rest[0] <= 'z') {
    code = uint32_t(rest[0] - 'a' + 'A');
    return true;
  }
  // What is left must be a decimal code from end to end: "65" is the same key as "a", "5" is code
  // 5, and "A" is refused.
  auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), code, 10);
  return ec == std::errc() && end == rest.data() + rest.size();
}

std::string maxSeconds() {
  return std::to_string(int(ScriptPlayer::MAX_SECONDS));
}
}  // namespace

bool ScriptPlayer::playLine(const std::string& raw, int number) {
  // Without a '#', find returns npos and the whole line is kept. The cut comes before the command
  // is known, so text for `type` cannot contain a '#'.
  std::string line = raw.substr(0, raw.find('#'));
  std::istringstream in(line);
  std::string cmd;
  // A line with nothing on it counts as played.
  if (!(in >> cmd)) return true;
  auto fail = [&](const std::string& why) {
    _error = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  double a, b, c, d, s;
  if (cmd == "tap" || cmd == "press" || cmd == "move" || cmd == "release") {
    if (!(in >> a >> b)) return fail(cmd + " needs X Y");
    if (!isCoordinate(a) || !isCoordinate(b)) return fail(cmd + ": X Y out of range");
    // A tap is press, frame, release, frame. `press` and `release` are its halves, so a script can
    // hold the pointer down across other commands.
    if (cmd == "tap" || cmd == "press") _host.pointerDown(a, b);
    if (cmd == "tap") _runFrames(1);
    if (cmd == "move") _host.pointerMove(a, b);
    if (cmd == "tap" || cmd == "release") _host.pointerUp(a, b);
    _runFrames(1);
  } else if (cmd == "wheel") {
    if (!(in >> a >> b)) return fail("wheel needs DX DY");
    if (!std::isfinite(a) || !std::isfinite(b) || std::fabs(a) > MAX_WHEEL_NOTCHES ||
        std::fabs(b) > MAX_WHEEL_NOTCHES)
      return fail("wheel: DX DY out of range");
    _host.wheel(a, b);
    _runFrames(1);
  } else if (cmd == "drag") {
    if (!(in >> a >> b >> c >> d >> s)) return fail("drag needs X1 Y1 X2 Y2 SECONDS");
    if (!isCoordinate(a) || !isCoordinate(b) || !isCoordinate(c) || !isCoordinate(d))
      return fail("drag: coordinates out of range");
    if (!isDuration(s)) return fail("drag: SECONDS must be from 0 to " + maxSeconds());
    // Zero seconds still gives n = 1, a single move straight to the end. Half a second from X 0 to
    // 300 gives 30 moves of 10 units.
    int n = framesFor(s);
    _host.pointerDown(a, b);
    _runFrames(1);
    for (int i = 1; i <= n; ++i) {
      // Multiplying first keeps the sum in doubles; `i / n` alone would be an integer division, 0
      // until the last move.
      _host.pointerMove(a + (c - a) * i / n, b + (d - b) * i / n);
      _runFrames(1);
    }
    _host.pointerUp(c, d);
    _runFrames(1);
  } else if (cmd == "key") {
    std::string k;
    if (!(in >> k)) return fail("key needs a name or code");
    uint32_t code = 0, modifiers = 0;
    if (!keyByName(k, code, modifiers)) return fail("unknown key " + k);
    // Sent with no character code; text for a field goes through `type`.
    _host.keyDown(code, 0, modifiers);
    _runFrames(1);
  } else if (cmd == "resize") {
    if (!(in >> a >> b)) return fail("resize needs W H");
    // Written as what must hold, so a NaN, which fails each comparison, would be refused. The
    // limits also keep the conversion to int in range; 800.9 becomes 800.
    if (!(a >= 1 && a <= MAX_FRAME_SIDE && b >= 1 && b <= MAX_FRAME_SIDE))
      return fail("resize: W H must be from 1 to " + std::to_string(MAX_FRAME_SIDE));
    _host.resizeWindow(int(a), int(b));
    _runFrames(1);
  } else if (cmd == "type" || cmd == "compose" || cmd == "commit") {
    // The rest of the line, after one space.
    std::string text;
    std::getline(in, text);
    // With two spaces after the command, the second belongs to the text; trailing spaces are kept
    // as well.
    if (!text.empty() && text[0] == ' ') text.erase(0, 1);
    if (cmd == "type")
      _host.typeText(text);
    else if (cmd == "compose")
      // An input method's text, not yet typed; nothing after the command ends the composition.
      _host.composeText(text);
    else
      // An input method's commit, no key pressed: after the focus moved, perhaps the late
      // commit of a composition a field already typed.
      _host.commitText(text);
    _runFrames(1);
  } else if (cmd == "restart") {
    if (!_restart) return fail("restart is not available on this host");
    _restart();
    _runFrames(1);
  } else if (cmd == "wait") {
    if (!(in >> s)) return fail("wait needs SECONDS");
    if (!isDuration(s)) return fail("wait: SECONDS must be from 0 to " + maxSeconds());
    // `wait 0` still runs one frame.
    _runFrames(framesFor(s));
  } else if (cmd == "frame") {
    // Drawn as a window shows it, with nothing written: a start-up timed to its first picture.
    _host.renderFrame();
  } else if (cmd == "shot") {
    std::string name;
    if (!(in >> name)) return fail("shot needs a NAME");
    // The name becomes part of a path, and this keeps the picture directly in `_outDir`; "a..b" is
    // refused too.
    if (name.find('/') != std::string::npos || name.find("..") != std::string::npos)
      return fail("shot names are plain file names");
    std::string path = _outDir + "/" + name + ".png";
    // The folder is made on the first shot, as a user naming a new one expects.
    std::error_code ignored;
    // A folder that cannot be made is not reported here: the snapshot then fails, and its error
    // names the path.
    if (!_outDir.empty()) std::filesystem::create_directories(_outDir, ignored);
    if (!_host.snapshot(path)) return fail("cannot write " + path);
    // Listed only once written; a name used twice is listed twice, though the later picture
    // replaces the earlier.
    _shots.push_back(path);
  } else {
    return fail("unknown command " + cmd);
  }
  return true;
}

}  // namespace platform
