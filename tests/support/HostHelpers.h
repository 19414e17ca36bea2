#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/display/DisplayObject.h"
#include "platform/host/HeadlessHost.h"

namespace testsupport {

// Taps the middle of an object as it shows on the stage.
inline void tapOn(platform::HeadlessHost& pHost, const platform::DisplayObject& pObject) {
  auto r = pObject.getBounds(nullptr);
  pHost.tap(r.x + r.width / 2, r.y + r.height / 2);
}

// With SOLTARIN_SHOTS set, writes the frame there as NAME.png for a person to look at and
// returns true; a snapshot that cannot be written fails the case.
inline bool shot(platform::HeadlessHost& pHost, const std::string& pName) {
  const char* dir = std::getenv("SOLTARIN_SHOTS");
  if (!dir || !*dir) return false;
  const bool written = pHost.snapshot(std::string(dir) + "/" + pName + ".png");
  EXPECT_TRUE(written) << "snapshot " << pName << " not written";
  return written;
}

}  // namespace testsupport
