#include "platform/host/Host.h"

#include <cairo.h>

#include "platform/anim/Tween.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/NativeApplication.h"
#include "platform/events/RunLoop.h"
#include "platform/native/NativeTextInput.h"

namespace platform {

namespace {
Host* currentHost = nullptr;
}

Host::Host(int screenWidth, int screenHeight)
    : stage_(std::make_shared<Stage>()), frameWidth_(screenWidth), frameHeight_(screenHeight) {
  stage_->setStageSize(screenWidth, screenHeight);
  frame_.assign(size_t(frameWidth_) * frameHeight_, 0xFF000000u);
  currentHost = this;
}

Host::~Host() {
  if (currentHost == this) currentHost = nullptr;
}

Host* Host::current() {
  return currentHost;
}

void Host::step() {
  time_ += FRAME_SECONDS;
  ++frames_;
  RunLoop::main().setNow(time_);
  RunLoop::main().runPending();
  Tween::tick(FRAME_SECONDS);
  EventDispatcher::broadcastEnterFrame();
  if (drawEveryFrame_ && stage_->needsRedraw()) {
    renderFrame();
    presentFrame();
  }
}

void Host::setFrameSize(int width, int height) {
  if (width == frameWidth_ && height == frameHeight_) return;
  frameWidth_ = width;
  frameHeight_ = height;
  frame_.assign(size_t(width) * height, 0xFF000000u);
  stage_->markDirty();
}

void Host::renderFrame() {
  stage_->renderTo(frame_.data(), frameWidth_, frameHeight_);
  ++drawn_;
}

bool Host::snapshot(const std::string& path) {
  if (stage_->needsRedraw() || drawn_ == 0) renderFrame();
  cairo_surface_t* s = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(frame_.data()), CAIRO_FORMAT_RGB24, frameWidth_,
      frameHeight_, frameWidth_ * 4);
  bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(s);
  return ok;
}

void Host::pointerDown(double x, double y) {
  stage_->pointerDown(x, y);
}
void Host::pointerMove(double x, double y) {
  stage_->pointerMove(x, y);
}
void Host::pointerUp(double x, double y) {
  stage_->pointerUp(x, y);
}

void Host::keyDown(uint32_t keyCode, uint32_t charCode, uint32_t modifiers) {
  KeyboardEvent e(KeyboardEvent::KEY_DOWN, keyCode, charCode);
  e.shiftKey = (modifiers & KeyboardEvent::SHIFT) != 0;
  e.ctrlKey = (modifiers & KeyboardEvent::CONTROL) != 0;
  if (NativeTextInput::routeKey(e)) return;
  NativeApplication::instance().dispatchEvent(e);
  if (keyCode == KeyboardEvent::BACK && backKeyExits_ && !e.isDefaultPrevented())
    NativeApplication::instance().exit();
}

void Host::typeText(const std::string& utf8) {
  NativeTextInput::routeText(utf8);
}

bool Host::exitRequested() const {
  return NativeApplication::instance().exitRequested();
}

}  // namespace platform
