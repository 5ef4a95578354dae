/*
 * Builds a region's name by picking one descriptor and one form from the word list of its dominant
 * terrain. The picks come from two hashes of the seed tile, salted with the generation seed and
 * the key's length, so equal inputs give the same name again. No state is kept between calls.
 */
#include "map/region_names.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "map/terrain_noise.h"

namespace vellicor {

namespace {

// Both arrays hold five words, matching the 5 passed to region_hash_index below; change them
// together. Reordering words renames regions of existing seeds.
struct WordLists {
  std::array<const char*, 5> descriptors;
  std::array<const char*, 5> forms;
};

constexpr WordLists MOUNTAIN_WORDS{{"Splitback", "Glasspeak", "Ashen", "Highscar", "Iron"},
                                   {"Range", "Teeth", "Crown", "Spine", "Heights"}};
constexpr WordLists HILL_WORDS{{"Lowcrown", "Dustfold", "Ridgeworn", "Pale", "Broken"},
                               {"Rise", "Folds", "March", "Ridges", "Uplands"}};
constexpr WordLists BADLAND_WORDS{{"Redglass", "Scored", "Saltmark", "Sunken", "Ochre"},
                                  {"Wastes", "Expanse", "Scar", "Breaks", "Hollow"}};
constexpr WordLists DUNE_WORDS{{"Whitewind", "Siftsalt", "Mirage", "Dryveil", "Amber"},
                               {"Dunes", "Sands", "Drift", "Sea", "Sweep"}};
constexpr WordLists SCRUB_WORDS{{"Greyroot", "Thorn", "Deadbrush", "Needle", "Hollow"},
                                {"Reach", "Hollow", "March", "Tangle", "Scrub"}};
constexpr WordLists WATER_WORDS{{"Stillwater", "Black Reed", "Saintwell", "Mireglass", "Lowwater"},
                                {"Basin", "Sink", "Wash", "Fen", "Mere"}};
constexpr WordLists WASTE_WORDS{{"Ash", "Dust", "Cinder", "Bone", "Worn"},
                                {"Flats", "Reach", "Basin", "Wastes", "Fields"}};

// Terrain types without a branch, the empty string included, fall through to the waste words, so a
// list is found for any input.
const WordLists& words_for_terrain(std::string_view t) {
  if (t == "mountains") return MOUNTAIN_WORDS;
  if (t == "hills") return HILL_WORDS;
  if (t == "badlands") return BADLAND_WORDS;
  if (t == "dunes") return DUNE_WORDS;
  if (t == "deadwood" || t == "cactus_scrub" || t == "scrub" || t == "woodland") {
    return SCRUB_WORDS;
  }
  if (t == "lake" || t == "river" || t == "swamp") return WATER_WORDS;
  return WASTE_WORDS;
}

}  // namespace

int64_t region_hash_index(int64_t x, int64_t y, int64_t salt, int64_t n) {
  const auto raw =
      static_cast<int64_t>(std::floor(terrain_hash_grid(x, y, salt) * static_cast<double>(n)));
  // With n = 5, a hash of 0.5 gives floor(2.5) = 2, and a hash of exactly 1 would give 5 and is
  // held to 4. The inner max keeps the upper bound from dropping below 0, so n = 0 yields 0.
  return std::clamp<int64_t>(raw, 0, std::max<int64_t>(n - 1, 0));
}

std::string generated_region_name(std::string_view region_key, int64_t seed,
                                  engine::Vector2i seed_tile, std::string_view dominant_terrain) {
  const auto length = static_cast<int64_t>(region_key.size());
  const WordLists& words = words_for_terrain(dominant_terrain);
  // Swapping the coordinates and tripling the length separates the two picks; with equal arguments
  // both would land on the same index. For seed 7 and key "region:7:3:-2" the length is 13, so the
  // salts are 20 and 46.
  const int64_t d = region_hash_index(seed_tile.x, seed_tile.y, engine::wrap_add(seed, length), 5);
  const int64_t f =
      region_hash_index(seed_tile.y, seed_tile.x, engine::wrap_add(seed, 3 * length), 5);
  std::string name = words.descriptors[static_cast<size_t>(d)];
  name += ' ';
  name += words.forms[static_cast<size_t>(f)];
  return name;
}

}  // namespace vellicor
