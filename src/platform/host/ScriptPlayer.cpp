#include "platform/host/ScriptPlayer.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/events/KeyboardEvent.h"

namespace platform {

ScriptPlayer::ScriptPlayer(Host& host, std::function<void(int)> runFrames, std::string outDir)
    : _host(host), _runFrames(std::move(runFrames)), _outDir(std::move(outDir)) {}

bool ScriptPlayer::playFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    _error = "cannot read script " + path;
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return play(ss.str());
}

bool ScriptPlayer::play(const std::string& script) {
  std::istringstream in(script);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    if (_host.exitRequested()) return true;
    if (!playLine(line, n)) return false;
  }
  return true;
}

namespace {
int framesFor(double seconds) {
  return std::max(1, int(std::ceil(seconds / Host::FRAME_SECONDS - 1e-9)));
}
}  // namespace

bool ScriptPlayer::playLine(const std::string& raw, int number) {
  std::string line = raw.substr(0, raw.find('#'));
  std::istringstream in(line);
  std::string cmd;
  if (!(in >> cmd)) return true;
  auto fail = [&](const std::string& why) {
    _error = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  double a, b, c, d, s;
  if (cmd == "tap" || cmd == "press" || cmd == "move" || cmd == "release") {
    if (!(in >> a >> b)) return fail(cmd + " needs X Y");
    if (cmd == "tap" || cmd == "press") _host.pointerDown(a, b);
    if (cmd == "tap") _runFrames(1);
    if (cmd == "move") _host.pointerMove(a, b);
    if (cmd == "tap" || cmd == "release") _host.pointerUp(a, b);
    _runFrames(1);
  } else if (cmd == "wheel") {
    if (!(in >> a >> b)) return fail("wheel needs DX DY");
    _host.wheel(a, b);
    _runFrames(1);
  } else if (cmd == "drag") {
    if (!(in >> a >> b >> c >> d >> s)) return fail("drag needs X1 Y1 X2 Y2 SECONDS");
    int n = framesFor(s);
    _host.pointerDown(a, b);
    _runFrames(1);
    for (int i = 1; i <= n; ++i) {
      _host.pointerMove(a + (c - a) * i / n, b + (d - b) * i / n);
      _runFrames(1);
    }
    _host.pointerUp(c, d);
    _runFrames(1);
  } else if (cmd == "key") {
    std::string k;
    if (!(in >> k)) return fail("key needs a name or code");
    uint32_t code;
    if (k == "escape")
      code = KeyboardEvent::ESCAPE;
    else if (k == "back")
      code = KeyboardEvent::BACK;
    else if (k == "enter")
      code = KeyboardEvent::ENTER;
    else if (k == "backspace")
      code = KeyboardEvent::BACKSPACE;
    else {
      char* end = nullptr;
      code = uint32_t(std::strtoul(k.c_str(), &end, 10));
      if (!end || *end) return fail("unknown key " + k);
    }
    _host.keyDown(code);
    _runFrames(1);
  } else if (cmd == "type") {
    std::string text;
    std::getline(in, text);
    if (!text.empty() && text[0] == ' ') text.erase(0, 1);
    _host.typeText(text);
    _runFrames(1);
  } else if (cmd == "restart") {
    if (!_restart) return fail("restart is not available on this host");
    _restart();
    _runFrames(1);
  } else if (cmd == "wait") {
    if (!(in >> s) || s < 0) return fail("wait needs SECONDS");
    _runFrames(framesFor(s));
  } else if (cmd == "shot") {
    std::string name;
    if (!(in >> name)) return fail("shot needs a NAME");
    if (name.find('/') != std::string::npos || name.find("..") != std::string::npos)
      return fail("shot names are plain file names");
    std::string path = _outDir + "/" + name + ".png";
    if (!_host.snapshot(path)) return fail("cannot write " + path);
    _shots.push_back(path);
  } else {
    return fail("unknown command " + cmd);
  }
  return true;
}

}  // namespace platform
