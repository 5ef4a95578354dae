// The content table: every row's file is in the data root, decodes at the
// size its reader expects, and a second run writes the same bytes.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "content/content_table.h"
#include "engine/audio/audio_stream_wav.h"
#include "engine/image/image.h"

namespace vellicor::content {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> read_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

fs::path data_root() {
  return fs::path(VELLICOR_SOURCE_DIR);
}

TEST(ContentTable, PathsAreUniqueAndRelative) {
  std::set<std::string> seen;
  for (const ContentEntry& e : content_table()) {
    EXPECT_TRUE(seen.insert(e.path).second) << "twice: " << e.path;
    EXPECT_FALSE(e.path.empty());
    EXPECT_NE(e.path.front(), '/') << e.path;
    EXPECT_EQ(e.path.find(".."), std::string::npos) << e.path;
  }
}

TEST(ContentTable, TrimmedPicturesKeepTheRowsFromJustAboveTheArt) {
  struct Case {
    const char* what;
    bool trim;
    int ink_top;  // -1: nothing drawn
    engine::Rect2i kept;
  };
  const Case cases[] = {
      {"untrimmed", false, 3, {{0, 0}, {4, 6}}},
      {"art from row 3", true, 3, {{0, 2}, {4, 4}}},
      {"art from the top", true, 0, {{0, 0}, {4, 6}}},
      {"art from row 1", true, 1, {{0, 0}, {4, 6}}},
      {"nothing drawn", true, -1, {{0, 0}, {4, 6}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ContentEntry e;
    e.trim_top = c.trim;
    engine::Image drawing = engine::Image::create(4, 6);
    if (c.ink_top >= 0) drawing.set_pixel(2, c.ink_top, engine::Color(1, 1, 1, 0.5));
    drawing.set_pixel(1, 5, engine::Color(1, 1, 1, c.ink_top >= 0 ? 1 : 0));
    EXPECT_EQ(kept_rect(e, drawing), c.kept);
  }
}

TEST(ContentTable, EveryFileDecodesAtTheSizeItsReaderExpects) {
  for (const ContentEntry& e : content_table()) {
    SCOPED_TRACE(e.path);
    fs::path p = data_root() / e.path;
    ASSERT_TRUE(fs::exists(p)) << "not generated";
    std::vector<uint8_t> bytes = read_bytes(p);
    switch (e.kind) {
      case ContentKind::PNG:
      case ContentKind::WEBP: {
        engine::ImageResult r = engine::load_image_bytes(bytes);
        ASSERT_TRUE(r.ok) << r.error;
        engine::Rect2i used = r.image.get_used_rect();
        EXPECT_GT(used.size.x * used.size.y, 0) << "nothing visible";
        if (e.trim_top) {
          // Standing on the canvas's bottom, with one clear row above the art.
          EXPECT_EQ(r.image.get_width(), e.size.x);
          EXPECT_LE(r.image.get_height(), e.size.y);
          EXPECT_EQ(used.position.y, r.image.get_height() < e.size.y ? 1 : used.position.y);
        } else {
          EXPECT_EQ(r.image.get_size(), e.size);
        }
        if (e.visible_size != engine::Vector2i()) {
          EXPECT_EQ(used.size, e.visible_size);
        }
        const uint8_t* magic = bytes.data();
        if (e.kind == ContentKind::WEBP) {
          EXPECT_EQ(std::string(reinterpret_cast<const char*>(magic) + 8, 4), "WEBP");
        } else {
          EXPECT_EQ(magic[1], 'P');
        }
        break;
      }
      case ContentKind::WAV: {
        auto wav = engine::AudioStreamWAV::load_from_bytes(bytes, e.path);
        ASSERT_TRUE(wav);
        EXPECT_EQ(wav->get_channel_count(), 1);
        EXPECT_EQ(wav->get_bits_per_sample(), 16);
        EXPECT_TRUE(wav->is_plain_pcm());
        EXPECT_EQ(wav->get_mix_rate(), e.size.x);
        EXPECT_GT(wav->get_length(), 0.2);
        EXPECT_LT(wav->get_length(), 1.5);
        float peak = 0.0f;
        for (float s : wav->get_samples()) peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.3f);
        break;
      }
      case ContentKind::JSON: {
        auto doc = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
        ASSERT_FALSE(doc.is_discarded());
        EXPECT_TRUE(doc.is_object());
        EXPECT_FALSE(doc.empty());
        break;
      }
    }
  }
}

// Pictures cut into frames by their readers: nothing of a frame may spill
// into the next one, and the blob's sampled window must hold its body.
TEST(ContentTable, FramesOfStripsAndSheetsStayInTheirCells) {
  engine::ImageResult strip =
      engine::load_image_file((data_root() / BLACKSMITH_STRIP_PATH).string());
  ASSERT_TRUE(strip.ok) << strip.error;
  // A figure cut off at its cell's edge would still pass a test of the edge
  // columns alone, so a band on both sides of every edge must be clear.
  const int margin = 8;
  for (int k = 0; k <= 8; ++k) {
    for (int x = std::max(0, k * 256 - margin); x < std::min(2048, k * 256 + margin); ++x) {
      for (int y = 0; y < strip.image.get_height(); ++y) {
        ASSERT_LT(strip.image.get_pixel(x, y).a, 0.02f)
            << "ink within " << margin << " px of the edge at x " << x << ", y " << y;
      }
    }
  }
  engine::ImageResult blob = engine::load_image_file((data_root() / BLOB_SHEET_PATH).string());
  ASSERT_TRUE(blob.ok) << blob.error;
  int opaque = 0, samples = 0;
  for (int y = 42; y <= 138; y += 4) {
    for (int x = 49; x <= 141; x += 4) {
      ++samples;
      opaque += blob.image.get_pixel(x, y).a > 0.18f;
    }
  }
  EXPECT_GT(opaque, samples * 3 / 4) << "the sampled window lies on the body";
}

// The recruit board stretches only a region of its button pictures into the
// button: the art must lie wholly inside that region and fill most of it.
TEST(ContentTable, RecruitBoardButtonArtLiesInTheRegionTheBoardDraws) {
  const std::string board = "docs/reference/recruit_character_paper_reimagine/split_assets/";
  struct Case {
    const char* name;
    engine::Rect2i region;
  };
  const Case cases[] = {{"close_button_x", RECRUIT_BUTTON_REGION},
                        {"page_button_left", RECRUIT_BUTTON_REGION},
                        {"page_button_right", RECRUIT_BUTTON_REGION},
                        {"hire_stamp_blank", RECRUIT_STAMP_REGION}};
  for (const Case& c : cases) {
    for (const char* suffix : {".png", "_hover.png"}) {
      std::string path = board + c.name + suffix;
      SCOPED_TRACE(path);
      engine::ImageResult r = engine::load_image_file((data_root() / path).string());
      ASSERT_TRUE(r.ok) << r.error;
      engine::Rect2i whole({0, 0}, r.image.get_size());
      EXPECT_TRUE(whole.encloses(c.region)) << "the picture is smaller than the drawn region";
      engine::Rect2i used = r.image.get_used_rect();
      EXPECT_TRUE(c.region.encloses(used)) << "art outside the drawn region";
      EXPECT_GT(used.get_area(), c.region.get_area() * 2 / 3) << "art too small for the region";
    }
  }
}

// The side-pour screen lights the handle and starts the stream at fixed
// fractions of the cauldron pictures: ink must be there, not parchment.
TEST(ContentTable, CauldronHandleAndSpoutSitWhereTheSidePourScreenDrawsThem) {
  const std::string dir = "assets/generated/ui/sennick_kit/components/";
  for (const char* name :
       {"cauldron_chain_pour_sennick.png", "cauldron_chain_pour_sennick_empty.png"}) {
    SCOPED_TRACE(name);
    engine::ImageResult r = engine::load_image_file((data_root() / (dir + name)).string());
    ASSERT_TRUE(r.ok) << r.error;
    const engine::Vector2i size = r.image.get_size();
    auto inked_near = [&](engine::Vector2 f) {
      const int cx = int(f.x * size.x), cy = int(f.y * size.y), reach = size.x / 50;
      for (int y = cy - reach; y <= cy + reach; ++y) {
        for (int x = cx - reach; x <= cx + reach; ++x) {
          if (x >= 0 && y >= 0 && x < size.x && y < size.y && r.image.get_pixel(x, y).a > 0.9) {
            return true;
          }
        }
      }
      return false;
    };
    EXPECT_TRUE(inked_near(CAULDRON_HANDLE_FRACTION)) << "no handle";
    EXPECT_TRUE(inked_near(CAULDRON_SPOUT_FRACTION)) << "no spout";
  }
  // One machine, full or emptied: the emptied picture is the full one but
  // for the mouth, whose oval the screen's dregs rect covers, and the drip
  // under the spout; so the emptied pot is the one pot, where the dregs go.
  engine::ImageResult full =
      engine::load_image_file((data_root() / (dir + "cauldron_chain_pour_sennick.png")).string());
  engine::ImageResult empty = engine::load_image_file(
      (data_root() / (dir + "cauldron_chain_pour_sennick_empty.png")).string());
  ASSERT_TRUE(full.ok && empty.ok);
  const engine::Vector2i size = empty.image.get_size();
  ASSERT_EQ(full.image.get_size(), size);
  const engine::Rect2 bowl = CAULDRON_EMPTY_BOWL_FRACTION;
  const engine::Vector2 pixels = size.to_vector2();
  const engine::Rect2 mouth(bowl.position * pixels, bowl.size * pixels);
  const engine::Vector2 spout = CAULDRON_SPOUT_FRACTION * pixels;
  const engine::Rect2 drip(spout - engine::Vector2(12, 4), engine::Vector2(24, 28));
  int differing = 0;
  for (int y = 0; y < size.y; ++y) {
    for (int x = 0; x < size.x; ++x) {
      const engine::Vector2 p(x + 0.5f, y + 0.5f);
      if (mouth.grow(6).has_point(p) || drip.has_point(p)) continue;
      if (!full.image.get_pixel(x, y).is_equal_approx(empty.image.get_pixel(x, y))) ++differing;
    }
  }
  EXPECT_EQ(differing, 0) << "the emptied picture differs from the full one outside the mouth";
  // The mouth's oval fills the dregs rect: glowing metal while full, a dark
  // hollow once emptied.
  int looked = 0;
  for (double fy : {0.3, 0.5, 0.7}) {
    for (double fx : {0.2, 0.35, 0.5, 0.65, 0.8}) {
      // Inside the rect's inscribed oval.
      const double dx = (fx - 0.5) * 2, dy = (fy - 0.5) * 2;
      if (dx * dx + dy * dy > 0.8) continue;
      const int x = int(mouth.position.x + fx * mouth.size.x);
      const int y = int(mouth.position.y + fy * mouth.size.y);
      const engine::Color e = empty.image.get_pixel(x, y), f = full.image.get_pixel(x, y);
      EXPECT_GT(e.a, 0.9) << x << "," << y;
      EXPECT_LT(e.luminance(), 0.25) << "no hollow at " << x << "," << y;
      EXPECT_GT(f.r, 0.75) << "no metal at " << x << "," << y;
      ++looked;
    }
  }
  EXPECT_GE(looked, 9);
}

TEST(ContentTable, ASecondRunIntoAnotherFolderWritesTheSameBytes) {
  fs::path other = fs::temp_directory_path() / ("vellicor_content_" + std::to_string(::getpid()));
  fs::remove_all(other);
  std::string error;
  int threads = int(std::max(2u, std::thread::hardware_concurrency()));
  ASSERT_TRUE(generate_content(other.string(), threads, "", &error)) << error;
  for (const ContentEntry& e : content_table()) {
    SCOPED_TRACE(e.path);
    std::vector<uint8_t> a = read_bytes(data_root() / e.path);
    std::vector<uint8_t> b = read_bytes(other / e.path);
    EXPECT_FALSE(b.empty());
    EXPECT_TRUE(a == b) << "bytes differ between two runs";
  }
  fs::remove_all(other);
}

TEST(ContentTable, AFailingRowNamesItsFile) {
  // A folder where the file should go makes the write fail.
  fs::path root =
      fs::temp_directory_path() / ("vellicor_content_bad_" + std::to_string(::getpid()));
  fs::remove_all(root);
  const ContentEntry& first = content_table().front();
  fs::create_directories(root / first.path / "blocker");
  std::string error;
  EXPECT_FALSE(generate_content(root.string(), 1, first.path, &error));
  EXPECT_EQ(error.rfind(first.path + ": ", 0), 0u) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);
  fs::remove_all(root);
}

}  // namespace
}  // namespace vellicor::content
