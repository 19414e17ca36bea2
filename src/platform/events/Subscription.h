#pragma once

#include <memory>

#include "platform/events/EventDispatcher.h"

namespace platform {

// Owns one listener: dropping, resetting or reassigning the handle removes it. The handle
// knows when its dispatcher is gone first, so owners may be torn down in any order.
class [[nodiscard]] Subscription {
 public:
  Subscription() = default;
  Subscription(EventDispatcher& dispatcher, ListenerId id)
      : _dispatcher(dispatcher.lifetime()), _id(id) {}
  Subscription(Subscription&& other) noexcept
      : _dispatcher(std::move(other._dispatcher)), _id(other._id) {
    other._id = 0;
  }
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      reset();
      _dispatcher = std::move(other._dispatcher);
      _id = other._id;
      other._id = 0;
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { reset(); }

  void reset() {
    if (auto d = _dispatcher.lock(); d && *d && _id) (*d)->removeEventListener(_id);
    _dispatcher.reset();
    _id = 0;
  }
  bool active() const {
    auto d = _dispatcher.lock();
    return d && *d && _id;
  }

 private:
  std::weak_ptr<EventDispatcher*> _dispatcher;
  ListenerId _id = 0;
};

}  // namespace platform
