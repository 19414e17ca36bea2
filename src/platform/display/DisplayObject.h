#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/anim/Tweenable.h"
#include "platform/display/Matrix.h"
#include "platform/events/EventDispatcher.h"

namespace platform {

class Canvas;
class DisplayObjectContainer;
class Stage;

// A node of the display tree. Positions are design units in the parent's space; rotation is in
// degrees, clockwise, about the object's origin. The tree owns children through shared_ptr;
// the parent link is a plain back pointer.
class DisplayObject : public EventDispatcher,
                      public Tweenable,
                      public std::enable_shared_from_this<DisplayObject> {
 public:
  DisplayObject() = default;
  ~DisplayObject() override;

  const std::string& name() const { return _name; }
  void setName(std::string name) { _name = std::move(name); }

  double x() const { return _x; }
  double y() const { return _y; }
  double scaleX() const { return _scaleX; }
  double scaleY() const { return _scaleY; }
  double rotation() const { return _rotation; }
  double alpha() const { return _alpha; }
  bool visible() const { return _visible; }
  void setX(double v);
  void setY(double v);
  void setScaleX(double v);
  void setScaleY(double v);
  // Normalised to [-180, 180].
  void setRotation(double degrees);
  void setAlpha(double v);
  void setVisible(bool v);
  void setPosition(double x, double y) { setX(x), setY(y); }
  void setScale(double s) { setScaleX(s), setScaleY(s); }

  // Bounds in the parent's space; writing changes the scale so the bounds take that size.
  double width() const;
  double height() const;
  // Virtual: a text field sizes its box instead.
  virtual void setWidth(double w);
  virtual void setHeight(double h);

  // Clips this object and its children to a rectangle of its own space.
  void setClipRect(std::optional<Rectangle> r);
  const std::optional<Rectangle>& clipRect() const { return _clipRect; }

  DisplayObjectContainer* parent() const { return _parent; }
  // The parent, or the object that draws this one without holding it as a child (a button
  // and its states).
  DisplayObject* owner() const;
  Stage* stage() const { return _stage; }
  // The outermost ancestor (this when it has no parent).
  const DisplayObject* root() const;

  const Matrix& localMatrix() const;
  // Own space to the space of the tree's root (the stage's design space when on stage).
  Matrix concatenatedMatrix() const;
  // Own space to `space`'s space; nullptr means the root's space.
  Matrix transformTo(const DisplayObject* space) const;
  // How much taller than wide the screen shows a unit of the own space (the stage's stretch
  // through every scale above); 1 off the stage.
  double shownAspect() const;

  // Bounds of this object and its children in the space of `targetSpace` (nullptr: the
  // root's space, the stage's when on stage).
  Rectangle getBounds(const DisplayObject* targetSpace) const;
  // Bounds in own space: own content united with children's bounds, hidden ones included.
  virtual Rectangle localBounds() const { return contentBounds(); }
  // What this object draws itself, in own space (children excluded).
  virtual Rectangle contentBounds() const { return {}; }

  Point localToGlobal(Point p) const;
  Point globalToLocal(Point p) const;
  // `x`, `y` in the root's space. Bounds test, or the drawn shape when `shapeFlag`.
  bool hitTestPoint(double x, double y, bool shapeFlag = false) const;
  // Whether own content (children excluded) covers a point of own space.
  virtual bool hitTestContent(Point local) const {
    return contentBounds().contains(local.x, local.y);
  }

  // True when this object and all its ancestors are visible.
  bool isVisibleInTree() const;

  // Draws own content (children excluded) with the canvas's current transform.
  virtual void renderContent(Canvas& canvas, double alpha) const {}
  // Called on the drawing thread before a frame is drawn in row bands on several threads:
  // makes ready what renderContent reads (decoded pixels...) and says whether it may then run
  // on several threads at once. Content drawn through caches that drawing fills (text, a
  // nested tree) says no, and the frame is drawn on one thread.
  virtual bool prepareConcurrentDraw() const { return false; }
  virtual bool isContainer() const { return false; }

  double tweenValue(Property p) const override;
  void setTweenValue(Property p, double v) override;
  bool tweenVisible() const override { return _visible; }
  void setTweenVisible(bool v) override { setVisible(v); }
  virtual bool isInteractive() const { return false; }

  // Capture from the root down to the parent, target, then bubble up to the root.
  bool dispatchEvent(Event& event) override;

  // Marks the stage this object is on as needing a redraw.
  void invalidate() const;
  // Changes whenever something alters how the object draws itself (apart from where): the
  // stage compares it between frames to find what to redraw. Never repeats across objects.
  virtual uint64_t contentStamp() const { return _stamp; }

 protected:
  friend class DisplayObjectContainer;
  friend class SimpleButton;
  friend class Stage;
  // Called when a property that changes the local transform changed.
  void transformChanged();
  virtual void setStage(Stage* stage);
  void setHost(DisplayObject* host) { _host = host; }

 private:
  std::string _name;
  double _x = 0, _y = 0, _scaleX = 1, _scaleY = 1, _rotation = 0, _alpha = 1;
  bool _visible = true;
  std::optional<Rectangle> _clipRect;
  DisplayObjectContainer* _parent = nullptr;
  DisplayObject* _host = nullptr;
  Stage* _stage = nullptr;
  mutable Matrix _matrix;
  mutable bool _matrixDirty = false;
  mutable uint64_t _stamp = nextStamp();

  static uint64_t nextStamp();
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

}  // namespace platform
