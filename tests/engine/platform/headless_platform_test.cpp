#include "engine/platform/headless_platform.h"

#include <gtest/gtest.h>

#include <csignal>

#include "engine/core/clock.h"
#include "engine/platform/stop_signals.h"
#include "engine/scene/scene_tree.h"

using namespace vellicor::engine;

namespace {
struct Counter : Node {
  int frames = 0;
  double time = 0.0;
  int quit_at = 0;
  int signal_at = 0;
  int signal_number = 0;
  void _process(double delta) override {
    ++frames;
    time += delta;
    if (frames == quit_at) get_tree()->quit(3);
    if (frames == signal_at) std::raise(signal_number);
  }
};
}  // namespace

TEST(HeadlessPlatform, FixedStepsAndAFrameLimit) {
  HeadlessPlatform platform;
  EXPECT_TRUE(platform.is_headless());
  SceneTree tree;
  Counter* c = tree.get_root()->create_child<Counter>();
  EXPECT_EQ(run_main_loop(platform, tree, 3), 0);
  EXPECT_EQ(c->frames, 3);
  EXPECT_DOUBLE_EQ(c->time, 3.0 / 60.0);
  EXPECT_DOUBLE_EQ(tree.get_last_delta(), 1.0 / 60.0);
}

TEST(HeadlessPlatform, TheTreeEndsTheLoopWithItsExitCode) {
  HeadlessPlatform platform;
  SceneTree tree;
  Counter* c = tree.get_root()->create_child<Counter>();
  c->quit_at = 5;
  EXPECT_EQ(run_main_loop(platform, tree), 3);  // no frame limit
  EXPECT_EQ(c->frames, 5);
}

TEST(HeadlessPlatform, AStopSignalEndsTheLoopAfterItsFrame) {
  for (const int signal_number : {SIGINT, SIGTERM}) {
    install_stop_signal_handlers();
    HeadlessPlatform platform;
    SceneTree tree;
    Counter* c = tree.get_root()->create_child<Counter>();
    c->signal_at = 4;
    c->signal_number = signal_number;
    EXPECT_EQ(run_main_loop(platform, tree), 128 + signal_number);  // no frame limit
    EXPECT_EQ(c->frames, 4);
    EXPECT_EQ(stop_signal_received(), signal_number);
    clear_stop_signal();
  }
  // Until the next install, the handler is gone; put the default back for
  // the rest of the suite either way.
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
}

namespace {
// A windowed platform in miniature: hooks itself to the tree while it runs.
struct HookingPlatform : HeadlessPlatform, CursorHook {
  SceneTree* attached = nullptr;
  bool poll_events(SceneTree& tree) override {
    attached = &tree;
    tree.set_cursor_hook(this);
    return true;
  }
  void detach(SceneTree& tree) override {
    if (tree.get_cursor_hook() == this) tree.set_cursor_hook(nullptr);
    attached = nullptr;
  }
  void set_cursor_shape(CursorShape) override {}
};
}  // namespace

TEST(HeadlessPlatform, TheLoopLetsGoOfTheTreeOnLeaving) {
  // The game makes its platform before its tree, so the tree dies first;
  // leaving the loop must leave the platform nothing of the tree to touch.
  HookingPlatform platform;
  {
    SceneTree tree;
    run_main_loop(platform, tree, 2);
    EXPECT_EQ(tree.get_cursor_hook(), nullptr);
  }
  EXPECT_EQ(platform.attached, nullptr);
}

TEST(HeadlessPlatform, AnUnpacedRunCountsTheClockByItsFrames) {
  unpin_ticks();
  {
    HeadlessPlatform platform;
    EXPECT_TRUE(is_ticks_pinned());
    SceneTree tree;
    run_main_loop(platform, tree, 60);
    EXPECT_EQ(ticks_msec(), 1000u);
  }
  // A clock a test pinned is kept as it is.
  pin_ticks_usec(7'000'000);
  HeadlessPlatform again;
  EXPECT_EQ(ticks_msec(), 7000u);
  unpin_ticks();
}
