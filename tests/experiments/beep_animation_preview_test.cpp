// Beep's animation previews over a temporary data root filled with frame
// files: the common attack loop, the walk rates, file order and filtering,
// missing folders, unreadable frames and wide counters.
#include "experiments/beep_animation_preview.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/image/image.h"
#include "engine/render/resource_loader.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_tree.h"

namespace vellicor {
namespace {

namespace fs = std::filesystem;

// These tests write small PNG frames under a temporary data root, open a preview as the current
// scene of a real tree, move its clock with advance() and read back the counter texts and log
// lines. Frame files are written before open(), which starts the scene with a step of zero
// seconds. The resource root is shared by the process, so the fixture saves it in SetUp and puts
// it back in TearDown. Captured takes over the log sink for as long as it lives, and the fixture
// declares it before the tree so that it outlives the tree.
struct Captured : engine::LogSink {
  Captured() { engine::set_log_sink(this); }
  ~Captured() override { engine::set_log_sink(nullptr); }
  void write(bool, std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

class PreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_root_ = engine::ResourceLoader::get_root();
    root_ = fs::temp_directory_path() /
            ("vellicor_beep_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A leftover folder with the same process id and test name would add stray frames, so it is
    // cleared before the root is switched.
    fs::remove_all(root_);
    engine::ResourceLoader::set_root(root_.string());
  }
  void TearDown() override {
    engine::ResourceLoader::set_root(old_root_);
    fs::remove_all(root_);
  }
  fs::path folder(const char* action, const char* direction) {
    fs::path p = root_ / "assets/generated/characters/beep" / action / direction;
    fs::create_directories(p);
    return p;
  }
  // Frames whose single pixel's red channel is their index, so order shows.
  void frames(const char* action, const char* direction, int count) {
    fs::path p = folder(action, direction);
    // The padding to two digits makes name order equal number order up to 99. From 100 on it does
    // not: frame_100.png sorts between frame_10.png and frame_11.png.
    for (int i = 0; i < count; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "frame_%02d.png", i);
      write_frame(p / name, i);
    }
  }
  // The index is stored as one 8-bit channel, so only 0 to 255 can be told apart.
  void write_frame(const fs::path& path, int index) {
    engine::Image::create(2, 2, engine::Color::from_rgba8(index, 0, 0, 255))
        .save_png(path.string());
  }
  // The tree takes ownership; the raw pointer is only for use while this preview is the current
  // scene.
  template <typename Preview>
  Preview* open() {
    auto p = std::make_unique<Preview>();
    Preview* raw = p.get();
    tree_.set_current_scene(std::move(p));
    tree_.step(0.0);
    return raw;
  }
  std::string counter(BeepAnimationPreview* p, int slot) {
    return p->get_entries()[size_t(slot)].counter->get_text();
  }

  Captured log_;
  engine::SceneTree tree_;
  fs::path root_;
  std::string old_root_;
};

TEST_F(PreviewTest, TheAttackDirectionsLoopTogether) {
  frames("attack", "north", 10);
  for (const char* d : {"east", "south", "west"}) frames("attack", d, 12);
  auto* p = open<BeepAttackAnimationTest>();
  EXPECT_NEAR(p->get_loop_duration(), 10.0 / 12.0, 1e-12);
  auto* status = p->get_node_as<engine::Label>("Status");
  ASSERT_NE(status, nullptr);
  EXPECT_NE(status->get_text().find("synced to 0.83s loops"), std::string::npos);
  EXPECT_EQ(counter(p, 0), "01 / 10");
  // 0.4 s is 0.48 of the 0.8333 s loop. Ten frames give 4.8, index 4, shown as 05; twelve give
  // 5.76, index 5, shown as 06.
  p->advance(0.4);
  EXPECT_EQ(counter(p, 0), "05 / 10");
  for (int slot : {1, 2, 3}) EXPECT_EQ(counter(p, slot), "06 / 12");
  p->advance(10.0 / 12.0);  // one whole loop later: the same frames
  EXPECT_EQ(counter(p, 0), "05 / 10");
  EXPECT_EQ(counter(p, 3), "06 / 12");
  EXPECT_NEAR(p->get_node_as<engine::Node2D>("SouthSlot/Sprite")->get_scale().x, 0.618102, 1e-6);
}

TEST_F(PreviewTest, WithoutFramesEveryCounterSaysSoAndTheLoopIsOneSecond) {
  auto* p = open<BeepAttackAnimationTest>();
  EXPECT_EQ(p->get_loop_duration(), 1.0);
  EXPECT_NE(p->get_node_as<engine::Label>("Status")->get_text().find("1.00s"), std::string::npos);
  for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(counter(p, slot), "missing frames");
  p->advance(0.5);
  EXPECT_EQ(counter(p, 0), "missing frames");
  // An assertion, because the next check reads lines[0], which must exist.
  ASSERT_GE(log_.lines.size(), 4u);
  EXPECT_NE(
      log_.lines[0].find(
          "Missing Beep attack frame directory: assets/generated/characters/beep/attack/north"),
      std::string::npos);
}

TEST_F(PreviewTest, ASingleFrameAlwaysReadsOneOfOne) {
  frames("attack", "east", 1);
  frames("walk", "east", 1);
  auto* a = open<BeepAttackAnimationTest>();
  // The values are steps, not times: the clock stands at 0, 0.3 and then 8.2 seconds.
  for (double t : {0.0, 0.3, 7.9}) {
    a->advance(t);
    EXPECT_EQ(counter(a, 1), "01 / 01");
  }
  auto* w = open<BeepWalkAnimationTest>();
  w->advance(3.3);
  EXPECT_EQ(counter(w, 1), "01 / 01");
}

TEST_F(PreviewTest, WalkDirectionsRunAtTheirOwnRates) {
  for (const char* d : {"north", "east", "south", "west"}) frames("walk", d, 8);
  auto* p = open<BeepWalkAnimationTest>();
  // East and west reach floor(12) mod 8 = 4, shown as 05. North and south show index 1, which 9
  // frames a second gives as 9 mod 8.
  p->advance(1.0);
  EXPECT_EQ(counter(p, 0), "02 / 08");
  EXPECT_EQ(counter(p, 2), "02 / 08");
  EXPECT_EQ(counter(p, 1), "05 / 08");
  EXPECT_EQ(counter(p, 3), "05 / 08");
}

TEST_F(PreviewTest, NegativeOrBrokenRatesStayInsideTheFrameList) {
  for (const char* d : {"north", "east", "south", "west"}) frames("walk", d, 8);
  auto* p = open<BeepWalkAnimationTest>();
  struct Case {
    double fps, t;
    int k;
  };
  // floor(-1 * 12) = -12, floored mod 8 = 4; NaN and infinite give frame 0.
  for (Case c : {Case{-12, 1.0, 4}, Case{-12, 0.05, 7}, Case{NAN, 1.0, 0}, Case{INFINITY, 1, 0}}) {
    p->playback_fps = c.fps;
    EXPECT_EQ(p->frame_index(1, 8, c.t), c.k) << c.fps << " at " << c.t;
  }
  p->frontal_playback_fps = -9;
  p->playback_fps = -12;
  // The steps add up to 1.85 s; at -9 frames a second that is -16.65 frames, back through a list
  // of eight more than twice.
  for (int i = 0; i < 50; ++i) p->advance(0.037);  // would index outside the list if negative
  EXPECT_EQ(counter(p, 0).size(), 7u);
}

TEST_F(PreviewTest, FramesPlayInPlainNameOrderAndOthersAreIgnoredOrSkipped) {
  fs::path p = folder("walk", "east");
  // A dot sorts before a digit, so frame_1.png comes before frame_10.png, and both before
  // frame_2.png.
  write_frame(p / "frame_1.png", 1);
  write_frame(p / "frame_10.png", 10);
  write_frame(p / "frame_2.png", 2);
  write_frame(p / "thumb.png", 99);
  write_frame(p / "frame_3.png.bak", 98);
  std::ofstream(p / "frame_5.png") << "not a png";
  std::ofstream(p / "frame_6.png").close();  // empty: nothing to read
  auto* w = open<BeepWalkAnimationTest>();
  const auto& f = w->get_entries()[1].frames;
  ASSERT_EQ(f.size(), 3u);
  // The channel comes back as a fraction of 1, so it is rounded; truncating could turn 10 into 9.
  int reds[3];
  for (int i = 0; i < 3; ++i)
    reds[i] = int(std::lround(f[size_t(i)]->get_image().get_pixel(0, 0).r * 255));
  EXPECT_EQ(reds[0], 1);
  EXPECT_EQ(reds[1], 10);
  EXPECT_EQ(reds[2], 2);
  bool unreadable = false, undecodable = false;
  for (const std::string& line : log_.lines) {
    unreadable |=
        line.find(
            "Could not read Beep walk frame: "
            "assets/generated/characters/beep/walk/east/frame_6.png") != std::string::npos;
    undecodable |=
        line.find(
            "Could not load Beep walk frame: "
            "assets/generated/characters/beep/walk/east/frame_5.png") != std::string::npos;
  }
  EXPECT_TRUE(unreadable);
  EXPECT_TRUE(undecodable);
}

TEST_F(PreviewTest, WideCountersPrintAllTheirDigits) {
  frames("walk", "east", 120);
  auto* w = open<BeepWalkAnimationTest>();
  // Index 99 starts at 99 / 12 = 8.25 s. The extra microsecond keeps rounding from landing just
  // below it.
  w->advance(99.0 / 12.0 + 1e-6);
  EXPECT_EQ(counter(w, 1), "100 / 120");
}

}  // namespace
}  // namespace vellicor
