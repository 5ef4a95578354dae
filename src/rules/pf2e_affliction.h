// One affliction (poison, disease, curse) on one creature: its fixed
// description and numbered stages, and the creature's progress through them.
// The caller rolls every save and passes the degree (Degree of
// PF2eCheckEngine); the object keeps no clock and applies nothing: intervals
// and durations are texts for the caller, who deals the reported effects.
//
// Transition record of the three save operations: {active, stage, changed,
// ended, repeated_highest, consecutive_successes, effects}. Stage effects
// record: {stage, interval, damage, conditions}; the empty one has stage 0.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/variant.h"
#include "rules/pf2e_condition.h"
#include "rules/pf2e_damage_instance.h"

namespace vellicor {

class PF2eAfflictionStage : public engine::Object {
 public:
  int64_t number = 1;  // at least 1
  std::string interval;
  std::vector<PF2eDamageInstance> damage_packets;
  std::vector<PF2eCondition> conditions;

  // Data keys `interval`, `damage` (packet records or PF2eDamageInstance
  // objects, copied) and `conditions` (condition records or PF2eCondition
  // objects, copied); other entries are skipped.
  explicit PF2eAfflictionStage(int64_t stage_number = 1, const engine::Dictionary& data = {});

  engine::Dictionary effects() const;
  engine::Dictionary to_dictionary() const { return effects(); }
  static engine::Dictionary empty_effects();
  std::string get_class_name() const override { return "PF2eAfflictionStage"; }
};

class PF2eAffliction : public engine::Object {
 public:
  std::string name;                 // trimmed
  std::vector<std::string> traits;  // trimmed, lower-cased, blanks and dashes "_"
  std::string save = "fortitude";   // trimmed, lower-cased
  int64_t dc = 0;                   // at least 0
  std::string onset;
  std::string maximum_duration;
  // By stage number; gaps are allowed. A stage given as a PF2eAfflictionStage
  // object is shared with the caller, not copied.
  std::map<int64_t, std::shared_ptr<PF2eAfflictionStage>> stages;
  int64_t current_stage = 0;  // 0 while not afflicted
  bool active = false;
  int64_t consecutive_successes = 0;  // virulent afflictions only

  // Data keys `name`, `traits`, `save`, `dc`, `onset`, `maximum_duration`
  // and `stages` (a list of stage records, numbered by `number` or else by
  // the count of stages so far + 1, or PF2eAfflictionStage objects; other
  // entries skipped; a later stage of a number replaces the earlier).
  explicit PF2eAffliction(const engine::Dictionary& data = {});

  bool has_trait(std::string_view trait_name) const;
  int64_t highest_stage() const;

  // Success and critical success end it; failure and critical failure move
  // to stage 1 and 2. The virulent counter starts again.
  engine::Dictionary apply_initial_save(int64_t degree);
  // -2, -1, +1, +2 stages from critical success to critical failure; a
  // virulent affliction drops one stage on a critical success and on the
  // second success in a row only. Not active: `ended` true, nothing changes.
  engine::Dictionary apply_stage_save(int64_t degree);
  // Poisons only, while active: a failure +1 stage, a critical failure +2.
  engine::Dictionary apply_multiple_exposure(int64_t degree);

  // The effects of `current_stage`, or the empty effects when no stage has
  // that number (always at stage 0).
  engine::Dictionary current_effects() const;
  // {name, traits, save, dc, onset, maximum_duration, current_stage, active,
  // consecutive_successes}; no stages.
  engine::Dictionary to_dictionary() const;
  std::string get_class_name() const override { return "PF2eAffliction"; }

 private:
  engine::Dictionary move_to(int64_t stage);
  engine::Dictionary end();
  engine::Dictionary unchanged(bool ended) const;
  engine::Dictionary transition(bool changed, bool ended, bool repeated_highest) const;
};

}  // namespace vellicor
