#pragma once

#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "platform/base/SharedLibrary.h"

// The SDL functions the program calls. The names are the functions' own, not the macros some of
// them hide behind (SDL_BlitSurface is SDL_UpperBlit).
#define SOLTARIN_SDL_FUNCTIONS(X) \
  X(SDL_Init)                     \
  X(SDL_InitSubSystem)            \
  X(SDL_QuitSubSystem)            \
  X(SDL_WasInit)                  \
  X(SDL_GetError)                 \
  X(SDL_SetHint)                  \
  X(SDL_free)                     \
  X(SDL_GetCurrentVideoDriver)    \
  X(SDL_GetDisplayUsableBounds)   \
  X(SDL_GetNumVideoDisplays)      \
  X(SDL_GetDisplayBounds)         \
  X(SDL_CreateWindow)             \
  X(SDL_DestroyWindow)            \
  X(SDL_GetWindowBordersSize)     \
  X(SDL_SetWindowSize)            \
  X(SDL_GetWindowSize)            \
  X(SDL_SetWindowPosition)        \
  X(SDL_GetWindowPosition)        \
  X(SDL_SetWindowMinimumSize)     \
  X(SDL_SetWindowFullscreen)      \
  X(SDL_GetWindowFlags)           \
  X(SDL_MaximizeWindow)           \
  X(SDL_ShowWindow)               \
  X(SDL_GetWindowSurface)         \
  X(SDL_UpdateWindowSurfaceRects) \
  X(SDL_LockSurface)              \
  X(SDL_UnlockSurface)            \
  X(SDL_ConvertPixels)            \
  X(SDL_CreateSystemCursor)       \
  X(SDL_SetCursor)                \
  X(SDL_FreeCursor)               \
  X(SDL_StartTextInput)           \
  X(SDL_StopTextInput)            \
  X(SDL_ClearComposition)         \
  X(SDL_SetTextInputRect)         \
  X(SDL_PollEvent)                \
  X(SDL_GetPerformanceFrequency)  \
  X(SDL_GetPerformanceCounter)    \
  X(SDL_Delay)                    \
  X(SDL_SetClipboardText)         \
  X(SDL_HasClipboardText)         \
  X(SDL_GetClipboardText)         \
  X(SDL_GetPrimarySelectionText)  \
  X(SDL_SetPrimarySelectionText)  \
  X(SDL_HasPrimarySelectionText)  \
  X(SDL_CreateRGBSurfaceWithFormatFrom) \
  X(SDL_SetWindowIcon)            \
  X(SDL_FreeSurface)

namespace platform {

// SDL, opened when a window is first wanted rather than linked: a run without a window never
// maps it nor the dozens of libraries it pulls in (sound, Wayland, X, input methods...).
// Calls go through the pointers, typed from SDL's own header: `SdlLibrary::open()->SDL_Init(...)`.
class SdlLibrary {
 public:
  static constexpr const char* DEFAULT_NAME = "libSDL2-2.0.so.0";
  // The Debian package that brings it.
  static constexpr const char* PACKAGE = "libsdl2-2.0-0";

  // The library of the process, opened on the first call from any thread; nullptr when it
  // cannot be opened or lacks a function. It stays open until the process ends.
  static const SdlLibrary* open();
  // The library when something has opened it already; never opens it.
  static const SdlLibrary* ifOpen();
  // The library once a window host has started its video (the desktop's clipboard and input
  // methods are there to use); never opens it.
  static const SdlLibrary* ifVideo();
  // Why open() finds no library; "" when it does.
  static const std::string& openFailure();
  // A separate opening of the library file `name` (or a path); nullptr, and `why` set, when it
  // cannot be opened or lacks one of the functions. Closed with the object.
  static std::unique_ptr<SdlLibrary> load(const char* name, std::string* why = nullptr);

  ~SdlLibrary();
  SdlLibrary(const SdlLibrary&) = delete;
  SdlLibrary& operator=(const SdlLibrary&) = delete;

  SOLTARIN_SDL_FUNCTIONS(PLATFORM_FUNCTION_POINTER)

 private:
  SdlLibrary() = default;
  void* _handle = nullptr;
};

}  // namespace platform
