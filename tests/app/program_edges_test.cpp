// The program where a careful user strays: what --out names that is not a
// plain file, a standard output that cannot be written, flags in both forms
// and arguments a suite or tool does not take, a bad data root, no display.
// Each case runs the program itself as a child.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/core/files.h"
#include "program_run.h"
#include "test_support/scratch_folder.h"

namespace vellicor {
namespace {

using testing::lines_of;
using testing::ProgramOptions;
using testing::ProgramRun;
using testing::run_program;

const std::filesystem::path& scratch() {
  return test_support::scratch_folder().path();
}

std::string at(const std::string& name) {
  return (scratch() / name).string();
}

bool is_png(const std::string& bytes) {
  return bytes.size() > 8 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0;
}

std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

mode_t type_of(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

std::vector<std::string> screenshot_to(const std::string& out) {
  return {"render", "screenshot", "--scene", "scenes/dev/empty", "--size", "32x32", "--out", out};
}

// --out is written through a link, into a FIFO and onto a device, and never
// replaced by a file of its own; a failed device write is one line and 1.
TEST(ProgramEdges, OutIsWrittenThroughLinksAndInPlaceForFifosAndDevices) {
  std::filesystem::create_directories(scratch() / "real");
  std::ofstream(at("real/shot.png")) << "old";
  ASSERT_EQ(::symlink("real/shot.png", at("link.png").c_str()), 0);
  ASSERT_EQ(::mkfifo(at("fifo.png").c_str(), 0600), 0);
  // A device made for the test, like /dev/full (1, 7); only root may make one.
  const bool device = ::mknod(at("full").c_str(), S_IFCHR | 0600, makedev(1, 7)) == 0;

  std::string fifo_got;
  std::thread reader([&] { fifo_got = read_all(at("fifo.png")); });
  const ProgramRun fifo = run_program(screenshot_to(at("fifo.png")));
  reader.join();
  EXPECT_EQ(fifo.status, 0) << fifo.err;
  EXPECT_TRUE(is_png(fifo_got));
  EXPECT_EQ(type_of(at("fifo.png")), S_IFIFO);

  const ProgramRun link = run_program(screenshot_to(at("link.png")));
  EXPECT_EQ(link.status, 0) << link.err;
  EXPECT_EQ(type_of(at("link.png")), S_IFLNK);
  EXPECT_TRUE(is_png(read_all(at("real/shot.png"))));

  if (!device) {
    std::printf("device cases skipped: mknod needs root\n");
    return;
  }
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* line;
  };
  const Case cases[] = {
      {screenshot_to(at("full")), 1, "screenshot: cannot write "},
      {{"render", "terrain_mask", "--out", at("full")}, 2, "terrain_mask: --out must name a file"},
  };
  for (const Case& c : cases) {
    const ProgramRun r = run_program(c.args);
    EXPECT_EQ(r.status, c.status) << c.args[1] << ": " << r.err;
    ASSERT_EQ(lines_of(r.err).size(), 1u) << r.err;
    EXPECT_EQ(r.err.rfind(c.line, 0), 0u) << r.err;
    EXPECT_EQ(type_of(at("full")), S_IFCHR);
  }
  EXPECT_FALSE(std::filesystem::exists(at("full_water.png")));
}

// Output that cannot be written is an error: one line on stderr and 1, for
// a full device and for a standard output the caller closed.
TEST(ProgramEdges, AFailedWriteToStandardOutputIsOneLineAndExitOne) {
  using Stdout = ProgramOptions::Stdout;
  struct Case {
    std::vector<std::string> args;
    Stdout stdout_mode;
  };
  const Case cases[] = {
      {{"--help"}, Stdout::TO_FILE},
      {{"--version"}, Stdout::TO_FILE},
      {{"verify", "post_apoc_dungeon"}, Stdout::TO_FILE},
      {{"--help"}, Stdout::CLOSED},
      {{"--version"}, Stdout::CLOSED},
  };
  for (const Case& c : cases) {
    ProgramOptions options;
    options.stdout_mode = c.stdout_mode;
    options.stdout_file = "/dev/full";
    const ProgramRun r = run_program(c.args, options);
    const std::string what = c.args[0] + (c.stdout_mode == Stdout::CLOSED ? " closed" : " full");
    EXPECT_EQ(r.status, 1) << what << ": " << r.err;
    ASSERT_EQ(lines_of(r.err).size(), 1u) << what << ": " << r.err;
    EXPECT_EQ(r.err.rfind("vellicor: cannot write to standard output: ", 0), 0u) << r.err;
  }
}

// A suite's or tool's arguments: both flag forms, --help after its name for
// its usage (and nothing run), an argument it does not take refused with 2,
// and a frame count the tool accepts finishing.
TEST(ProgramEdges, SuitesAndToolsTakeTheirFlagsInBothFormsAndRefuseTheRest) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* out;  // the start of stdout, or of stderr's one line when non-zero
  };
  const std::string shot = at("both_forms.png");
  const Case cases[] = {
      {{"render", "screenshot", "--scene=scenes/dev/empty", "--size=320x240", "--out=" + shot},
       0,
       "screenshot: wrote "},
      {{"render", "terrain_mask", "--out=" + at("mask.png"), "--no-symbols"},
       0,
       "terrain_mask: wrote "},
      {{"verify", "post_apoc_dungeon", "--help"}, 0, "usage: vellicor verify post_apoc_dungeon\n"},
      {{"render", "screenshot", "--help"}, 0, "usage: vellicor render screenshot --scene PATH"},
      {{"render", "render_cauldron_3d_tip_reference", "-h"},
       0,
       "usage: vellicor render render_cauldron_3d_tip_reference\n"},
      {{"verify", "post_apoc_dungeon", "extra"},
       2,
       "vellicor: post_apoc_dungeon takes no arguments, not extra"},
      {{"render", "render_cauldron_3d_chain_pour_demo", "--out", at("x.png")},
       2,
       "vellicor: render_cauldron_3d_chain_pour_demo takes no arguments, not --out"},
      {{"render", "screenshot", "--scene=scenes/dev/empty", "--out=" + shot, "--sizes=2x2"},
       2,
       "screenshot: unknown argument --sizes=2x2"},
      {{"render", "screenshot", "--scene=scenes/dev/empty", "--out=", "--size=2x2"},
       2,
       "screenshot: --out needs a value"},
      {{"render", "terrain_mask", "--out=" + at("m.png"), "--no-symbols=yes"},
       2,
       "terrain_mask: --no-symbols takes no value"},
  };
  for (const Case& c : cases) {
    const ProgramRun r = run_program(c.args);
    const std::string what = c.args[1] + " " + c.args.back();
    EXPECT_EQ(r.status, c.status) << what << ": " << r.out << r.err;
    const std::string& text = c.status == 0 ? r.out : r.err;
    EXPECT_EQ(text.rfind(c.out, 0), 0u) << what << ": " << text;
    if (c.status != 0) {
      EXPECT_EQ(lines_of(r.err).size(), 1u) << r.err;
      EXPECT_EQ(r.out, "");
    }
  }
  EXPECT_TRUE(std::filesystem::exists(shot));
  EXPECT_FALSE(std::filesystem::exists(at("x.png")));
}

// The most frames the screenshot tool accepts, it is given time for.
TEST(ProgramEdges, TheScreenshotToolsLargestFrameCountFinishes) {
  const ProgramRun r = run_program({"render", "screenshot", "--scene", "scenes/dev/empty", "--size",
                                    "4x4", "--frames", "100000", "--out", at("long.png")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.rfind("screenshot: wrote ", 0), 0u) << r.out;
}

// Each suite ends with its verdict line: the suite's name, then PASS or FAIL.
TEST(ProgramEdges, EverySuitesLastLineIsItsVerdict) {
  const char* suites[][2] = {
      {"post_apoc_dungeon", "POST_APOC_DUNGEON_VERIFICATION"},
      {"procedural_sword_forge", "PROCEDURAL_SWORD_FORGE_VERIFICATION"},
      {"procedural_sword_forge_fuzz", "PROCEDURAL_SWORD_FORGE_FUZZ_AUDIT"},
      {"procedural_sword_forge_hold", "PROCEDURAL_SWORD_FORGE_HOLD_VERIFICATION"},
      {"procedural_sword_forge_scene", "PROCEDURAL_SWORD_FORGE_SCENE_VERIFICATION"},
  };
  for (const auto& [suite, name] : suites) {
    const ProgramRun r = run_program({"verify", suite});
    EXPECT_EQ(r.status, 0) << suite << ": " << r.err;
    const std::vector<std::string> lines = lines_of(r.out);
    ASSERT_FALSE(lines.empty()) << suite;
    EXPECT_EQ(lines.back().rfind(std::string(name) + ": PASS", 0), 0u) << lines.back();
  }
}

// The data root named by the environment is checked as --data-dir is: one
// line and 2, not a run on with every file missing; and an unreadable one
// says so once.
TEST(ProgramEdges, ABadDataRootIsOneLineAndExitTwo) {
  std::ofstream(at("a_file")) << "not a folder\n";
  std::filesystem::create_directories(scratch() / "locked");
  std::filesystem::permissions(scratch() / "locked", std::filesystem::perms::none);
  // Opened again however the test ends, so the scratch folder can go.
  struct Unlock {
    ~Unlock() { std::filesystem::permissions(at("locked"), std::filesystem::perms::owner_all); }
  } unlock;
  // Root reads any folder; the locked case then has nothing to show.
  const bool can_lock = ::access(at("locked").c_str(), R_OK | X_OK) != 0;
  struct Case {
    const char* variable;  // "" for --data-dir
    std::string root;
    std::string line;
  };
  const Case cases[] = {
      {"VELLICOR_ROOT", at("missing"),
       "vellicor: $VELLICOR_ROOT: no such folder: " + at("missing")},
      {"VELLICOR_ROOT", at("a_file"), "vellicor: $VELLICOR_ROOT: not a folder: " + at("a_file")},
      {"VELLICOR_ROOT", at("locked"), "vellicor: cannot read the data root " + at("locked")},
      {"", at("locked"), "vellicor: cannot read the data root " + at("locked")},
  };
  for (const Case& c : cases) {
    if (c.root == at("locked") && !can_lock) continue;
    ProgramOptions options;
    std::vector<std::string> args = {"--headless", "--scene", "scenes/dev/empty", "--frames", "2"};
    if (*c.variable)
      options.env.push_back({c.variable, c.root});
    else
      args.insert(args.begin(), {"--data-dir", c.root});
    const ProgramRun r = run_program(args, options);
    EXPECT_EQ(r.status, 2) << c.root << ": " << r.err;
    ASSERT_EQ(lines_of(r.err).size(), 1u) << r.err;
    EXPECT_EQ(r.err.rfind(c.line, 0), 0u) << r.err;
  }
  if (!can_lock) std::printf("unreadable data root cases skipped: this user reads any folder\n");
}

// terrain_mask's last line says what it drew: the relief symbols from the
// data root, or icons drawn by hand when the symbol file is damaged.
TEST(ProgramEdges, TerrainMaskSaysWhetherItStampedTheReliefSymbols) {
  std::filesystem::create_directories(scratch() / "damaged/data");
  std::ofstream(at("damaged/data/relief_symbols.json")) << "{\"relief-hill-1\": {\"view_box\"";
  struct Case {
    std::vector<std::string> before;  // flags before "render"
    const char* drew;
  };
  const Case cases[] = {
      {{}, ", relief symbols)"},
      {{"--data-dir", at("damaged")}, ", painted icons only)"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.before;
    for (const char* a : {"render", "terrain_mask", "--out"}) args.push_back(a);
    args.push_back(at("terrain.png"));
    const ProgramRun r = run_program(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(c.drew), std::string::npos) << r.out;
  }
}

// No display: one line, a status, and no game running unseen. A window
// without a sound card: the game's one warning, none of the library's.
TEST(ProgramEdges, NoDisplayIsOneLineAndNoSoundCardIsOneWarning) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> env;
    int status;
    const char* line;  // the start of stderr's one line
  };
  const Case cases[] = {
      {"no display", {}, 1, "vellicor: cannot open a window: no display"},
      {"a display nobody answers",
       {{"DISPLAY", ":" + std::to_string(9000 + ::getpid() % 900)}},
       1,
       "vellicor: cannot open a window: no display answers at DISPLAY=:"},
      // ALSA asked for a card that is not there prints its search, line by
      // line, on any machine.
      {"no sound card",
       {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "alsa"}, {"AUDIODEV", "hw:99"}},
       0,
       "WARNING: audio: no sound device"},
  };
  for (const Case& c : cases) {
    ProgramOptions options;
    options.unset = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "SDL_AUDIODRIVER"};
    options.env = c.env;
    options.timeout_s = 20;
    const auto start = std::chrono::steady_clock::now();
    const ProgramRun r = run_program({"--frames", "120"}, options);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15)) << c.name;
    EXPECT_FALSE(r.timed_out) << c.name;
    EXPECT_EQ(r.status, c.status) << c.name << ": " << r.err;
    ASSERT_EQ(lines_of(r.err).size(), 1u) << c.name << ": " << r.err;
    EXPECT_EQ(r.err.rfind(c.line, 0), 0u) << c.name << ": " << r.err;
  }
}

}  // namespace
}  // namespace vellicor
