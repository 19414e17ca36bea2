/*
 * Checks that state reached through global-looking calls, such as the device profile, paths, main
 * loop and tweens, belongs to the runtime of the current host. Building a host makes its runtime
 * current and destroying it brings back the one before, so hosts nest like scopes. The first test
 * marks two nested runtimes and looks for leaks between them; the second lets a listener and a
 * pending load outlive their runtime.
 */
#include "platform/host/Runtime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/anim/Tween.h"
#include "platform/display/Sprite.h"
#include "platform/events/NativeApplication.h"
#include "platform/events/RunLoop.h"
#include "platform/host/HeadlessHost.h"
#include "platform/io/AppPaths.h"
#include "platform/io/FileLoader.h"
#include "platform/native/DeviceProfile.h"
#include "platform/net/UrlOpener.h"

using namespace platform;

namespace {

// Leaves a little of everything in the current runtime's state.
void dirty(std::shared_ptr<Sprite> target, int& calls) {
  DeviceProfile::setCurrent(*DeviceProfile::byName("android"));
  AppPaths::shared().setStorageFolder("/tmp/soltarin-runtime-test");
  UrlOpener::setHandler([](const std::string&) { return true; });
  // Activation and the task posted below both add to the same counter, so its value tells which of
  // them ran.
  NativeApplication::instance().addEventListener(Event::ACTIVATE, [&calls](Event&) { ++calls; });
  Tween::to(target, 1, {.x = 100}, Ease::Linear);
  RunLoop::main().post([&calls] { ++calls; });
}

}  // namespace

TEST(Runtime, EachHostStartsFromItsOwnStateAndANestedOneGivesTheOuterBack) {
  int outerCalls = 0, innerCalls = 0;
  // Made before either host, so both sprites are still there to inspect when the inner runtime has
  // ended.
  auto outerSprite = Sprite::create(), innerSprite = Sprite::create();
  HeadlessHost outer;
  dirty(outerSprite, outerCalls);
  EXPECT_EQ(Host::current(), &outer);
  {
    HeadlessHost inner;
    EXPECT_EQ(Host::current(), &inner);
    EXPECT_EQ(&RunLoop::main(), &inner.runtime().events.mainLoop);
    EXPECT_EQ(DeviceProfile::current().name, "linux");
    EXPECT_NE(AppPaths::shared().storageFolder(), "/tmp/soltarin-runtime-test");
    EXPECT_FALSE(inner.runtime().net.urlHandler) << "the outer opener leaked in";
    EXPECT_FALSE(Tween::active());
    EXPECT_FALSE(RunLoop::main().hasPendingTasks());
    dirty(innerSprite, innerCalls);
    NativeApplication::instance().setActive(false);
    NativeApplication::instance().setActive(true);
    // This one call is the activation. The inner host is never stepped, so its posted task does
    // not run.
    EXPECT_EQ(innerCalls, 1);
  }
  EXPECT_EQ(Host::current(), &outer);
  EXPECT_EQ(DeviceProfile::current().name, "android");
  EXPECT_TRUE(Tween::isTweening(outerSprite.get()));
  EXPECT_FALSE(Tween::isTweening(innerSprite.get()));
  outer.step();  // the outer runtime's posted task and tween, not the inner's
  // Only the posted task counts here: the activation inside the block did not reach the outer
  // listener.
  EXPECT_EQ(outerCalls, 1);
  EXPECT_GT(outerSprite->x(), 0);
  EXPECT_EQ(innerSprite->x(), 0);
  NativeApplication::instance().setActive(false);
  NativeApplication::instance().setActive(true);
  EXPECT_EQ(outerCalls, 2);
  // The inner listener and its unrun task went with their runtime.
  EXPECT_EQ(innerCalls, 1);
}

TEST(Runtime, WhatOutlivesItsRuntimeLetsGoSafely) {
  auto listener = Sprite::create();
  int frames = 0;
  auto pending = std::make_shared<bool>(false);
  {
    HeadlessHost host;
    listener->addEventListener(Event::ENTER_FRAME, [&frames](Event&) { ++frames; });
    host.step();
    EXPECT_EQ(frames, 1);
    // A load still in flight when the runtime ends never reports.
    FileLoader::Callbacks cb;
    cb.onComplete = [pending](LoadedFile&) { *pending = true; };
    cb.onFailure = [pending](const std::string&) { *pending = true; };
    // No step follows, so the load is still unreported when the host is destroyed.
    FileLoader::shared().loadBuffer("late.txt", "text", LoadKind::Text, cb);
  }
  EXPECT_FALSE(*pending);
  // The frame registry it was listed in is gone; a new runtime's frames do not reach it, and
  // dropping its listeners touches nothing freed.
  HeadlessHost next;
  next.step();
  EXPECT_EQ(frames, 1);
  listener->removeAllListeners();
  listener.reset();
  next.step();
}
