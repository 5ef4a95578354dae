/*
 * Builds the battle's combatants and turn order from records, answers queries about them, and
 * opens and closes their turns. Combatants live in one vector, and a map from id to position
 * serves the lookups. Hit points and conditions are read from the creature profile, so snapshots
 * are made afresh on request. A turn runs from start_turn, which sets the budget and holds back
 * condition updates, through spend_action to end_turn, which writes those updates into the
 * profile.
 */
#include "combat/combat_encounter_state.h"

#include <algorithm>

#include "rules/pf2e_condition_set.h"
#include "rules/pf2e_record_values.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Variant;
using engine::Vector2i;

namespace {

// A number as a real; anything else is `def`.
double real_or(const Dictionary& record, const char* key, double def) {
  const Variant* v = record.find(key);
  return v && v->is_number() ? v->as_float(def) : def;
}

int64_t speed_of(const Dictionary& record) {
  // The first key holding a number wins; a non-number is passed over, and a negative speed becomes
  // 0.
  for (const char* key : {"speed_feet", "land_speed_feet"}) {
    const Variant* v = record.find(key);
    if (v && v->is_number())
      return std::max<int64_t>(0,
                               rules::whole_number(*v, CombatEncounterState::DEFAULT_SPEED_FEET));
  }
  return CombatEncounterState::DEFAULT_SPEED_FEET;
}

}  // namespace

CombatEncounterState::CombatEncounterState(const Array& combatant_records,
                                           const Array& turn_order_ids) {
  for (const Variant& entry : combatant_records) {
    const Dictionary* record = entry.dict_ptr();
    if (!record) continue;
    const std::string id = rules::text(record->get("id"));
    if (id.empty()) continue;
    Combatant c;
    c.id = id;
    c.record = *record;
    // May be null; such a combatant can be listed and placed in the turn order, but cannot start a
    // turn and does not count as living.
    c.profile = record->get("profile").as<PF2eCreatureProfile>();
    c.team = rules::text(record->get("team"));
    c.primary_attack = rules::text(record->get("primary_attack"));
    if (const Array* ids =
            record->find("action_ids") ? record->find("action_ids")->array_ptr() : nullptr)
      for (const Variant& a : *ids) c.action_ids.push_back(rules::text(a));
    c.speed_feet = speed_of(*record);
    c.tile = tile_from_variant(record->get("tactical_tile"));
    auto it = index_.find(id);
    if (it != index_.end()) {
      // Overwriting in place keeps the position stored in the index valid and the combatant at its
      // first place in the id list.
      combatants_[it->second] = std::move(c);
    } else {
      // The size before the push is the position the new combatant is about to take, so this must
      // come first.
      index_.emplace(id, combatants_.size());
      combatants_.push_back(std::move(c));
    }
  }
  // Runs after the loop above because it looks ids up among the finished combatants. An id listed
  // twice gets two entries.
  for (const Variant& v : turn_order_ids) {
    const Combatant* c = find(rules::text(v));
    if (!c) continue;
    const Dictionary snapshot = public_snapshot(*c);
    CombatTurnEntry entry;
    entry.id = c->id;
    entry.name = snapshot.get_string("name", "");
    entry.team = c->team;
    entry.stage_x_ratio = real_or(c->record, "stage_x_ratio", 0.5);
    entry.stage_baseline_from_bottom = real_or(c->record, "stage_baseline_from_bottom", 50.0);
    // The record must be made before the entry is moved away below. Both lists grow together, so
    // the same position means the same turn.
    turn_order_.push_back(entry.to_dictionary());
    turn_entries_.push_back(std::move(entry));
  }
}

const CombatEncounterState::Combatant* CombatEncounterState::find(std::string_view id) const {
  auto it = index_.find(std::string(id));
  return it == index_.end() ? nullptr : &combatants_[it->second];
}

// The pointer leads into the vector, so it must not be kept across a change that adds combatants.
CombatEncounterState::Combatant* CombatEncounterState::find(std::string_view id) {
  auto it = index_.find(std::string(id));
  return it == index_.end() ? nullptr : &combatants_[it->second];
}

Array CombatEncounterState::get_turn_order() const {
  return turn_order_;
}

std::shared_ptr<PF2eCreatureProfile> CombatEncounterState::get_combatant_profile(
    std::string_view combatant_id) const {
  const Combatant* c = find(combatant_id);
  return c ? c->profile : nullptr;
}

// Profile values overwrite those in the record, which may be out of date once hit points change.
// The profile itself is taken out, so a snapshot gives no handle on the live creature.
Dictionary CombatEncounterState::public_snapshot(const Combatant& c) const {
  Dictionary d = c.record;
  d.erase("profile");
  if (c.profile) {
    d.set("name", c.profile->name);
    d.set("max_hp", c.profile->max_hp);
    d.set("current_hp", c.profile->current_hp);
    d.set("armor_class", c.profile->armor_class());
  }
  return d;
}

Dictionary CombatEncounterState::get_combatant_snapshot(std::string_view combatant_id) const {
  const Combatant* c = find(combatant_id);
  return c ? public_snapshot(*c) : Dictionary();
}

std::optional<CombatEncounterState::Status> CombatEncounterState::combatant_status(
    std::string_view combatant_id) const {
  const Combatant* c = find(combatant_id);
  if (!c) return std::nullopt;
  const Dictionary snapshot = public_snapshot(*c);
  Status s;
  s.id = c->id;
  s.team = snapshot.get_string("team");
  s.name = snapshot.get_string("name");
  s.current_hp = snapshot.get_int("current_hp", 0);
  s.max_hp = snapshot.get_int("max_hp", 1);
  return s;
}

Array CombatEncounterState::get_available_action_ids(std::string_view combatant_id) const {
  std::vector<std::string> ids{ACTION_STRIDE, ACTION_STEP};
  if (const Combatant* c = find(combatant_id))
    for (const std::string& a : c->action_ids)
      if (std::find(ids.begin(), ids.end(), a) == ids.end()) ids.push_back(a);
  return engine::to_array(ids);
}

void CombatEncounterState::start_turn(std::string_view combatant_id) {
  Combatant* c = find(combatant_id);
  if (!c || !c->profile) return;
  PF2eTurnBudget::TurnStart start = PF2eTurnBudget::start_from_conditions(&c->profile->conditions);
  c->budget = std::move(start.budget);
  // Held until end_turn: applying them here would change the conditions that a repeated start_turn
  // computes its budget from.
  c->pending_condition_updates = std::move(start.condition_updates);
  c->turn_open = true;
  c->attack_count = 0;
}

bool CombatEncounterState::end_turn(std::string_view combatant_id) {
  Combatant* c = find(combatant_id);
  // The open flag is what keeps a second call from lowering frightened twice for one turn.
  if (!c || !c->profile || !c->turn_open) return false;
  PF2eConditionSet& conditions = c->profile->conditions;
  // The stunned value the budget already paid for this turn.
  for (const auto& [name, value] : c->pending_condition_updates)
    conditions.set_condition(rules::text(name), rules::whole_number(value, 0));
  conditions.reduce_condition(PF2eConditionSet::FRIGHTENED, 1);
  c->pending_condition_updates = Dictionary();
  c->turn_open = false;
  return true;
}

int64_t CombatEncounterState::get_remaining_actions(std::string_view combatant_id) const {
  const Combatant* c = find(combatant_id);
  // The budget stays in place after end_turn, so between turns this reports what was left over.
  return c && c->budget ? c->budget->remaining_actions : 0;
}

bool CombatEncounterState::is_combatant_living(std::string_view combatant_id) const {
  const Combatant* c = find(combatant_id);
  return c && c->profile && c->profile->current_hp > 0;
}

std::vector<std::string> CombatEncounterState::get_combatant_ids() const {
  std::vector<std::string> ids;
  ids.reserve(combatants_.size());
  for (const Combatant& c : combatants_) ids.push_back(c.id);
  return ids;
}

bool CombatEncounterState::spend_action(Combatant& c, const std::vector<std::string>& tags) {
  // A combatant acting before its turn was started pays from a fresh budget.
  if (!c.budget) start_turn(c.id);
  // Still unset when the combatant has no profile, so nothing can be spent.
  if (!c.budget) return false;
  const PF2eActionCost cost = PF2eActionCost::single(tags);
  return c.budget->spend(cost);
}

}  // namespace vellicor
