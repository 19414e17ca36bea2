#pragma once

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

// Base of the state one runtime folder keeps for the whole program (its loop, its tweens, its
// loaders...). A state is current from its construction to its destruction; the runtime the
// host makes builds one of each, so several runtimes may follow or nest (tests). Reaching the
// state while none lives is a fault of the caller: it throws rather than making one nobody owns.
// User-interface thread only.
template <class T>
class LayerState {
 public:
  static T& current() {
    if (!_top) missing();
    return *_top;
  }
  // The current state, or nullptr when none was made.
  static T* tryCurrent() { return _top; }

  LayerState(const LayerState&) = delete;
  LayerState& operator=(const LayerState&) = delete;

 protected:
  LayerState() {
    stack().push_back(static_cast<T*>(this));
    _top = stack().back();
  }
  ~LayerState() {
    auto& s = stack();
    // Runtimes normally end in the reverse order of their making; any other order still
    // leaves the newest live one current.
    s.erase(std::remove(s.begin(), s.end(), static_cast<T*>(this)), s.end());
    _top = s.empty() ? nullptr : s.back();
  }

 private:
  static std::vector<T*>& stack() {
    // Kept to the end too, for states that outlive main() (a host held in a static).
    static auto* states = new std::vector<T*>();
    return *states;
  }
  // The back of the stack, read on every access (every tween, load, frame...).
  static inline T* _top = nullptr;

  [[noreturn]] static void missing() {
    // The signature names the state that was asked for.
    throw std::logic_error(std::string("no runtime: ") + __PRETTY_FUNCTION__ +
                           " reached the platform's state before a platform::Runtime (or a host)"
                           " was made, or after it was destroyed");
  }
};

}  // namespace platform
