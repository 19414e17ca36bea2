#include "platform/events/EventDispatcher.h"

#include <algorithm>

#include "platform/events/EventsState.h"
#include "platform/events/Subscription.h"

namespace platform {

namespace {
// Unique across dispatchers and runtimes, so an id handed to the wrong dispatcher removes nothing.
ListenerId nextId = 1;

void leave(FrameRegistry& r, EventDispatcher* d) {
  auto it = std::find(r.list.begin(), r.list.end(), d);
  if (it == r.list.end()) return;
  if (r.broadcasting) {
    *it = nullptr;
    r.dirty = true;
  } else {
    r.list.erase(it);
  }
}
}  // namespace

EventDispatcher::~EventDispatcher() {
  *_lifetime = nullptr;
  for (auto& e : _entries) e->alive = false;
  if (auto r = _frames.lock()) leave(*r, this);
}

ListenerId EventDispatcher::addEventListener(const std::string& type, Listener listener,
                                             bool useCapture, int priority) {
  auto entry =
      std::make_shared<Entry>(Entry{nextId++, type, std::move(listener), useCapture, priority});
  // Keep the list sorted by priority; equal priorities keep registration order.
  auto pos = std::find_if(_entries.begin(), _entries.end(),
                          [&](const auto& e) { return e->priority < priority; });
  ListenerId id = entry->id;
  _entries.insert(pos, std::move(entry));
  if (type == Event::ENTER_FRAME) updateFrameRegistration();
  return id;
}

Subscription EventDispatcher::subscribe(const std::string& type, Listener listener, bool useCapture,
                                        int priority) {
  return Subscription(*this, addEventListener(type, std::move(listener), useCapture, priority));
}

void EventDispatcher::removeEventListener(ListenerId id) {
  auto it =
      std::find_if(_entries.begin(), _entries.end(), [&](const auto& e) { return e->id == id; });
  if (it == _entries.end()) return;
  bool frame = (*it)->type == Event::ENTER_FRAME;
  (*it)->alive = false;
  _entries.erase(it);
  if (frame) updateFrameRegistration();
}

void EventDispatcher::removeAllListeners() {
  for (auto& e : _entries) e->alive = false;
  _entries.clear();
  updateFrameRegistration();
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
  return std::any_of(_entries.begin(), _entries.end(),
                     [&](const auto& e) { return e->type == type; });
}

void EventDispatcher::updateFrameRegistration() {
  bool want = hasEventListener(Event::ENTER_FRAME);
  auto joined = _frames.lock();
  if (want == (joined != nullptr)) return;
  if (want) {
    // The runtime current now delivers this dispatcher's frames from here on.
    auto& frames = EventsState::current().frames;
    frames->list.push_back(this);
    _frames = frames;
  } else {
    leave(*joined, this);
    _frames.reset();
  }
}

void EventDispatcher::invokeListeners(Event& event, Event::Phase phase) {
  bool capture = phase == Event::Phase::Capturing;
  // Snapshot: listeners added meanwhile wait for the next dispatch.
  std::vector<std::shared_ptr<Entry>> snapshot;
  for (auto& e : _entries)
    if (e->capture == capture && e->type == event.type()) snapshot.push_back(e);
  if (snapshot.empty()) return;
  event._phase = phase;
  event._currentTarget = this;
  for (auto& e : snapshot) {
    if (!e->alive) continue;
    // The snapshot keeps the entry (and its function) alive if the listener removes itself.
    e->fn(event);
    if (event._stoppedImmediate) break;
  }
}

bool EventDispatcher::dispatchEvent(Event& event) {
  event._target = this;
  invokeListeners(event, Event::Phase::AtTarget);
  return !event._prevented;
}

void EventDispatcher::broadcastEnterFrame() {
  auto& r = *EventsState::current().frames;
  ++r.broadcasting;
  // Dispatchers that register during the broadcast wait for the next frame.
  size_t n = r.list.size();
  for (size_t i = 0; i < n && i < r.list.size(); ++i) {
    EventDispatcher* d = r.list[i];
    if (!d) continue;
    // A broadcast goes to each dispatcher alone: no capture or bubble through a tree.
    Event e(Event::ENTER_FRAME);
    setTarget(e, d);
    d->invokeListeners(e, Event::Phase::AtTarget);
  }
  if (--r.broadcasting == 0 && r.dirty) {
    r.list.erase(std::remove(r.list.begin(), r.list.end(), nullptr), r.list.end());
    r.dirty = false;
  }
}

bool EventDispatcher::hasEnterFrameListeners() {
  auto& r = *EventsState::current().frames;
  return std::any_of(r.list.begin(), r.list.end(), [](auto* d) { return d != nullptr; });
}

}  // namespace platform
