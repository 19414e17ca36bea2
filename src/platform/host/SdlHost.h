#pragma once

#include <string>

#include "platform/host/Host.h"

struct SDL_Window;
struct SDL_Cursor;
struct SDL_Surface;

namespace platform {

class SdlLibrary;

// A desktop window showing the stage at exactly 60 frames a second, whatever the display's
// refresh rate. Window pixels map to design units; the frame is drawn at the window's size.
class SdlHost : public Host {
 public:
  // `screenWidth` x `screenHeight` is the device screen the stage stands for; the window shows
  // it at `windowWidth` x `windowHeight` (the screen zoomed to fit the desktop).
  SdlHost(int screenWidth, int screenHeight, int windowWidth, int windowHeight,
          const std::string& title, std::unique_ptr<Runtime> runtime = nullptr);
  ~SdlHost() override;

  // False when no window could be made (no display).
  bool ok() const { return _window != nullptr; }
  // Runs until the window is closed or the application asks to end. Returns the exit code.
  int run();
  // Runs frames for `seconds` of real time (for scripted runs).
  void runFor(double seconds);

  void setWindowBounds(const WindowBounds& b) override;
  WindowBounds windowBounds() const override;
  void setWindowPosition(int x, int y);
  void windowPosition(int& x, int& y) const;
  void windowSize(int& w, int& h) const;
  // Usable area of the desktop the window is on.
  static bool desktopSize(int& w, int& h);
  // On phone and tablet profiles the desktop's Backspace key stands for the Back key.
  void setBackspaceIsBack(bool v) { _backKeyFromBackspace = v; }

 protected:
  void presentFrame() override;

 private:
  bool pump();  // false when the window was closed
  void toDesign(int px, int py, double& x, double& y) const;
  void applyCursor();
  // The frame follows the window's drawable size.
  void resizeFrame();

  // Null when SDL could not be opened; then there is no window either.
  const SdlLibrary* _sdl = nullptr;
  SDL_Window* _window = nullptr;
  // The window lost what it showed (exposed, resized): the next present sends the whole frame.
  bool _presentAll = true;
  // The window's surface the frame follows, and whether frames are drawn straight into it.
  SDL_Surface* _surface = nullptr;
  bool _drawsIntoSurface = false;
  // The arrow and the hand, made on first use.
  SDL_Cursor* _cursors[2] = {};
  int _lastCursor = -1;
  bool _closed = false;
  bool _backKeyFromBackspace = false;
};

}  // namespace platform
