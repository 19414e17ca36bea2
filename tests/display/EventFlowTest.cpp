/*
 * Checks how events travel through a small display tree and which object a pointer position hits.
 * All but one of the cases build a fresh Tree, stage over outer over inner, and drive it either by
 * dispatching a "ping" by hand or by feeding pointer positions to the stage. Listeners append to a
 * log or raise a counter, and the case compares that with the expected path. Listeners on one node
 * run in the order they were added, so the order of registration is part of what each case sets
 * up.
 */
#include <gtest/gtest.h>

#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"

using namespace platform;

namespace {

// The filled 100 x 100 square on inner is the only thing drawn here, so a pointer position hits
// the tree only inside it. Listeners made by listen keep a pointer to this Tree, so it must stay
// where it is while events can still reach them.
struct Tree {
  std::shared_ptr<Stage> stage = std::make_shared<Stage>();
  SpritePtr outer = Sprite::create();
  SpritePtr inner = Sprite::create();
  std::vector<std::string> log;
  Tree() {
    stage->addChild(outer);
    outer->addChild(inner);
    inner->graphics().beginFill(0xFF0000);
    inner->graphics().drawRect(0, 0, 100, 100);
  }
  // Registers the same name twice on one object, once for capture and once for target or bubble,
  // so the log tells which phase called. On the target itself only the second one logs: the
  // expected lists hold "inner-target" but no "inner-capture".
  void listen(DisplayObject& o, const std::string& name, const std::string& type,
              std::function<void(Event&)> extra = nullptr) {
    o.addEventListener(
        type,
        [=, this](Event& e) {
          log.push_back(name + "-capture");
          if (extra) extra(e);
        },
        true);
    o.addEventListener(type, [=, this](Event& e) {
      // One non-capture listener serves both phases, so the phase has to be read from the event at
      // the time of the call.
      log.push_back(name + (e.eventPhase() == Event::Phase::AtTarget ? "-target" : "-bubble"));
      if (extra) extra(e);
    });
  }
};

}  // namespace

TEST(EventFlow, CaptureTargetBubbleOrderAndWhatEachStopStops) {
  struct Case {
    const char* name;
    std::function<void(Tree&)> arrange;
    std::vector<std::string> expected;
  };
  // Builds the arrange step of a case: a listener that stops the event at the named node, then one
  // that logs "-second" behind it. On stage and outer both listen in capture; on inner they are
  // plain listeners, which run at the target.
  auto stopAt = [](std::string who, bool immediate) {
    return [who, immediate](Tree& t) {
      DisplayObject* o = who == "stage"   ? static_cast<DisplayObject*>(t.stage.get())
                         : who == "outer" ? static_cast<DisplayObject*>(t.outer.get())
                                          : t.inner.get();
      o->addEventListener(
          "ping",
          [immediate](Event& e) { immediate ? e.stopImmediatePropagation() : e.stopPropagation(); },
          who != "inner");
      // A second listener on the same node shows the difference between the two stops.
      o->addEventListener(
          "ping", [&t, who](Event&) { t.log.push_back(who + "-second"); }, who != "inner");
    };
  };
  std::vector<Case> cases = {
      {"full path",
       [](Tree&) {},
       {"stage-capture", "outer-capture", "inner-target", "outer-bubble", "stage-bubble"}},
      {"stop in capture at outer",
       stopAt("outer", false),
       {"stage-capture", "outer-capture", "outer-second"}},
      {"stop immediate in capture at outer",
       stopAt("outer", true),
       {"stage-capture", "outer-capture"}},
      {"stop at target",
       stopAt("inner", false),
       {"stage-capture", "outer-capture", "inner-target", "inner-second"}},
  };
  for (auto& c : cases) {
    Tree t;
    t.listen(*t.stage, "stage", "ping");
    t.listen(*t.outer, "outer", "ping");
    t.listen(*t.inner, "inner", "ping");
    // Arranged after listen, so the node's own entry is logged before the stop takes effect. With
    // an immediate stop at outer the log therefore still ends in "outer-capture", and only
    // "outer-second" is lost.
    c.arrange(t);
    Event e("ping", true);
    t.inner->dispatchEvent(e);
    EXPECT_EQ(t.log, c.expected) << c.name;
  }
}

// The stage has a bubble listener too, so "stage-bubble" would show up in the log if the event
// came back up.
TEST(EventFlow, NonBubblingEventSkipsBubblePhaseButStillCaptures) {
  Tree t;
  t.listen(*t.stage, "stage", "ping");
  t.listen(*t.inner, "inner", "ping");
  Event e("ping", false);
  t.inner->dispatchEvent(e);
  EXPECT_EQ(t.log, (std::vector<std::string>{"stage-capture", "inner-target"}));
}

TEST(EventFlow, ClickFollowsReleaseEvenWhenStageStopsTheMouseUp) {
  Tree t;
  int clicks = 0, lateUps = 0;
  // The release lands on inner and reaches this listener by bubbling. The immediate stop also
  // silences the next stage listener, which is why lateUps stays 0.
  t.stage->addEventListener(MouseEvent::MOUSE_UP, [](Event& e) { e.stopImmediatePropagation(); });
  t.stage->addEventListener(MouseEvent::MOUSE_UP, [&](Event&) { ++lateUps; });
  t.inner->addEventListener(MouseEvent::CLICK, [&](Event&) { ++clicks; });
  t.stage->pointerDown(50, 50);
  // The release is at another point than the press, but both lie on the square, so it counts as a
  // click.
  t.stage->pointerUp(60, 60);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(lateUps, 0);
  // Press on the square, release outside it: no click.
  t.stage->pointerDown(50, 50);
  t.stage->pointerUp(300, 300);
  EXPECT_EQ(clicks, 1);
}

TEST(EventFlow, ListenersMayRemoveChildrenAndListenersDuringDispatch) {
  Tree t;
  std::vector<std::string> log;
  // The target removes itself from the tree while its event is on the way up: the path was
  // fixed when the dispatch began, and nothing is freed under it.
  t.inner->addEventListener("ping", [&](Event&) {
    log.push_back("inner");
    // Must come before the reset, which leaves t.inner without a pointer to hand over.
    t.outer->removeChild(t.inner.get());
    t.inner.reset();
  });
  // Declared ahead of the listener that captures it by reference; the real id is filled in below,
  // before the dispatch reads it.
  ListenerId second = 0;
  t.outer->addEventListener("ping", [&](Event&) {
    log.push_back("outer");
    t.outer->removeEventListener(second);
  });
  second = t.outer->addEventListener("ping", [&](Event&) { log.push_back("never"); });
  Event e("ping", true);
  // Started through the container because the listener empties t.inner while the dispatch is
  // running.
  t.outer->getChildAt(0)->dispatchEvent(e);
  EXPECT_EQ(log, (std::vector<std::string>{"inner", "outer"}));
  EXPECT_EQ(t.outer->numChildren(), 0);
}

TEST(EventFlow, MouseChildrenOffDeliversToContainerAndDisabledObjectsPassThrough) {
  Tree t;
  auto under = Sprite::create();
  under->graphics().beginFill(0);
  under->graphics().drawRect(0, 0, 200, 200);
  // Index 0 puts it behind outer, so it is hit only when outer and inner let the pointer through.
  t.stage->addChildAt(under, 0);
  EXPECT_EQ(t.stage->hitTarget(10, 10), t.inner.get());
  t.outer->setMouseChildren(false);
  EXPECT_EQ(t.stage->hitTarget(10, 10), t.outer.get());
  // Mouse children are still off here, so neither outer nor inner can take the hit and it falls to
  // the object behind.
  t.outer->setMouseEnabled(false);
  EXPECT_EQ(t.stage->hitTarget(10, 10), under.get());
  // Both switches go back on so that visibility alone decides the next check.
  t.outer->setMouseChildren(true);
  t.outer->setMouseEnabled(true);
  t.outer->setVisible(false);
  EXPECT_EQ(t.stage->hitTarget(10, 10), under.get());
  // Alpha does not matter for hits.
  t.outer->setVisible(true);
  t.outer->setAlpha(0);
  EXPECT_EQ(t.stage->hitTarget(10, 10), t.inner.get());
}

TEST(EventFlow, StageEventsReachAddedAndRemovedListeners) {
  auto stage = std::make_shared<Stage>();
  auto a = Sprite::create();
  auto b = Sprite::create();
  // b is attached before a goes on stage, so its events must come from the subtree being added and
  // removed, not from a call on b.
  a->addChild(b);
  int added = 0, removed = 0;
  b->addEventListener(Event::ADDED_TO_STAGE, [&](Event&) { ++added; });
  b->addEventListener(Event::REMOVED_FROM_STAGE, [&](Event&) { ++removed; });
  stage->addChild(a);
  EXPECT_EQ(b->stage(), stage.get());
  stage->removeChild(a.get());
  EXPECT_EQ(b->stage(), nullptr);
  EXPECT_EQ(added, 1);
  EXPECT_EQ(removed, 1);
}

TEST(EventFlow, ARepeatedPressActsOnlyWhereTheTapBegan) {
  // A second press close behind the first (a double-click) belongs to that tap: on the same
  // object it acts as usual; on another one, what was under the pointer changed in between,
  // and none of it (press, moves, release, click) reaches anything.
  Tree t;
  auto other = Sprite::create();
  other->graphics().beginFill(0x00FF00);
  other->graphics().drawRect(200, 0, 100, 100);
  t.stage->addChild(other);
  std::vector<std::string> seen;
  for (const char* type :
       {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_MOVE, MouseEvent::MOUSE_UP, MouseEvent::CLICK})
    t.stage->addEventListener(type, [&seen, type](Event& e) {
      // Listening on the stage catches what bubbles up from the squares; target and current target
      // are equal only when the stage itself was hit.
      seen.push_back(std::string(type) + "@" + (e.target() == e.currentTarget() ? "stage" : "obj"));
    });

  t.stage->pointerDown(50, 50);
  t.stage->pointerUp(50, 50);
  t.stage->pointerDown(50, 50, true);
  t.stage->pointerUp(50, 50);
  // Two taps of down, up and click each make 6; the pointer is not moved in between, so no move is
  // counted.
  EXPECT_EQ(seen.size(), 6u) << "a double-click on one object is two clicks";

  seen.clear();
  t.stage->pointerDown(50, 50);
  t.stage->pointerUp(50, 50);
  // What was under the pointer is gone: the repeat lands on another object.
  t.inner->setVisible(false);
  // The square is drawn from x 200 to 300, so moving it by -200 puts it at 0 to 100, under the
  // pointer at 50.
  other->setX(-200);
  t.stage->pointerDown(50, 50, true);
  t.stage->pointerMove(52, 50);
  t.stage->pointerUp(52, 50);
  EXPECT_EQ(seen.size(), 3u) << "only the first tap's down, up and click";

  // A press that is not a repeat starts a tap of its own wherever it lands.
  seen.clear();
  // inner is still hidden, so this lands on other as well; without the repeat flag its down, up
  // and click all arrive.
  t.stage->pointerDown(50, 50);
  t.stage->pointerUp(50, 50);
  EXPECT_EQ(seen.size(), 3u);
}
