// The Craft downtime activity: what a crafter needs to make an item, the
// setup days and raw materials, the Crafting check with its progress per
// extra day (paid from the Earn Income table) or the materials salvaged and
// ruined, batches of consumables and ammunition, and formula prices.
// Stateless; the caller gives the Crafting modifier and the d20 and keeps
// the days and money. Unrelated to the hand-forging screens.
//
// Prices are whole copper pieces, read from the crafting data record, whose
// keys are all optional (see craft). Numbers are clamped by the rules kit,
// so price x quantity and reduction x days stay inside int64.
//
// Decisions the rules leave open:
// - The daily reduction at reduction level exactly 20 (a success at crafter
//   level 20, a critical success at 19) pays the ordinary level-20 row
//   (trained 4000 cp), as Earn Income pays its critical success row only on
//   a critical success at task level 20. Levels 21 and above pay that row.
// - The level DC table ends at level 25; an item above it (a crafter of
//   level 26 or more) takes 50 + 2 a level beyond 25 (item level 26: 52)
//   rather than the table's 0.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/variant.h"

namespace vellicor {

class PF2eCrafting {
 public:
  static constexpr int64_t CONSUMABLE_BATCH_LIMIT = 4;
  static constexpr int64_t DEFAULT_AMMUNITION_BATCH_SIZE = 10;
  // cp by item level 0..20.
  static constexpr std::array<int64_t, 21> FORMULA_PRICES_CP = {
      50,   100,   200,   300,   500,   800,   1300,  1800,   2500,   3500,  5000,
      7000, 10000, 15000, 22500, 32500, 50000, 75000, 120000, 200000, 350000};

  // Crafting data keys and defaults: `item_level` 0, `character_level` 1,
  // `proficiency_rank` "trained" (by name; other names count 0),
  // `item_price_cp` 0, `raw_materials_cp` the minimum, `item_traits` [],
  // `rarity` "common", `has_access`, `has_formula`, `has_tools` (true),
  // `has_workshop` (true), `has_alchemical_crafting`,
  // `has_magical_crafting`, `additional_days` 0, `dc` the item level's DC,
  // `quantity` 1, `ammunition_batch_size` 10, `modifiers` (stacked onto the
  // Crafting modifier).

  // {usable true, reason "", minimum_raw_materials_cp, raw_materials_cp}, or
  // {usable false, rolled false, reason} naming the first unmet requirement:
  // "item_above_character_level", "legendary_required_for_17th_level_item",
  // "master_required_for_9th_level_item", "access_required",
  // "tools_or_workshop_required", "alchemical_crafting_required",
  // "magical_crafting_required", "insufficient_raw_materials".
  static engine::Dictionary check_requirements(const engine::Dictionary& crafting_data = {});
  // {setup_days (1 with the formula, else 2), minimum_raw_materials_cp,
  //  remaining_price_cp}.
  static engine::Dictionary setup(const engine::Dictionary& crafting_data = {});
  // The requirements' refusal unchanged, or {usable, rolled, check, degree,
  // dc, setup_days, minimum_raw_materials_cp, remaining_price_cp,
  // raw_materials_expended_cp, successful, must_start_over,
  // daily_reduction_cp, additional_days, can_complete_immediately_for_cp,
  // remaining_completion_cost_cp, salvaged_materials_cp,
  // ruined_materials_cp}.
  static engine::Dictionary craft(int64_t crafting_modifier, int64_t die_roll,
                                  const engine::Dictionary& crafting_data = {});
  // {quantity, quantity_capped, total_price_cp, minimum_raw_materials_cp,
  //  must_complete_batch_at_once}. Pass the total to craft as the price.
  static engine::Dictionary batch_setup(const engine::Dictionary& crafting_data = {});
  // The item level clamped to 0..20.
  static int64_t formula_price_cp(int64_t item_level);
  // Half the price (a negative one counts 0), rounded up.
  static int64_t minimum_raw_materials_cp(int64_t item_price_cp);
  // The level DC of the item level, extended past 25 as above.
  static int64_t crafting_dc(int64_t item_level);
};

}  // namespace vellicor
