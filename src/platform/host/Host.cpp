#include "platform/host/Host.h"

#include <cairo.h>
#include <malloc.h>
#include <cmath>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/anim/Tween.h"
#include "platform/display/KeyboardFocus.h"
#include "platform/display/PictureBudget.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/NativeApplication.h"
#include "platform/events/RunLoop.h"
#include "platform/native/Clipboard.h"
#include "platform/native/NativeTextInput.h"

namespace platform {

namespace {
// Pictures (a face, a panel, a frame: megabytes each) are made and released all the time, on
// several threads. Left to the allocator's own rule, their size would soon be taken from its
// heaps, where a released picture leaves a hole between small allocations that the system never
// gets back; from 1 MiB on they come from the system and go back to it whole. The heaps are
// trimmed when the screen settles (releaseFreedMemory), not at every release.
void allocatePicturesApart() {
  static std::once_flag once;
  std::call_once(once, [] {
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
  });
}
}  // namespace

Host::Host(int screenWidth, int screenHeight, std::unique_ptr<Runtime> runtime)
    : _runtime(runtime ? std::move(runtime) : std::make_unique<Runtime>()),
      _stage(std::make_shared<Stage>()),
      _frameWidth(screenWidth),
      _frameHeight(screenHeight) {
  allocatePicturesApart();
  _runtime->host = this;
  _stage->setStageSize(screenWidth, screenHeight);
}

uint32_t* Host::_target() const {
  // The own frame is made at the first drawing: a run that never draws (a headless one without
  // snapshots) never touches its memory.
  if (!_pixels) {
    _frame.assign(size_t(_frameWidth) * _frameHeight, 0xFF000000u);
    _pixels = _frame.data();
  }
  return _pixels;
}

Host::~Host() {
  _runtime->host = nullptr;
}

Host* Host::current() {
  Runtime* r = Runtime::tryCurrent();
  return r ? r->host : nullptr;
}

void Host::afterNextFrame(std::function<void()> task) {
  if (_afterFrame.empty()) {
    _afterFrameSince = _frames;
    _afterFrameDrawn = false;
  }
  _afterFrame.push_back(std::move(task));
}

void Host::step() {
  if (!_afterFrame.empty() && (_afterFrameDrawn || _frames - _afterFrameSince >= SETTLED_FRAMES)) {
    // Tasks may ask for the next frame again.
    std::vector<std::function<void()>> due;
    due.swap(_afterFrame);
    for (auto& task : due) task();
  }
  // No pixel pointer of the last frame is held any more: decoded pictures beyond the budget
  // can go back to their compressed form.
  // Released pixels go back to the system rather than staying in the allocator.
  if (_pictures.trimBetweenFrames() > 0) {
    releaseFreedMemory();
  } else if (_drawn != _drawnAtRelease && _frames - _lastDrawnFrame >= SETTLED_FRAMES) {
    // The screen has settled: what its changes freed (a screen left, a card closed) goes back
    // to the system too, once.
    releaseFreedMemory();
    _drawnAtRelease = _drawn;
  }
  _time += FRAME_SECONDS;
  ++_frames;
  RunLoop& loop = _runtime->events.mainLoop;
  loop.setNow(_time);
  loop.runPending();
  Tween::tick(FRAME_SECONDS);
  EventDispatcher::broadcastEnterFrame();
  if (_drawEveryFrame && _stage->needsRedraw()) {
    renderFrame();
    presentFrame();
  }
}

void Host::setFrameSize(int width, int height, uint32_t* target) {
  // A target may hold anything, even at the address of the last one: it is drawn whole.
  if (!target && width == _frameWidth && height == _frameHeight && _pixels == _frame.data()) return;
  _frameWidth = width;
  _frameHeight = height;
  std::vector<uint32_t>().swap(_frame);
  _pixels = target;
  _stage->markDirty();
  _damage = {0, 0, double(width), double(height)};
  _drawWhole = true;
}

Host::Viewport Host::viewport() const {
  Viewport v{0, 0, _frameWidth, _frameHeight};
  const double sw = std::max(1, _stage->stageWidth()), sh = std::max(1, _stage->stageHeight());
  // Exactly the frame when it has the screen's proportions to the pixel (the headless frame).
  if (std::lround(_frameHeight * sw / sh) == _frameWidth ||
      std::lround(_frameWidth * sh / sw) == _frameHeight)
    return v;
  if (_frameWidth * sh > _frameHeight * sw)
    v.width = std::max(1, int(std::lround(_frameHeight * sw / sh)));
  else
    v.height = std::max(1, int(std::lround(_frameWidth * sh / sw)));
  v.x = (_frameWidth - v.width) / 2;
  v.y = (_frameHeight - v.height) / 2;
  return v;
}

void Host::frameToDesign(double px, double py, double& x, double& y) const {
  const Viewport v = viewport();
  x = (px - v.x) * _stage->designWidth() / std::max(1, v.width);
  y = (py - v.y) * _stage->designHeight() / std::max(1, v.height);
}

void Host::renderFrame(bool full) {
  const Viewport v = viewport();
  uint32_t* pixels = _target();
  full = full || _drawWhole;
  const uint32_t margin = 0xFF000000u | _stage->color();
  if (v.width != _frameWidth || v.height != _frameHeight) {
    if (full || margin != _marginColor) {
      // The margins stay as filled until the frame or the stage's colour changes.
      for (int y = 0; y < _frameHeight; ++y) {
        uint32_t* row = pixels + size_t(y) * _frameWidth;
        if (y < v.y || y >= v.y + v.height) {
          std::fill(row, row + _frameWidth, margin);
        } else {
          std::fill(row, row + v.x, margin);
          std::fill(row + v.x + v.width, row + _frameWidth, margin);
        }
      }
      _damage = {0, 0, double(_frameWidth), double(_frameHeight)};
      full = true;
    }
  }
  _marginColor = margin;
  Rectangle d = _stage->renderTo(pixels + size_t(v.y) * _frameWidth + v.x, v.width, v.height, full,
                                 _frameWidth);
  // Whole rows of the frame: what a window presents.
  if (!d.isEmpty()) d = {0, d.y + v.y, double(_frameWidth), d.height};
  _damage = _damage.united(d);
  _drawWhole = false;
  ++_drawn;
  _lastDrawnFrame = _frames;
  _afterFrameDrawn = !_afterFrame.empty();
}

bool Host::snapshot(const std::string& path) {
  if (_stage->needsRedraw() || _drawn == 0) renderFrame();
  cairo_surface_t* s = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(_target()), CAIRO_FORMAT_RGB24, _frameWidth, _frameHeight,
      _frameWidth * 4);
  bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(s);
  return ok;
}

void Host::wheel(double notchesX, double notchesY) {
  if (notchesX == 0 && notchesY == 0) return;
  // A wheel turned right scrolls toward later content, which moves it left.
  _stage->pointerWheel(-notchesX * WHEEL_STEP, notchesY * WHEEL_STEP);
}

void Host::pointerDown(double x, double y) {
  const bool repeat = _releasedAt >= 0 && _time - _releasedAt < DOUBLE_CLICK_SECONDS &&
                      std::hypot(x - _releasedX, y - _releasedY) <= DOUBLE_CLICK_DISTANCE;
  _stage->pointerDown(x, y, repeat);
}
void Host::pointerMove(double x, double y) {
  _stage->pointerMove(x, y);
}
void Host::pointerUp(double x, double y) {
  _stage->pointerUp(x, y);
  _releasedAt = _time;
  _releasedX = x;
  _releasedY = y;
}

void Host::middleClick(double x, double y) {
  auto* field = dynamic_cast<NativeTextInput*>(_stage->hitTarget(x, y));
  if (!field) return;
  auto keep = field->shared_from_this();
  field->pasteAt(field->globalToLocal({x, y}).x, Clipboard::primaryText());
}

void Host::keyDown(uint32_t keyCode, uint32_t charCode, uint32_t modifiers) {
  KeyboardEvent e(KeyboardEvent::KEY_DOWN, keyCode, charCode);
  e.shiftKey = (modifiers & KeyboardEvent::SHIFT) != 0;
  e.ctrlKey = (modifiers & KeyboardEvent::CONTROL) != 0;
  if (NativeTextInput::routeKey(e)) return;
  NativeApplication& application = _runtime->events.application;
  application.dispatchEvent(e);
  if (e.isDefaultPrevented()) return;
  // Tab, the arrows, Enter, Space and Escape that no screen took move and press the focus.
  if (_stage->keyboardFocus().keyDown(e)) return;
  if (keyCode == KeyboardEvent::BACK && _backKeyExits) application.exit();
}

void Host::typeText(const std::string& utf8) {
  NativeTextInput::routeText(utf8);
}

void Host::commitText(const std::string& utf8) {
  NativeTextInput::routeCommit(utf8);
}

void Host::composeText(const std::string& utf8, int cursor) {
  NativeTextInput::routeComposition(utf8, cursor);
}

Rectangle Host::textInputArea() const {
  const NativeTextInput* f = NativeTextInput::focused();
  if (!f || f->stage() != _stage.get() || !f->isVisibleInTree()) return {};
  const Rectangle r = f->caretBoundsOnStage();
  const Viewport v = viewport();
  const double kx = double(v.width) / std::max(1, _stage->designWidth());
  const double ky = double(v.height) / std::max(1, _stage->designHeight());
  return {v.x + r.x * kx, v.y + r.y * ky, r.width * kx, r.height * ky};
}

void Host::releaseFreedMemory() {
  malloc_trim(0);
}

bool Host::exitRequested() const {
  return _runtime->events.application.exitRequested();
}

}  // namespace platform
