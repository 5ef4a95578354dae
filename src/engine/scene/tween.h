// Tween: timed changes of values through setters, stepped by the scene tree
// after the frame's process. A tween is a list of steps run one after
// another; the tweeners of one step run together (`parallel()` adds to the
// current step, `set_parallel(true)` makes every tweener join it). A step is
// done when all its tweeners are; time left over passes to the next step.
//
// Values tween through a setter (`std::function<void(T)>`) for real numbers,
// Vector2, Vector3 and Color; the start value is read from the getter when the
// tweener begins (after its delay) unless `from()` gave one. A tween bound to
// an owner node dies with it, before any further setter runs.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/signal.h"

namespace vellicor::engine {

enum class TransitionType { LINEAR, SINE, QUAD, CUBIC, BACK };
enum class EaseType { IN, OUT, IN_OUT, OUT_IN };

// The eased fraction for t in [0, 1] (0 at 0, 1 at 1; BACK overshoots).
double ease_value(TransitionType trans, EaseType ease, double t);

using TweenValue = std::variant<double, Vector2, Vector3, Color>;

class Tween {
 public:
  class Tweener {
   public:
    Tweener& set_trans(TransitionType t) {
      trans_ = t;
      return *this;
    }
    Tweener& set_ease(EaseType e) {
      ease_ = e;
      return *this;
    }
    Tweener& set_delay(double seconds) {
      delay_ = seconds;
      return *this;
    }
    // Start value instead of the getter's at the start.
    template <typename T>
    Tweener& from(T value) {
      from_ = TweenValue(value);
      has_from_ = true;
      return *this;
    }
    // The end value is relative to the start.
    Tweener& as_relative() {
      relative_ = true;
      return *this;
    }

   private:
    friend class Tween;
    enum class Kind { VALUE, CALLBACK, INTERVAL };
    Kind kind_ = Kind::INTERVAL;
    std::function<TweenValue()> getter_;
    std::function<void(const TweenValue&)> setter_;
    std::function<void()> callback_;
    TweenValue from_ = 0.0;
    TweenValue to_ = 0.0;
    TweenValue start_ = 0.0;
    bool has_from_ = false;
    bool relative_ = false;
    bool started_ = false;
    bool finished_ = false;
    double duration_ = 0.0;
    double delay_ = 0.0;
    double elapsed_ = 0.0;
    TransitionType trans_ = TransitionType::LINEAR;
    EaseType ease_ = EaseType::IN_OUT;
  };

  Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // Tweens the value behind getter/setter to `to` over `duration` seconds.
  template <typename T>
  Tweener& tween_property(std::function<T()> getter, std::function<void(T)> setter, T to,
                          double duration) {
    Tweener& t = add(Tweener::Kind::VALUE, duration);
    t.getter_ = [getter] { return TweenValue(getter()); };
    t.setter_ = [setter](const TweenValue& v) { setter(std::get<T>(v)); };
    t.to_ = TweenValue(to);
    return t;
  }
  // Calls `setter` with values from `from` to `to` over `duration` seconds.
  template <typename T>
  Tweener& tween_method(std::function<void(T)> setter, T from, T to, double duration) {
    Tweener& t = add(Tweener::Kind::VALUE, duration);
    t.setter_ = [setter](const TweenValue& v) { setter(std::get<T>(v)); };
    t.from_ = TweenValue(from);
    t.has_from_ = true;
    t.to_ = TweenValue(to);
    return t;
  }
  Tweener& tween_callback(std::function<void()> fn);
  Tweener& tween_interval(double seconds);

  // The next tweener joins the current step instead of starting a new one.
  Tween& parallel() {
    next_parallel_ = true;
    return *this;
  }
  // Every following tweener joins the current step (until chain()).
  Tween& set_parallel(bool on = true) {
    all_parallel_ = on;
    return *this;
  }
  // The next tweener starts a new step even under set_parallel.
  Tween& chain() {
    next_chain_ = true;
    return *this;
  }
  // Defaults for tweeners added afterwards.
  Tween& set_trans(TransitionType t) {
    default_trans_ = t;
    return *this;
  }
  Tween& set_ease(EaseType e) {
    default_ease_ = e;
    return *this;
  }
  // Runs the whole list `loops` times (0: forever). A pass that takes no
  // time ends the frame's stepping, so a forever tween never spins.
  Tween& set_loops(int loops = 0) {
    loops_ = loops;
    return *this;
  }

  // Stops for good; no setter or callback runs after this.
  void kill();
  void pause() { paused_ = true; }
  void play() { paused_ = false; }
  bool is_running() const { return !killed_ && !finished_ && !paused_; }
  // False once killed, finished, or its owner is gone.
  bool is_valid() const;
  bool is_finished() const { return finished_; }
  double get_total_elapsed_time() const { return total_elapsed_; }

  // Advances by `delta` seconds; false once the tween is over. The tree calls it.
  bool step(double delta);
  // The tree binds its tweens to an owner.
  void bind_owner(const Trackable* owner);

  Signal<> finished;
  Signal<int> step_finished;
  Signal<int> loop_finished;

 private:
  Tweener& add(Tweener::Kind kind, double duration);
  bool owner_gone() const { return has_owner_ && owner_.expired(); }
  void start_tweener(Tweener& t);
  // Advances one tweener; returns the time it did not use (>0 once done).
  double advance_tweener(Tweener& t, double delta);

  // deques: a Tweener& handed out stays valid while more are added.
  std::deque<std::deque<Tweener>> steps_;
  size_t current_step_ = 0;
  bool next_parallel_ = false;
  bool next_chain_ = false;
  bool all_parallel_ = false;
  TransitionType default_trans_ = TransitionType::LINEAR;
  EaseType default_ease_ = EaseType::IN_OUT;
  int loops_ = 1;
  int loops_done_ = 0;
  bool killed_ = false;
  bool finished_ = false;
  bool paused_ = false;
  bool has_owner_ = false;
  std::weak_ptr<void> owner_;
  double total_elapsed_ = 0.0;
};

}  // namespace vellicor::engine
