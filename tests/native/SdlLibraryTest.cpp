#include "platform/native/SdlLibrary.h"

#include <gtest/gtest.h>

#include "platform/native/Clipboard.h"
#include "platform/native/NativeState.h"
#include "support/FreshRuntime.h"

using namespace platform;

TEST(SdlLibraryTest, OpensOnlyALibraryThatHasEveryFunction) {
  struct Case {
    const char* name;
    bool opens;
  } cases[] = {
      {SdlLibrary::DEFAULT_NAME, true},
      {"libSDL2-no-such-version.so.0", false},
      {"libc.so.6", false},  // opens, but holds none of the functions
  };
  for (const Case& c : cases) {
    auto lib = SdlLibrary::load(c.name);
    EXPECT_EQ(lib != nullptr, c.opens) << c.name;
    if (!lib) continue;
#define SOLTARIN_SDL_CHECK(function) EXPECT_NE(lib->function, nullptr) << #function;
    SOLTARIN_SDL_FUNCTIONS(SOLTARIN_SDL_CHECK)
#undef SOLTARIN_SDL_CHECK
    // Resolved to the functions they are named after, not merely to something.
    EXPECT_EQ(lib->SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_NE(lib->SDL_GetPerformanceFrequency(), 0u);
  }
  // A separate opening is not the process's window library.
  EXPECT_EQ(SdlLibrary::ifOpen(), nullptr);
}

TEST(SdlLibraryTest, TheClipboardWithoutAWindowStaysInMemoryAndNeverOpensSdl) {
  testsupport::FreshRuntime runtime;
  runtime.host();
  EXPECT_TRUE(Clipboard::setText("a line\nand another"));
  EXPECT_EQ(Clipboard::text(), "a line\nand another");
  EXPECT_EQ(NativeState::current().clipboardText, "a line\nand another");
  EXPECT_EQ(SdlLibrary::ifOpen(), nullptr);
}
