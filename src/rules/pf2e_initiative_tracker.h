// One encounter's initiative order, the active participant, the round count,
// and Delay with its return to the order. Owned by the caller.
//
// Participant record: {id, roll, modifier, side, check, tie_priority,
// reactions_available, total}. Ids are meant to be unique: a participant
// with an empty id is not added, and a second delayed participant with an id
// already delayed replaces the first.
//
// Order: higher total first. Among equal totals an "enemy" goes before a
// "pc", then the lower tie_priority, then the smaller id text, then the
// earlier added. Where one run of equal totals mixes "enemy", "pc" and some
// third side, every side but "enemy" counts as "pc" in that run, so the
// order is always one consistent order.
//
// After a return, the active position stays where it was: returned after
// the current participant, it is next in line; after the one just before
// the active position, it is current at once; further back, the participant
// before the one that was current becomes current again.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/variant.h"

namespace vellicor {

class PF2eInitiativeTracker : public engine::Object {
 public:
  int64_t round_number = 1;
  int64_t active_index = 0;

  // Data keys `id` (else `name`), `roll`, `modifier`, `side` ("pc",
  // lower-cased), `check` ("perception", lower-cased), `tie_priority`,
  // `reactions_available` (true). Does not change a running order.
  void add_participant(const engine::Dictionary& data);
  // Sorts every added participant into the order; round 1, first active,
  // no one delayed.
  void start_encounter();

  // Copies; changing them changes nothing here.
  engine::Array initiative_order() const;
  // The participant at the active position, or an empty record.
  engine::Dictionary current_participant() const;
  // Next participant (round + 1 after the last), or an empty record.
  engine::Dictionary advance_turn();
  // The current participant leaves the order (reactions off) and waits; the
  // next one is current, without a new round. Its copy, or an empty record.
  engine::Dictionary delay_current();
  // False when `delayed_id` is not delayed or `after_id` is not in the order.
  bool return_delayed_after(std::string_view delayed_id, std::string_view after_id);

  std::string get_class_name() const override { return "PF2eInitiativeTracker"; }

 private:
  std::vector<engine::Dictionary> added_;
  std::vector<engine::Dictionary> order_;
  // Delayed participants in the order of delaying, keyed by their id.
  std::vector<engine::Dictionary> delayed_;
};

}  // namespace vellicor
