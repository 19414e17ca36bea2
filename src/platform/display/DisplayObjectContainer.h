#pragma once

#include <vector>

#include "platform/display/InteractiveObject.h"

namespace platform {

class DisplayObjectContainer : public InteractiveObject {
 public:
  ~DisplayObjectContainer() override;

  // Adding a child that has a parent moves it. Returns the child.
  DisplayObjectPtr addChild(DisplayObjectPtr child);
  DisplayObjectPtr addChildAt(DisplayObjectPtr child, int index);
  // Returns the removed child, or nullptr when it is not a child of this container.
  DisplayObjectPtr removeChild(const DisplayObject* child);
  DisplayObjectPtr removeChildAt(int index);
  void removeChildren();
  DisplayObject* getChildAt(int index) const;
  DisplayObjectPtr childAt(int index) const;
  DisplayObject* getChildByName(const std::string& name) const;
  DisplayObjectPtr childByName(const std::string& name) const;
  int getChildIndex(const DisplayObject* child) const;
  void setChildIndex(const DisplayObject* child, int index);
  int numChildren() const { return int(_children.size()); }
  // True for the container itself and any descendant.
  bool contains(const DisplayObject* obj) const;
  const std::vector<DisplayObjectPtr>& children() const { return _children; }

  // When false, pointer events on children are delivered to this container.
  bool mouseChildren() const { return _mouseChildren; }
  void setMouseChildren(bool v) { _mouseChildren = v; }

  Rectangle localBounds() const override;
  bool isContainer() const override { return true; }
  // A bare container draws nothing of its own.
  bool prepareConcurrentDraw() const override { return true; }

 protected:
  void setStage(Stage* stage) override;

 private:
  void attach(const DisplayObjectPtr& child, int index);
  std::vector<DisplayObjectPtr> _children;
  bool _mouseChildren = true;
};

using DisplayObjectContainerPtr = std::shared_ptr<DisplayObjectContainer>;

}  // namespace platform
