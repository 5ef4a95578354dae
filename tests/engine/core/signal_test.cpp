#include "engine/core/signal.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vellicor::engine;

namespace {
struct Listener : Trackable {
  std::vector<int> got;
  void on_value(int v) { got.push_back(v); }
  void on_other(int v) { got.push_back(-v); }
};
// A plain model that is not a node, held by shared_ptr.
struct Model {
  int sum = 0;
  void add(int v) { sum += v; }
};
}  // namespace

TEST(Signal, EmitsInConnectionOrderAndKnowsItsConnections) {
  Signal<int> changed;
  std::vector<std::string> order;
  changed.connect([&](int) { order.push_back("first"); });
  Listener l;
  changed.connect(&l, &Listener::on_value);
  changed.connect([&](int) { order.push_back("last"); });
  EXPECT_TRUE(changed.is_connected(&l, &Listener::on_value));
  EXPECT_FALSE(changed.is_connected(&l, &Listener::on_other));

  changed.emit(4);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "last"}));
  EXPECT_EQ(l.got, std::vector<int>{4});
  EXPECT_TRUE(changed.disconnect(&l, &Listener::on_value));
  EXPECT_FALSE(changed.is_connected(&l, &Listener::on_value));
  changed.emit(5);
  EXPECT_EQ(l.got, std::vector<int>{4});
}

TEST(Signal, AConnectionDiesWithItsOwner) {
  Signal<int> s;
  auto l = std::make_unique<Listener>();
  s.connect(l.get(), &Listener::on_value);
  auto model = std::make_shared<Model>();
  s.connect(model, &Model::add);
  s.emit(2);
  EXPECT_EQ(model->sum, 2);
  EXPECT_EQ(s.connection_count(), 2);
  Listener* raw = l.get();
  l.reset();
  model.reset();
  EXPECT_FALSE(s.is_connected(raw, &Listener::on_value));
  EXPECT_EQ(s.connection_count(), 0);
  s.emit(3);  // would be a use after free if either were still called (ASan)
}

TEST(Signal, ConnectingAndDisconnectingDuringAnEmit) {
  Signal<> s;
  int a = 0, b = 0, late = 0;
  ConnectionId second = 0;
  s.connect([&] {
    ++a;
    s.disconnect(second);        // not called later in this emit
    s.connect([&] { ++late; });  // first called by the next emit
  });
  second = s.connect([&] { ++b; });
  s.emit();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(late, 0);
  s.emit();
  EXPECT_EQ(late, 1);

  // A signal destroyed by its own slot.
  auto owned = std::make_unique<Signal<>>();
  owned->connect([&] { owned.reset(); });
  owned->emit();
  EXPECT_EQ(owned, nullptr);
}
