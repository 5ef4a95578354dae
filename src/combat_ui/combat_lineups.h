// The two rows of unit marks on the battle stage: CombatPartyLineup holds
// the heroes' CombatCharacterMark children, CombatEnemyLineup the enemies'
// CombatEnemyMark children (other children are ignored; a mark's rank is
// its place among its lineup's marks, gathered anew by every call).
//
// Each lineup stands every mark on its combatant's grid tile, or without a
// tile at its rank position along the stage, scales and stacks the marks by
// rank, copies hit points from the encounter model and lights the turn
// shadow of the mark whose label is the active turn's name. The enemy
// lineup also keeps the targetable ids and the selected target and answers
// which targetable enemy lies under a tap.
//
// The lineups ask their host (the node at `background_path`, by default the
// parent, as a CombatStageHost) for the stage and the tiles, and share its
// coordinates: a lineup sits at the host's origin, unscaled.
#pragma once

#include <string>
#include <vector>

#include "engine/canvas/node_2d.h"
#include "engine/core/variant.h"

namespace vellicor {

class CombatCharacterMark;
class CombatEnemyMark;
class CombatEncounterState;
class CombatStageHost;
class CombatUnitMark;

class CombatLineup : public engine::Node2D {
 public:
  std::string background_path = "..";
  double baseline_from_stage_bottom = 50.0;

  // Hit points from each mark's combatant snapshot ("current_hp", 0 when
  // absent; "max_hp", 1 when absent). Nothing without an encounter; marks
  // with an empty id or an empty snapshot keep their health.
  void apply_encounter_state(const CombatEncounterState* encounter_state);

  void _ready() override;

 protected:
  explicit CombatLineup(std::string name) : engine::Node2D(std::move(name)) {}
  struct RankTables {
    std::vector<double> x_ratios;
    std::vector<double> y_offsets;  // empty: no offsets
    std::vector<double> scales;
  };
  // The lineup's marks in child order.
  virtual std::vector<engine::Node2D*> mark_nodes() const = 0;
  virtual const RankTables& rank_tables() const = 0;
  virtual void sync_turn_shadows() = 0;
  void layout_marks();
  CombatStageHost* host() const;

 private:
  bool subscribed_ = false;
};

class CombatPartyLineup : public CombatLineup {
 public:
  static constexpr double RANK_X_RATIOS[4] = {0.12, 0.22, 0.33, 0.44};
  static constexpr double RANK_SCALES[4] = {0.92, 0.98, 1.06, 0.96};

  CombatPartyLineup();
  explicit CombatPartyLineup(std::string name);
  std::string get_class_name() const override { return "CombatPartyLineup"; }

  std::vector<CombatCharacterMark*> get_marks() const;
  // The turn controller's turn_changed; the name counts for a "friendly" turn.
  void apply_active_turn(int64_t active_index, const engine::Dictionary& active_turn);
  void set_active_character_name(const std::string& character_name);
  const std::string& get_active_character_name() const { return active_name_; }
  void layout_characters() { layout_marks(); }

 protected:
  std::vector<engine::Node2D*> mark_nodes() const override;
  const RankTables& rank_tables() const override;
  void sync_turn_shadows() override;

 private:
  std::string active_name_;
};

class CombatEnemyLineup : public CombatLineup {
 public:
  static constexpr double RANK_X_RATIOS[5] = {0.88, 0.78, 0.68, 0.58, 0.49};
  static constexpr double RANK_Y_OFFSETS[5] = {0.0, -8.0, 3.0, -5.0, 5.0};
  static constexpr double RANK_SCALES[5] = {1.02, 0.96, 0.91, 0.87, 0.83};

  CombatEnemyLineup();
  explicit CombatEnemyLineup(std::string name);
  std::string get_class_name() const override { return "CombatEnemyLineup"; }

  std::vector<CombatEnemyMark*> get_marks() const;
  // The turn controller's turn_changed; the name counts for an "enemy" turn.
  void apply_active_turn(int64_t active_index, const engine::Dictionary& active_turn);
  void set_active_enemy_name(const std::string& enemy_name);
  const std::string& get_active_enemy_name() const { return active_name_; }
  void layout_enemies() { layout_marks(); }

  // The ids as text, in order; a selection not among them is dropped.
  void set_targetable_enemy_ids(const engine::Array& enemy_ids);
  void clear_targetable_enemy_ids();
  // Trimmed; an id that is not targetable counts as "".
  void set_selected_target_id(const std::string& enemy_id);
  const std::vector<std::string>& get_targetable_enemy_ids() const { return targetable_ids_; }
  const std::string& get_selected_target_id() const { return selected_id_; }
  // The first targetable mark under the point, front (last child) to back;
  // "" when there is none.
  std::string get_enemy_id_at_screen_position(engine::Vector2 screen_position) const;

 protected:
  std::vector<engine::Node2D*> mark_nodes() const override;
  const RankTables& rank_tables() const override;
  void sync_turn_shadows() override;

 private:
  bool is_targetable_id(const std::string& id) const;
  void sync_target_marks();

  std::string active_name_;
  std::vector<std::string> targetable_ids_;
  std::string selected_id_;
};

}  // namespace vellicor
