#include "engine/scene/scene_tree.h"

#include <gtest/gtest.h>

#include "engine/input/input_event.h"
#include "engine/scene/scene_registry.h"
#include "engine/scene/tween.h"
#include "scene_test_support.h"

using namespace vellicor::engine;
using vellicor::engine::testing::Log;
using vellicor::engine::testing::names_of;
using vellicor::engine::testing::Recorder;

namespace {
constexpr double DT = 1.0 / 60.0;

struct TreeFixture : ::testing::Test {
  SceneTree tree;
  std::shared_ptr<Log> log = std::make_shared<Log>();
  Node* scene = tree.set_current_scene(std::make_unique<Node>("Scene"));
};
}  // namespace

TEST_F(TreeFixture, FrameOrder) {
  Recorder* r = scene->create_child<Recorder>("R", log);
  r->set_physics_process(false);
  // Registered in frame 1's process: the wait resumes at the start of frame
  // 2, before its process; the deferred call after frame 1's process; the
  // free after the deferred calls.
  r->on_process = [&] {
    if (tree.get_frame() != 1) return;
    tree.call_after_frames(1, [&] { log->push_back("wait"); });
    r->call_deferred([&] { log->push_back("deferred"); });
    auto tw = tree.create_tween();
    tw->tween_callback([&] { log->push_back("tween"); });
    tree.create_timer(0.0, nullptr, [&] { log->push_back("timer"); });
  };
  Recorder* doomed = scene->create_child<Recorder>("Doomed", log);
  doomed->set_physics_process(false);
  doomed->on_process = [doomed] { doomed->queue_free(); };
  tree.push_input(std::make_shared<InputEventKey>(Key::A, true));
  log->clear();

  tree.step(DT);
  tree.step(DT);
  // Input goes children before parents, last sibling first: Doomed before R.
  const Log want = {"Doomed:input", "R:input",        "Doomed:unhandled",
                    "R:unhandled",  "R:process",      "Doomed:process",
                    "timer",        "tween",          "deferred",
                    "Doomed:exit",  "Doomed:deleted", "wait",
                    "R:process"};
  EXPECT_EQ(*log, want);
  EXPECT_DOUBLE_EQ(tree.get_last_delta(), DT);
  EXPECT_EQ(tree.get_frame(), 2u);
}

TEST_F(TreeFixture, FrameWaitsCountFramesAndWaitsMadeWhileResumingWaitForTheNextFrame) {
  std::vector<uint64_t> resumed;
  tree.step(DT);  // frame 1
  tree.call_after_frames(2, [&] {
    resumed.push_back(tree.get_frame());
    tree.call_after_frames(1, [&] { resumed.push_back(tree.get_frame()); });
    tree.call_after_frames(0, [&] { resumed.push_back(tree.get_frame()); });  // at least one
  });
  for (int i = 0; i < 4; ++i) tree.step(DT);
  EXPECT_EQ(resumed, (std::vector<uint64_t>{3, 4, 4}));
}

TEST_F(TreeFixture, ProcessRunsInTreeOrderParentsFirst) {
  Recorder* a = scene->create_child<Recorder>("A", log);
  a->create_child<Recorder>("A1", log);
  scene->create_child<Recorder>("B", log)->set_process(false);
  scene->create_child<Recorder>("C", log);
  tree.step(DT);
  EXPECT_EQ(names_of(*log, "process"), (std::vector<std::string>{"A", "A1", "C"}));
  // Physics runs at a fixed 60 Hz from accumulated time.
  log->clear();
  tree.step(2.5 * DT);
  EXPECT_EQ(names_of(*log, "physics").size(), 2u * 4u);  // B keeps physics on
}

TEST_F(TreeFixture, CallbacksOfFreedOwnersNeverRun) {
  Node* owner = scene->create_child<Node>("Owner");
  int runs = 0;
  float value = 0.0f;
  tree.call_after_frames(
      1, [&] { ++runs; }, owner);
  tree.call_deferred([&] { ++runs; }, owner);
  owner->call_deferred([&] { ++runs; });
  tree.create_timer(0.01, owner, [&] { ++runs; });
  auto tween = owner->create_tween();
  tween->tween_method<double>([&](double v) { value = float(v); }, 0.0, 1.0, 1.0);
  // Freed immediately: nothing bound to it runs afterwards.
  scene->free_child(owner);
  for (int i = 0; i < 5; ++i) tree.step(DT);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(value, 0.0f);
  EXPECT_FALSE(tween->is_valid());

  // Queued for freeing: a deferred call of that frame still runs (frees come
  // after deferred calls); a wait due after the free does not.
  Node* queued = scene->create_child<Node>("Queued");
  queued->call_deferred([&] { ++runs; });
  tree.call_after_frames(
      2, [&] { ++runs; }, queued);
  queued->queue_free();
  tree.step(DT);
  tree.step(DT);
  EXPECT_EQ(runs, 1);
}

TEST_F(TreeFixture, SceneChangeKeepsRootChildren) {
  SceneRegistry registry;
  registry.add("scenes/test/next", [] { return std::make_unique<Node>("Next"); });
  tree.set_scene_registry(&registry);
  Node* clock = tree.get_root()->create_child<Node>("WorldTime");
  NodeRef<Node> old(scene);

  EXPECT_FALSE(tree.change_scene_to("scenes/test/missing"));
  EXPECT_TRUE(tree.change_scene_to("scenes/test/next"));
  EXPECT_EQ(tree.get_current_scene(), scene);  // replaced at the frame's end
  tree.step(DT);
  EXPECT_FALSE(old.is_valid());
  ASSERT_NE(tree.get_current_scene(), nullptr);
  EXPECT_EQ(tree.get_current_scene()->get_name(), "Next");
  EXPECT_EQ(tree.get_root()->get_node_or_null("WorldTime"), clock);
  EXPECT_EQ(tree.get_root()->get_child_count(), 2);

  // Each instantiate builds a fresh, unowned tree.
  auto one = registry.instantiate("scenes/test/next");
  auto two = registry.instantiate("scenes/test/next");
  EXPECT_NE(one.get(), two.get());
  EXPECT_EQ(one->get_parent(), nullptr);
  EXPECT_EQ(registry.instantiate("scenes/test/missing"), nullptr);
  EXPECT_TRUE(registry.has("scenes/test/next"));
}

// The renderer hears of a scene change once the old scene is gone (so what
// it kept for that scene can go too), and only of a real change.
TEST_F(TreeFixture, TheRenderHookHearsOfASceneChangeAfterTheOldSceneIsFreed) {
  struct Hook : RenderHook {
    std::vector<bool> old_alive_at_change;
    NodeRef<Node> old;
    void render_frame(SceneTree&) override {}
    void scene_changed(SceneTree&) override { old_alive_at_change.push_back(old.is_valid()); }
  } hook;
  SceneRegistry registry;
  registry.add("scenes/test/next", [] { return std::make_unique<Node>("Next"); });
  tree.set_scene_registry(&registry);
  tree.set_render_hook(&hook);
  hook.old = NodeRef<Node>(scene);
  tree.step(DT);
  EXPECT_TRUE(hook.old_alive_at_change.empty());
  ASSERT_TRUE(tree.change_scene_to("scenes/test/next"));
  tree.step(DT);
  tree.step(DT);
  EXPECT_EQ(hook.old_alive_at_change, std::vector<bool>{false});
  tree.set_render_hook(nullptr);
}

// The pictures a scene names for its first frame go with its builder: a
// later add replaces both, and a scene that names none (or none at all) asks
// for nothing.
TEST(SceneRegistryTest, FirstFramePicturesFollowTheirScene) {
  SceneRegistry registry;
  registry.add("scenes/test/start", [] { return std::make_unique<Node>("Start"); },
               {"assets/a.png", "assets/b.png"});
  registry.add("scenes/test/plain", [] { return std::make_unique<Node>("Plain"); });
  EXPECT_EQ(registry.first_frame_pictures("scenes/test/start"),
            (std::vector<std::string>{"assets/a.png", "assets/b.png"}));
  EXPECT_TRUE(registry.first_frame_pictures("scenes/test/plain").empty());
  EXPECT_TRUE(registry.first_frame_pictures("scenes/test/missing").empty());

  registry.add("scenes/test/start", [] { return std::make_unique<Node>("Again"); });
  EXPECT_TRUE(registry.first_frame_pictures("scenes/test/start").empty());
  EXPECT_EQ(registry.instantiate("scenes/test/start")->get_name(), "Again");
}

// The current scene's path follows the change that put it there: it moves
// only when the change is applied, a failed change keeps it, and a scene
// handed over as a node or an unload reports none.
TEST_F(TreeFixture, CurrentScenePathFollowsTheAppliedChange) {
  SceneRegistry registry;
  registry.add("scenes/test/a", [] { return std::make_unique<Node>("A"); });
  registry.add("scenes/test/b", [] { return std::make_unique<Node>("B"); });
  tree.set_scene_registry(&registry);
  EXPECT_EQ(tree.get_current_scene_path(), "");
  tree.set_current_scene(std::make_unique<Node>("Opened"), "scenes/test/opened");
  EXPECT_EQ(tree.get_current_scene_path(), "scenes/test/opened");

  ASSERT_TRUE(tree.change_scene_to("scenes/test/a"));
  EXPECT_EQ(tree.get_current_scene_path(), "scenes/test/opened");
  tree.step(DT);
  EXPECT_EQ(tree.get_current_scene_path(), "scenes/test/a");
  EXPECT_FALSE(tree.change_scene_to("scenes/test/missing"));
  tree.step(DT);
  EXPECT_EQ(tree.get_current_scene_path(), "scenes/test/a");

  // The last change asked for in a frame wins, path and scene together.
  ASSERT_TRUE(tree.change_scene_to("scenes/test/b"));
  ASSERT_TRUE(tree.change_scene_to_node(std::make_unique<Node>("Handed")));
  tree.step(DT);
  EXPECT_EQ(tree.get_current_scene()->get_name(), "Handed");
  EXPECT_EQ(tree.get_current_scene_path(), "");
  ASSERT_TRUE(tree.change_scene_to("scenes/test/b"));
  tree.step(DT);
  EXPECT_EQ(tree.get_current_scene_path(), "scenes/test/b");
  tree.unload_current_scene();
  tree.step(DT);
  EXPECT_EQ(tree.get_current_scene(), nullptr);
  EXPECT_EQ(tree.get_current_scene_path(), "");
}

TEST(SceneTree, SeveralTreesRunIndependently) {
  auto log = std::make_shared<Log>();
  SceneTree a, b;
  a.set_current_scene(std::make_unique<Recorder>("InA", log));
  b.set_current_scene(std::make_unique<Recorder>("InB", log));
  a.step(DT);
  a.step(DT);
  b.step(DT);
  EXPECT_EQ(a.get_frame(), 2u);
  EXPECT_EQ(b.get_frame(), 1u);
  EXPECT_EQ(names_of(*log, "process"), (std::vector<std::string>{"InA", "InA", "InB"}));
  EXPECT_NE(a.get_root(), b.get_root());
  EXPECT_EQ(a.get_root()->get_size(), Vector2i(1152, 648));
}

namespace {
struct Gui : GuiInputHandler {
  std::shared_ptr<Log> log;
  bool consume = false;
  bool handle_gui_input(SceneTree&, const InputEvent&) override {
    log->push_back("gui");
    return consume;
  }
};
}  // namespace

TEST_F(TreeFixture, InputReachesChildrenBeforeParentsThenGuiThenUnhandled) {
  Recorder* parent = scene->create_child<Recorder>("Parent", log);
  Recorder* first = parent->create_child<Recorder>("First", log);
  Recorder* last = parent->create_child<Recorder>("Last", log);
  auto gui = std::make_unique<Gui>();
  gui->log = log;
  Gui* g = gui.get();
  tree.set_gui_input_handler(std::move(gui));
  const InputEventKey key(Key::ENTER, true);

  log->clear();
  tree.dispatch_input(key);
  EXPECT_EQ(*log, (Log{"Last:input", "First:input", "Parent:input", "gui", "Last:unhandled",
                       "First:unhandled", "Parent:unhandled"}));

  struct Case {
    const char* name;
    std::function<void()> setup;
    Log want;
  };
  Viewport* vp = tree.get_root();
  const Case cases[] = {
      {"handled in _input",
       [&] { last->on_input = [vp] { vp->set_input_as_handled(); }; },
       {"Last:input"}},
      {"handled by the GUI",
       [&] { g->consume = true; },
       {"Last:input", "First:input", "Parent:input", "gui"}},
      {"handled in _unhandled_input",
       [&] { first->on_unhandled = [vp] { vp->set_input_as_handled(); }; },
       {"Last:input", "First:input", "Parent:input", "gui", "Last:unhandled", "First:unhandled"}},
  };
  for (const Case& c : cases) {
    last->on_input = nullptr;
    first->on_unhandled = nullptr;
    g->consume = false;
    c.setup();
    log->clear();
    tree.dispatch_input(key);
    EXPECT_EQ(*log, c.want) << c.name;
  }

  // Marking an event handled while no dispatch runs changes nothing later.
  last->on_input = nullptr;
  first->on_unhandled = nullptr;
  vp->set_input_as_handled();
  EXPECT_FALSE(vp->is_input_handled());
  log->clear();
  tree.dispatch_input(key);
  EXPECT_EQ(log->size(), 7u);
}

TEST_F(TreeFixture, QueuedInputIsDispatchedAtTheStartOfTheFrame) {
  scene->create_child<Recorder>("R", log)->set_physics_process(false);
  auto motion = std::make_shared<InputEventMouseMotion>();
  motion->position = Vector2(10, 20);
  log->clear();
  tree.push_input(motion);
  EXPECT_TRUE(log->empty());
  tree.step(DT);
  EXPECT_EQ(*log, (Log{"R:input", "R:unhandled", "R:process"}));
  EXPECT_EQ(tree.get_root()->get_mouse_position(), Vector2(10, 20));
}
