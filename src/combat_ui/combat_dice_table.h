// The battle's dice table: the "DiceRollOverlay" child that shows the dice
// of a spent action, made on first use while the dice are on (above the
// stage, z 80, laid out over it), its table kept clear of the blow it
// rolls for and of as many bystanders as the stage allows. While the dice
// are off there is no table: every query answers "none" or a hidden roll.
//
// Rectangles are viewport pixels; the marks' bounds come from the lineups
// under the stage node.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "combat/combat_action_result.h"
#include "engine/core/signal.h"
#include "engine/core/variant.h"
#include "engine/scene/node.h"

namespace vellicor::engine {
class Node2D;
class ShaderMaterial;
}  // namespace vellicor::engine

namespace vellicor {

class CombatDiceRollOverlay;
class CombatLayout;

class CombatDiceTable {
 public:
  class Collaborators {
   public:
    virtual ~Collaborators() = default;
    // The battle's setting: whether spent actions show their dice at all.
    virtual bool are_dice_shown() const = 0;
    virtual const std::shared_ptr<engine::ShaderMaterial>& get_mark_material() const = 0;
    // The node the overlay and the lineups stand under.
    virtual engine::Node2D& get_stage_node() = 0;
  };

  CombatDiceTable(Collaborators& collaborators, const CombatLayout& layout)
      : collab_(collaborators), layout_(layout) {}

  // Emitted when a roll goes on the table: the action bar rests while it
  // tumbles.
  engine::Signal<> roll_shown;

  // The overlay, made when missing; null while the dice are off.
  CombatDiceRollOverlay* overlay();
  // The overlay while the dice are on and it exists; never made here.
  CombatDiceRollOverlay* find() const;
  // `visible` false and no dice while the dice are off; else its snapshot.
  engine::Dictionary snapshot();
  void advance(double delta);
  // Shows the dice of a spent action's result, clear of its two units;
  // false when it has none or the dice are off.
  bool show_for_result(const ActionResult& result);
  bool show_for_result(const engine::Dictionary& result);
  // Dice on the table that have not shown their faces yet.
  bool is_tumbling() const;
  // The one who rolls and the one struck while their roll shows; empty
  // once it has hidden.
  std::vector<std::string> units_showing() const;
  // After the stage or the units moved (a resize, a turn of the phone):
  // the overlay over the stage as it is now, its table clear of the units
  // of the roll on it where they stand now. Nothing while there is no
  // overlay.
  void place_on_stage();
  // The mark material to an overlay already there while the dice are on,
  // none while they are off; no overlay is made for it.
  void share_material() const;

 private:
  bool show(const engine::Dictionary& roll, const std::string& actor_id,
            const std::string& target_id);
  // The roll's two units and the others standing, to the overlay.
  void keep_units_clear(CombatDiceRollOverlay& table) const;

  Collaborators& collab_;
  const CombatLayout& layout_;
  engine::NodeRef<CombatDiceRollOverlay> overlay_;
  // The units of the roll shown last.
  std::string actor_id_, target_id_;
};

}  // namespace vellicor
