#include "platform/host/SdlHost.h"

#include <algorithm>

#include "platform/events/KeyboardEvent.h"
#include "platform/events/NativeApplication.h"
#include "platform/io/RsvgLibrary.h"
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
  if (_sdl->SDL_Init(SDL_INIT_VIDEO) != 0) return;
  _window = _sdl->SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   windowWidth, windowHeight, SDL_WINDOW_ALLOW_HIGHDPI);
  if (!_window) return;
  // A tall changed area (a strip dragged across a large window) is drawn on a few threads.
  stage().setDrawThreads(int(std::min<size_t>(WorkerPool::usableCores(), 4)));
  // Frames go to the window's own surface: the one way to present only the rows that changed.
  resizeFrame();
  // The first frames draw vector art: its renderer opens meanwhile, behind the splash.
  RsvgLibrary::preload();
  _sdl->SDL_StartTextInput();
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
  if (!_window) return;
  // The bounds include the frame; SDL sizes the content area.
  int top = 0, left = 0, bottom = 0, right = 0;
  _sdl->SDL_GetWindowBordersSize(_window, &top, &left, &bottom, &right);
  _sdl->SDL_SetWindowSize(_window, std::max(1, b.width - left - right),
                          std::max(1, b.height - top - bottom));
  _sdl->SDL_SetWindowPosition(_window, b.x + left, b.y + top);
  resizeFrame();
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
  int w = 1, h = 1;
  windowSize(w, h);
  x = double(px) * stagePtr()->designWidth() / std::max(1, w);
  y = double(py) * stagePtr()->designHeight() / std::max(1, h);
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

bool SdlHost::pump() {
  SDL_Event ev;
  double x, y;
  while (_sdl->SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT:
        _closed = true;
        return false;
      case SDL_MOUSEBUTTONDOWN:
        if (ev.button.button != SDL_BUTTON_LEFT) break;
        toDesign(ev.button.x, ev.button.y, x, y);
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
        // Backspace edits a focused text field instead of standing for the Back key.
        keyDown(keyCodeOf(ev.key.keysym, _backKeyFromBackspace && !NativeTextInput::focused()), 0,
                ((ev.key.keysym.mod & KMOD_SHIFT) ? KeyboardEvent::SHIFT : 0) |
                    ((ev.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) ? KeyboardEvent::CONTROL : 0));
        break;
      case SDL_TEXTINPUT:
        typeText(ev.text.text);
        break;
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
          runtime().events.application.setActive(true);
        else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
          runtime().events.application.setActive(false);
        else if (ev.window.event == SDL_WINDOWEVENT_EXPOSED)
          _presentAll = true, stage().markDirty();
        else if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          resizeFrame();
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
  const uint64_t freq = _sdl->SDL_GetPerformanceFrequency();
  const uint64_t start = _sdl->SDL_GetPerformanceCounter();
  uint64_t next = start;
  const uint64_t period = freq / 60;
  while (!_closed && !exitRequested()) {
    if (seconds >= 0 && double(_sdl->SDL_GetPerformanceCounter() - start) / freq >= seconds) break;
    if (!pump()) break;
    step();
    next += period;
    // Frames are due on a fixed schedule; work posted meanwhile waits for the next frame.
    uint64_t now = _sdl->SDL_GetPerformanceCounter();
    if (now < next) {
      _sdl->SDL_Delay(uint32_t((next - now) * 1000 / freq));
    } else if (now - next > period) {
      next = now;  // fell behind by more than a frame: drop the backlog rather than rush
    }
  }
}

int SdlHost::run() {
  runFor(-1);
  return runtime().events.application.exitCode();
}

}  // namespace platform
