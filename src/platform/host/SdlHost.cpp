#include "platform/host/SdlHost.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/base/MissingLibrary.h"
#include "platform/display/BitmapData.h"
#include "platform/io/ImageDecoder.h"

#include "platform/events/KeyboardEvent.h"
#include "platform/events/NativeApplication.h"
#include "platform/io/WorkerPool.h"
#include "platform/native/NativeTextInput.h"
#include "platform/native/SdlLibrary.h"

namespace platform {

namespace {
uint32_t keyCodeOf(const SDL_Keysym& k, bool backspaceIsBack) {
  switch (k.sym) {
    case SDLK_ESCAPE:
      return KeyboardEvent::ESCAPE;
    case SDLK_AC_BACK:
      return KeyboardEvent::BACK;
    case SDLK_BACKSPACE:
      return backspaceIsBack ? KeyboardEvent::BACK : KeyboardEvent::BACKSPACE;
    case SDLK_LEFT:
      return KeyboardEvent::LEFT;
    case SDLK_RIGHT:
      return KeyboardEvent::RIGHT;
    case SDLK_UP:
      return KeyboardEvent::UP;
    case SDLK_DOWN:
      return KeyboardEvent::DOWN;
    case SDLK_HOME:
      return KeyboardEvent::HOME;
    case SDLK_PAGEUP:
      return KeyboardEvent::PAGE_UP;
    case SDLK_PAGEDOWN:
      return KeyboardEvent::PAGE_DOWN;
    case SDLK_F11:
      return KeyboardEvent::F11;
    case SDLK_END:
      return KeyboardEvent::END;
    case SDLK_DELETE:
      return KeyboardEvent::DELETE;
    case SDLK_TAB:
      return KeyboardEvent::TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyboardEvent::ENTER;
    default:
      break;
  }
  if (k.sym >= 'a' && k.sym <= 'z') return uint32_t(k.sym - 'a' + 'A');
  return uint32_t(k.sym & 0xFFFF);
}
}  // namespace

SdlHost::SdlHost(int screenWidth, int screenHeight, int windowWidth, int windowHeight,
                 const std::string& title, std::unique_ptr<Runtime> runtime)
    : Host(screenWidth, screenHeight, std::move(runtime)), _sdl(SdlLibrary::open()) {
  _realTime = true;
  if (!_sdl) return;
  // Frames are drawn by the processor and only their changed rows are sent. SDL would otherwise
  // show the window's surface through a GL texture, repainting and swapping the whole window on
  // every present (in software where there is no GPU). The environment still overrides it.
  _sdl->SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // An input method's composition arrives whole, however long, rather than cut at 32 bytes.
  _sdl->SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
  if (_sdl->SDL_Init(SDL_INIT_VIDEO) != 0) return;
  // Hidden until the first frame runs, so a remembered place is taken before anything shows.
  _window = _sdl->SDL_CreateWindow(
      title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowWidth, windowHeight,
      SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (!_window) return;
  _sdl->SDL_SetWindowMinimumSize(_window, MIN_WIDTH, MIN_HEIGHT);
  // A tall changed area (a strip dragged across a large window) is drawn on a few threads.
  stage().setDrawThreads(int(std::min<size_t>(WorkerPool::usableCores(), 4)));
  // Frames go to the window's own surface: the one way to present only the rows that changed.
  resizeFrame();
  // SDL starts with text input on; it is on only while a text field has the focus, so an
  // input method takes no keys meant for the buttons.
  if (NativeTextInput::focused())
    _sdl->SDL_StartTextInput();
  else
    _sdl->SDL_StopTextInput();
}

SdlHost::~SdlHost() {
  if (!_sdl) return;
  for (SDL_Cursor* c : _cursors)
    if (c) _sdl->SDL_FreeCursor(c);
  if (_window) _sdl->SDL_DestroyWindow(_window);
  _sdl->SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlHost::desktopSize(int& w, int& h) {
  const SdlLibrary* sdl = SdlLibrary::open();
  if (!sdl) return false;
  if (sdl->SDL_WasInit(SDL_INIT_VIDEO) == 0 && sdl->SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    return false;
  SDL_Rect r;
  if (sdl->SDL_GetDisplayUsableBounds(0, &r) != 0) return false;
  w = r.w, h = r.h;
  return true;
}

void SdlHost::setWindowBounds(const WindowBounds& b) {
  Host::setWindowBounds(b);
  if (!_window || _restored) return;
  // The bounds include the frame; SDL sizes the content area, here at the display's scale,
  // about the same middle and within the desktop.
  int top = 0, left = 0, bottom = 0, right = 0;
  _sdl->SDL_GetWindowBordersSize(_window, &top, &left, &bottom, &right);
  double w = std::max(1, b.width - left - right) * _scale;
  double h = std::max(1, b.height - top - bottom) * _scale;
  int dw = 0, dh = 0;
  if (desktopSize(dw, dh)) {
    double k = std::min({1.0, (dw - left - right) / w, (dh - top - bottom - b.y) / h});
    if (k > 0) w *= k, h *= k;
  }
  int cw = std::max(MIN_WIDTH, int(std::lround(w))), ch = std::max(MIN_HEIGHT, int(std::lround(h)));
  int x = b.x + b.width / 2 - (cw + left + right) / 2;
  if (dw > 0) x = std::clamp(x, 0, std::max(0, dw - cw - left - right));
  _sdl->SDL_SetWindowSize(_window, cw, ch);
  _sdl->SDL_SetWindowPosition(_window, x + left, b.y + top);
  resizeFrame();
}

void SdlHost::rememberPlacement(WindowPlacement placement) {
  _placement = std::move(placement);
  auto g = _placement->load();
  if (!_window || !g) return;
  _restored = true;
  _geometry = _saved = *g;
  _sdl->SDL_SetWindowSize(_window, std::max(MIN_WIDTH, g->width), std::max(MIN_HEIGHT, g->height));
  // A place off every screen (a monitor since unplugged) is given up for the middle.
  bool onScreen = false;
  const int n = _sdl->SDL_GetNumVideoDisplays();
  for (int i = 0; i < n && !onScreen; ++i) {
    SDL_Rect r;
    if (_sdl->SDL_GetDisplayBounds(i, &r) != 0) continue;
    onScreen = g->x < r.x + r.w - 32 && g->x + g->width > r.x + 32 && g->y >= r.y - 8 &&
               g->y < r.y + r.h - 32;
  }
  if (onScreen)
    _sdl->SDL_SetWindowPosition(_window, g->x, g->y);
  else
    _sdl->SDL_SetWindowPosition(_window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  if (g->maximized) _sdl->SDL_MaximizeWindow(_window);
  if (g->fullscreen) setFullscreen(true);
  resizeFrame();
}

void SdlHost::resizeWindow(int width, int height) {
  if (!_window) return;
  if (fullscreen()) setFullscreen(false);
  _sdl->SDL_SetWindowSize(_window, std::max(MIN_WIDTH, width), std::max(MIN_HEIGHT, height));
  resizeFrame();
}

bool SdlHost::fullscreen() const {
  return _window && (_sdl->SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                        SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void SdlHost::setFullscreen(bool on) {
  if (!_window || on == fullscreen()) return;
  if (on) placementChanged();
  _sdl->SDL_SetWindowFullscreen(_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  // Back to the size and place it had, whatever the desktop reports on the way; the reports of
  // the switch that are still coming say nothing about them.
  if (!on && _geometry.width > 0) {
    _sdl->SDL_SetWindowSize(_window, _geometry.width, _geometry.height);
    _sdl->SDL_SetWindowPosition(_window, _geometry.x, _geometry.y);
  }
  _switchedAt = _sdl->SDL_GetPerformanceCounter();
  _geometry.fullscreen = on;
  _placementChangedAt = _switchedAt;
  resizeFrame();
}

void SdlHost::placementChanged() {
  if (!_window) return;
  const uint32_t flags = _sdl->SDL_GetWindowFlags(_window);
  _geometry.maximized = (flags & SDL_WINDOW_MAXIMIZED) != 0;
  _geometry.fullscreen = (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
  // A maximised or full-screen window keeps the size and place it goes back to.
  const bool settling = _sdl->SDL_GetPerformanceCounter() - _switchedAt <
                        _sdl->SDL_GetPerformanceFrequency() / 2;
  if (!_geometry.maximized && !_geometry.fullscreen && !settling) {
    // The place of the desktop's frame around the window: where a window manager puts a new
    // window asked for at that place.
    int top = 0, left = 0, bottom = 0, right = 0;
    _sdl->SDL_GetWindowBordersSize(_window, &top, &left, &bottom, &right);
    _sdl->SDL_GetWindowPosition(_window, &_geometry.x, &_geometry.y);
    _geometry.x -= left, _geometry.y -= top;
    _sdl->SDL_GetWindowSize(_window, &_geometry.width, &_geometry.height);
  }
  _placementChangedAt = _sdl->SDL_GetPerformanceCounter();
}

void SdlHost::savePlacement(bool now) {
  if (!_placement || _geometry == _saved || _geometry.width <= 0) return;
  // A window being dragged or resized moves many times a second: written once it rests.
  if (!now && _sdl->SDL_GetPerformanceCounter() - _placementChangedAt <
                  _sdl->SDL_GetPerformanceFrequency() / 2)
    return;
  _placement->save(_geometry);
  _saved = _geometry;
}

Host::WindowBounds SdlHost::windowBounds() const {
  if (!_window) return Host::windowBounds();
  WindowBounds b;
  int top = 0, left = 0, bottom = 0, right = 0;
  _sdl->SDL_GetWindowBordersSize(_window, &top, &left, &bottom, &right);
  _sdl->SDL_GetWindowPosition(_window, &b.x, &b.y);
  _sdl->SDL_GetWindowSize(_window, &b.width, &b.height);
  b.x -= left, b.y -= top, b.width += left + right, b.height += top + bottom;
  return b;
}

void SdlHost::setWindowPosition(int x, int y) {
  if (_window) _sdl->SDL_SetWindowPosition(_window, x, y);
}
void SdlHost::windowPosition(int& x, int& y) const {
  x = y = 0;
  if (_window) _sdl->SDL_GetWindowPosition(_window, &x, &y);
}
void SdlHost::windowSize(int& w, int& h) const {
  w = h = 0;
  if (_window) _sdl->SDL_GetWindowSize(_window, &w, &h);
}

void SdlHost::toDesign(int px, int py, double& x, double& y) const {
  // Window points to frame pixels (the same but where the desktop scales windows itself).
  int w = 1, h = 1;
  windowSize(w, h);
  frameToDesign(double(px) * frameWidth() / std::max(1, w),
                double(py) * frameHeight() / std::max(1, h), x, y);
}

namespace {
// The surface holds pixels as the frame does (0x__RRGGBB, rows packed): frames are drawn into
// it, with no copy before a present.
bool drawsInto(const SDL_Surface* s) {
  return (s->format->format == SDL_PIXELFORMAT_RGB888 ||
          s->format->format == SDL_PIXELFORMAT_ARGB8888) &&
         s->pitch == s->w * 4 && !SDL_MUSTLOCK(s);
}
}  // namespace

void SdlHost::resizeFrame() {
  SDL_Surface* surface = _window ? _sdl->SDL_GetWindowSurface(_window) : nullptr;
  if (!surface || surface->w <= 0 || surface->h <= 0) return;
  _surface = surface;
  _drawsIntoSurface = drawsInto(surface);
  setFrameSize(surface->w, surface->h,
               _drawsIntoSurface ? static_cast<uint32_t*>(surface->pixels) : nullptr);
  _presentAll = true;
}

void SdlHost::presentFrame() {
  Rectangle damage = takeDamage();
  SDL_Surface* surface = _window ? _sdl->SDL_GetWindowSurface(_window) : nullptr;
  if (!surface) return;
  // A new surface (the window was resized or lost it): this frame went elsewhere; the next one
  // is drawn whole into the new one.
  if (surface != _surface || surface->w != frameWidth() || surface->h != frameHeight() ||
      (_drawsIntoSurface && surface->pixels != frame().data())) {
    resizeFrame();
    return;
  }
  if (_presentAll)
    damage = {0, 0, double(frameWidth()), double(frameHeight())}, _presentAll = false;
  if (damage.isEmpty()) return;
  // One rectangle of whole rows' width: the cost of a present grows with rows, not columns.
  SDL_Rect r{0, int(damage.y), frameWidth(), int(damage.height)};
  r.h = std::min(r.h, frameHeight() - r.y);
  if (r.h <= 0) return;
  if (!_drawsIntoSurface) {
    if (SDL_MUSTLOCK(surface)) _sdl->SDL_LockSurface(surface);
    _sdl->SDL_ConvertPixels(
        r.w, r.h, SDL_PIXELFORMAT_ARGB8888, frame().data() + size_t(r.y) * frameWidth(),
        frameWidth() * 4, surface->format->format,
        static_cast<uint8_t*>(surface->pixels) + size_t(r.y) * surface->pitch, surface->pitch);
    if (SDL_MUSTLOCK(surface)) _sdl->SDL_UnlockSurface(surface);
  }
  _sdl->SDL_UpdateWindowSurfaceRects(_window, &r, 1);
}

void SdlHost::applyCursor() {
  int c = stage().cursor() == Stage::Cursor::Hand ? 1 : 0;
  if (c == _lastCursor) return;
  _lastCursor = c;
  SDL_Cursor*& cursor = _cursors[c];
  if (!cursor)
    cursor = _sdl->SDL_CreateSystemCursor(c ? SDL_SYSTEM_CURSOR_HAND : SDL_SYSTEM_CURSOR_ARROW);
  _sdl->SDL_SetCursor(cursor);
}

void SdlHost::followCaret() {
  const Rectangle r = textInputArea();
  if (r.isEmpty()) return;
  // Frame pixels to window points, as toDesign goes the other way.
  int w = 1, h = 1;
  windowSize(w, h);
  const double kx = double(w) / std::max(1, frameWidth()), ky = double(h) / std::max(1, frameHeight());
  SDL_Rect rect{int(std::lround(r.x * kx)), int(std::lround(r.y * ky)),
                std::max(1, int(std::lround(r.width * kx))),
                std::max(1, int(std::lround(r.height * ky)))};
  const int now[4] = {rect.x, rect.y, rect.w, rect.h};
  if (std::equal(now, now + 4, _caretRect)) return;
  std::copy(now, now + 4, _caretRect);
  _sdl->SDL_SetTextInputRect(&rect);
}

bool SdlHost::pump() {
  SDL_Event ev;
  double x, y;
  while (_sdl->SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT:
        _closed = true;
        return false;
      case SDL_MOUSEBUTTONDOWN:
        if (ev.button.button != SDL_BUTTON_LEFT && ev.button.button != SDL_BUTTON_MIDDLE) break;
        toDesign(ev.button.x, ev.button.y, x, y);
        if (ev.button.button == SDL_BUTTON_MIDDLE)
          middleClick(x, y);
        else
          pointerDown(x, y);
        break;
      case SDL_MOUSEBUTTONUP:
        if (ev.button.button != SDL_BUTTON_LEFT) break;
        toDesign(ev.button.x, ev.button.y, x, y);
        pointerUp(x, y);
        break;
      case SDL_MOUSEMOTION:
        toDesign(ev.motion.x, ev.motion.y, x, y);
        pointerMove(x, y);
        break;
      case SDL_MOUSEWHEEL: {
        // Touchpads send fractions of a notch; the whole-notch fields round them away.
        double dx = ev.wheel.preciseX, dy = ev.wheel.preciseY;
        if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dx = -dx, dy = -dy;
        wheel(dx, dy);
        break;
      }
      case SDL_KEYDOWN:
        if (ev.key.keysym.sym == SDLK_F11) {
          if (!ev.key.repeat) setFullscreen(!fullscreen());
          break;
        }
        // Backspace edits a focused text field instead of standing for the Back key.
        keyDown(keyCodeOf(ev.key.keysym, _backKeyFromBackspace && !NativeTextInput::focused()), 0,
                ((ev.key.keysym.mod & KMOD_SHIFT) ? KeyboardEvent::SHIFT : 0) |
                    ((ev.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) ? KeyboardEvent::CONTROL : 0));
        break;
      case SDL_TEXTINPUT:
        commitText(ev.text.text);
        break;
      case SDL_TEXTEDITING:
        composeText(ev.edit.text, ev.edit.start);
        break;
      case SDL_TEXTEDITING_EXT:
        composeText(ev.editExt.text, ev.editExt.start);
        _sdl->SDL_free(ev.editExt.text);
        break;
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
          runtime().events.application.setActive(true);
        else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
          runtime().events.application.setActive(false);
        else if (ev.window.event == SDL_WINDOWEVENT_EXPOSED)
          _presentAll = true, stage().markDirty();
        else if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          resizeFrame(), placementChanged();
        else if (ev.window.event == SDL_WINDOWEVENT_MOVED ||
                 ev.window.event == SDL_WINDOWEVENT_MAXIMIZED ||
                 ev.window.event == SDL_WINDOWEVENT_RESTORED)
          placementChanged();
        break;
      default:
        break;
    }
  }
  applyCursor();
  return true;
}

void SdlHost::runFor(double seconds) {
  if (!_window) return;
  if (!_shown) {
    _sdl->SDL_ShowWindow(_window);
    _shown = true;
  }
  const uint64_t freq = _sdl->SDL_GetPerformanceFrequency();
  const uint64_t start = _sdl->SDL_GetPerformanceCounter();
  uint64_t next = start;
  const uint64_t period = freq / 60;
  while (!_closed && !exitRequested()) {
    if (seconds >= 0 && double(_sdl->SDL_GetPerformanceCounter() - start) / freq >= seconds) break;
    if (!pump()) break;
    step();
    followCaret();
    savePlacement(false);
    next += period;
    // Frames are due on a fixed schedule; work posted meanwhile waits for the next frame.
    uint64_t now = _sdl->SDL_GetPerformanceCounter();
    if (now < next) {
      _sdl->SDL_Delay(uint32_t((next - now) * 1000 / freq));
    } else if (now - next > period) {
      next = now;  // fell behind by more than a frame: drop the backlog rather than rush
    }
  }
  savePlacement(true);
}

int SdlHost::run() {
  runFor(-1);
  return runtime().events.application.exitCode();
}

std::string SdlHost::windowProblem() {
  const SdlLibrary* sdl = SdlLibrary::open();
  if (!sdl)
    return MissingLibrary::message(SdlLibrary::DEFAULT_NAME, SdlLibrary::openFailure(),
                                   SdlLibrary::PACKAGE,
                                   "no window can be shown (--headless runs without one)");
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const bool chosen = driver && *driver;
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  if (!chosen && !set("DISPLAY") && !set("WAYLAND_DISPLAY"))
    return "no display: neither DISPLAY nor WAYLAND_DISPLAY is set (--headless runs without a "
           "window)";
  if (sdl->SDL_WasInit(SDL_INIT_VIDEO) == 0 && sdl->SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    return std::string("no display: ") + sdl->SDL_GetError() +
           " (--headless runs without a window)";
  // SDL falls back on drivers that show nothing; a window there would run unseen for ever.
  const char* current = sdl->SDL_GetCurrentVideoDriver();
  if (!chosen && current &&
      (std::string_view(current) == "offscreen" || std::string_view(current) == "dummy"))
    return std::string("no display: SDL found only its ") + current +
           " driver (--headless runs without a window)";
  return {};
}

bool SdlHost::setWindowIcon(std::string_view pictureFile) {
  if (!_window) return false;
  int w = 0, h = 0;
  bool transparent = false;
  std::vector<uint32_t> pixels = ImageDecoder::decodePixels(pictureFile, w, h, transparent);
  if (pixels.empty()) return false;
  // SDL takes straight alpha; the decoder gives it premultiplied.
  for (uint32_t& p : pixels) p = BitmapData::unpremultiply(p);
  SDL_Surface* icon = _sdl->SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4,
                                                               SDL_PIXELFORMAT_ARGB8888);
  if (!icon) return false;
  _sdl->SDL_SetWindowIcon(_window, icon);
  _sdl->SDL_FreeSurface(icon);
  return true;
}

}  // namespace platform
