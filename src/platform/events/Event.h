/*
 * Carries one occurrence from a dispatcher to its listeners and their answers back to the sender.
 * The dispatcher writes target, current target and phase, and checks the immediate stop flag after
 * each listener it runs; the sender then learns from dispatchEvent() or isDefaultPrevented()
 * whether to skip its default action. No method here clears the flags, so an event sent twice
 * keeps an earlier stop or prevention.
 */
#pragma once

#include <string>

namespace platform {

class EventDispatcher;

// An event travelling through the display tree or sent by a dispatcher.
class Event {
 public:
  enum class Phase { None = 0, Capturing = 1, AtTarget = 2, Bubbling = 3 };

  static constexpr const char* ENTER_FRAME = "enterFrame";
  static constexpr const char* ADDED = "added";
  static constexpr const char* ADDED_TO_STAGE = "addedToStage";
  static constexpr const char* REMOVED = "removed";
  static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
  static constexpr const char* ACTIVATE = "activate";
  static constexpr const char* DEACTIVATE = "deactivate";
  static constexpr const char* EXITING = "exiting";
  static constexpr const char* COMPLETE = "complete";
  static constexpr const char* CHANGE = "change";
  static constexpr const char* RESIZE = "resize";

  explicit Event(std::string type, bool bubbles = false, bool cancelable = false)
      : _type(std::move(type)), _bubbles(bubbles), _cancelable(cancelable) {}
  virtual ~Event() = default;

  const std::string& type() const { return _type; }
  bool bubbles() const { return _bubbles; }
  bool cancelable() const { return _cancelable; }
  Phase eventPhase() const { return _phase; }
  EventDispatcher* target() const { return _target; }
  EventDispatcher* currentTarget() const { return _currentTarget; }

  void stopPropagation() { _stopped = true; }
  // Sets both flags: invokeListeners() breaks off only on the immediate one, and
  // propagationStopped() must report true too.
  void stopImmediatePropagation() { _stopped = _stoppedImmediate = true; }
  void preventDefault() {
    // Ignored unless cancelable, so dispatchEvent() still returns true.
    if (_cancelable) _prevented = true;
  }
  bool isDefaultPrevented() const { return _prevented; }
  bool propagationStopped() const { return _stopped; }
  bool immediatePropagationStopped() const { return _stoppedImmediate; }

 private:
  // Friendship isn't inherited: subclasses of EventDispatcher set the target through its protected
  // setTarget().
  friend class EventDispatcher;
  std::string _type;
  bool _bubbles;
  bool _cancelable;
  Phase _phase = Phase::None;
  EventDispatcher* _target = nullptr;
  EventDispatcher* _currentTarget = nullptr;
  bool _stopped = false;
  bool _stoppedImmediate = false;
  bool _prevented = false;
};

}  // namespace platform
