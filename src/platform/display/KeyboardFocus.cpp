#include "platform/display/KeyboardFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/display/InteractiveObject.h"
#include "platform/display/Shape.h"
#include "platform/display/SimpleButton.h"
#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"

namespace platform {

namespace {

// A ring that never takes the pointer.
class FocusRing : public Shape {
 public:
  bool hitTestContent(Point) const override { return false; }
};

constexpr double RING_GAP = 6, RING_WIDTH = 5;

bool canPress(const InteractiveObject& o) {
  if (!o.takesKeyboardFocus() || !o.mouseEnabled() || !o.isVisibleInTree()) return false;
  if (auto* b = dynamic_cast<const SimpleButton*>(&o); b && !b->enabled()) return false;
  return true;
}

bool related(const DisplayObject* a, const DisplayObject* b) {
  for (const DisplayObject* o = a; o; o = o->owner())
    if (o == b) return true;
  for (const DisplayObject* o = b; o; o = o->owner())
    if (o == a) return true;
  return false;
}

Point middle(const Rectangle& r) {
  return {r.x + r.width / 2, r.y + r.height / 2};
}

void collect(const std::shared_ptr<DisplayObject>& o, Stage& stage,
             std::vector<std::pair<std::shared_ptr<InteractiveObject>, Rectangle>>& out) {
  if (!o->visible()) return;
  if (o->isInteractive()) {
    auto io = std::static_pointer_cast<InteractiveObject>(o);
    if (canPress(*io)) {
      Rectangle r = io->getBounds(&stage);
      Point m = middle(r);
      // Only what a tap at its middle would reach: on the screen and not under a cover.
      if (r.width > 0 && r.height > 0 && m.x >= 0 && m.y >= 0 && m.x <= stage.designWidth() &&
          m.y <= stage.designHeight() && related(stage.hitTarget(m.x, m.y), io.get()))
        out.push_back({io, r});
      return;
    }
  }
  if (o->isContainer())
    for (const auto& c : static_cast<DisplayObjectContainer&>(*o).children())
      collect(c, stage, out);
}

}  // namespace

KeyboardFocus::KeyboardFocus(Stage& stage) : _stage(stage) {}

KeyboardFocus::~KeyboardFocus() = default;

std::vector<std::shared_ptr<InteractiveObject>> KeyboardFocus::candidates() const {
  std::vector<std::pair<std::shared_ptr<InteractiveObject>, Rectangle>> found;
  for (const auto& c : _stage.children())
    if (c != _ring) collect(c, _stage, found);
  // Reading order: rows from the top, each from the left. An object belongs to the row above
  // when its middle lies within that row's height.
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return middle(a.second).y < middle(b.second).y; });
  std::vector<int> row(found.size());
  double rowTop = 0, rowBottom = -1;
  int r = -1;
  for (size_t i = 0; i < found.size(); ++i) {
    const Rectangle& b = found[i].second;
    if (middle(b).y > rowBottom) ++r, rowTop = b.y, rowBottom = b.bottom();
    (void)rowTop;
    row[i] = r;
  }
  std::vector<size_t> order(found.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (row[a] != row[b]) return row[a] < row[b];
    return found[a].second.x < found[b].second.x;
  });
  std::vector<std::shared_ptr<InteractiveObject>> result;
  for (size_t i : order) result.push_back(found[i].first);
  return result;
}

std::shared_ptr<InteractiveObject> KeyboardFocus::current(
    const std::vector<std::shared_ptr<InteractiveObject>>& among) const {
  for (const auto& c : among)
    if (c->hasTypingFocus()) return c;
  auto f = _focused.lock();
  if (f && std::find(among.begin(), among.end(), f) != among.end()) return f;
  return nullptr;
}

std::shared_ptr<InteractiveObject> KeyboardFocus::withRole(int role) const {
  for (const auto& c : candidates())
    if (int(c->keyRole()) == role) return c;
  return nullptr;
}

void KeyboardFocus::setFocus(const std::shared_ptr<InteractiveObject>& o) {
  auto old = _focused.lock();
  if (old == o) return;
  _focused = o;
  if (old) old->keyboardFocusOut();
  if (o) o->keyboardFocusIn();
}

bool KeyboardFocus::move(Move m) {
  auto all = candidates();
  if (all.empty()) {
    showRing(false);
    return false;
  }
  auto from = current(all);
  std::shared_ptr<InteractiveObject> to;
  const bool arrow = m != Move::Next && m != Move::Previous;
  if (!from && _hadFocus && arrow) {
    // The focused object went (its screen or group was left): the nearest to where it was.
    double best = std::numeric_limits<double>::infinity();
    for (const auto& c : all) {
      const Point b = middle(c->getBounds(&_stage));
      double d = std::hypot(b.x - _lastPoint.x, b.y - _lastPoint.y);
      if (d < best) best = d, to = c;
    }
  } else if (!from) {
    // The first key, or Tab on a new screen: the first in reading order, or the last going
    // backwards.
    to = (m == Move::Previous || m == Move::Up || m == Move::Left) ? all.back() : all.front();
  } else if (m == Move::Next || m == Move::Previous) {
    auto it = std::find(all.begin(), all.end(), from);
    long i = it - all.begin(), n = long(all.size());
    to = all[size_t(((m == Move::Next ? i + 1 : i - 1) % n + n) % n)];
  } else {
    // The nearest one that way, counting a step aside twice as far as a step ahead.
    const Point a = middle(from->getBounds(&_stage));
    double best = std::numeric_limits<double>::infinity();
    for (const auto& c : all) {
      if (c == from) continue;
      const Point b = middle(c->getBounds(&_stage));
      double ahead = 0, aside = 0;
      switch (m) {
        case Move::Left: ahead = a.x - b.x, aside = std::fabs(a.y - b.y); break;
        case Move::Right: ahead = b.x - a.x, aside = std::fabs(a.y - b.y); break;
        case Move::Up: ahead = a.y - b.y, aside = std::fabs(a.x - b.x); break;
        default: ahead = b.y - a.y, aside = std::fabs(a.x - b.x); break;
      }
      if (ahead <= 1) continue;
      double d = ahead + 2 * aside;
      if (d < best) best = d, to = c;
    }
    if (!to) to = from;
  }
  setFocus(to);
  _hadFocus = true;
  _lastPoint = middle(to->getBounds(&_stage));
  showRing(true);
  return true;
}

void KeyboardFocus::press(InteractiveObject& o) {
  auto keep = std::static_pointer_cast<InteractiveObject>(o.shared_from_this());
  const Point m = middle(o.getBounds(&_stage));
  // As a tap there: the same events in the same order, through the same listeners.
  _pressing = true;
  _stage.pointerDown(m.x, m.y);
  _stage.pointerUp(m.x, m.y);
  _pressing = false;
}

bool KeyboardFocus::keyDown(const KeyboardEvent& e) {
  switch (e.keyCode) {
    case KeyboardEvent::TAB:
      return move(e.shiftKey ? Move::Previous : Move::Next);
    case KeyboardEvent::LEFT:
      return move(Move::Left);
    case KeyboardEvent::RIGHT:
      return move(Move::Right);
    case KeyboardEvent::UP:
      return move(Move::Up);
    case KeyboardEvent::DOWN:
      return move(Move::Down);
    case KeyboardEvent::ENTER:
    case KeyboardEvent::SPACE: {
      auto all = candidates();
      auto f = current(all);
      if (f && !f->hasTypingFocus()) {
        press(*f);
        return true;
      }
      if (e.keyCode == KeyboardEvent::SPACE) return false;
      auto d = withRole(int(InteractiveObject::KeyRole::Default));
      if (!d) return false;
      press(*d);
      return true;
    }
    case KeyboardEvent::ESCAPE: {
      auto c = withRole(int(InteractiveObject::KeyRole::Cancel));
      if (!c) return false;
      press(*c);
      return true;
    }
    default:
      return false;
  }
}

void KeyboardFocus::pointerUsed() {
  if (!_pressing) showRing(false);
}

bool KeyboardFocus::ringShown() const {
  return _ring && _ring->parent() && _ring->visible();
}

Rectangle KeyboardFocus::ringBounds() const {
  return ringShown() ? _ring->getBounds(&_stage) : Rectangle{};
}

void KeyboardFocus::showRing(bool show) {
  if (!show) {
    _frame.reset();
    if (_ring && _ring->parent()) _ring->parent()->removeChild(_ring.get());
    return;
  }
  if (!_ring) {
    _ring = std::make_shared<FocusRing>();
    _ring->setName("keyboardFocusRing");
  }
  followFocus();
  // Each frame: the focused object may move, go or be covered by something put above it.
  if (!_frame.active())
    _frame = _stage.subscribe(Event::ENTER_FRAME, [this](Event&) { followFocus(); });
}

void KeyboardFocus::followFocus() {
  auto f = _focused.lock();
  if (!f || !f->isVisibleInTree() || f->stage() != &_stage) {
    if (_ring && _ring->parent()) _ring->parent()->removeChild(_ring.get());
    return;
  }
  const Rectangle r = f->getBounds(&_stage);
  // Covered by a dialog put above it: the ring waits, the focus stays.
  const Point m = middle(r);
  if (!related(_stage.hitTarget(m.x, m.y), f.get())) {
    if (_ring->parent()) _ring->parent()->removeChild(_ring.get());
    return;
  }
  const double x = r.x - RING_GAP, y = r.y - RING_GAP, w = r.width + 2 * RING_GAP,
               h = r.height + 2 * RING_GAP;
  if (w != _ringWidth || h != _ringHeight) {
    _ringWidth = w, _ringHeight = h;
    Graphics& g = _ring->graphics();
    g.clear();
    // A dark edge outside a light one: seen on light and dark screens alike.
    g.lineStyle(RING_WIDTH + 2, 0x1A1226, 0.9);
    g.drawRoundRect(0, 0, w, h, 14, 14);
    g.lineStyle(RING_WIDTH, 0xFFE28A, 1);
    g.drawRoundRect(0, 0, w, h, 14, 14);
  }
  _ring->setPosition(x, y);
  // Above everything, also what was put on the stage since.
  if (_ring->parent() != &_stage || _stage.getChildIndex(_ring.get()) != _stage.numChildren() - 1)
    _stage.addChild(_ring);
}

}  // namespace platform
