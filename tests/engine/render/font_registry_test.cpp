// The font registry a program fills: asset paths standing for installed
// files, named faces over them, and DejaVu Sans for whatever is missing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/render/font.h"
#include "engine/render/font_finder.h"
#include "engine/render/resource_loader.h"

using namespace vellicor::engine;

namespace {

struct WarningLog : LogSink {
  std::vector<std::string> lines;
  void write(bool, std::string_view line) override { lines.emplace_back(line); }
};

class FontRegistry : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(find_default_font_file(), "") << "fonts-dejavu-core missing";
    // One folder per test and process: ctest runs the tests of this suite
    // in parallel processes, and a shared folder was removed under another.
    root_ = std::filesystem::path(::testing::TempDir()) /
            ("vellicor_font_registry_" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
             std::to_string(::getpid()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "fonts");
    clear_font_registry();
    set_log_sink(&log_);
  }
  void TearDown() override {
    set_log_sink(nullptr);
    clear_font_registry();
    ResourceLoader::set_root("");
    std::filesystem::remove_all(root_);
  }
  std::filesystem::path root_;
  WarningLog log_;
};

}  // namespace

TEST_F(FontRegistry, AssetPathsFindTheRootFileThenTheFirstCandidate) {
  const std::string dejavu = find_default_font_file();
  ResourceLoader::set_root(root_.string());
  EXPECT_EQ(font_file_for_asset("assets/fonts/face.ttf"), "") << "nothing registered";
  // Relative candidates are under the data root; absolute ones as they are.
  register_font_asset("assets/fonts/face.ttf", {"fonts/absent.ttf", "fonts/copy.ttf", dejavu});
  EXPECT_EQ(font_file_for_asset("assets/fonts/face.ttf"), dejavu);
  std::filesystem::copy_file(dejavu, root_ / "fonts" / "copy.ttf");
  EXPECT_EQ(font_file_for_asset("assets/fonts/face.ttf"), (root_ / "fonts" / "copy.ttf").string());
  // A file at the asset path itself under the root wins over every candidate.
  std::filesystem::create_directories(root_ / "assets" / "fonts");
  std::filesystem::copy_file(dejavu, root_ / "assets" / "fonts" / "face.ttf");
  EXPECT_EQ(font_file_for_asset("assets/fonts/face.ttf"),
            (root_ / "assets" / "fonts" / "face.ttf").string());
  EXPECT_EQ(ResourceLoader::resolve("assets/fonts/face.ttf"),
            (root_ / "assets" / "fonts" / "face.ttf").string());
  EXPECT_TRUE(log_.lines.empty());
}

TEST_F(FontRegistry, NamedFacesLoadOnceAndMissingOnesFallBackWithOneWarning) {
  const std::string dejavu = find_default_font_file();
  register_font_asset("assets/fonts/body.ttf", {dejavu});
  register_font_face("body", "assets/fonts/body.ttf", "Body Face");
  register_font_face("gone", "assets/fonts/gone.ttf", "Gone Face");
  EXPECT_TRUE(is_font_face_registered("body"));
  EXPECT_FALSE(is_font_face_registered("never"));
  EXPECT_EQ(find_face_file("body"), dejavu);
  EXPECT_EQ(find_face_file("gone"), "");

  auto body = get_named_font_face("body");
  ASSERT_TRUE(body);
  EXPECT_NE(body, default_fallback_font()) << "a face of its own, not the fallback";
  EXPECT_EQ(get_named_font_face("body"), body);  // loaded once
  // The loader reads the same registry by asset path.
  auto by_path = ResourceLoader::load_font("assets/fonts/body.ttf");
  ASSERT_TRUE(by_path);
  EXPECT_EQ(by_path->get_path(), "assets/fonts/body.ttf");

  EXPECT_TRUE(log_.lines.empty());
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(get_named_font_face("gone"), default_fallback_font());
    EXPECT_EQ(get_named_font_face("never"), default_fallback_font());
  }
  ASSERT_EQ(log_.lines.size(), 2u);
  EXPECT_NE(log_.lines[0].find("Gone Face"), std::string::npos) << log_.lines[0];
  EXPECT_NE(log_.lines[1].find("never"), std::string::npos) << log_.lines[1];
}
