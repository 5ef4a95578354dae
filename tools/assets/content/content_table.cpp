#include "content_table.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "drawings.h"
#include "encoders.h"
#include "relief_symbols.h"
#include "sounds.h"

namespace vellicor::content {

namespace {

using engine::Vector2i;

// Table order is also the contact sheet's order within a group.
std::vector<ContentEntry> build_table() {
  std::vector<ContentEntry> t;
  auto png = [&](std::string path, Vector2i size, uint64_t seed, ImageMaker draw,
                 std::string group) {
    ContentEntry e;
    e.path = std::move(path);
    e.kind = ContentKind::PNG;
    e.size = size;
    e.seed = seed;
    e.draw = std::move(draw);
    e.group = std::move(group);
    t.push_back(std::move(e));
    return &t.back();
  };

  // The hero: 244 × 272 frames, feet near the bottom.
  const std::string hero = "assets/generated/characters/melee/sword/";
  struct HeroRun {
    const char* pattern;
    int first, count, kind;
  };
  const HeroRun runs[] = {{"idle/sword_Idle_%04d.png", 1, 8, 0},
                          {"attack/sword_combo_%04d.png", 65, 11, 1},
                          {"death/sword_death_%04d.png", 52, 10, 2}};
  for (const HeroRun& r : runs) {
    for (int i = 0; i < r.count; ++i) {
      char name[96];
      std::snprintf(name, sizeof name, r.pattern, r.first + i);
      int kind = r.kind;
      png(
          hero + name, {244, 272}, 1000 + uint64_t(kind) * 100 + uint64_t(i),
          [kind, i](const ContentEntry& e) { return draw_hero_frame(e, kind, i); }, "hero");
    }
  }
  png(BLOB_SHEET_PATH, {1152, 576}, 2001, draw_blob_sheet, "blob");

  // Beep: the recruit board's default portrait and the preview frames.
  png("assets/generated/characters/beep/beep_south_headshot.png", {256, 256}, 3001,
      draw_beep_headshot, "beep");
  const char* dirs[4] = {"north", "east", "south", "west"};
  for (int action = 0; action < 2; ++action) {
    int count = action == 0 ? 6 : 8;
    for (int d = 0; d < 4; ++d) {
      for (int i = 0; i < count; ++i) {
        char name[128];
        std::snprintf(name, sizeof name, "assets/generated/characters/beep/%s/%s/frame_%02d.png",
                      action == 0 ? "attack" : "walk", dirs[d], i);
        png(
            name, {128, 128}, 3100 + uint64_t(action) * 100 + uint64_t(d) * 10 + uint64_t(i),
            [action, d, i, count](const ContentEntry& e) {
              return draw_beep_frame(e, action, d, i, count);
            },
            "beep");
      }
    }
  }

  // The blacksmith and the tavern's people.
  png(
      BLACKSMITH_STRIP_PATH, {2048, 640}, 4001,
      [](const ContentEntry& e) { return draw_blacksmith(e, 0); }, "people");
  png(
      "assets/generated/characters/blacksmith_girl_mold_hammer_pose_trimmed.png", {670, 964}, 4002,
      [](const ContentEntry& e) { return draw_blacksmith(e, 1); }, "people");
  png(
      "assets/generated/characters/"
      "blacksmith_girl_smug_sword_presentation_mirrored_transparent.png",
      {700, 1000}, 4003, [](const ContentEntry& e) { return draw_blacksmith(e, 2); }, "people");
  const char* reactions[5] = {"average", "good", "perfect", "bad", "crack"};
  const int expressions[5] = {0, 1, 2, 3, 4};
  for (int r = 0; r < 5; ++r) {
    int ex = expressions[r];
    png(
        std::string("assets/generated/characters/forge_reactions/") + reactions[r] + ".png",
        {512, 512}, 4100 + uint64_t(r),
        [ex](const ContentEntry& e) { return draw_forge_reaction(e, ex); }, "people");
  }
  png(
      PASSER_BY_PATH, {180, 440}, 4201, [](const ContentEntry& e) { return draw_customer(e, 0); },
      "people");
  png(
      WALKING_CUSTOMER_PATH, {256, 640}, 4202,
      [](const ContentEntry& e) { return draw_customer(e, 1); }, "people");

  // Dungeon stone tiles: a floor texture covers one module of 8 × 8 cells, a
  // wall piece an 88 × 88 square centred on its 32 px cell.
  const std::string tiles = "assets/generated/dungeons/procedural_stone_tiles/";
  for (int n = 1; n <= 4; ++n) {
    char name[96];
    std::snprintf(name, sizeof name, "floors/procedural_floor_tile_%02d_wall_floor_slabs_%02d.png",
                  n, n);
    png(
        tiles + name, {256, 256}, 9100 + uint64_t(n),
        [n](const ContentEntry& e) { return draw_floor_tile(e, n); }, "dungeon");
  }
  const char* wall_names[16] = {"00_isolated", "01_n",   "02_e",   "03_ne",  "04_s",  "05_ns",
                                "06_es",       "07_nes", "08_w",   "09_nw",  "10_ew", "11_new",
                                "12_sw",       "13_nsw", "14_esw", "15_nesw"};
  for (int m = 0; m < 16; ++m) {
    png(
        tiles + "walls/wall_autotile_" + wall_names[m] + ".png", {88, 88}, 9200 + uint64_t(m),
        [m](const ContentEntry& e) { return draw_wall_autotile(e, m); }, "dungeon");
  }

  // The title sign's rope creaks.
  for (int i = 1; i <= 6; ++i) {
    ContentEntry e;
    char name[96];
    std::snprintf(name, sizeof name,
                  "assets/generated/main_menu/audio/title_rope_tension_creak_%02d.wav", i);
    e.path = name;
    e.kind = ContentKind::WAV;
    e.size = {ROPE_CREAK_SAMPLE_RATE, 0};
    e.seed = 52170 + uint64_t(i) * 31;
    e.bytes = [](const ContentEntry& row) {
      return encode_wav_mono16(synthesize_rope_creak(row.seed, row.size.x), row.size.x);
    };
    e.group = "sound";
    t.push_back(std::move(e));
  }

  // The map's relief symbols.
  {
    ContentEntry e;
    e.path = RELIEF_SYMBOLS_PATH;
    e.kind = ContentKind::JSON;
    e.bytes = [](const ContentEntry&) {
      std::string text = relief_symbols_json();
      return std::vector<uint8_t>(text.begin(), text.end());
    };
    e.group = "data";
    t.push_back(std::move(e));
  }
  return t;
}

}  // namespace

const std::vector<ContentEntry>& content_table() {
  static const std::vector<ContentEntry> table = build_table();
  return table;
}

std::vector<uint8_t> make_content(const ContentEntry& entry, std::string* error) {
  std::vector<uint8_t> bytes;
  switch (entry.kind) {
    case ContentKind::PNG:
    case ContentKind::WEBP: {
      if (!entry.draw) {
        if (error) *error = "no drawing";
        return {};
      }
      engine::Image img = entry.draw(entry);
      if (img.get_size() != entry.size) {
        if (error) {
          *error = "drawn at " + std::to_string(img.get_width()) + "x" +
                   std::to_string(img.get_height()) + ", the table wants " +
                   std::to_string(entry.size.x) + "x" + std::to_string(entry.size.y);
        }
        return {};
      }
      bytes = entry.kind == ContentKind::PNG ? img.save_png_to_bytes() : encode_webp_lossless(img);
      if (bytes.empty() && error) *error = "could not encode the picture";
      return bytes;
    }
    case ContentKind::WAV:
    case ContentKind::JSON:
      if (entry.bytes) bytes = entry.bytes(entry);
      if (bytes.empty() && error) *error = "made no bytes";
      return bytes;
  }
  return bytes;
}

namespace {

bool write_whole(const std::filesystem::path& path, const std::vector<uint8_t>& bytes,
                 std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) {
    *error = "cannot make the folder: " + ec.message();
    return false;
  }
  std::filesystem::path tmp = path;
  tmp += ".part";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
      *error = "cannot write the file";
      return false;
    }
  }
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    *error = "cannot move the file into place: " + ec.message();
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

}  // namespace

bool generate_content(const std::string& root, int threads, const std::string& only,
                      std::string* error) {
  const std::vector<ContentEntry>& table = content_table();
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex error_mutex;
  std::string first_error;
  auto work = [&]() {
    for (;;) {
      if (failed) return;
      size_t i = next++;
      if (i >= table.size()) return;
      const ContentEntry& e = table[i];
      if (!only.empty() && e.path.rfind(only, 0) != 0) continue;
      std::string why;
      std::vector<uint8_t> bytes = make_content(e, &why);
      if (!bytes.empty() && write_whole(std::filesystem::path(root) / e.path, bytes, &why))
        continue;
      std::lock_guard<std::mutex> lock(error_mutex);
      if (!failed.exchange(true)) first_error = e.path + ": " + why;
    }
  };
  int n = std::max(1, threads);
  std::vector<std::thread> pool;
  for (int i = 1; i < n; ++i) pool.emplace_back(work);
  work();
  for (std::thread& th : pool) th.join();
  if (failed && error) *error = first_error;
  return !failed;
}

}  // namespace vellicor::content
