// The content table: every picture, sound and data file the game loads that
// we generate, one row each, with the path under the data root, the kind, the
// size its reader expects and the seed it is drawn from. The generator writes
// the rows; the tests walk the same rows to check what was written.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/image/image.h"

namespace vellicor::content {

// Pictures no reader names by path: where we put them.
inline constexpr const char* BLOB_SHEET_PATH = "assets/generated/characters/blob/blob_sheet.png";
inline constexpr const char* BLACKSMITH_STRIP_PATH =
    "assets/generated/tavern/blacksmith_girl_idle_strip.png";
inline constexpr const char* PASSER_BY_PATH = "assets/generated/tavern/passer_by.png";
inline constexpr const char* WALKING_CUSTOMER_PATH = "assets/generated/tavern/walking_customer.png";
inline constexpr const char* TAVERN_ROOM_PATH = "assets/generated/tavern/tavern_room.png";
// Layer pictures, one file per layer named after it in snake_case
// ("FarCanyon" -> far_canyon.png).
inline constexpr const char* START_SCREEN_LAYER_DIR = "assets/generated/main_menu/layers";
inline constexpr const char* GUILD_HALL_LAYER_DIR = "assets/generated/guild_hall/layers";
inline constexpr const char* RITUAL_CAVERN_LAYER_DIR = "assets/generated/ritual_cavern/layers";
// The cauldron's "tip_forward" frames, frame_00.png ... frame_15.png.
inline constexpr const char* CAULDRON_TIP_FRAME_DIR =
    "assets/generated/experiments/cauldron_tip_forward";
inline constexpr int CAULDRON_TIP_FRAME_COUNT = 16;
// The side-pour screen lights the chain handle, starts the stream and lays
// the emptied pot's dregs at these fractions of the cauldron pictures.
inline constexpr engine::Vector2 CAULDRON_HANDLE_FRACTION{0.18, 0.86};
inline constexpr engine::Vector2 CAULDRON_SPOUT_FRACTION{0.66, 0.90};
inline constexpr engine::Rect2 CAULDRON_EMPTY_BOWL_FRACTION{61.0 / 210, 70.0 / 210, 104.0 / 210,
                                                            29.0 / 210};
// The recruit board draws only a region of its button pictures, stretched
// into the button: the art must lie inside it, away from its edges.
inline constexpr engine::Vector2i RECRUIT_BUTTON_SIZE{1000, 984};
inline constexpr engine::Rect2i RECRUIT_BUTTON_REGION{270, 238, 724, 740};
inline constexpr engine::Vector2i RECRUIT_STAMP_SIZE{1680, 690};
inline constexpr engine::Rect2i RECRUIT_STAMP_REGION{315, 125, 1360, 560};

enum class ContentKind { PNG, WEBP, WAV, JSON };

struct ContentEntry;
using ImageMaker = std::function<engine::Image(const ContentEntry&)>;
using BytesMaker = std::function<std::vector<uint8_t>(const ContentEntry&)>;

struct ContentEntry {
  std::string path;  // relative to the data root
  ContentKind kind = ContentKind::PNG;
  engine::Vector2i size;  // pictures: pixels; sounds: (sample rate, 0)
  uint64_t seed = 0;
  // Pictures: the drawing, at `size`. Sounds and data: the file's bytes.
  ImageMaker draw;
  BytesMaker bytes;
  // A picture whose reader needs the visible (non-transparent) part at an
  // exact size; (0, 0) when it does not matter.
  engine::Vector2i visible_size;
  // The file leaves out the fully transparent rows above the art but the
  // one next to it (so filtering at that edge samples what it did), and the
  // reader stands the picture on the bottom of a canvas of `size`: less to
  // decode, upload and keep in the driver.
  bool trim_top = false;
  // Where the drawing is shown on the contact sheet (a short group name).
  std::string group;
};

const std::vector<ContentEntry>& content_table();

// The rows of a drawing the file keeps: all of them, or with `trim_top`
// from the last fully transparent row above the art down.
engine::Rect2i kept_rect(const ContentEntry& entry, const engine::Image& drawing);
// Draws and encodes one row; empty bytes and `error` set on failure.
std::vector<uint8_t> make_content(const ContentEntry& entry, std::string* error);

// Writes every row (or every row whose path starts with `only`) under
// `root`, on up to `threads` threads. Each file is written whole or not at
// all. Returns false after the first failure, naming the file in `error`.
bool generate_content(const std::string& root, int threads, const std::string& only,
                      std::string* error);

}  // namespace vellicor::content
