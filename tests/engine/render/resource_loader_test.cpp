// Content by asset path, with no GL context: what exists, what a loaded
// resource remembers of where it came from, the cache, and the one data root.
#include "engine/render/resource_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "test_support/scratch_folder.h"

using namespace vellicor::engine;

// Drives the static ResourceLoader through real files and checks the returned objects, the cache
// and the log. The loader's root and cache outlive a single test, so tests sharing a process also
// share that state. The plain tests set no root and read files of the source tree. Tests on the
// ResourceLoaderRoot fixture get an empty folder and a log sink; they fill the folder, point the
// loader at it with set_root, then load, and teardown undoes both settings.
TEST(ResourceLoader, LoadsByAssetPathAndRemembersThePath) {
  EXPECT_TRUE(ResourceLoader::exists("shaders/dev/screen_invert"));  // ".glsl" found too
  EXPECT_TRUE(ResourceLoader::exists("shaders/dev/screen_invert.glsl"));
  EXPECT_FALSE(ResourceLoader::exists("assets/no/such/picture.png"));

  const std::string webp = "tests/engine/image/data/lossless_4x3.webp";
  auto tex = ResourceLoader::load_texture(webp);
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->get_path(), webp);
  EXPECT_EQ(tex->get_pixel_size(), Vector2i(4, 3));    // no GL needed to know it
  EXPECT_EQ(ResourceLoader::load_texture(webp), tex);  // one cached resource per path

  auto shader = ResourceLoader::load_shader("shaders/dev/screen_invert");
  ASSERT_TRUE(shader);
  // The path is kept as it was asked for, without the ".glsl" that was added to find the file.
  EXPECT_EQ(shader->get_path(), "shaders/dev/screen_invert");
  EXPECT_TRUE(shader->reads_screen());

  ResourceLoader::clear_cache();
  auto again = ResourceLoader::load_texture(webp);
  ASSERT_TRUE(again);
  // tex is still held here, so a difference means a second object was made rather than the cached
  // one handed back.
  EXPECT_NE(again, tex);
}

namespace {

// Counts the warnings that mention a text.
struct WarningLog : LogSink {
  std::vector<std::string> lines;
  // Ignores the bool, so lines of either kind are kept. The text is copied because a string_view
  // does not own what it points at.
  void write(bool, std::string_view line) override { lines.emplace_back(line); }
  int count(const std::string& text) const {
    int n = 0;
    // Each comparison adds 0 or 1, so a line that mentions the text twice still counts once.
    for (const std::string& l : lines) n += l.find(text) != std::string::npos;
    return n;
  }
};

// A data root of its own for one test, restored afterwards.
class ResourceLoaderRoot : public ::testing::Test {
 protected:
  void SetUp() override {
    // The running test's name is part of the folder name, which keeps tests of this fixture out of
    // each other's files.
    root_ = vellicor::test_support::scratch_folder().path() /
            ("vellicor_root_" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted run may have left; a stale file would break the tests that rely
    // on an empty root.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    set_log_sink(&log_);
  }
  void TearDown() override {
    // The sink is a plain pointer to log_, a member of this fixture, so it must be detached before
    // the fixture is destroyed. Teardown also runs after a failed ASSERT.
    set_log_sink(nullptr);
    ResourceLoader::set_root("");
    std::filesystem::remove_all(root_);
  }
  std::filesystem::path root_;
  WarningLog log_;
};

}  // namespace

TEST_F(ResourceLoaderRoot, ReadsPicturesAndShadersFromTheDataRootAlone) {
  const std::string source = VELLICOR_SOURCE_DIR;
  std::filesystem::create_directories(root_ / "assets" / "dev");
  std::filesystem::create_directories(root_ / "shaders" / "dev");
  std::filesystem::copy_file(source + "/tests/engine/image/data/lossless_4x3.webp",
                             root_ / "assets" / "dev" / "tile.webp");
  // A shader by the name the source tree also has, but with other code: the
  // source tree's copy must not be the one read.
  std::ofstream(root_ / "shaders" / "dev" / "screen_invert.glsl")
      << "void fragment() { COLOR = vec4(1.0); }\n";

  // The shader file is complete by now: its temporary ofstream closed at the end of its own
  // statement.
  ResourceLoader::set_root(root_.string());
  EXPECT_EQ(ResourceLoader::get_root(), root_.string());
  EXPECT_EQ(data_root(), root_.string());  // one root for every reader
  auto tex = ResourceLoader::load_texture("assets/dev/tile.webp");
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->get_pixel_size(), Vector2i(4, 3));
  auto shader = ResourceLoader::load_shader("shaders/dev/screen_invert");
  ASSERT_TRUE(shader);
  // Tells which copy was read: the one written above only sets a constant colour, while the source
  // tree's copy reads the screen.
  EXPECT_FALSE(shader->reads_screen());
  EXPECT_FALSE(ResourceLoader::exists("shaders/dev/gallery_wave"));
  EXPECT_TRUE(log_.lines.empty());
}

TEST_F(ResourceLoaderRoot, AnEmptyRootWarnsOncePerMissingFile) {
  ResourceLoader::set_root(root_.string());
  // Three rounds of two failing loads make six failures, yet only two lines may be logged, one per
  // path.
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_FALSE(ResourceLoader::load_shader("shaders/dev/gallery_wave"));
    EXPECT_FALSE(ResourceLoader::load_texture("assets/dev/empty_root_picture.png"));
  }
  EXPECT_EQ(log_.count("shaders/dev/gallery_wave"), 1);
  EXPECT_EQ(log_.count("assets/dev/empty_root_picture.png"), 1);
  // The total also catches a stray line that mentions neither path.
  EXPECT_EQ(log_.lines.size(), 2u);
}

TEST_F(ResourceLoaderRoot, AQuietLoadFailsWithoutAWord) {
  ResourceLoader::set_root(root_.string());
  std::filesystem::create_directories(root_ / "assets" / "dev");
  std::ofstream(root_ / "assets" / "dev" / "broken.png") << "not a picture";
  // Covers two ways to fail: a file that is not there, and one that is there but does not decode.
  // Passing false silences both.
  for (const char* path : {"assets/dev/missing.png", "assets/dev/broken.png"})
    EXPECT_FALSE(ResourceLoader::load_texture(path, false)) << path;
  EXPECT_TRUE(log_.lines.empty());
}

TEST_F(ResourceLoaderRoot, AnSvgTextureAtItsOwnSizeIsHeldToThePictureCaps) {
  ResourceLoader::set_root(root_.string());
  std::filesystem::create_directories(root_ / "assets" / "dev");
  std::ofstream(root_ / "assets" / "dev" / "huge.svg")
      << "<svg xmlns='http://www.w3.org/2000/svg' width='65535' height='65535'/>";
  std::ofstream(root_ / "assets" / "dev" / "small.svg")
      << "<svg xmlns='http://www.w3.org/2000/svg' width='6' height='4'/>";
  // The file is tiny, but its declared size is 65535 x 65535, about 4.29 billion pixels, so the
  // load has to be refused on the size alone.
  EXPECT_FALSE(ResourceLoader::load_texture("assets/dev/huge.svg"));
  EXPECT_EQ(log_.count("assets/dev/huge.svg"), 1);
  EXPECT_EQ(log_.count("past the cap"), 1);
  // Shows that the refusal above is about size and not about SVG: 6 x 4 loads at exactly its
  // declared size.
  auto small = ResourceLoader::load_texture("assets/dev/small.svg");
  ASSERT_TRUE(small);
  EXPECT_EQ(small->get_pixel_size(), Vector2i(6, 4));
}

TEST_F(ResourceLoaderRoot, PrefetchedPicturesLoadAsAnyOtherOnceAsked) {
  const std::string source = VELLICOR_SOURCE_DIR;
  std::filesystem::create_directories(root_ / "assets" / "dev");
  std::filesystem::copy_file(source + "/tests/engine/image/data/lossless_4x3.webp",
                             root_ / "assets" / "dev" / "tile.webp");
  std::ofstream(root_ / "assets" / "dev" / "broken.png") << "not a picture";
  ResourceLoader::set_root(root_.string());
  // tile.webp is listed twice, so a duplicate within one call is covered as well as the repeated
  // call below.
  const std::vector<std::string> paths = {"assets/dev/tile.webp", "assets/dev/broken.png",
                                          "assets/dev/missing.png", "assets/dev/tile.webp"};
  ResourceLoader::prefetch_textures(paths);
  ResourceLoader::prefetch_textures(paths);  // already on its way: nothing more
  // Nothing is in the cache, and nothing said, until a load asks.
  EXPECT_EQ(ResourceLoader::get_cached_texture("assets/dev/tile.webp"), nullptr);
  EXPECT_TRUE(log_.lines.empty());
  auto tile = ResourceLoader::load_texture("assets/dev/tile.webp");
  ASSERT_TRUE(tile);
  EXPECT_EQ(tile->get_pixel_size(), Vector2i(4, 3));
  EXPECT_EQ(ResourceLoader::load_texture("assets/dev/tile.webp"), tile);
  // The second round repeats both failures, which must add no lines: four failed loads, two
  // warnings.
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(ResourceLoader::load_texture("assets/dev/broken.png"));
    EXPECT_FALSE(ResourceLoader::load_texture("assets/dev/missing.png"));
  }
  EXPECT_EQ(log_.count("assets/dev/broken.png"), 1);
  EXPECT_EQ(log_.count("texture not found: assets/dev/missing.png"), 1);
  EXPECT_EQ(log_.lines.size(), 2u);

  // Forgetting waits for decodes still under way; a quiet load stays quiet.
  ResourceLoader::prefetch_textures({"assets/dev/missing_too.png"});
  // Called straight after a prefetch, so a decode may still be running. The same path is then
  // prefetched again, to show that it can be asked for anew.
  ResourceLoader::clear_cache();
  ResourceLoader::prefetch_textures({"assets/dev/missing_too.png"});
  EXPECT_FALSE(ResourceLoader::load_texture("assets/dev/missing_too.png", false));
  // Still the two lines from the loads above.
  EXPECT_EQ(log_.lines.size(), 2u);
}

TEST_F(ResourceLoaderRoot, ANewRootForgetsWhatTheOldOneGave) {
  ResourceLoader::set_root("");
  // An ASSERT, because without a first successful load there would be nothing for the new root to
  // forget.
  ASSERT_TRUE(ResourceLoader::load_shader("shaders/dev/screen_invert"));
  ResourceLoader::set_root(root_.string());
  // root_ is an empty folder and clear_cache is not called in between, so a shader returned here
  // would be a leftover from the old root.
  EXPECT_FALSE(ResourceLoader::load_shader("shaders/dev/screen_invert"));
}

TEST(ResourceLoader, CachedTexturesAreFoundWithoutTheDisk) {
  const std::string webp = "tests/engine/image/data/lossless_4x3.webp";
  // Other tests load this same path, so without clearing first the next check would depend on the
  // order in which tests run.
  ResourceLoader::clear_cache();
  // The file is on disk, yet the answer is null: this lookup does not load on a miss.
  EXPECT_EQ(ResourceLoader::get_cached_texture(webp), nullptr);
  auto tex = ResourceLoader::load_texture(webp);
  ASSERT_TRUE(tex);
  EXPECT_EQ(ResourceLoader::get_cached_texture(webp), tex);
  ResourceLoader::clear_cache();
  EXPECT_EQ(ResourceLoader::get_cached_texture(webp), nullptr);
}
