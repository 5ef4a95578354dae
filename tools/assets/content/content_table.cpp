/*
 * Holds the table of generated assets and writes them to disk. Each row carries a path, a kind, a
 * size, a seed and a function that draws the picture or makes the bytes. make_content turns a row
 * into encoded file bytes, checking a picture's size and trimming it where the row asks, and
 * generate_content shares the rows among threads and puts each file in place through a temporary
 * name. The table is built once and only read afterwards, so the workers use it without a lock.
 */
#include "content_table.h"

#include <algorithm>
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
  // Appends a picture row and returns a pointer to it for the few rows that need one more field.
  // The pointer is good only until the next row is added, since the vector may then move its
  // storage, so callers use it at once.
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
  // A run of numbered frames: the file pattern, the first frame number, how many follow from
  // there, and the kind passed to the drawing.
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
      // File numbers start at `first`, while the drawing and seed count from 0. The attack run
      // writes sword_combo_0065 to sword_combo_0075 with seeds 1100 to 1110.
      std::snprintf(name, sizeof name, r.pattern, r.first + i);
      // Copied to a local so that the lambda keeps the value; the row is drawn long after `r` and
      // this function's locals are gone.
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
  // The animation previews show the frames at 0.46 (attack) and 0.3 (walk):
  // large frames keep Beep a fair size in their slots.
  const char* dirs[4] = {"north", "east", "south", "west"};
  for (int action = 0; action < 2; ++action) {
    // Six attack and eight walk frames in four directions make 56 pictures.
    int count = action == 0 ? 6 : 8;
    for (int d = 0; d < 4; ++d) {
      for (int i = 0; i < count; ++i) {
        char name[128];
        std::snprintf(name, sizeof name, "assets/generated/characters/beep/%s/%s/frame_%02d.png",
                      action == 0 ? "attack" : "walk", dirs[d], i);
        png(
            name, {768, 768}, 3100 + uint64_t(action) * 100 + uint64_t(d) * 10 + uint64_t(i),
            [action, d, i, count](const ContentEntry& e) {
              return draw_beep_frame(e, action, d, i, count);
            },
            "beep");
      }
    }
  }

  // Combat action icons (drawn at 44 × 44) and the crown cap.
  const char* actions[3] = {"strike", "demoralize", "trip"};
  for (int a = 0; a < 3; ++a) {
    png(
        std::string("assets/generated/combat/actions/action_") + actions[a] + ".png", {44, 44},
        5001 + uint64_t(a), [a](const ContentEntry& e) { return draw_action_icon(e, a); }, "ui");
  }
  png("assets/generated/ui/currency/crown_bottle_cap_symbol.png", {128, 128}, 5101, draw_crown_cap,
      "ui");

  // The recruit board: the paper's visible right edge is at 1039/1122 of its width.
  const std::string board = "docs/reference/recruit_character_paper_reimagine/split_assets/";
  png(board + "blank_recruit_paper.png", {1122, 1202}, 5201, draw_recruit_paper, "ui");
  // Each control is made twice, plain and hovered, at the same size. The hovered one gets the next
  // seed, such as 5211 and 5212 for the close button.
  for (int hover = 0; hover < 2; ++hover) {
    std::string suffix = hover ? "_hover.png" : ".png";
    bool h = hover != 0;
    png(
        board + "close_button_x" + suffix, RECRUIT_BUTTON_SIZE, 5211 + uint64_t(hover),
        [h](const ContentEntry& e) { return draw_close_button(e, h); }, "ui");
    png(
        board + "page_button_left" + suffix, RECRUIT_BUTTON_SIZE, 5221 + uint64_t(hover),
        [h](const ContentEntry& e) { return draw_page_button(e, false, h); }, "ui");
    png(
        board + "page_button_right" + suffix, RECRUIT_BUTTON_SIZE, 5231 + uint64_t(hover),
        [h](const ContentEntry& e) { return draw_page_button(e, true, h); }, "ui");
    png(
        board + "hire_stamp_blank" + suffix, RECRUIT_STAMP_SIZE, 5241 + uint64_t(hover),
        [h](const ContentEntry& e) { return draw_hire_stamp(e, h); }, "ui");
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
  // Runs parallel to `reactions`: the number at each place is the expression drawn into the file
  // of that name, so the two arrays must be changed together.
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

  // Backdrops: the start screen's six canyon layers (back to front).
  const char* canyon[6] = {"sky",        "far_canyon",      "mid_canyon",
                           "near_rocks", "foreground_sand", "dust_vignette"};
  for (int l = 0; l < 6; ++l) {
    ContentEntry* layer = png(
        std::string(START_SCREEN_LAYER_DIR) + "/" + canyon[l] + ".png", {1920, 1080},
        6001 + uint64_t(l), [l](const ContentEntry& e) { return draw_canyon_layer(e, l); },
        "backdrop");
    // Drawn at the full 1920 × 1080, but the file loses its empty rows at the top, so its height
    // can be less than the row's `size`.
    layer->trim_top = true;
  }
  const char* hall[4] = {"far_hall", "upper_architecture", "floor_plane", "foreground_lip"};
  for (int l = 0; l < 4; ++l) {
    png(
        std::string(GUILD_HALL_LAYER_DIR) + "/" + hall[l] + ".png", {1672, 941}, 6101 + uint64_t(l),
        [l](const ContentEntry& e) { return draw_guild_hall_layer(e, l); }, "backdrop");
  }
  const char* cavern[5] = {"far_cavern", "rear_architecture", "play_floor", "ritual_shrine",
                           "foreground_frame"};
  for (int l = 0; l < 5; ++l) {
    png(
        std::string(RITUAL_CAVERN_LAYER_DIR) + "/" + cavern[l] + ".png", {1672, 941},
        6201 + uint64_t(l), [l](const ContentEntry& e) { return draw_ritual_layer(e, l); },
        "backdrop");
  }
  png(
      TAVERN_ROOM_PATH, {1280, 720}, 6301,
      [](const ContentEntry& e) { return draw_tavern_room(e, 0); }, "backdrop");
  png(
      "assets/generated/tavern/tavern_hub_sennick_25_pro.png", {1280, 720}, 6302,
      [](const ContentEntry& e) { return draw_tavern_room(e, 1); }, "backdrop");
  {
    // Filled in by hand because the `png` helper sets the kind to PNG.
    ContentEntry e;
    e.path =
        "docs/reference/top_down_workshop_parallax/"
        "top_down_workshop_floor_layer_sennick_source.webp";
    e.kind = ContentKind::WEBP;
    e.size = {1280, 720};
    e.seed = 6401;
    e.draw = draw_workshop_floor;
    e.group = "backdrop";
    t.push_back(std::move(e));
  }

  // Forge and casting props.
  png(
      "assets/generated/forge/top_down_anvil_flat.png", {520, 380}, 7001,
      [](const ContentEntry& e) { return draw_anvil_top(e, false); }, "props");
  png(
      "assets/generated/forge/void_makeshift_anvil_flat_transparent.png", {720, 520}, 7002,
      [](const ContentEntry& e) { return draw_anvil_top(e, true); }, "props");
  // The helper's pointer is used within the same statement, before another row can be added, to
  // record a visible size smaller than the 923 × 952 picture.
  png("assets/generated/forge/void_tavern_furnace_flat_transparent.png", {923, 952}, 7003,
      draw_furnace, "props")
      ->visible_size = {843, 872};
  png(
      "assets/generated/ui/sennick_kit/components/cauldron_chain_pour_sennick.png", {512, 512},
      7101, [](const ContentEntry& e) { return draw_cauldron_machine(e, true); }, "props");
  // The seed of the full picture: the same machine, emptied.
  png(
      "assets/generated/ui/sennick_kit/components/cauldron_chain_pour_sennick_empty.png",
      {512, 512}, 7101, [](const ContentEntry& e) { return draw_cauldron_machine(e, false); },
      "props");
  // The frame count also goes to the drawing, which needs it to know how far along frame `i` is.
  for (int i = 0; i < CAULDRON_TIP_FRAME_COUNT; ++i) {
    char name[160];
    std::snprintf(name, sizeof name, "%s/frame_%02d.png", CAULDRON_TIP_FRAME_DIR, i);
    png(
        name, {384, 384}, 7200 + uint64_t(i),
        [i](const ContentEntry& e) {
          return draw_cauldron_tip_frame(e, i, CAULDRON_TIP_FRAME_COUNT);
        },
        "props");
  }

  // Dungeon stone tiles: a floor texture covers one module of 8 × 8 cells, a
  // wall piece an 88 × 88 square centred on its 32 px cell.
  const std::string tiles = "assets/generated/dungeons/procedural_stone_tiles/";
  // Floor tiles are numbered from 1, and the number appears twice in the file name: tile 3 is
  // procedural_floor_tile_03_wall_floor_slabs_03 with seed 9103.
  for (int n = 1; n <= 4; ++n) {
    char name[96];
    std::snprintf(name, sizeof name, "floors/procedural_floor_tile_%02d_wall_floor_slabs_%02d.png",
                  n, n);
    png(
        tiles + name, {256, 256}, 9100 + uint64_t(n),
        [n](const ContentEntry& e) { return draw_floor_tile(e, n); }, "dungeon");
  }
  // The index is a mask of sides: north 1, east 2, south 4, west 8. Thus 13 = 8 + 4 + 1 is `nsw`.
  // The order must stay, because the loop passes the index to the drawing as the mask.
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
    // A sound has no picture size, so `x` carries the sample rate and `y` stays 0.
    e.size = {ROPE_CREAK_SAMPLE_RATE, 0};
    e.seed = 52170 + uint64_t(i) * 31;
    // Works from the row it is given and captures nothing, so the rate used for the synthesis and
    // the one passed to the encoder are both `size.x`.
    e.bytes = [](const ContentEntry& row) {
      return encode_wav_mono16(synthesize_rope_creak(row.seed, row.size.x), row.size.x);
    };
    e.group = "sound";
    t.push_back(std::move(e));
  }

  // The map's relief symbols.
  {
    // This row has no seed or size of its own: the bytes come whole from relief_symbols_json.
    ContentEntry e;
    e.path = RELIEF_SYMBOLS_PATH;
    e.kind = ContentKind::JSON;
    e.bytes = [](const ContentEntry&) {
      // Held in a named string because both iterators must come from the same object; two calls
      // would give iterators into two different strings.
      std::string text = relief_symbols_json();
      return std::vector<uint8_t>(text.begin(), text.end());
    };
    e.group = "data";
    t.push_back(std::move(e));
  }
  return t;
}

}  // namespace

// Built on the first call; C++ makes the initialisation of a local static thread-safe. Later calls
// return the same table, so references to its rows stay valid.
const std::vector<ContentEntry>& content_table() {
  static const std::vector<ContentEntry> table = build_table();
  return table;
}

// Tells which part of a drawing goes into the file: all of it, or for a `trim_top` row everything
// from just above the first used row down. Width and bottom edge are never cut, so the layer can
// still be placed by its lower edge.
engine::Rect2i kept_rect(const ContentEntry& entry, const engine::Image& drawing) {
  const engine::Rect2i whole({0, 0}, drawing.get_size());
  if (!entry.trim_top) return whole;
  const engine::Rect2i used = drawing.get_used_rect();
  // A drawing with nothing on it has no used rows to trim to, so it is kept whole and not cut to
  // nothing.
  if (used.size.y <= 0) return whole;
  // One row above the used part is kept where there is one. If a 1080 high layer is first used at
  // row 400, `top` is 399 and 681 rows remain; if it is used from row 0, the clamp keeps `top` at
  // 0.
  const int top = std::max(used.position.y - 1, 0);
  return engine::Rect2i({0, top}, {whole.size.x, whole.size.y - top});
}

// Makes the encoded file for a row in memory, without touching the disk. An empty result means
// failure, and `error`, which may be null, then says why.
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
      // Compared before trimming, because the row's `size` is that of the full drawing and a
      // trimmed layer would not match it.
      if (img.get_size() != entry.size) {
        if (error) {
          *error = "drawn at " + std::to_string(img.get_width()) + "x" +
                   std::to_string(img.get_height()) + ", the table wants " +
                   std::to_string(entry.size.x) + "x" + std::to_string(entry.size.y);
        }
        return {};
      }
      // Comparing sizes is enough: the kept part always reaches the bottom edge, so it can start
      // lower only by being shorter. An untrimmed picture skips the copy.
      if (const engine::Rect2i kept = kept_rect(entry, img); kept.size != img.get_size())
        img = img.get_region(kept);
      bytes = entry.kind == ContentKind::PNG ? encode_png(img) : encode_webp_lossless(img);
      if (bytes.empty() && error) *error = "could not encode the picture";
      return bytes;
    }
    case ContentKind::WAV:
    case ContentKind::JSON:
      // A row without a `bytes` function falls through to the same error as one whose function
      // returned nothing.
      if (entry.bytes) bytes = entry.bytes(entry);
      if (bytes.empty() && error) *error = "made no bytes";
      return bytes;
  }
  return bytes;
}

namespace {

// Writes the file under a temporary name and then renames it, so a reader of the final path does
// not meet a half-written one. Unlike in make_content, `error` must not be null here.
bool write_whole(const std::filesystem::path& path, const std::vector<uint8_t>& bytes,
                 std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) {
    *error = "cannot make the folder: " + ec.message();
    return false;
  }
  // The temporary file lies beside the target, so the rename stays within one folder and does not
  // have to cross file systems.
  std::filesystem::path tmp = path;
  tmp += ".part";
  {
    // The inner block ends the stream's life, which closes the file before it is renamed.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
      *error = "cannot write the file";
      return false;
    }
  }
  // An existing file at the target path is replaced, so content can be generated again over an
  // earlier run.
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    *error = "cannot move the file into place: " + ec.message();
    // The message is taken before this line because the removal overwrites `ec`.
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

}  // namespace

// Writes the rows whose path starts with `only`, or all of them when it is empty, below `root`.
// Returns false when a row failed; files written before that stay in place.
bool generate_content(const std::string& root, int threads, const std::string& only,
                      std::string* error) {
  const std::vector<ContentEntry>& table = content_table();
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex error_mutex;
  std::string first_error;
  // Run by every thread at once, so the drawing and encoding functions of different rows run side
  // by side and must not share changing state.
  auto work = [&]() {
    for (;;) {
      // After a failure no thread takes a new row, but rows already begun are carried through.
      if (failed) return;
      // The atomic increment hands each index to exactly one thread. Threads may push the counter
      // past the table's size, which the next check catches.
      size_t i = next++;
      if (i >= table.size()) return;
      const ContentEntry& e = table[i];
      // Searching backwards from position 0 can match only at the very start, so this is a prefix
      // test.
      if (!only.empty() && e.path.rfind(only, 0) != 0) continue;
      std::string why;
      std::vector<uint8_t> bytes = make_content(e, &why);
      if (!bytes.empty() && write_whole(std::filesystem::path(root) / e.path, bytes, &why))
        continue;
      std::lock_guard<std::mutex> lock(error_mutex);
      // `exchange` returns the old value, so only the first failure stores its message and later
      // ones leave it alone. The lock keeps the flag and the message together.
      if (!failed.exchange(true)) first_error = e.path + ": " + why;
    }
  };
  // The calling thread works too, so 4 threads means 3 in the pool. Zero or a negative count still
  // leaves the caller to do everything.
  int n = std::max(1, threads);
  std::vector<std::thread> pool;
  for (int i = 1; i < n; ++i) pool.emplace_back(work);
  work();
  // All workers must have ended before `first_error` is read without the lock, and before the
  // locals they refer to go away.
  for (std::thread& th : pool) th.join();
  if (failed && error) *error = first_error;
  return !failed;
}

}  // namespace vellicor::content
