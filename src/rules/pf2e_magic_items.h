// Using magic items: investing them (ten a day, the apex item, worn
// conflicts, daily preparations) and activating them (frequency limits and
// consumption, ammunition, talismans, scrolls, wands, sustaining and
// dismissing). The caller keeps each actor's investment state and each
// item's use state and passes it in; a call that changes a state returns it
// as a new record under `updated_state` and never alters the one given.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/variant.h"

namespace vellicor {

class PF2eInvestedItems {
 public:
  static constexpr int64_t MAX_INVESTED_ITEMS = 10;
  static constexpr const char* ACTIVITY_INVEST_AN_ITEM = "invest_an_item";
  static constexpr const char* TRAIT_INVESTED = "invested";
  static constexpr const char* TRAIT_APEX = "apex";

  static engine::Dictionary invest_item(const engine::Dictionary& state = {},
                                        const engine::Dictionary& item = {});
  // Marks every entry of the id as no longer invested nor worn; the day's
  // count stays.
  static engine::Dictionary remove_item(const engine::Dictionary& state = {},
                                        const engine::Variant& item_id = "");
  static engine::Dictionary can_activate_item(const engine::Dictionary& item = {},
                                              const engine::Dictionary& state = {});
  // The worn type is the second word of a usage beginning with "worn".
  static engine::Dictionary can_wear_item(const engine::Array& current_worn_items = {},
                                          const engine::Dictionary& item = {});
  // Keeps the invested, worn entries; they count against the new day.
  static engine::Dictionary daily_preparations(const engine::Dictionary& state = {});
};

class PF2eItemActivations {
 public:
  static constexpr const char* ACTIVITY_ACTIVATE_ITEM = "activate_item";
  static constexpr const char* ACTIVITY_CAST_A_SPELL = "cast_a_spell";
  static constexpr const char* ACTIVITY_SUSTAIN = "sustain";
  static constexpr const char* ACTIVITY_DISMISS = "dismiss";
  static constexpr const char* SPELL_KIND_CANTRIP = "cantrip";
  static constexpr const char* SPELL_KIND_FOCUS = "focus";
  static constexpr const char* SPELL_KIND_RITUAL = "ritual";
  static constexpr int64_t DEFAULT_ACTION_COST = 1;
  static constexpr int64_t DAILY_USE_LIMIT = 1;

  // Any frequency text limits the activation to one use a day.
  static engine::Dictionary activate_item(const engine::Dictionary& item = {},
                                          const engine::Dictionary& activation = {},
                                          const engine::Dictionary& state = {});
  static engine::Dictionary launch_ammunition(const engine::Dictionary& item = {},
                                              const engine::Dictionary& attack = {});
  static engine::Dictionary activate_talisman(const engine::Dictionary& talisman = {},
                                              const engine::Dictionary& context = {});
  static engine::Dictionary cast_scroll(const engine::Dictionary& scroll = {});
  // Once a day, or again by overcharging.
  static engine::Dictionary cast_wand(const engine::Dictionary& wand = {},
                                      const engine::Dictionary& state = {},
                                      bool overcharge = false);
  static engine::Dictionary sustain_activation(const engine::Dictionary& effect = {});
  static engine::Dictionary dismiss_activation(const engine::Dictionary& effect = {});
};

}  // namespace vellicor
