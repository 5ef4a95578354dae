// Shields: one shield as a small stateful object (Raise a Shield, its AC
// bonus while raised, Shield Block, its own HP and broken state), the sturdy
// shield tiers, and the reinforcing rune etched onto a shield record.
//
// The record modules are static and build new records on every call. Tier
// and rune keys are read lower-cased and trimmed with blanks and dashes as
// "_" (" Greater " finds "greater").
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/variant.h"

namespace vellicor {

class PF2eShield : public engine::Object {
 public:
  static constexpr std::array<const char*, 3> PHYSICAL_DAMAGE_TYPES = {"bludgeoning", "piercing",
                                                                       "slashing"};

  std::string shield_name;
  int64_t ac_bonus = 0;
  int64_t hardness = 0;
  int64_t max_hp = 0;
  int64_t broken_threshold = 0;
  int64_t current_hp = 0;
  bool raised = false;
  bool broken = false;
  bool destroyed = false;

  // A current HP below 0 means full; built without arguments it is destroyed.
  explicit PF2eShield(std::string_view name = "", int64_t shield_ac_bonus = 0,
                      int64_t shield_hardness = 0, int64_t shield_max_hp = 0,
                      int64_t shield_broken_threshold = 0, int64_t shield_current_hp = -1);
  static std::shared_ptr<PF2eShield> steel_shield();

  // Always one action; the shield rises only while it works.
  // {spent_actions, raised, ac_bonus, duration}.
  engine::Dictionary raise_shield();
  // The owner's turn starts: the shield is lowered.
  void start_turn();
  int64_t current_ac_bonus() const;
  // Physical damage from an attack against a raised, working shield: the
  // Hardness is prevented and the rest goes to both the character and the
  // shield. {blocked, incoming_damage, prevented, character_damage,
  // shield_damage, current_hp, broken, destroyed}.
  engine::Dictionary shield_block(int64_t incoming_damage, std::string_view damage_type = "",
                                  const std::vector<std::string>& categories = {},
                                  bool from_attack = true);
  engine::Dictionary take_item_damage(int64_t incoming_damage);
  engine::Dictionary to_dictionary() const;
  std::string get_class_name() const override { return "PF2eShield"; }

 private:
  void lose_hp(int64_t amount);
};

class PF2eSpecificShields {
 public:
  static constexpr const char* SOURCE_NAME = "GM Core";
  static const char* const SOURCE_URL;
  // Keyed by tier: {name, level, price_cp, hardness, max_hp, broken_threshold}.
  static const engine::Dictionary& sturdy_shield_tiers();

  // The tier's record, or {can_use false, reason "unknown_sturdy_shield_tier", tier}.
  static engine::Dictionary sturdy_shield(const engine::Variant& tier);
  // The record at `current_hp` of the overrides (default full), clamped, with
  // the flags derived; only `current_hp` is read from the overrides.
  static engine::Dictionary shield_state(const engine::Variant& tier,
                                         const engine::Dictionary& overrides = {});
};

class PF2eShieldRunes {
 public:
  static constexpr const char* FORM_FUNDAMENTAL = "fundamental";
  static constexpr const char* FORM_PROPERTY = "property";
  static constexpr const char* ITEM_TYPE_SHIELD = "shield";
  static constexpr const char* SOURCE_NAME = "GM Core";
  static const char* const SOURCE_URL;
  // Keyed by rune key: {name, level, price_cp, hardness_increase, hp_increase,
  // bt_increase, max_hardness, max_hp, max_bt}.
  static const engine::Dictionary& reinforcing_rune_stats();

  // The rune's record, or an empty record for an unknown key.
  static engine::Dictionary reinforcing_rune(const engine::Variant& rune_key);
  // {can_etch, reason}.
  static engine::Dictionary can_etch_rune(const engine::Dictionary& item = {},
                                          const engine::Dictionary& rune = {});
  // `rune_value` is a rune key or a rune record (a catalog key's record is
  // laid over the catalog row). The reinforced shield record, or {can_apply
  // false, reason, rune}.
  static engine::Dictionary apply_reinforcing_rune(const engine::Dictionary& shield = {},
                                                   const engine::Variant& rune_value = "");
};

}  // namespace vellicor
