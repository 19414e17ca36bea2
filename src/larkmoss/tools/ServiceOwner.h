#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "larkmoss/tools/RunConfiguration.h"

namespace larkmoss::tools {

// Owns the application's services (every `Singleton<T>`, the asset loader, the built-in
// assets) and the run's configuration for as long as it lives: each service is made on first
// use through the owner current then, and all go together, the newest first, so that one may
// still use the older ones it was built on while it goes. No service outlives the host's
// runtime: the owner is dropped before it. Code that runs without one (tools, some tests) gets a
// default owner made on first use and kept to the end of the process. User-interface thread
// only.
class ServiceOwner {
 public:
  ServiceOwner();
  ~ServiceOwner();
  ServiceOwner(const ServiceOwner&) = delete;
  ServiceOwner& operator=(const ServiceOwner&) = delete;

  static ServiceOwner& current();

  // The service of type T, made by `make` when there is none.
  template <class T, class Make>
  const std::shared_ptr<T>& obtain(Make&& make) {
    auto& held = slot<T>();
    if (!held.ptr) {
      std::shared_ptr<T> made = make();
      // A service made while this one was being made is older: it stays behind it.
      if (!held.ptr) {
        held.ptr = std::move(made);
        _order.push_back(index<T>());
      }
    }
    return held.ptr;
  }
  template <class T>
  bool has() const {
    size_t i = index<T>();
    return i < _slots.size() && _slots[i] && static_cast<const Slot<T>&>(*_slots[i]).ptr;
  }
  // Drops the service of type T alone.
  template <class T>
  void drop() {
    if (has<T>()) dropAt(index<T>());
  }
  // Drops every service, the newest first; the configuration stays (a restart keeps it).
  void reset();
  // What the run was started with; services read their section of it when they use it.
  RunConfiguration& configuration() { return _configuration; }
  int liveCount() const { return int(_order.size()); }

 private:
  struct AnySlot {
    virtual ~AnySlot() = default;
    virtual void release() = 0;
  };
  template <class T>
  struct Slot : AnySlot {
    std::shared_ptr<T> ptr;
    void release() override {
      // Off the slot before it goes: its destructor may ask whether it still exists.
      std::shared_ptr<T> going = std::move(ptr);
      going.reset();
    }
  };

  static size_t nextIndex();
  template <class T>
  static size_t index() {
    static const size_t i = nextIndex();
    return i;
  }
  template <class T>
  Slot<T>& slot() {
    size_t i = index<T>();
    if (_slots.size() <= i) _slots.resize(i + 1);
    if (!_slots[i]) _slots[i] = std::make_unique<Slot<T>>();
    return static_cast<Slot<T>&>(*_slots[i]);
  }
  void dropAt(size_t i);

  // Declared first: it outlives the services, which may read it while they go.
  RunConfiguration _configuration;
  std::vector<std::unique_ptr<AnySlot>> _slots;  // by type index
  std::vector<size_t> _order;                    // type indexes, oldest first
};

}  // namespace larkmoss::tools
