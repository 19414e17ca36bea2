/*
 * Keeps an ordered list of children in step with their parent pointers, their stage and the events
 * that announce changes. Additions end in attach() and removals in removeChildAt(). Both run
 * listeners that may alter the same list, so removal looks the child up again after each dispatch
 * instead of trusting its index. Changes of membership or order invalidate the container.
 */
#include "platform/display/DisplayObjectContainer.h"

#include <algorithm>

namespace platform {

DisplayObjectContainer::~DisplayObjectContainer() {
  // Others may still hold a child, so its plain back pointer must not outlast the container.
  for (auto& c : _children) c->_parent = nullptr;
}

void DisplayObjectContainer::attach(const DisplayObjectPtr& child, int index) {
  index = std::clamp(index, 0, int(_children.size()));
  _children.insert(_children.begin() + index, child);
  // The parent is set before the event so that the event's path runs through this container. The
  // stage comes after, so ADDED precedes ADDED_TO_STAGE.
  child->_parent = this;
  Event added(Event::ADDED, true);
  child->dispatchEvent(added);
  if (stage()) child->setStage(stage());
  invalidate();
}

DisplayObjectPtr DisplayObjectContainer::addChild(DisplayObjectPtr child) {
  return addChildAt(std::move(child), numChildren());
}

DisplayObjectPtr DisplayObjectContainer::addChildAt(DisplayObjectPtr child, int index) {
  if (!child || child.get() == this) return child;
  if (child->_parent == this) {
    // A child already here only changes place, without events. With 3 children, addChild passes
    // index 3, which becomes 2, the last slot.
    setChildIndex(child.get(), std::min(index, numChildren() - 1));
    return child;
  }
  if (child->_parent) child->_parent->removeChild(child.get());
  attach(child, index);
  return child;
}

DisplayObjectPtr DisplayObjectContainer::removeChild(const DisplayObject* child) {
  int i = getChildIndex(child);
  return i < 0 ? nullptr : removeChildAt(i);
}

DisplayObjectPtr DisplayObjectContainer::removeChildAt(int index) {
  if (index < 0 || index >= numChildren()) return nullptr;
  // This copy keeps the child alive once it is erased. The child stays in the list with its parent
  // set during both removal events, so their paths still include the ancestors.
  DisplayObjectPtr child = _children[index];
  Event removed(Event::REMOVED, true);
  child->dispatchEvent(removed);
  // A listener may have moved it already.
  auto it = std::find(_children.begin(), _children.end(), child);
  if (it == _children.end()) return child;
  if (child->stage()) child->setStage(nullptr);
  // Leaving the stage ran listeners too, so the earlier iterator may no longer be valid.
  it = std::find(_children.begin(), _children.end(), child);
  if (it != _children.end()) {
    _children.erase(it);
    child->_parent = nullptr;
  }
  invalidate();
  return child;
}

void DisplayObjectContainer::removeChildren() {
  while (!_children.empty()) removeChildAt(numChildren() - 1);
}

DisplayObject* DisplayObjectContainer::getChildAt(int index) const {
  return index >= 0 && index < numChildren() ? _children[index].get() : nullptr;
}

DisplayObjectPtr DisplayObjectContainer::childAt(int index) const {
  return index >= 0 && index < numChildren() ? _children[index] : nullptr;
}

DisplayObject* DisplayObjectContainer::getChildByName(const std::string& name) const {
  return childByName(name).get();
}

DisplayObjectPtr DisplayObjectContainer::childByName(const std::string& name) const {
  for (auto& c : _children)
    if (c->name() == name) return c;
  return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
  for (int i = 0; i < numChildren(); ++i)
    if (_children[i].get() == child) return i;
  return -1;
}

void DisplayObjectContainer::setChildIndex(const DisplayObject* child, int index) {
  int from = getChildIndex(child);
  if (from < 0) return;
  // The index is the child's final position, counted with it taken out: moving A to 1 in A B C
  // gives B A C.
  index = std::clamp(index, 0, numChildren() - 1);
  if (from == index) return;
  DisplayObjectPtr c = _children[from];
  _children.erase(_children.begin() + from);
  _children.insert(_children.begin() + index, c);
  invalidate();
}

bool DisplayObjectContainer::contains(const DisplayObject* obj) const {
  for (const DisplayObject* o = obj; o; o = o->parent())
    if (o == this) return true;
  return false;
}

Rectangle DisplayObjectContainer::localBounds() const {
  Rectangle r = contentBounds();
  for (auto& c : _children) r = r.united(c->localMatrix().apply(c->localBounds()));
  return r;
}

void DisplayObjectContainer::setStage(Stage* stage) {
  DisplayObject::setStage(stage);
  // Copy: listeners of addedToStage may change the children.
  auto kids = _children;
  // The parent check skips children that a listener took out while earlier ones were being told.
  for (auto& c : kids)
    if (c->_parent == this) c->setStage(stage);
}

}  // namespace platform
