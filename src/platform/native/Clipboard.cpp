#include "platform/native/Clipboard.h"

#include <SDL2/SDL.h>

#include "platform/native/NativeState.h"

namespace platform {

namespace {

Clipboard::Backend& backend() {
  return NativeState::current().clipboardBackend;
}

std::string& memory() {
  return NativeState::current().clipboardText;
}

bool systemClipboard() {
  return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetCurrentVideoDriver() != nullptr;
}

}  // namespace

bool Clipboard::setText(const std::string& utf8) {
  if (backend().setText) return backend().setText(utf8);
  if (systemClipboard()) {
    if (SDL_SetClipboardText(utf8.c_str()) != 0) return false;
  }
  memory() = utf8;
  return true;
}

std::string Clipboard::text() {
  if (backend().getText) return backend().getText();
  if (systemClipboard() && SDL_HasClipboardText()) {
    char* t = SDL_GetClipboardText();
    std::string s = t ? t : "";
    SDL_free(t);
    return s;
  }
  return memory();
}

void Clipboard::setBackend(Backend b) {
  backend() = std::move(b);
}

}  // namespace platform
