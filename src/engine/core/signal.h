// Signal<Args...>: synchronous notifications in connection order, for nodes
// and for plain objects alike (pure logic models use it too, so it lives in
// core and needs nothing but the standard library).
//
// A connection may be bound to an owner: a Trackable (nodes are) or an object
// held by std::shared_ptr. A connection dies with its owner, so a freed
// object is never called. Connecting and disconnecting while a signal emits
// is allowed: a slot added during an emit is first called by the next emit,
// a slot removed during an emit is not called again, even later in the same
// emit. The signal may be destroyed by one of its own slots.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace vellicor::engine {

// Base for objects that hand out weak liveness tokens: signal connections,
// node handles and scheduled callbacks bound to an owner check the token
// before they call. Copies get their own life (a copy is a new object).
class Trackable {
 public:
  Trackable() = default;
  Trackable(const Trackable&) {}
  Trackable& operator=(const Trackable&) { return *this; }
  ~Trackable() = default;

  // Expires when this object is destroyed.
  std::weak_ptr<void> life_token() const {
    if (!life_) life_ = std::make_shared<char>(0);
    return life_;
  }

 protected:
  // Expires the tokens early, for destructors that run callbacks of their
  // own (a node deleting its children) before the base is destroyed.
  void end_life() { life_.reset(); }

 private:
  mutable std::shared_ptr<char> life_;  // made on first use: most objects never need one
};

using ConnectionId = uint64_t;

template <typename... Args>
class Signal {
 public:
  using Callback = std::function<void(Args...)>;

  Signal() : state_(std::make_shared<State>()) {}
  // Connections belong to one object: a copy starts with none.
  Signal(const Signal&) : state_(std::make_shared<State>()) {}
  Signal& operator=(const Signal&) { return *this; }
  Signal(Signal&& o) noexcept : state_(std::move(o.state_)) {
    o.state_ = std::make_shared<State>();
  }
  Signal& operator=(Signal&& o) noexcept {
    std::swap(state_, o.state_);
    return *this;
  }

  // A connection that lives as long as the signal.
  ConnectionId connect(Callback fn) { return add({}, false, nullptr, {}, std::move(fn), false); }
  // A callback bound to the life of `owner`.
  ConnectionId connect(const Trackable* owner, Callback fn) {
    return add(owner->life_token(), true, owner, {}, std::move(fn), false);
  }
  // Disconnects itself after its first call.
  ConnectionId connect_one_shot(const Trackable* owner, Callback fn) {
    return add(owner ? owner->life_token() : std::weak_ptr<void>{}, owner != nullptr, owner, {},
               std::move(fn), true);
  }

  // owner->method(args...), bound to the owner's life. `owner` is a Trackable.
  template <typename T, typename R, typename... P>
  ConnectionId connect(T* owner, R (T::*method)(P...)) {
    return add(
        static_cast<const Trackable*>(owner)->life_token(), true, owner, method,
        [owner, method](Args... a) { (owner->*method)(a...); }, false);
  }
  template <typename T, typename R, typename... P>
  ConnectionId connect(const T* owner, R (T::*method)(P...) const) {
    return add(
        static_cast<const Trackable*>(owner)->life_token(), true, owner, method,
        [owner, method](Args... a) { (owner->*method)(a...); }, false);
  }
  // The same for a reference-counted owner: the connection holds it weakly.
  template <typename T, typename R, typename... P>
  ConnectionId connect(const std::shared_ptr<T>& owner, R (T::*method)(P...)) {
    T* raw = owner.get();
    return add(
        std::weak_ptr<void>(owner), true, raw, method,
        [raw, method](Args... a) { (raw->*method)(a...); }, false);
  }
  template <typename T>
  ConnectionId connect(const std::shared_ptr<T>& owner, Callback fn) {
    return add(std::weak_ptr<void>(owner), true, owner.get(), {}, std::move(fn), false);
  }

  template <typename T, typename R, typename... P>
  bool is_connected(const T* owner, R (T::*method)(P...)) const {
    return find(owner, method) != nullptr;
  }
  template <typename T, typename R, typename... P>
  bool is_connected(const T* owner, R (T::*method)(P...) const) const {
    return find(owner, method) != nullptr;
  }
  template <typename T, typename R, typename... P>
  bool is_connected(const std::shared_ptr<T>& owner, R (T::*method)(P...)) const {
    return find(owner.get(), method) != nullptr;
  }
  bool is_connected(ConnectionId id) const {
    for (const Slot& s : state_->slots)
      if (s.id == id) return alive(s);
    return false;
  }

  template <typename T, typename R, typename... P>
  bool disconnect(const T* owner, R (T::*method)(P...)) {
    Slot* s = find(owner, method);
    if (!s) return false;
    kill(*s);
    tidy();
    return true;
  }
  bool disconnect(ConnectionId id) {
    for (Slot& s : state_->slots)
      if (s.id == id && !s.dead) {
        kill(s);
        tidy();
        return true;
      }
    return false;
  }
  // Every connection of `owner`.
  void disconnect_all(const void* owner) {
    for (Slot& s : state_->slots)
      if (s.owner == owner) kill(s);
    tidy();
  }
  void disconnect_all() {
    for (Slot& s : state_->slots) kill(s);
    tidy();
  }

  // Live connections.
  int connection_count() const {
    int n = 0;
    for (const Slot& s : state_->slots) n += alive(s) ? 1 : 0;
    return n;
  }

  void emit(Args... args) const {
    std::shared_ptr<State> st = state_;  // a slot may destroy this signal
    ++st->emitting;
    const size_t count = st->slots.size();  // slots added now wait for the next emit
    for (size_t i = 0; i < count; ++i) {
      Slot& s = st->slots[i];
      if (s.dead) continue;
      std::shared_ptr<void> keep;
      if (s.has_owner) {
        keep = s.token.lock();
        if (!keep) {
          kill_in(*st, s);
          continue;
        }
      }
      Callback fn = s.fn;  // the slot vector may grow during the call
      if (s.one_shot) kill_in(*st, s);
      fn(args...);
    }
    if (--st->emitting == 0 && st->dead_count > 0) compact(*st);
  }
  void operator()(Args... args) const { emit(args...); }

 private:
  struct Slot {
    ConnectionId id = 0;
    std::weak_ptr<void> token;
    bool has_owner = false;
    const void* owner = nullptr;
    std::any method;  // the member pointer, for is_connected
    Callback fn;
    bool one_shot = false;
    bool dead = false;
  };
  struct State {
    std::vector<Slot> slots;
    ConnectionId next_id = 1;
    int emitting = 0;
    int dead_count = 0;
  };

  ConnectionId add(std::weak_ptr<void> token, bool has_owner, const void* owner, std::any method,
                   Callback fn, bool one_shot) {
    State& st = *state_;
    Slot s;
    s.id = st.next_id++;
    s.token = std::move(token);
    s.has_owner = has_owner;
    s.owner = owner;
    s.method = std::move(method);
    s.fn = std::move(fn);
    s.one_shot = one_shot;
    st.slots.push_back(std::move(s));
    return st.slots.back().id;
  }
  static bool alive(const Slot& s) { return !s.dead && (!s.has_owner || !s.token.expired()); }
  template <typename M>
  Slot* find(const void* owner, M method) const {
    for (Slot& s : state_->slots) {
      if (s.owner != owner || !alive(s)) continue;
      const M* m = std::any_cast<M>(&s.method);
      if (m && *m == method) return &s;
    }
    return nullptr;
  }
  void kill(Slot& s) { kill_in(*state_, s); }
  // Marks only: the slot vector must not shrink while someone walks it.
  static void kill_in(State& st, Slot& s) {
    if (s.dead) return;
    s.dead = true;
    s.fn = nullptr;  // drop captured state now
    ++st.dead_count;
  }
  void tidy() {
    if (state_->emitting == 0 && state_->dead_count > 0) compact(*state_);
  }
  static void compact(State& st) {
    std::erase_if(st.slots, [](const Slot& s) { return s.dead; });
    st.dead_count = 0;
  }

  std::shared_ptr<State> state_;
};

}  // namespace vellicor::engine
