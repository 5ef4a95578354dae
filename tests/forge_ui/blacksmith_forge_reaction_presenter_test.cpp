// The reaction presenter in a scene tree: shows, timers, animations, the
// stand-in for missing portraits, and portraits loaded once.
#include "forge_ui/blacksmith_forge_reaction_presenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/image/image.h"
#include "engine/render/resource_loader.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/tween.h"
#include "forge_ui/blacksmith_reaction_dev_scene.h"
#include "test_support/scratch_folder.h"

namespace vellicor {
namespace {

using engine::Array;
using engine::Dictionary;
using engine::Vector2;

// The loader's root and cache are shared by the whole process, so each test points them at a
// folder of its own and puts the root back afterwards. The tree owns the scene and the presenter;
// the tests hold plain pointers, valid as long as the tree keeps those nodes.
class PresenterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_root_ = engine::ResourceLoader::get_root();
    // An empty content root: no portraits.
    root_ =
        vellicor::test_support::scratch_folder().path() /
        ("forge_reactions_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(root_);
    engine::ResourceLoader::set_root(root_.string());
    // Portraits cached under an earlier root would otherwise still be found.
    engine::ResourceLoader::clear_cache();
  }
  void TearDown() override {
    engine::ResourceLoader::set_root(saved_root_);
    engine::ResourceLoader::clear_cache();
    std::filesystem::remove_all(root_);
  }

  BlacksmithForgeReactionPresenter* make_presenter() {
    scene_ = tree_.set_current_scene(std::make_unique<engine::Node>("Scene"));
    auto* p = scene_->add_child(std::make_unique<BlacksmithForgeReactionPresenter>());
    p->set_size(Vector2(200, 100));
    // Connected after the presenter joins the scene. The idle it starts with does not reach
    // shown_, so the lists in the tests begin with the first reaction they ask for.
    p->reaction_changed.connect([this](std::string reaction, std::shared_ptr<engine::Texture> t) {
      shown_.push_back(reaction);
      textures_.push_back(t);
    });
    // A step of no length lets the tree process the new node without using up time.
    tree_.step(0.0);
    return p;
  }

  void run(double seconds) {
    // Time passes in steps of 0.05, so run(0.5) makes ten. The 1e-9 keeps rounding in the summed t
    // from adding one more.
    for (double t = 0.0; t < seconds - 1e-9; t += 0.05) tree_.step(0.05);
  }

  engine::SceneTree tree_;
  engine::Node* scene_ = nullptr;
  std::vector<std::string> shown_;
  std::vector<std::shared_ptr<engine::Texture>> textures_;
  std::filesystem::path root_;
  std::string saved_root_;
};

// The pose that animations start from or return to: full size, no turn, no tint and fully opaque.
void expect_at_rest(const BlacksmithForgeReactionPresenter* p) {
  EXPECT_EQ(p->get_scale(), Vector2(1, 1));
  EXPECT_EQ(p->get_rotation(), 0.0);
  EXPECT_EQ(p->get_modulate(), engine::Color(1, 1, 1, 1));
}

TEST_F(PresenterTest, TimedReactionsReturnToIdleWithTheirAnimations) {
  // The count belongs to the process, so only its growth during this test is compared.
  const int warnings = engine::log_warning_count();
  auto* p = make_presenter();
  EXPECT_EQ(p->get_reaction_name(), "idle");
  EXPECT_EQ(p->get_mouse_filter(), engine::Control::MOUSE_FILTER_IGNORE);
  EXPECT_EQ(p->get_stretch_mode(), engine::TextureRect::STRETCH_KEEP_ASPECT_CENTERED);
  // Half of the 200 by 100 size set in make_presenter, so scaling and turning happen about the
  // centre.
  EXPECT_EQ(p->get_pivot_offset(), Vector2(100, 50));
  expect_at_rest(p);

  EXPECT_EQ(p->show_for_strike({{"impact_class", "heavy"}}), "heavy");
  // The heavy start pose, then the tween runs it back to rest.
  EXPECT_EQ(p->get_scale(), Vector2(0.9f, 0.9f));
  EXPECT_DOUBLE_EQ(p->get_rotation(), -0.055);
  EXPECT_FLOAT_EQ(p->get_modulate().a, 0.82f);
  EXPECT_DOUBLE_EQ(p->get_return_timer(), 1.05);
  // Ten steps leave about 0.55 of the 1.05 seconds: the animation is over but heavy is still
  // shown. The 0.6 that follows brings the total to 1.1, past the timer.
  run(0.5);
  EXPECT_EQ(p->get_reaction_name(), "heavy");
  expect_at_rest(p);
  run(0.6);
  EXPECT_EQ(p->get_reaction_name(), "idle");
  EXPECT_EQ(shown_, (std::vector<std::string>{"heavy", "idle"}));
  run(0.3);
  expect_at_rest(p);

  // Without portraits: no texture in the signal and one warning per run.
  for (const auto& t : textures_) EXPECT_EQ(t, nullptr);
  p->show_reaction("crack");
  p->show_reaction("strain");
  // At most one rather than exactly one, because an earlier test in the same process may already
  // have written the warning.
  EXPECT_LE(engine::log_warning_count() - warnings, 1);
  p->redraw_now();
  EXPECT_FALSE(p->get_draw_list().empty());  // the stand-in
}

TEST_F(PresenterTest, ShowsWithoutAnimationAndWithoutTimer) {
  auto* p = make_presenter();
  // A negative time leaves the reaction its own duration, which runs out within the 0.9 seconds
  // below. The last argument turns the animation off.
  p->show_reaction("impact", -1.0, false);
  expect_at_rest(p);
  EXPECT_EQ(p->get_reaction_name(), "impact");
  run(0.9);
  EXPECT_EQ(p->get_reaction_name(), "idle");
  // The return to idle fades in.
  EXPECT_EQ(shown_.back(), "idle");

  // A time of 0 means no timer at all: crack is still up after three seconds.
  p->show_reaction("crack", 0.0);
  run(3.0);
  EXPECT_EQ(p->get_reaction_name(), "crack");
  // "medium" is a class of blow but not a reaction, so it is shown as idle. The alpha of 0.88 is
  // the start of idle's fade, read before any step.
  p->show_reaction("medium");
  EXPECT_EQ(p->get_reaction_name(), "idle");
  EXPECT_FLOAT_EQ(p->get_modulate().a, 0.88f);
}

TEST_F(PresenterTest, ABreakingStrikeThenItsFinishKeepTheCrackPortrait) {
  auto* p = make_presenter();
  const Dictionary strike = {{"impact_class", "heavy"},
                             {"broken", true},
                             {"consequences", Array{"cracked", "blade_broke"}}};
  // The break outranks the heavy impact class.
  EXPECT_EQ(p->show_for_strike(strike), "crack");
  EXPECT_DOUBLE_EQ(p->get_return_timer(), 1.55);
  run(0.2);
  // The strike's timer still has about 1.35 seconds to go. The finish has to clear it, or the
  // portrait would fall back to idle during the four seconds that follow.
  EXPECT_EQ(p->show_for_finish({{"broken", true}, {"crack_count", 1}}), "crack");
  EXPECT_EQ(p->get_return_timer(), 0.0);
  run(4.0);
  EXPECT_EQ(p->get_reaction_name(), "crack");
  // A reset brings the idle portrait back at rest.
  p->reset_reaction(false);
  EXPECT_EQ(p->get_reaction_name(), "idle");
  expect_at_rest(p);
}

// A damaged portrait (the file cut in half) is one warning, the loader's,
// which names the file; the stand-in is drawn without a second line saying
// the portraits are missing. Run in a process of its own, since each line
// is written once a process.
TEST_F(PresenterTest, ADamagedPortraitGivesOneWarning) {
  const std::filesystem::path folder = root_ / "assets/generated/characters/forge_reactions";
  std::filesystem::create_directories(folder);
  // Every portrait there, the idle one damaged.
  for (const char* name : {"average", "good", "perfect", "bad", "crack"}) {
    const std::string file = (folder / (std::string(name) + ".png")).string();
    ASSERT_TRUE(engine::Image::create(64, 64, engine::Color(0.5, 0.3, 0.2, 1)).save_png(file).ok);
  }
  const std::filesystem::path damaged = folder / "average.png";
  // Half a file still exists and is found, so loading fails while reading it, which is a different
  // path from a missing portrait.
  std::filesystem::resize_file(damaged, std::filesystem::file_size(damaged) / 2);
  // This style runs the test again in a new process instead of forking the current one, so
  // warnings already written by other tests do not count.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        struct Lines : engine::LogSink {
          int portraits = 0;
          void write(bool, std::string_view line) override {
            if (line.find("forge_reactions") != std::string_view::npos) ++portraits;
          }
        } lines;
        engine::set_log_sink(&lines);
        auto* p = make_presenter();
        for (const char* r : {"idle", "heavy", "idle", "crack", "impact"}) p->show_reaction(r);
        p->show_reaction("idle");
        p->redraw_now();
        const bool stand_in = p->get_texture() == nullptr && !p->get_draw_list().empty();
        engine::set_log_sink(nullptr);
        std::exit(stand_in ? lines.portraits : 100);
      },
      ::testing::ExitedWithCode(1), "");
}

TEST_F(PresenterTest, PortraitsLoadOnceAndTravelWithTheSignal) {
  std::filesystem::create_directories(root_ / "assets/generated/characters/forge_reactions");
  const engine::Image image = engine::Image::create(8, 8, engine::Color(0.5, 0.3, 0.2, 1));
  // good.png is the portrait for impact.
  ASSERT_TRUE(
      image.save_png((root_ / "assets/generated/characters/forge_reactions/good.png").string()).ok);
  auto* p = make_presenter();
  p->show_reaction("impact");
  ASSERT_NE(p->get_texture(), nullptr);
  const auto first = p->get_texture();
  // The signal hands out the same texture object that the presenter shows, not a second load.
  EXPECT_EQ(textures_.back(), first);
  // Removing the file changes nothing: the loader keeps the portrait...
  std::filesystem::remove(root_ / "assets/generated/characters/forge_reactions/good.png");
  p->show_reaction("impact");
  EXPECT_EQ(p->get_texture(), first);
  // ...until its cache is cleared; the presenter keeps no copy of its own.
  engine::ResourceLoader::clear_cache();
  // The texture is still alive here, held by first and textures_. The null comes from the lookup,
  // which finds neither a cache entry nor a file.
  p->show_reaction("impact");
  EXPECT_EQ(p->get_texture(), nullptr);
  p->show_reaction("heavy");  // missing: no texture
  EXPECT_EQ(p->get_texture(), nullptr);
}

TEST(BlacksmithReactionDevScene, RunsThroughEveryReaction) {
  engine::SceneTree tree;
  tree.get_root()->set_size(engine::Vector2i(640, 480));
  engine::Node* scene = tree.set_current_scene(build_blacksmith_reaction_dev_scene());
  // Brings the scene up before the presenter is looked for by name.
  tree.step(0.0);
  auto* p = scene->find_child("BlacksmithReaction");
  auto* presenter = dynamic_cast<BlacksmithForgeReactionPresenter*>(p);
  // The cast gives null for a missing node as well as for one of another type, so this check
  // covers both.
  ASSERT_NE(presenter, nullptr);
  std::vector<std::string> seen;
  presenter->reaction_changed.connect(
      [&](std::string r, std::shared_ptr<engine::Texture>) { seen.push_back(r); });
  // Twenty seconds in all, enough for the scene to show each reaction at least once. The order is
  // not checked.
  for (int i = 0; i < 400; ++i) tree.step(0.05);
  for (const char* r : {"idle", "impact", "heavy", "strain", "crack"}) {
    EXPECT_NE(std::find(seen.begin(), seen.end(), r), seen.end()) << r;
  }
}

}  // namespace
}  // namespace vellicor
