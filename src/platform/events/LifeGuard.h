#pragma once

#include <memory>
#include <utility>

namespace platform {

// Lets a delayed step, a load completion or a reply outlive its owner harmlessly: a callback
// wrapped by `guard` does nothing once the owner (holding the LifeGuard) is gone or has
// called `cancel`. Copying an owner gives the copy a guard of its own.
class LifeGuard {
 public:
  LifeGuard() : _token(std::make_shared<char>()) {}
  LifeGuard(const LifeGuard&) : LifeGuard() {}
  LifeGuard& operator=(const LifeGuard&) { return *this; }

  template <class F>
  auto guard(F fn) const {
    return [token = std::weak_ptr<char>(_token), fn = std::move(fn)](auto&&... args) mutable {
      if (token.lock()) fn(std::forward<decltype(args)>(args)...);
    };
  }
  // Every callback wrapped so far does nothing from now on; later ones work again.
  void cancel() { _token = std::make_shared<char>(); }

 private:
  std::shared_ptr<char> _token;
};

}  // namespace platform
