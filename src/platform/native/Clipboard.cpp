/*
 * Routes clipboard calls to a replacement backend if one is set, else to SDL when its video runs,
 * else to strings in NativeState. The primary selection skips the backend.
 */
#include "platform/native/Clipboard.h"

#include "platform/native/NativeState.h"
#include "platform/native/SdlLibrary.h"

namespace platform {

namespace {

Clipboard::Backend& backend() {
  return NativeState::current().clipboardBackend;
}

std::string& memory() {
  return NativeState::current().clipboardText;
}

// SDL's clipboard once a window host has started its video; never opens SDL for it.
const SdlLibrary* systemClipboard() {
  return SdlLibrary::ifVideo();
}

}  // namespace

bool Clipboard::setText(const std::string& utf8) {
  // Each half of the backend is tested separately, so one that sets only setText still reads
  // through the default path.
  if (backend().setText) return backend().setText(utf8);
  if (const SdlLibrary* sdl = systemClipboard()) {
    // A refusal returns before the in-memory copy is touched, so that keeps its earlier text.
    if (sdl->SDL_SetClipboardText(utf8.c_str()) != 0) return false;
  }
  memory() = utf8;
  return true;
}

std::string Clipboard::text() {
  if (backend().getText) return backend().getText();
  const SdlLibrary* sdl = systemClipboard();
  if (sdl && sdl->SDL_HasClipboardText()) {
    char* t = sdl->SDL_GetClipboardText();
    std::string s = t ? t : "";
    // SDL allocated the string, so SDL must free it, after the copy is made.
    sdl->SDL_free(t);
    return s;
  }
  return memory();
}

void Clipboard::setPrimaryText(const std::string& utf8) {
  if (const SdlLibrary* sdl = systemClipboard()) sdl->SDL_SetPrimarySelectionText(utf8.c_str());
  NativeState::current().primaryText = utf8;
}

std::string Clipboard::primaryText() {
  const SdlLibrary* sdl = systemClipboard();
  if (sdl && sdl->SDL_HasPrimarySelectionText()) {
    char* t = sdl->SDL_GetPrimarySelectionText();
    std::string s = t ? t : "";
    sdl->SDL_free(t);
    return s;
  }
  // With a window, an empty selection reads as empty; the remembered text answers only without
  // one.
  return sdl ? std::string() : NativeState::current().primaryText;
}

void Clipboard::setBackend(Backend b) {
  backend() = std::move(b);
}

}  // namespace platform
