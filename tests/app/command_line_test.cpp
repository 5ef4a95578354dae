/*
 * Checks the command line in two layers: parse_command_line alone, on lists of arguments, then
 * run_command on parsed lines, with scenes and suites that a fixture registers and output caught
 * in string streams. The statuses pinned here are 0 for a run that ends well, 1 for a suite that
 * runs out of frames, and 2 for an unknown name or a bad data folder. The streams gather text
 * across runs within a test, so a test that runs twice and compares whole output clears them in
 * between.
 */
#include "app/cli/command_line.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/cli/app.h"
#include "engine/scene/scene_tree.h"
#include "test_support/scratch_folder.h"

using namespace vellicor;
using engine::TaskRegistry;

TEST(CommandLine, ParsesTheDocumentedForms) {
  using Mode = CommandLine::Mode;
  struct Case {
    std::vector<std::string> args;
    Mode mode;
    bool headless;
    std::string scene;
    long frames;
    std::string task;
  };
  // A frames value of 0 means that no limit was given; it can't clash with a typed value, since
  // "--frames 0" is refused. With both --version and --help, help wins even when it comes second.
  const Case cases[] = {
      {{}, Mode::PLAY, false, "", 0, ""},
      {{"--headless", "--scene", "scenes/dev/empty", "--frames", "3"},
       Mode::PLAY,
       true,
       "scenes/dev/empty",
       3,
       ""},
      {{"--scene=scenes/a", "--frames=12"}, Mode::PLAY, false, "scenes/a", 12, ""},
      {{"verify", "post_apoc_dungeon"}, Mode::VERIFY, false, "", 0, "post_apoc_dungeon"},
      {{"--headless", "render", "cauldron", "--out", "x"}, Mode::RENDER, true, "", 0, "cauldron"},
      {{"--help"}, Mode::HELP, false, "", 0, ""},
      {{"--version", "--help"}, Mode::HELP, false, "", 0, ""},
      {{"--version"}, Mode::VERSION, false, "", 0, ""},
  };
  for (const Case& c : cases) {
    CommandLineParse p = parse_command_line(c.args);
    // Stops here on a refused line, so the fields below are compared only after a successful
    // parse.
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.command.mode, c.mode);
    EXPECT_EQ(p.command.headless, c.headless);
    EXPECT_EQ(p.command.scene, c.scene);
    EXPECT_EQ(p.command.frames, c.frames);
    EXPECT_EQ(p.command.task, c.task);
  }
  // Everything after a task's name is the task's own.
  CommandLineParse r = parse_command_line({"render", "cauldron", "--out", "x"});
  EXPECT_EQ(r.command.task_args, (std::vector<std::string>{"--out", "x"}));
  EXPECT_EQ(parse_command_line({"--data-dir", "/opt/v"}).command.data_dir, "/opt/v");
}

TEST(CommandLine, RefusesBadLinesWithOneMessage) {
  // A flag is not taken as another flag's value ("--scene --headless"), a number must be used up
  // whole ("3x" fails), and a scene can't be combined with a suite.
  const std::vector<std::vector<std::string>> bad = {
      {"--bogus"},          {"--scene"},        {"--scene", "--headless"},
      {"--frames", "0"},    {"--frames", "-2"}, {"--frames", "3x"},
      {"--frames"},         {"--data-dir"},     {"verify"},
      {"render", "--help"}, {"play"},           {"--scene", "a", "verify", "s"},
  };
  for (const auto& args : bad) {
    CommandLineParse p = parse_command_line(args);
    // The message reads args[0], so each row needs at least one argument.
    EXPECT_FALSE(p.ok) << args[0];
    EXPECT_FALSE(p.error.empty());
    EXPECT_EQ(p.error.find('\n'), std::string::npos) << p.error;
  }
}

namespace {
struct Counter : engine::Node {
  // Static because run_command is handed only a factory: the test never holds the node, yet must
  // read the count after the run.
  static inline int frames = 0;
  Counter() : Node("Counter") {}
  void _process(double) override { ++frames; }
};

struct AppFixture : ::testing::Test {
  engine::SceneRegistry scenes;
  TaskRegistry tasks;
  std::ostringstream out, err;
  void SetUp() override {
    // The static count outlives each test in the process, so it is cleared before each one.
    Counter::frames = 0;
    scenes.add("scenes/test/counter", [] { return std::make_unique<Counter>(); });
    tasks.add(
        TaskRegistry::Kind::VERIFY, "waits",
        [](engine::TaskContext& ctx) {
          // The callback runs frames after the suite's start function has returned, so it relies
          // on ctx living until then. The result passes only if the tree's frame number is exactly
          // 3 at that point.
          ctx.wait_frames(2, [&ctx] {
            engine::TaskReport report;
            report.add_result("after_two_frames", ctx.tree()->get_frame() == 3);
            ctx.finish_with_report("WAITS_VERIFICATION", report);
          });
        },
        "waits two frames");
    // Returns at once and never reports, so only the frame limit can end it.
    tasks.add(TaskRegistry::Kind::VERIFY, "hangs", [](engine::TaskContext&) {});
    scenes.add("scenes/test/quits_after_seven", [] {
      struct QuitsAfterSeven : engine::Node {
        int frames = 0;
        void _process(double) override {
          if (++frames == 7) get_tree()->quit(0);
        }
      };
      return std::make_unique<QuitsAfterSeven>();
    });
  }
  int run(const std::vector<std::string>& args) {
    CommandLineParse p = parse_command_line(args);
    // EXPECT rather than ASSERT, because a fatal assertion returns void and can't be used in a
    // function returning int.
    EXPECT_TRUE(p.ok) << p.error;
    return run_command(p.command, scenes, tasks, out, err);
  }
};
}  // namespace

TEST_F(AppFixture, RunsAHeadlessSceneForNFrames) {
  EXPECT_EQ(run({"--headless", "--scene", "scenes/test/counter", "--frames", "3"}), 0);
  EXPECT_EQ(Counter::frames, 3);
  EXPECT_EQ(err.str(), "");
}

TEST_F(AppFixture, HeadlessScenesWithoutAFrameLimitKeepToSixtyFramesASecond) {
  // Seven frames take at least six frame times when paced; unpaced they
  // would take a millisecond or two.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(run({"--headless", "--scene", "scenes/test/quits_after_seven"}), 0);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Six gaps at 60 frames a second are 0.1 s, less 5 ms of slack: at least 0.095 s. With no upper
  // bound, a slow machine can't fail this.
  EXPECT_GE(seconds, 6.0 / 60.0 - 0.005);

  struct Case {
    std::vector<std::string> args;
    bool paced;
  };
  // Only the pacing decision is tested, without running: pacing applies to headless play with no
  // frame limit, not to limited runs, suites or tools.
  const Case cases[] = {
      {{"--headless", "--scene", "scenes/dev/empty"}, true},
      {{"--headless"}, true},
      {{"--headless", "--scene", "scenes/dev/empty", "--frames", "3"}, false},
      {{"verify", "waits"}, false},
      {{"render", "screenshot"}, false},
  };
  for (const Case& c : cases) {
    const CommandLineParse p = parse_command_line(c.args);
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(headless_frames_paced(p.command), c.paced) << c.args.size();
  }
}

TEST_F(AppFixture, RunsASuiteInsideTheMainLoop) {
  EXPECT_EQ(run({"verify", "waits"}), 0);
  EXPECT_EQ(out.str(), "[PASS] after_two_frames\nWAITS_VERIFICATION: PASS\n");
  // A suite that never finishes fails the run once its frames run out.
  out.str("");
  err.str("");
  // --frames has to come before "verify", since whatever follows the suite's name is passed to the
  // suite.
  EXPECT_EQ(run({"--frames", "5", "verify", "hangs"}), 1);
  EXPECT_EQ(err.str(), "vellicor: hangs did not finish within 5 frames\n");
}

TEST_F(AppFixture, UnknownScenesAndSuitesGiveOneLineAndANonZeroStatus) {
  const std::string a_file =
      (vellicor::test_support::scratch_folder().path() / "vellicor_command_line_test_file")
          .string();
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // first run.
  std::ofstream(a_file) << "not a data folder\n";
  struct Case {
    std::vector<std::string> args;
    std::string line;
  };
  const Case cases[] = {
      {{"--data-dir", a_file, "--headless", "--scene", "scenes/test/counter"},
       "vellicor: --data-dir: not a folder: " + a_file + "\n"},
      {{"--headless", "--scene", "scenes/test/nowhere"},
       "vellicor: unknown scene: scenes/test/nowhere (vellicor --help lists them)\n"},
      {{"verify", "nothing"}, "vellicor: unknown suite: nothing (vellicor --help lists them)\n"},
      {{"render", "nothing"}, "vellicor: unknown tool: nothing (vellicor --help lists them)\n"},
      {{"--data-dir", "/no/such/folder", "--headless", "--scene", "scenes/test/counter"},
       "vellicor: --data-dir: no such folder: /no/such/folder\n"},
  };
  for (const Case& c : cases) {
    err.str("");
    EXPECT_EQ(run(c.args), 2);
    EXPECT_EQ(err.str(), c.line);
  }
  // Both bad data folder rows name a registered scene, so a count of zero shows they were refused
  // before any frame ran.
  EXPECT_EQ(Counter::frames, 0);
  std::filesystem::remove(a_file);
}

TEST_F(AppFixture, HelpListsCommandsSuitesAndScenes) {
  EXPECT_EQ(run({"--help"}), 0);
  const std::string help = out.str();
  for (const char* want :
       {"--scene PATH", "--headless", "--frames N", "--data-dir DIR", "verify SUITE", "render TOOL",
        "--version", "waits", "scenes/test/counter"})
    EXPECT_NE(help.find(want), std::string::npos) << want;
  // Scenes come in two lists: the game's screens (none registered here) and the rest.
  EXPECT_NE(help.find("\nGame screens:\n  (none yet)\n"), std::string::npos);
  EXPECT_NE(help.find("\nOther scenes:\n  scenes/test/counter\n"), std::string::npos);
  out.str("");
  EXPECT_EQ(run({"--version"}), 0);
  // rfind from position 0 can match only at the start, making this a prefix test; the help text
  // had to be cleared first.
  EXPECT_EQ(out.str().rfind("vellicor ", 0), 0u);
}
