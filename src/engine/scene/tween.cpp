/*
 * Plays a list of steps against the time handed to step(). add() files each tweener under a step;
 * step() runs the current step through advance_tweener and carries leftover time into the next
 * step or loop within the same call. Setters, callbacks and signal handlers run in the middle of
 * this and may kill the tween or free its owner, so step() checks both again before going on.
 */
#include "engine/scene/tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vellicor::engine {

namespace {

double ease_in(TransitionType trans, double t) {
  constexpr double C1 = 1.70158;
  switch (trans) {
    case TransitionType::LINEAR:
      return t;
    case TransitionType::SINE:
      return 1.0 - std::cos(t * std::numbers::pi / 2.0);
    case TransitionType::QUAD:
      return t * t;
    case TransitionType::CUBIC:
      return t * t * t;
    case TransitionType::BACK:
      // Dips below 0 before rising to 1: t = 0.5 gives about 0.338 - 0.425 = -0.088.
      return (C1 + 1.0) * t * t * t - C1 * t * t;
  }
  return t;
}

// The ease-in curve turned around both ways: QUAD at 0.25 gives 1 - 0.75 * 0.75 = 0.4375.
double ease_out(TransitionType trans, double t) {
  return 1.0 - ease_in(trans, 1.0 - t);
}

// Both values must hold the same type, or std::get throws; advance_tweener compares the types
// first.
TweenValue interpolate(const TweenValue& a, const TweenValue& b, double w) {
  if (const double* x = std::get_if<double>(&a)) {
    double y = std::get<double>(b);
    return TweenValue(*x + (y - *x) * w);
  }
  if (const Vector2* x = std::get_if<Vector2>(&a)) {
    Vector2 y = std::get<Vector2>(b);
    return TweenValue(Vector2(x->x + (double(y.x) - x->x) * w, x->y + (double(y.y) - x->y) * w));
  }
  if (const Vector3* x = std::get_if<Vector3>(&a))
    return TweenValue(x->lerp(std::get<Vector3>(b), w));
  const Color& x = std::get<Color>(a);
  const Color& y = std::get<Color>(b);
  return TweenValue(Color(x.r + (double(y.r) - x.r) * w, x.g + (double(y.g) - x.g) * w,
                          x.b + (double(y.b) - x.b) * w, x.a + (double(y.a) - x.a) * w));
}

TweenValue add_values(const TweenValue& a, const TweenValue& b) {
  if (const double* x = std::get_if<double>(&a)) return TweenValue(*x + std::get<double>(b));
  if (const Vector2* x = std::get_if<Vector2>(&a)) return TweenValue(*x + std::get<Vector2>(b));
  if (const Vector3* x = std::get_if<Vector3>(&a)) return TweenValue(*x + std::get<Vector3>(b));
  const Color& x = std::get<Color>(a);
  const Color& y = std::get<Color>(b);
  return TweenValue(Color(x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a));
}

}  // namespace

double ease_value(TransitionType trans, EaseType ease, double t) {
  t = std::clamp(t, 0.0, 1.0);
  switch (ease) {
    case EaseType::IN:
      return ease_in(trans, t);
    case EaseType::OUT:
      return ease_out(trans, t);
    case EaseType::IN_OUT:
      // Each half squeezes a full curve into half the range: QUAD at 0.25 gives 0.5 * 0.5 / 2 =
      // 0.125, where OUT_IN gives 0.75 / 2 = 0.375.
      return t < 0.5 ? ease_in(trans, 2.0 * t) / 2.0 : 0.5 + ease_out(trans, 2.0 * t - 1.0) / 2.0;
    case EaseType::OUT_IN:
      return t < 0.5 ? ease_out(trans, 2.0 * t) / 2.0 : 0.5 + ease_in(trans, 2.0 * t - 1.0) / 2.0;
  }
  return t;
}

Tween::Tweener& Tween::add(Tweener::Kind kind, double duration) {
  // chain() wins over both parallel modes, and the first tweener opens a step whatever the flags.
  bool join = !steps_.empty() && !next_chain_ && (next_parallel_ || all_parallel_);
  if (!join) steps_.emplace_back();
  next_parallel_ = false;
  next_chain_ = false;
  Tweener& t = steps_.back().emplace_back();
  t.kind_ = kind;
  t.duration_ = std::max(duration, 0.0);
  t.trans_ = default_trans_;
  t.ease_ = default_ease_;
  return t;
}

Tween::Tweener& Tween::tween_callback(std::function<void()> fn) {
  Tweener& t = add(Tweener::Kind::CALLBACK, 0.0);
  t.callback_ = std::move(fn);
  return t;
}

Tween::Tweener& Tween::tween_interval(double seconds) {
  return add(Tweener::Kind::INTERVAL, seconds);
}

void Tween::kill() {
  killed_ = true;
}

bool Tween::is_valid() const {
  return !killed_ && !finished_ && !owner_gone();
}

void Tween::bind_owner(const Trackable* owner) {
  // Kept apart from the token because an empty weak_ptr also counts as expired, so no owner would
  // look like a freed one.
  has_owner_ = owner != nullptr;
  owner_ = owner ? owner->life_token() : std::weak_ptr<void>{};
}

void Tween::start_tweener(Tweener& t) {
  t.started_ = true;
  if (t.kind_ != Tweener::Kind::VALUE) return;
  if (t.has_from_)
    t.start_ = t.from_;
  else if (t.getter_)
    t.start_ = t.getter_();
  else
    t.start_ = t.to_;
}

// Returns -1 while still running, otherwise the part of delta left over: with duration 0.5,
// elapsed 0.4 and delta 0.25, elapsed becomes 0.65 and 0.15 is handed back. A tweener finished
// earlier returns all of delta, so it does not shorten what its step passes on.
double Tween::advance_tweener(Tweener& t, double delta) {
  if (t.finished_) return delta;
  t.elapsed_ += delta;
  if (t.elapsed_ < t.delay_) return -1.0;
  if (!t.started_) start_tweener(t);
  const double active = t.elapsed_ - t.delay_;
  switch (t.kind_) {
    case Tweener::Kind::CALLBACK:
      t.finished_ = true;
      if (t.callback_) t.callback_();
      return std::min(active, delta);
    case Tweener::Kind::INTERVAL:
      if (active < t.duration_) return -1.0;
      t.finished_ = true;
      return std::min(active - t.duration_, delta);
    case Tweener::Kind::VALUE: {
      TweenValue end = t.relative_ ? add_values(t.start_, t.to_) : t.to_;
      if (t.start_.index() != end.index()) end = t.start_;  // mismatched types: hold still
      bool done = active >= t.duration_;
      // A zero duration counts as done, so the division never sees 0.
      double w = done ? 1.0 : ease_value(t.trans_, t.ease_, active / t.duration_);
      if (t.setter_) t.setter_(done ? end : interpolate(t.start_, end, w));
      if (!done) return -1.0;
      t.finished_ = true;
      return std::min(active - t.duration_, delta);
    }
  }
  return delta;
}

bool Tween::step(double delta) {
  if (killed_ || finished_) return false;
  if (owner_gone()) {
    killed_ = true;
    return false;
  }
  if (paused_) return true;
  if (steps_.empty()) {
    finished_ = true;
    finished.emit();
    return false;
  }
  total_elapsed_ += delta;
  double left = std::max(delta, 0.0);
  bool pass_used_time = false;
  for (;;) {
    double unused = left;
    bool all_done = true;
    // Indexed afresh each round because a callback may add tweeners, which invalidates deque
    // iterators but not references to elements.
    for (size_t i = 0; i < steps_[current_step_].size(); ++i) {
      double u = advance_tweener(steps_[current_step_][i], left);
      if (killed_ || owner_gone()) {
        killed_ = true;
        return false;
      }
      if (u < 0.0)
        all_done = false;
      else
        unused = std::min(unused, u);
    }
    if (!all_done) return true;
    if (unused < left) pass_used_time = true;
    // The slowest tweener decides: leftovers of 0.1 and 0.05 pass on 0.05.
    left = unused;
    int finished_index = static_cast<int>(current_step_);
    // Moved on before the signal and compared with the size after it, so a step added by a handler
    // still runs in this pass.
    ++current_step_;
    step_finished.emit(finished_index);
    if (killed_ || owner_gone()) return false;
    if (current_step_ < steps_.size()) continue;

    ++loops_done_;
    loop_finished.emit(loops_done_);
    if (killed_ || owner_gone()) return false;
    if (loops_ != 0 && loops_done_ >= loops_) {
      finished_ = true;
      finished.emit();
      return false;
    }
    current_step_ = 0;
    // Clearing started_ makes the start value be read again: a relative +10 on a property at 0
    // runs 0 to 10, then 10 to 20.
    for (auto& s : steps_)
      for (Tweener& t : s) {
        t.started_ = false;
        t.finished_ = false;
        t.elapsed_ = 0.0;
      }
    if (!pass_used_time) return true;  // a pass of no time: wait for the next frame
    pass_used_time = false;
  }
}

}  // namespace vellicor::engine
