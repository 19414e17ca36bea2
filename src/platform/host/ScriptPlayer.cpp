#include "platform/host/ScriptPlayer.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/events/KeyboardEvent.h"

namespace platform {

ScriptPlayer::ScriptPlayer(Host& host, std::function<void(int)> runFrames, std::string outDir)
    : host_(host), runFrames_(std::move(runFrames)), outDir_(std::move(outDir)) {}

bool ScriptPlayer::playFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    error_ = "cannot read script " + path;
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
    if (host_.exitRequested()) return true;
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
    error_ = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  double a, b, c, d, s;
  if (cmd == "tap" || cmd == "press" || cmd == "move" || cmd == "release") {
    if (!(in >> a >> b)) return fail(cmd + " needs X Y");
    if (cmd == "tap" || cmd == "press") host_.pointerDown(a, b);
    if (cmd == "tap") runFrames_(1);
    if (cmd == "move") host_.pointerMove(a, b);
    if (cmd == "tap" || cmd == "release") host_.pointerUp(a, b);
    runFrames_(1);
  } else if (cmd == "drag") {
    if (!(in >> a >> b >> c >> d >> s)) return fail("drag needs X1 Y1 X2 Y2 SECONDS");
    int n = framesFor(s);
    host_.pointerDown(a, b);
    runFrames_(1);
    for (int i = 1; i <= n; ++i) {
      host_.pointerMove(a + (c - a) * i / n, b + (d - b) * i / n);
      runFrames_(1);
    }
    host_.pointerUp(c, d);
    runFrames_(1);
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
    host_.keyDown(code);
    runFrames_(1);
  } else if (cmd == "type") {
    std::string text;
    std::getline(in, text);
    if (!text.empty() && text[0] == ' ') text.erase(0, 1);
    host_.typeText(text);
    runFrames_(1);
  } else if (cmd == "wait") {
    if (!(in >> s) || s < 0) return fail("wait needs SECONDS");
    runFrames_(framesFor(s));
  } else if (cmd == "shot") {
    std::string name;
    if (!(in >> name)) return fail("shot needs a NAME");
    if (name.find('/') != std::string::npos || name.find("..") != std::string::npos)
      return fail("shot names are plain file names");
    std::string path = outDir_ + "/" + name + ".png";
    if (!host_.snapshot(path)) return fail("cannot write " + path);
    shots_.push_back(path);
  } else {
    return fail("unknown command " + cmd);
  }
  return true;
}

}  // namespace platform
