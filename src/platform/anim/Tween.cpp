/*
 * Keeps a list of jobs, each a tween or a delayed call, and moves them on by the time passed to
 * tick(). The calls that create jobs only append to the list, and start values are read by begin()
 * once the delay is over. Finishing or killing a job only marks it dead, and tick() sweeps dead
 * jobs out at its end, so callbacks can add and kill jobs while tick() is running.
 */
#include "platform/anim/Tween.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/anim/AnimState.h"

namespace platform {

namespace {

// Absorbs rounding in summed frame times: ten steps of 0.1 add up to slightly less than 1, which
// would put off the end by a frame.
constexpr double kEpsilon = 1e-9;
// The order matters: these index kProperty and the start and end arrays, and tick() treats X to
// Rotation as the placing properties.
enum Prop { X, Y, ScaleX, ScaleY, Rotation, Alpha, AutoAlpha, PropCount };

}  // namespace

struct AnimState::Job {
  Tween::Id id;
  std::weak_ptr<Tweenable> target;
  // Used only to compare identity, never dereferenced; access to the object goes through the weak
  // target.
  const Tweenable* raw = nullptr;
  bool isCall = false;
  double duration = 0, delay = 0, elapsed = 0;
  Ease ease = Ease::QuadOut;
  bool started = false, dead = false;
  // A cross-fade standing for a motion (reduced motion), and the alpha it fades from.
  bool fade = false;
  double fadeAlpha = 1;
  // Empty means this tween does not write the property, either from the outset or because a newer
  // tween took it over.
  std::optional<double> end[PropCount];
  double start[PropCount] = {};
  std::function<void()> onComplete;
};

namespace {

using Job = AnimState::Job;

AnimState& engine() {
  return AnimState::current();
}

using P = Tweenable::Property;
constexpr P kProperty[PropCount] = {P::X,        P::Y,     P::ScaleX, P::ScaleY,
                                    P::Rotation, P::Alpha, P::Alpha};

double get(const Tweenable& o, int p) {
  return o.tweenValue(kProperty[p]);
}

void set(Tweenable& o, int p, double v) {
  o.setTweenValue(kProperty[p], v);
  if (p == AutoAlpha) o.setTweenVisible(v > 0);
}

void fill(std::optional<double> (&end)[PropCount], const TweenVars& v) {
  end[X] = v.x, end[Y] = v.y, end[ScaleX] = v.scaleX, end[ScaleY] = v.scaleY;
  end[Rotation] = v.rotation, end[Alpha] = v.alpha, end[AutoAlpha] = v.autoAlpha;
}

Tween::Id add(std::shared_ptr<Job> job) {
  job->id = engine().nextId++;
  Tween::Id id = job->id;
  engine().jobs.push_back(std::move(job));
  return id;
}

bool moves(const Job& j) {
  return j.end[X] || j.end[Y] || j.end[ScaleX] || j.end[ScaleY] || j.end[Rotation];
}

// If one tween has brought x to 40 on its way to 100 when another starts towards 0, the new one
// starts from 40 and the older loses its x. The older still runs its time and calls its
// completion. Tweens still in their delay are left alone and take over in turn when they begin.
void begin(Job& j, Tweenable& o) {
  j.started = true;
  if (j.fade) j.fadeAlpha = get(o, Alpha);
  for (int p = 0; p < PropCount; ++p) {
    if (!j.end[p]) continue;
    j.start[p] = get(o, p);
    // Take over this property from older tweens of the same object.
    int same = (p == Alpha || p == AutoAlpha) ? -1 : p;
    for (auto& other : engine().jobs) {
      if (other.get() == &j || other->dead || other->raw != j.raw || !other->started) continue;
      // Alpha and AutoAlpha write the same underlying value, so taking either one clears both in
      // the older tween.
      if (same < 0) {
        other->end[Alpha].reset();
        other->end[AutoAlpha].reset();
      } else {
        other->end[p].reset();
      }
    }
  }
}

}  // namespace

Tween::Id Tween::to(const std::shared_ptr<Tweenable>& target, double seconds, const TweenVars& vars,
                    Ease ease, double delay, std::function<void()> onComplete) {
  auto j = std::make_shared<Job>();
  j->target = target;
  j->raw = target.get();
  j->duration = std::max(0.0, seconds);
  j->delay = std::max(0.0, delay);
  j->ease = ease;
  fill(j->end, vars);
  // Decided when the tween is made, so switching the setting leaves queued tweens as they are. A 1
  // second move becomes 0.25, while one of 0.1 keeps its length.
  if (engine().reducedMotion && moves(*j)) {
    j->fade = true;
    j->duration = std::min(j->duration, REDUCED_SECONDS);
  }
  j->onComplete = std::move(onComplete);
  return add(std::move(j));
}

void Tween::setReducedMotion(bool on) {
  engine().reducedMotion = on;
}

bool Tween::reducedMotion() {
  return engine().reducedMotion;
}

Tween::Id Tween::from(const std::shared_ptr<Tweenable>& target, double seconds,
                      const TweenVars& fromVars, Ease ease, double delay,
                      std::function<void()> onComplete) {
  std::optional<double> from[PropCount], now[PropCount];
  fill(from, fromVars);
  for (int p = 0; p < PropCount; ++p) {
    if (!from[p]) continue;
    // Read before set() overwrites the value and perhaps the visibility. A hidden object counts as
    // 0 for autoAlpha whatever its alpha, so it ends hidden again.
    now[p] = p == AutoAlpha && !target->tweenVisible() ? 0 : get(*target, p);
    set(*target, p, *from[p]);
  }
  TweenVars nowVars;
  nowVars.x = now[X], nowVars.y = now[Y], nowVars.scaleX = now[ScaleX],
  nowVars.scaleY = now[ScaleY];
  nowVars.rotation = now[Rotation], nowVars.alpha = now[Alpha], nowVars.autoAlpha = now[AutoAlpha];
  return to(target, seconds, nowVars, ease, delay, std::move(onComplete));
}

// Has no target, so killTweensOf() passes it by; stopping a single call takes kill() with the
// returned id.
Tween::Id Tween::delayedCall(double seconds, std::function<void()> fn) {
  auto j = std::make_shared<Job>();
  j->isCall = true;
  j->delay = std::max(0.0, seconds);
  j->onComplete = std::move(fn);
  return add(std::move(j));
}

void Tween::killTweensOf(const Tweenable* target) {
  for (auto& j : engine().jobs)
    if (!j->isCall && j->raw == target) j->dead = true;
}

void Tween::kill(Id id) {
  for (auto& j : engine().jobs)
    if (j->id == id) j->dead = true;
}

bool Tween::isTweening(const Tweenable* target) {
  for (auto& j : engine().jobs)
    if (!j->dead && !j->isCall && j->raw == target) return true;
  return false;
}

void Tween::tick(double seconds) {
  auto& e = engine();
  // Jobs added by callbacks during this tick start counting from the next one.
  std::vector<std::shared_ptr<Job>> current = e.jobs;
  for (auto& jp : current) {
    Job& j = *jp;
    // Also catches jobs killed by a callback earlier in this same tick, which are still in the
    // copy.
    if (j.dead) continue;
    j.elapsed += seconds;
    if (j.isCall) {
      if (j.elapsed + kEpsilon >= j.delay) {
        // Marked before the callback runs, so active() no longer counts this job if the callback
        // asks.
        j.dead = true;
        if (j.onComplete) j.onComplete();
      }
      continue;
    }
    auto target = j.target.lock();
    if (!target) {
      j.dead = true;
      continue;
    }
    if (j.elapsed + kEpsilon < j.delay) continue;
    if (!j.started) begin(j, *target);
    // Zero duration goes straight to the end and avoids dividing by zero. Time past the delay
    // counts: with delay 0.5, duration 1 and 0.75 elapsed, t is 0.25.
    double t = j.duration <= 0 ? 1 : (j.elapsed - j.delay) / j.duration;
    if (t + kEpsilon >= 1) t = 1;
    double k = applyEase(j.ease, t);
    if (j.fade) {
      // Out to nothing, the end place at the middle, back in to the alpha it ends at.
      const double seen = std::fabs(1 - 2 * t);
      // Tested with >= so that a long frame stepping from 0.3 to 0.7 still puts the object in its
      // end place.
      for (int p = X; p <= Rotation; ++p)
        if (j.end[p] && t >= 0.5) set(*target, p, *j.end[p]);
      int a = j.end[AutoAlpha] ? AutoAlpha : Alpha;
      // The target alpha is eased, then dimmed by the linear factor: 0.5 at t 0.25, 0 at the
      // middle and 1 at the end. Without an alpha of its own the tween returns to the one it began
      // with.
      double alpha = j.end[a] ? j.start[a] + (*j.end[a] - j.start[a]) * k : j.fadeAlpha;
      set(*target, a, alpha * seen);
    } else {
      for (int p = 0; p < PropCount; ++p)
        if (j.end[p]) set(*target, p, j.start[p] + (*j.end[p] - j.start[p]) * k);
    }
    if (t >= 1) {
      j.dead = true;
      if (j.onComplete) j.onComplete();
    }
  }
  // Works on the live list, not the copy, so jobs added by callbacks stay queued.
  e.jobs.erase(std::remove_if(e.jobs.begin(), e.jobs.end(), [](auto& j) { return j->dead; }),
               e.jobs.end());
}

bool Tween::active() {
  return std::any_of(engine().jobs.begin(), engine().jobs.end(), [](auto& j) { return !j->dead; });
}

// No completions are called. The id counter and the reduced motion setting are kept.
void Tween::reset() {
  engine().jobs.clear();
}

}  // namespace platform
