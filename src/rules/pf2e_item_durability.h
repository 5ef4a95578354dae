// The durability rule every item shares (armor, shields, objects of a
// material): Hit Points stay between 0 and the maximum; an item is destroyed
// at 0 HP and broken when destroyed or when its Broken Threshold is above 0
// and its HP are at or below it; damage to an item is the incoming damage (a
// negative amount counts as 0) less its Hardness, never below 0.
#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/core/variant.h"
#include "rules/pf2e_record_values.h"

namespace vellicor::rules {

struct ItemDurability {
  int64_t hardness = 0;
  int64_t max_hp = 0;
  int64_t broken_threshold = 0;
  int64_t current_hp = 0;
  bool broken = false;
  bool destroyed = false;

  // Hardness and maximum HP below 0 become 0, the Broken Threshold is kept
  // within 0 .. maximum HP, a current HP below 0 means full, and the flags
  // are derived. Inputs are clamped first, so nothing here overflows.
  static ItemDurability make(int64_t hardness, int64_t max_hp, int64_t broken_threshold,
                             int64_t current_hp = -1) {
    ItemDurability d;
    d.hardness = std::max<int64_t>(0, clamp_number(hardness));
    d.max_hp = std::max<int64_t>(0, clamp_number(max_hp));
    d.broken_threshold = std::clamp<int64_t>(clamp_number(broken_threshold), 0, d.max_hp);
    d.current_hp = current_hp < 0 ? d.max_hp : std::clamp<int64_t>(current_hp, 0, d.max_hp);
    d.derive();
    return d;
  }

  // An item that keeps the six fields as its own public members (armor, a
  // shield) reads them into the rule and writes them back through these two,
  // so no item copies them one by one.
  template <typename Item>
  static ItemDurability of(const Item& item) {
    return make(item.hardness, item.max_hp, item.broken_threshold, item.current_hp);
  }
  template <typename Item>
  void store_in(Item& item) const {
    item.hardness = hardness;
    item.max_hp = max_hp;
    item.broken_threshold = broken_threshold;
    item.current_hp = current_hp;
    item.broken = broken;
    item.destroyed = destroyed;
  }

  static int64_t damage_after_hardness(int64_t incoming, int64_t hardness) {
    return std::max<int64_t>(0, std::max<int64_t>(0, clamp_number(incoming)) - hardness);
  }

  void derive() {
    current_hp = std::clamp<int64_t>(current_hp, 0, max_hp);
    destroyed = current_hp <= 0;
    broken = destroyed || (broken_threshold > 0 && current_hp <= broken_threshold);
  }

  // Loses `amount` HP (already past Hardness) unless destroyed.
  void lose(int64_t amount) {
    if (destroyed) return;
    current_hp -= std::max<int64_t>(0, amount);
    derive();
  }

  // {incoming_damage, hardness, damage_after_hardness, current_hp, broken,
  // destroyed} after the item itself takes `incoming` damage.
  engine::Dictionary take_damage(int64_t incoming) {
    const int64_t damage = std::max<int64_t>(0, clamp_number(incoming));
    const int64_t after = damage_after_hardness(damage, hardness);
    lose(after);
    return engine::Dictionary{
        {"incoming_damage", damage}, {"hardness", hardness}, {"damage_after_hardness", after},
        {"current_hp", current_hp},  {"broken", broken},     {"destroyed", destroyed}};
  }
};

}  // namespace vellicor::rules
