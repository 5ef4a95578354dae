/*
 * Collects participant records, sorts them into a turn order when an encounter starts, then moves
 * a position through that order. Delay takes a record out of the order into a waiting list, and a
 * return puts it back behind a named participant. Whose turn it is follows from the active index
 * alone, so an insert or erase in the order can change the current participant. Records added
 * during an encounter wait for the next start.
 */
#include "rules/pf2e_initiative_tracker.h"

#include <algorithm>
#include <string>

#include "rules/pf2e_activity_kit.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Variant;

namespace {

// The facts the order is sorted by, taken once from each record.
struct SortKey {
  int64_t total = 0;
  std::string side;
  int64_t tie_priority = 0;
  std::string id;
  size_t added = 0;  // insertion order
  // Points into added_, so that list must not change while the keys are in use.
  const Dictionary* record = nullptr;
};

// 0 enemy, 1 pc, -1 a side that takes no part in the side rule.
int side_rank(const std::string& side, bool others_are_pc) {
  if (side == "enemy") return 0;
  if (side == "pc" || others_are_pc) return 1;
  return -1;
}

// The order within one run of equal totals. Without all three kinds of side
// this is the side rule, priority, id, insertion: a strict weak order,
// because the side rule then only ever separates "enemy" from "pc".
bool before_in_run(const SortKey& a, const SortKey& b, bool others_are_pc) {
  const int sa = side_rank(a.side, others_are_pc), sb = side_rank(b.side, others_are_pc);
  // A side of rank -1 skips this rule and is placed by priority, even against an enemy.
  if (sa >= 0 && sb >= 0 && sa != sb) return sa < sb;
  if (a.tie_priority != b.tie_priority) return a.tie_priority < b.tie_priority;
  if (a.id != b.id) return a.id < b.id;
  // Insertion numbers differ, so no two keys tie and the unstable std::sort still has one possible
  // result.
  return a.added < b.added;
}

}  // namespace

void PF2eInitiativeTracker::add_participant(const Dictionary& data) {
  // An `id` key holding a text or number wins, even empty; one of another
  // kind is no id, and the name stands in.
  const Variant* id_value = rules::find(data, "id");
  const bool has_id = id_value && (id_value->string_ptr() || id_value->is_number());
  const std::string id = has_id ? rules::id_text(*id_value) : rules::id_text(data, "name");
  if (id.empty()) return;
  const int64_t roll = rules::whole_number(data, "roll");
  const int64_t modifier = rules::whole_number(data, "modifier");
  added_.push_back(Dictionary{
      {"id", id},
      {"roll", roll},
      {"modifier", modifier},
      {"side", rules::normalized(data, "side", rules::TextNorm::LOWER_UNTRIMMED, "pc")},
      {"check", rules::normalized(data, "check", rules::TextNorm::LOWER_UNTRIMMED, "perception")},
      {"tie_priority", rules::whole_number(data, "tie_priority")},
      {"reactions_available", rules::flag(data, "reactions_available", true)},
      {"total", roll + modifier}});
}

// added_ is kept, so a second start brings back every added participant, delayed ones included,
// with the reactions they were added with.
void PF2eInitiativeTracker::start_encounter() {
  std::vector<SortKey> keys;
  keys.reserve(added_.size());
  for (size_t i = 0; i < added_.size(); ++i) {
    const Dictionary& p = added_[i];
    keys.push_back({p.get_int("total"), p.get_string("side"), p.get_int("tie_priority"),
                    p.get_string("id"), i, &p});
  }
  std::stable_sort(keys.begin(), keys.end(),
                   [](const SortKey& a, const SortKey& b) { return a.total > b.total; });
  for (auto run = keys.begin(); run != keys.end();) {
    auto end =
        std::find_if(run, keys.end(), [&](const SortKey& k) { return k.total != run->total; });
    // The sides in a run must be known before it is sorted, hence the second pass. Take an enemy
    // with priority 5, a pc with 1 and an "npc" with 3: the enemy beats the pc by side, the pc
    // beats the npc and the npc beats the enemy by priority, a circle std::sort must not be given.
    // Counting the npc as a pc yields enemy, pc, npc.
    bool enemy = false, pc = false, other = false;
    for (auto it = run; it != end; ++it) {
      enemy = enemy || it->side == "enemy";
      pc = pc || it->side == "pc";
      other = other || (it->side != "enemy" && it->side != "pc");
    }
    const bool others_are_pc = enemy && pc && other;
    std::sort(run, end, [&](const SortKey& a, const SortKey& b) {
      return before_in_run(a, b, others_are_pc);
    });
    run = end;
  }
  order_.clear();
  for (const SortKey& k : keys) order_.push_back(*k.record);
  round_number = 1;
  active_index = 0;
  delayed_.clear();
}

Array PF2eInitiativeTracker::initiative_order() const {
  Array out;
  for (const Dictionary& p : order_) out.push_back(p);
  return out;
}

Dictionary PF2eInitiativeTracker::current_participant() const {
  if (active_index < 0 || active_index >= int64_t(order_.size())) return Dictionary();
  return order_[size_t(active_index)];
}

Dictionary PF2eInitiativeTracker::advance_turn() {
  if (order_.empty()) return Dictionary();
  // With three participants, index 2 steps to 3, wraps to 0 and starts the next round.
  if (++active_index >= int64_t(order_.size())) {
    active_index = 0;
    round_number = rules::clamp_number(round_number + 1);
  }
  return current_participant();
}

Dictionary PF2eInitiativeTracker::delay_current() {
  if (order_.empty()) return Dictionary();
  if (active_index < 0 || active_index >= int64_t(order_.size())) active_index = 0;
  Dictionary waiting = order_[size_t(active_index)];
  waiting.set("reactions_available", false);
  const std::string id = waiting.get_string("id");
  std::erase_if(delayed_, [&](const Dictionary& d) { return d.get_string("id") == id; });
  delayed_.push_back(waiting);
  // The erase moves the next participant onto the same index, so no step is needed: if B delays in
  // A, B, C, index 1 now holds C. If the last one delays, the index wraps to 0.
  order_.erase(order_.begin() + active_index);
  if (active_index >= int64_t(order_.size())) active_index = 0;
  return waiting;
}

bool PF2eInitiativeTracker::return_delayed_after(std::string_view delayed_id,
                                                 std::string_view after_id) {
  auto waiting = std::find_if(delayed_.begin(), delayed_.end(), [&](const Dictionary& d) {
    return d.get_string("id") == delayed_id;
  });
  if (waiting == delayed_.end()) return false;
  auto after = std::find_if(order_.begin(), order_.end(),
                            [&](const Dictionary& d) { return d.get_string("id") == after_id; });
  // Both lookups come before any change, so a failed return leaves both lists as they were.
  if (after == order_.end()) return false;
  Dictionary back = *waiting;
  back.set("reactions_available", true);
  order_.insert(after + 1, back);
  delayed_.erase(waiting);
  return true;
}

}  // namespace vellicor
