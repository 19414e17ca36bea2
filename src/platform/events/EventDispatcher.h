#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/events/Event.h"
#include "platform/events/FrameRegistry.h"

namespace platform {

using ListenerId = uint64_t;
using Listener = std::function<void(Event&)>;

// Holds listeners by event type. Listeners of one dispatcher run by priority (higher first),
// then in the order they were added. Adding during a dispatch takes effect from the next
// dispatch; removing takes effect at once.
class EventDispatcher {
 public:
  EventDispatcher() = default;
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;
  virtual ~EventDispatcher();

  ListenerId addEventListener(const std::string& type, Listener listener, bool useCapture = false,
                              int priority = 0);
  // Removes the listener with this id; unknown ids are ignored.
  void removeEventListener(ListenerId id);
  void removeAllListeners();
  bool hasEventListener(const std::string& type) const;
  // The same as addEventListener, held by a handle that removes the listener when dropped.
  class Subscription subscribe(const std::string& type, Listener listener, bool useCapture = false,
                               int priority = 0);
  // Expires when this dispatcher is destroyed; what a Subscription watches.
  std::weak_ptr<EventDispatcher*> lifetime() { return _lifetime; }

  // Sends the event to this dispatcher's own listeners (target phase only). Display objects
  // override it to run capture, target and bubble phases. Returns false when the default
  // action was prevented.
  virtual bool dispatchEvent(Event& event);

  // Calls the ENTER_FRAME listeners of every dispatcher of the current runtime that has one,
  // once each.
  static void broadcastEnterFrame();
  static bool hasEnterFrameListeners();

 protected:
  // Runs the listeners registered for `phase` (capture listeners for Capturing, the others for
  // AtTarget and Bubbling) on this dispatcher.
  void invokeListeners(Event& event, Event::Phase phase);
  static void setTarget(Event& event, EventDispatcher* target) { event._target = target; }

 private:
  struct Entry {
    ListenerId id;
    std::string type;
    Listener fn;
    bool capture;
    int priority;
    bool alive = true;
  };
  void updateFrameRegistration();

  std::vector<std::shared_ptr<Entry>> _entries;
  // The frame registry this dispatcher is listed in, while it has frame listeners.
  std::weak_ptr<FrameRegistry> _frames;
  std::shared_ptr<EventDispatcher*> _lifetime = std::make_shared<EventDispatcher*>(this);
};

}  // namespace platform
