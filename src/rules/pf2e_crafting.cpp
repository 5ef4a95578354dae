/*
 * Works out the cost, time and outcome of crafting an item from one loosely typed data record.
 * Each public method that takes the record first reads it into a CraftingData, where defaults and
 * lower bounds are applied, so the later steps work on settled values. The requirement check and
 * the craft attempt share one ordered list of tests, and a refused attempt returns before any
 * check is resolved. Setup and batch figures are computed without testing the requirements.
 */
#include "rules/pf2e_crafting.h"

#include <algorithm>
#include <string>
#include <vector>

#include "rules/pf2e_activity_kit.h"
#include "rules/pf2e_difficulty_classes.h"
#include "rules/pf2e_downtime_income.h"
#include "rules/pf2e_proficiency.h"

namespace vellicor {

using engine::Dictionary;
using D = PF2eCheckEngine::Degree;

namespace {

// Highest level whose DC is taken directly from level_dc; crafting_dc extends the scale beyond it.
constexpr int64_t LAST_TABLE_LEVEL = 25;

// The crafting data record read once, every key with its default.
struct CraftingData {
  int64_t item_level = 0;
  int64_t character_level = 1;
  // The name is kept beside the number because the income lookup takes the name, while the
  // requirement tests compare the number.
  std::string rank_name;
  int64_t rank = 0;
  int64_t price = 0;
  int64_t minimum_raw = 0;
  int64_t raw = 0;
  std::vector<std::string> traits;
  std::string rarity;
  bool has_access = false;
  bool has_formula = false;
  // Tools and workshop count as present unless the record says otherwise; access, formula and the
  // crafting feats count as absent.
  bool has_tools = true;
  bool has_workshop = true;
  bool alchemical_crafting = false;
  bool magical_crafting = false;
  int64_t additional_days = 0;
  int64_t dc = 0;
  int64_t quantity = 1;
  int64_t ammunition_batch_size = 10;

  bool has_trait(std::string_view trait) const {
    return std::find(traits.begin(), traits.end(), trait) != traits.end();
  }
};

CraftingData read(const Dictionary& d) {
  using rules::TextNorm;
  CraftingData c;
  c.item_level = std::max<int64_t>(0, rules::whole_number(d, "item_level"));
  c.character_level = std::max<int64_t>(1, rules::whole_number(d, "character_level", 1));
  c.rank_name = rules::normalized(d, "proficiency_rank", TextNorm::TRIMMED_LOWER, "trained");
  c.rank = rules::rank_from(engine::Variant(c.rank_name), rules::RankRead::NUMBER_IS_UNTRAINED);
  c.price = std::max<int64_t>(0, rules::whole_number(d, "item_price_cp"));
  // Must be set before `raw`, which defaults to it: a record that gives no materials is taken to
  // supply just the minimum.
  c.minimum_raw = PF2eCrafting::minimum_raw_materials_cp(c.price);
  c.raw = std::max<int64_t>(0, rules::whole_number(d, "raw_materials_cp", c.minimum_raw));
  const engine::Variant* traits = rules::find(d, "item_traits");
  if (traits) c.traits = rules::normalized_list(*traits, TextNorm::SPACES_TO_UNDERSCORE);
  c.rarity = rules::normalized(d, "rarity", TextNorm::TRIMMED_LOWER, "common");
  c.has_access = rules::flag(d, "has_access");
  c.has_formula = rules::flag(d, "has_formula");
  c.has_tools = rules::flag(d, "has_tools", true);
  c.has_workshop = rules::flag(d, "has_workshop", true);
  c.alchemical_crafting = rules::flag(d, "has_alchemical_crafting");
  c.magical_crafting = rules::flag(d, "has_magical_crafting");
  c.additional_days = std::max<int64_t>(0, rules::whole_number(d, "additional_days"));
  // The level-based DC is only the default; a `dc` in the record replaces it, and a negative one
  // becomes 0.
  c.dc =
      std::max<int64_t>(0, rules::whole_number(d, "dc", PF2eCrafting::crafting_dc(c.item_level)));
  c.quantity = std::max<int64_t>(1, rules::whole_number(d, "quantity", 1));
  c.ammunition_batch_size = std::max<int64_t>(
      1,
      rules::whole_number(d, "ammunition_batch_size", PF2eCrafting::DEFAULT_AMMUNITION_BATCH_SIZE));
  return c;
}

// The first unmet requirement, in the order the rules test them; "" when met.
const char* unmet_requirement(const CraftingData& c) {
  if (c.item_level > c.character_level) return "item_above_character_level";
  // Level 17 is tested before level 9. In the other order, a trained crafter on a level 17 item
  // would be told that master is required, though master would not be enough.
  if (c.item_level >= 17 && c.rank < PF2eProficiency::LEGENDARY)
    return "legendary_required_for_17th_level_item";
  if (c.item_level >= 9 && c.rank < PF2eProficiency::MASTER)
    return "master_required_for_9th_level_item";
  // Either access or the formula is enough for an item that is not common.
  if (c.rarity != "common" && !c.has_access && !c.has_formula) return "access_required";
  if (!c.has_tools || !c.has_workshop) return "tools_or_workshop_required";
  if (c.has_trait("alchemical") && !c.alchemical_crafting) return "alchemical_crafting_required";
  if ((c.has_trait("magical") || c.has_trait("magic")) && !c.magical_crafting)
    return "magical_crafting_required";
  if (c.raw < c.minimum_raw) return "insufficient_raw_materials";
  return "";
}

// Carries no `check` or `degree` key, so a caller of craft must look at `usable` first.
Dictionary refusal(const char* reason) {
  return Dictionary{{"usable", false}, {"rolled", false}, {"reason", reason}};
}

int64_t setup_days(const CraftingData& c) {
  return c.has_formula ? 1 : 2;
}

int64_t remaining_after_setup(const CraftingData& c) {
  // Uses the minimum materials, not those supplied: a price of 15 has a minimum of 8 and leaves 7.
  return std::max<int64_t>(0, c.price - c.minimum_raw);
}

// What each additional day knocks off the price after a success.
int64_t daily_reduction(int64_t reduction_level, const std::string& rank) {
  constexpr int64_t TOP = PF2eDowntimeIncome::MAX_TASK_LEVEL;
  // Past the top task level, the lookup stays at that level and passes true as its last argument.
  // A critical success can lead here, since it counts one level higher.
  if (reduction_level > TOP) return PF2eDowntimeIncome::income_earned_cp(TOP, rank, true);
  return PF2eDowntimeIncome::income_earned_cp(std::clamp<int64_t>(reduction_level, 0, TOP), rank);
}

}  // namespace

int64_t PF2eCrafting::crafting_dc(int64_t item_level) {
  if (item_level <= LAST_TABLE_LEVEL) return PF2eDifficultyClasses::level_dc(item_level);
  // Each level past 25 adds 2, so level 27 is the level 25 DC plus 4.
  return PF2eDifficultyClasses::level_dc(LAST_TABLE_LEVEL) +
         2 * (rules::clamp_number(item_level) - LAST_TABLE_LEVEL);
}

int64_t PF2eCrafting::formula_price_cp(int64_t item_level) {
  // The clamp keeps the index within 0 to 20: higher levels pay the level 20 price, negative ones
  // the level 0 price.
  return FORMULA_PRICES_CP[size_t(std::clamp<int64_t>(item_level, 0, 20))];
}

int64_t PF2eCrafting::minimum_raw_materials_cp(int64_t item_price_cp) {
  const int64_t price = std::max<int64_t>(0, rules::clamp_number(item_price_cp));
  // Half the price rounded up, so 15 needs 8. A negative price counts as 0.
  return (price + 1) / 2;
}

Dictionary PF2eCrafting::check_requirements(const Dictionary& crafting_data) {
  const CraftingData c = read(crafting_data);
  const char* unmet = unmet_requirement(c);
  if (*unmet) return refusal(unmet);
  return Dictionary{{"usable", true},
                    {"reason", ""},
                    {"minimum_raw_materials_cp", c.minimum_raw},
                    {"raw_materials_cp", c.raw}};
}

Dictionary PF2eCrafting::setup(const Dictionary& crafting_data) {
  const CraftingData c = read(crafting_data);
  return Dictionary{{"setup_days", setup_days(c)},
                    {"minimum_raw_materials_cp", c.minimum_raw},
                    {"remaining_price_cp", remaining_after_setup(c)}};
}

Dictionary PF2eCrafting::craft(int64_t crafting_modifier, int64_t die_roll,
                               const Dictionary& crafting_data) {
  const CraftingData c = read(crafting_data);
  const char* unmet = unmet_requirement(c);
  if (*unmet) return refusal(unmet);

  // Modifiers listed in the crafting data are stacked and added to the crafting modifier before
  // the roll is judged.
  const CheckRecord check = PF2eCheckEngine::resolve_check(
      die_roll, rules::clamp_number(crafting_modifier) + rules::stacked_modifiers(crafting_data),
      c.dc);
  const int64_t remaining = remaining_after_setup(c);
  // These start as the values of an attempt that achieved nothing; the branches below overwrite
  // only what their outcome changes.
  Dictionary out{{"usable", true},
                 {"rolled", true},
                 {"check", check.to_dictionary()},
                 {"degree", int64_t(check.degree)},
                 {"dc", check.dc},
                 {"setup_days", setup_days(c)},
                 {"minimum_raw_materials_cp", c.minimum_raw},
                 {"remaining_price_cp", remaining},
                 {"raw_materials_expended_cp", 0},
                 {"successful", false},
                 {"must_start_over", false},
                 {"daily_reduction_cp", 0},
                 {"additional_days", c.additional_days},
                 {"can_complete_immediately_for_cp", remaining},
                 {"remaining_completion_cost_cp", remaining},
                 {"salvaged_materials_cp", 0},
                 {"ruined_materials_cp", 0}};
  // Relies on the degrees being ordered, with critical success above success.
  if (check.degree >= D::SUCCESS) {
    const int64_t level = c.character_level + (check.degree == D::CRITICAL_SUCCESS ? 1 : 0);
    const int64_t per_day = daily_reduction(level, c.rank_name);
    // Counts the materials actually supplied, unlike `remaining`: for a price of 1000 with 600
    // supplied, 400 is left, although the minimum of 500 would leave 500.
    const int64_t left = std::max<int64_t>(0, c.price - c.raw);
    out.set("successful", true);
    out.set("raw_materials_expended_cp", c.raw);
    out.set("daily_reduction_cp", per_day);
    out.set("can_complete_immediately_for_cp", left);
    // With 400 left, 50 a day and 4 additional days, 200 is still to pay. Enough days bring it to
    // 0, never below.
    out.set("remaining_completion_cost_cp",
            std::max<int64_t>(0, left - per_day * c.additional_days));
  } else {
    // Only a critical failure ruins materials, a tenth rounded down: of 505, 50 are ruined and 455
    // salvaged.
    const int64_t ruined = check.degree == D::CRITICAL_FAILURE ? c.raw / 10 : 0;
    out.set("must_start_over", true);
    out.set("ruined_materials_cp", ruined);
    out.set("salvaged_materials_cp", c.raw - ruined);
  }
  return out;
}

Dictionary PF2eCrafting::batch_setup(const Dictionary& crafting_data) {
  const CraftingData c = read(crafting_data);
  int64_t quantity = c.quantity;
  bool capped = false;
  bool at_once = false;
  // Consumable is tested first, so an item with both traits follows the consumable rule, with its
  // limit and single-batch completion.
  if (c.has_trait("consumable")) {
    capped = c.quantity > CONSUMABLE_BATCH_LIMIT;
    quantity = std::min(c.quantity, CONSUMABLE_BATCH_LIMIT);
    at_once = true;
  } else if (c.has_trait("ammunition")) {
    // The batch size replaces the requested quantity, which is ignored for ammunition. Items with
    // neither trait keep the quantity asked for.
    quantity = c.ammunition_batch_size;
  }
  // Rounding is done once on the total: three items at 5 cost 15 and need 8 in materials, not
  // three times 3.
  const int64_t total = c.price * quantity;
  return Dictionary{{"quantity", quantity},
                    {"quantity_capped", capped},
                    {"total_price_cp", total},
                    {"minimum_raw_materials_cp", (total + 1) / 2},
                    {"must_complete_batch_at_once", at_once}};
}

}  // namespace vellicor
