#include "platform/display/DisplayObjectContainer.h"

#include <algorithm>

namespace platform {

DisplayObjectContainer::~DisplayObjectContainer() {
  for (auto& c : children_) c->parent_ = nullptr;
}

void DisplayObjectContainer::attach(const DisplayObjectPtr& child, int index) {
  index = std::clamp(index, 0, int(children_.size()));
  children_.insert(children_.begin() + index, child);
  child->parent_ = this;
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
  if (child->parent_ == this) {
    setChildIndex(child.get(), std::min(index, numChildren() - 1));
    return child;
  }
  if (child->parent_) child->parent_->removeChild(child.get());
  attach(child, index);
  return child;
}

DisplayObjectPtr DisplayObjectContainer::removeChild(const DisplayObject* child) {
  int i = getChildIndex(child);
  return i < 0 ? nullptr : removeChildAt(i);
}

DisplayObjectPtr DisplayObjectContainer::removeChildAt(int index) {
  if (index < 0 || index >= numChildren()) return nullptr;
  DisplayObjectPtr child = children_[index];
  Event removed(Event::REMOVED, true);
  child->dispatchEvent(removed);
  // A listener may have moved it already.
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return child;
  if (child->stage()) child->setStage(nullptr);
  it = std::find(children_.begin(), children_.end(), child);
  if (it != children_.end()) {
    children_.erase(it);
    child->parent_ = nullptr;
  }
  invalidate();
  return child;
}

void DisplayObjectContainer::removeChildren() {
  while (!children_.empty()) removeChildAt(numChildren() - 1);
}

DisplayObject* DisplayObjectContainer::getChildAt(int index) const {
  return index >= 0 && index < numChildren() ? children_[index].get() : nullptr;
}

DisplayObjectPtr DisplayObjectContainer::childAt(int index) const {
  return index >= 0 && index < numChildren() ? children_[index] : nullptr;
}

DisplayObject* DisplayObjectContainer::getChildByName(const std::string& name) const {
  return childByName(name).get();
}

DisplayObjectPtr DisplayObjectContainer::childByName(const std::string& name) const {
  for (auto& c : children_)
    if (c->name() == name) return c;
  return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
  for (int i = 0; i < numChildren(); ++i)
    if (children_[i].get() == child) return i;
  return -1;
}

void DisplayObjectContainer::setChildIndex(const DisplayObject* child, int index) {
  int from = getChildIndex(child);
  if (from < 0) return;
  index = std::clamp(index, 0, numChildren() - 1);
  if (from == index) return;
  DisplayObjectPtr c = children_[from];
  children_.erase(children_.begin() + from);
  children_.insert(children_.begin() + index, c);
  invalidate();
}

bool DisplayObjectContainer::contains(const DisplayObject* obj) const {
  for (const DisplayObject* o = obj; o; o = o->parent())
    if (o == this) return true;
  return false;
}

Rectangle DisplayObjectContainer::localBounds() const {
  Rectangle r = contentBounds();
  for (auto& c : children_) r = r.united(c->localMatrix().apply(c->localBounds()));
  return r;
}

void DisplayObjectContainer::setStage(Stage* stage) {
  DisplayObject::setStage(stage);
  // Copy: listeners of addedToStage may change the children.
  auto kids = children_;
  for (auto& c : kids)
    if (c->parent_ == this) c->setStage(stage);
}

}  // namespace platform
