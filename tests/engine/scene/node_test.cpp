#include "engine/scene/node.h"

#include <gtest/gtest.h>

#include "engine/scene/scene_tree.h"
#include "scene_test_support.h"

using namespace vellicor::engine;
using vellicor::engine::testing::Log;
using vellicor::engine::testing::names_of;
using vellicor::engine::testing::Recorder;

TEST(Node, SiblingNamesStayUniqueEvenWhileTheOlderIsQueued) {
  SceneTree tree;
  Node* scene = tree.set_current_scene(std::make_unique<Node>("Scene"));
  Node* first = scene->create_child<Node>("Mark");
  EXPECT_EQ(scene->create_child<Node>("Mark")->get_name(), "Mark2");
  EXPECT_EQ(scene->create_child<Node>("Mark2")->get_name(), "Mark3");
  EXPECT_EQ(scene->create_child<Node>()->get_name(), "Node");

  first->queue_free();
  EXPECT_EQ(scene->create_child<Node>("Mark")->get_name(), "Mark4");
  tree.step(1.0 / 60.0);
  EXPECT_EQ(scene->get_node_or_null("Mark"), nullptr);
  EXPECT_EQ(scene->create_child<Node>("Mark")->get_name(), "Mark");

  Node* other = scene->get_node_or_null("Mark3");
  other->set_name("Mark2");
  // "Mark2" is taken: the next free suffix, where its own old name counts as free.
  EXPECT_EQ(other->get_name(), "Mark3");
}

TEST(Node, PathsAndLookups) {
  SceneTree tree;
  Node* scene = tree.set_current_scene(std::make_unique<Node>("Scene"));
  Node* a = scene->create_child<Node>("A");
  Node* b = a->create_child<Node>("B");
  Node* c = scene->create_child<Node>("C");

  EXPECT_EQ(b->get_path(), "/root/Scene/A/B");
  struct Case {
    const Node* from;
    const char* path;
    const Node* want;
  };
  const Case cases[] = {
      {scene, "A/B", b},
      {b, "../../C", c},
      {b, "/root/Scene/C", c},
      {scene, ".", scene},
      {scene, "A/Missing", nullptr},
      {scene, "", nullptr},
      {b, "/elsewhere/C", nullptr},
      {scene, "C/../A/B", b},
  };
  for (const Case& k : cases) EXPECT_EQ(k.from->get_node_or_null(k.path), k.want) << k.path;
  EXPECT_EQ(scene->find_child("B"), b);
  EXPECT_EQ(scene->find_child("B", false), nullptr);
  EXPECT_EQ(scene->find_child("?"), a);
  EXPECT_EQ(scene->find_children("*").size(), 3u);
  EXPECT_EQ(scene->get_child(-1), c);
  EXPECT_EQ(scene->get_child(5), nullptr);

  // Outside a tree a path starts at the top node, without the leading slash.
  Node loose("Loose");
  Node* kid = loose.create_child<Node>("Kid");
  EXPECT_EQ(kid->get_path(), "Loose/Kid");
  EXPECT_FALSE(kid->is_inside_tree());
}

TEST(Node, NodeRefKnowsWhenItsNodeIsGone) {
  SceneTree tree;
  Node* scene = tree.set_current_scene(std::make_unique<Node>("Scene"));
  auto log = std::make_shared<Log>();
  NodeRef<Recorder> queued(scene->create_child<Recorder>("Queued", log));
  NodeRef<Node> as_base = queued;
  NodeRef<Node> removed(scene->create_child<Node>("Removed"));
  NodeRef<Node> never;

  EXPECT_FALSE(never.is_valid());
  queued->queue_free();
  EXPECT_TRUE(queued.is_valid());  // still there until the frame ends
  EXPECT_TRUE(queued->is_queued_for_deletion());
  scene->free_child(removed.get());  // immediate
  EXPECT_FALSE(removed.is_valid());

  tree.step(1.0 / 60.0);
  EXPECT_FALSE(queued);
  EXPECT_FALSE(as_base);
  EXPECT_EQ(queued.get(), nullptr);

  // remove_child hands the node back alive and outside the tree.
  Node* keep = scene->create_child<Node>("Keep");
  NodeRef<Node> kept(keep);
  std::unique_ptr<Node> held = scene->remove_child(keep);
  ASSERT_EQ(held.get(), keep);
  EXPECT_TRUE(kept.is_valid());
  EXPECT_FALSE(keep->is_inside_tree());
  held.reset();
  EXPECT_FALSE(kept.is_valid());
}

TEST(Node, LifecycleOrder) {
  SceneTree tree;
  auto log = std::make_shared<Log>();
  auto top = std::make_unique<Recorder>("Top", log);
  Recorder* mid = top->create_child<Recorder>("Mid", log);
  mid->create_child<Recorder>("Leaf", log);
  top->create_child<Recorder>("Side", log);
  EXPECT_TRUE(log->empty());  // nothing runs outside a tree

  Recorder* t = static_cast<Recorder*>(tree.set_current_scene(std::move(top)));
  EXPECT_EQ(names_of(*log, "enter"), (std::vector<std::string>{"Top", "Mid", "Leaf", "Side"}));
  EXPECT_EQ(names_of(*log, "ready"), (std::vector<std::string>{"Leaf", "Mid", "Side", "Top"}));
  EXPECT_TRUE(t->is_node_ready());

  log->clear();
  std::unique_ptr<Node> out = tree.get_root()->remove_child(t);
  EXPECT_EQ(names_of(*log, "exit"), (std::vector<std::string>{"Side", "Leaf", "Mid", "Top"}));

  // Entering again runs _enter_tree again but _ready only once per node.
  log->clear();
  tree.get_root()->add_child(std::move(out));
  EXPECT_EQ(names_of(*log, "enter").size(), 4u);
  EXPECT_TRUE(names_of(*log, "ready").empty());
}

TEST(Node, QueueFreeOutsideTheTree) {
  auto log = std::make_shared<Log>();
  // A node under a parent outside any tree is freed at the end of the next frame.
  auto loose = std::make_unique<Node>("Loose");
  NodeRef<Node> kid(loose->create_child<Recorder>("Kid", log));
  kid->queue_free();
  EXPECT_TRUE(kid->is_queued_for_deletion());
  SceneTree tree;
  tree.step(1.0 / 60.0);
  EXPECT_FALSE(kid.is_valid());
  EXPECT_EQ(loose->get_child_count(), 0);

  // A queued node that joins a tree before that frame is freed by the tree,
  // after it entered it.
  NodeRef<Node> late(loose->create_child<Recorder>("Late", log));
  late->queue_free();
  Node* scene = tree.set_current_scene(std::move(loose));
  EXPECT_TRUE(late.is_valid());
  EXPECT_TRUE(late->is_inside_tree());
  tree.step(1.0 / 60.0);
  EXPECT_FALSE(late.is_valid());
  EXPECT_EQ(scene->get_child_count(), 0);

  // A top-level node has nobody to free it through: it is only marked.
  Node top("Top");
  top.queue_free();
  tree.step(1.0 / 60.0);
  EXPECT_TRUE(top.is_queued_for_deletion());
}

TEST(Node, ChildListsTolerateChangesDuringProcess) {
  SceneTree tree;
  auto log = std::make_shared<Log>();
  Node* scene = tree.set_current_scene(std::make_unique<Node>("Scene"));
  Recorder* a = scene->create_child<Recorder>("A", log);
  Recorder* b = scene->create_child<Recorder>("B", log);
  scene->create_child<Recorder>("C", log);
  // A deletes B at once and adds D; B must not process afterwards, D joins
  // from the next frame.
  a->on_process = [&] {
    if (Node* gone = scene->get_node_or_null("B")) scene->free_child(gone);
    if (!scene->has_node("D")) scene->create_child<Recorder>("D", log);
  };
  (void)b;
  tree.step(1.0 / 60.0);
  EXPECT_EQ(names_of(*log, "process"), (std::vector<std::string>{"A", "C"}));
  log->clear();
  tree.step(1.0 / 60.0);
  EXPECT_EQ(names_of(*log, "process"), (std::vector<std::string>{"A", "C", "D"}));

  // A node freeing itself and its parent's next sibling inside its callbacks.
  log->clear();
  Recorder* c = scene->get_node_as<Recorder>("C");
  c->on_process = [c] { c->queue_free(); };
  tree.step(1.0 / 60.0);
  EXPECT_EQ(scene->get_node_or_null("C"), nullptr);
  EXPECT_EQ(names_of(*log, "deleted"), (std::vector<std::string>{"C"}));
}

TEST(Node, IdentityAndMetadata) {
  Node a("A"), b("B");
  EXPECT_NE(a.get_instance_id(), b.get_instance_id());
  a.set_meta("hp", Variant(int64_t(3)));
  EXPECT_TRUE(a.has_meta("hp"));
  EXPECT_EQ(a.get_meta("hp"), Variant(int64_t(3)));
  EXPECT_EQ(a.get_meta("missing", Variant("none")), Variant("none"));
  a.remove_meta("hp");
  EXPECT_FALSE(a.has_meta("hp"));
}
