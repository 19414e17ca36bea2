#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/host/Host.h"
#include "platform/host/WindowPlacement.h"

struct SDL_Window;
struct SDL_Cursor;
struct SDL_Surface;

namespace platform {

class SdlLibrary;

// A desktop window showing the stage at exactly 60 frames a second, whatever the display's
// refresh rate. The window takes any size; the frame is drawn at its real pixels, the device's
// screen at its own proportions in the middle. F11 switches to full screen and back.
class SdlHost : public Host {
 public:
  // `screenWidth` x `screenHeight` is the device screen the stage stands for; the window shows
  // it at `windowWidth` x `windowHeight` (the screen zoomed to fit the desktop).
  SdlHost(int screenWidth, int screenHeight, int windowWidth, int windowHeight,
          const std::string& title, std::unique_ptr<Runtime> runtime = nullptr);
  ~SdlHost() override;

  // Smallest drawing area the window can be shrunk to.
  static constexpr int MIN_WIDTH = 240, MIN_HEIGHT = 320;

  // False when no window could be made (no display).
  bool ok() const { return _window != nullptr; }
  // Runs until the window is closed or the application asks to end. Returns the exit code.
  int run();
  // Runs frames for `seconds` of real time (for scripted runs).
  void runFor(double seconds);

  // The application's wish for the window, made at `scale` (the display's). Once a
  // remembered placement is in use, the user's choice stands and wishes are not followed.
  void setWindowBounds(const WindowBounds& b) override;
  void setScale(double scale) { _scale = scale; }
  double scale() const { return _scale; }
  // Takes the size and place kept by `placement` back, when there are any, and keeps them
  // there whenever the user changes them.
  void rememberPlacement(WindowPlacement placement);
  void resizeWindow(int width, int height) override;
  void setFullscreen(bool on);
  bool fullscreen() const;
  WindowBounds windowBounds() const override;
  void setWindowPosition(int x, int y);
  void windowPosition(int& x, int& y) const;
  void windowSize(int& w, int& h) const;
  // Usable area of the desktop the window is on.
  static bool desktopSize(int& w, int& h);
  // Why no window can be shown, or "" when one can: the window library missing (its package
  // named), no display to show it on, or only SDL's invisible drivers (unless SDL_VIDEODRIVER
  // asks for them).
  static std::string windowProblem();
  // The window's icon from a PNG file's bytes; false when there is no window or no picture.
  bool setWindowIcon(std::string_view pictureFile);
  // On phone and tablet profiles the desktop's Backspace key stands for the Back key.
  void setBackspaceIsBack(bool v) { _backKeyFromBackspace = v; }

 protected:
  void presentFrame() override;

 private:
  bool pump();  // false when the window was closed
  void toDesign(int px, int py, double& x, double& y) const;
  void applyCursor();
  // The input method's window follows the focused field's caret.
  void followCaret();
  // The frame follows the window's drawable size.
  void resizeFrame();
  // The window moved or changed its size: noted, and written out once it keeps still.
  void placementChanged();
  void savePlacement(bool now);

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
  int _caretRect[4] = {-1, -1, -1, -1};
  bool _closed = false;
  bool _shown = false;
  bool _backKeyFromBackspace = false;
  double _scale = 1;
  std::optional<WindowPlacement> _placement;
  // What is kept: the size and place of the window when neither maximised nor full screen.
  WindowPlacement::Geometry _geometry, _saved;
  bool _restored = false;
  uint64_t _placementChangedAt = 0;
  // When full screen was last switched: the desktop's reports of it trail behind.
  uint64_t _switchedAt = 0;
};

}  // namespace platform
