/*
 * Runs tasks through TaskRunner by stepping a SceneTree by hand, then reads back the finish frame,
 * the exit code and the text written to two string streams. start() does not run the task; the
 * first step does, and waits resume in later steps. Finishing also asks the tree to quit, which
 * ends the stepping loop.
 */
#include "engine/scene/task_runner.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/task_registry.h"

using namespace vellicor::engine;

namespace {
// A suite that makes a node, waits two frames, frees the node and reports.
void two_frame_suite(TaskContext& ctx, bool pass, uint64_t& started_frame) {
  SceneTree* tree = ctx.tree();
  started_frame = tree->get_frame();
  Node* probe = tree->get_root()->create_child<Node>("Probe");
  NodeRef<Node> ref(probe);
  // Runs after the function has returned, so tree, ref and pass are copied, while ctx is a
  // reference and has to outlive both waits. A suite started in frame 1 resumes here in frame 2,
  // and the queued node goes at that frame's end.
  ctx.wait_frames(1, [&ctx, tree, ref, pass] {
    // The wait belongs to the runner: freeing the suite's own node is fine.
    if (Node* n = ref.get()) n->queue_free();
    // The node is still there for the rest of frame 2, so the check needs this second wait, into
    // frame 3.
    ctx.wait_frames(1, [&ctx, tree, pass] {
      TaskReport report;
      report.add_result("probe_freed", tree->get_root()->get_node_or_null("Probe") == nullptr);
      report.add_result("wanted", pass, pass ? "" : "asked to fail");
      ctx.finish_with_report("TWO_FRAME_VERIFICATION", report);
    });
  });
}
}  // namespace

TEST(TaskRunner, ASuiteThatWaitsTwoFramesReportsThroughTheRegistry) {
  for (bool pass : {true, false}) {
    TaskRegistry registry;
    uint64_t started = 0;
    registry.add(TaskRegistry::Kind::VERIFY, "two_frames",
                 [&](TaskContext& ctx) { two_frame_suite(ctx, pass, started); });
    const TaskFn* fn = registry.find(TaskRegistry::Kind::VERIFY, "two_frames");
    ASSERT_NE(fn, nullptr);
    EXPECT_EQ(registry.find(TaskRegistry::Kind::VERIFY, "missing"), nullptr);

    SceneTree tree;
    std::ostringstream out, err;
    TaskRunner runner(tree, *fn, {}, out, err);
    runner.start();
    EXPECT_EQ(started, 0u);  // starts inside the main loop, not at once
    // The limit of 10 frames keeps a suite that never finishes from hanging the test.
    for (int i = 0; i < 10 && !tree.is_quit_requested(); ++i) tree.step(1.0 / 60.0);

    EXPECT_EQ(started, 1u);  // in the first frame's deferred phase
    ASSERT_TRUE(runner.is_finished());
    EXPECT_EQ(runner.get_finish_frame(), 3u);
    EXPECT_EQ(tree.get_frame(), 3u);
    ASSERT_TRUE(runner.has_report());
    EXPECT_EQ(runner.get_report().passed, pass);
    EXPECT_EQ(runner.get_report().results.size(), 2u);
    if (pass) {
      EXPECT_EQ(runner.get_exit_code(), 0);
      EXPECT_EQ(out.str(), "[PASS] probe_freed\n[PASS] wanted\nTWO_FRAME_VERIFICATION: PASS\n");
      EXPECT_EQ(err.str(), "");
    } else {
      // A failed report sends its verdict and reasons to err, while the line for each check stays
      // on out.
      EXPECT_EQ(runner.get_exit_code(), 1);
      EXPECT_EQ(tree.get_exit_code(), 1);
      EXPECT_EQ(out.str(), "[PASS] probe_freed\n[FAIL] wanted | asked to fail\n");
      EXPECT_EQ(err.str(), "TWO_FRAME_VERIFICATION: FAIL\nwanted: asked to fail\n");
    }
  }
}

TEST(TaskRunner, ATaskMayFinishAtOnceAndOnlyOnce) {
  SceneTree tree;
  std::ostringstream out, err;
  TaskRunner runner(
      tree,
      [](TaskContext& ctx) {
        ctx.out() << "done\n";
        ctx.finish(0);
        ctx.finish(1);  // ignored
        ctx.wait_frames(1, [&ctx] { ctx.out() << "never\n"; });
      },
      {"--flag"}, out, err);
  EXPECT_EQ(runner.args(), std::vector<std::string>{"--flag"});
  runner.start();
  tree.step(1.0 / 60.0);
  // The wait asked for in frame 1 would fall due in this second step.
  tree.step(1.0 / 60.0);
  EXPECT_TRUE(runner.is_finished());
  EXPECT_EQ(runner.get_exit_code(), 0);
  EXPECT_TRUE(tree.is_quit_requested());
  EXPECT_EQ(out.str(), "done\n");
}
