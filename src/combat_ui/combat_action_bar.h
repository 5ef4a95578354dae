// CombatActionBar: the row of action buttons in the combat HUD. A parchment
// button bar whose buttons are named by action ids and laid out as a grid
// of up to five columns, drawn as ink cells with icons (a drawn sketch where
// an icon picture is missing), and which describes each action for the
// hover panel. It knows nothing of turns or availability: the scene root
// refuses what the active combatant cannot do.
//
// Grid units are panel units: cells 52 on a side, 14 apart, inside a
// padding of 20 across and 16 down; rows start at the left margin, so a
// short last row leaves its free space on the right.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "combat_ui/action_description.h"
#include "engine/core/variant.h"
#include "parchment_widgets/parchment_button_bar.h"

namespace vellicor::engine {
class Texture;
}

namespace vellicor {

class CombatActionBar : public ParchmentButtonBar {
 public:
  static constexpr const char* DEFAULT_ACTION_IDS[5] = {"stride", "step", "strike", "demoralize",
                                                        "trip"};
  static constexpr int ACTION_GRID_MAX_COLUMNS = 5;
  static constexpr engine::Vector2 ACTION_GRID_MIN_PANEL_SIZE{236.0f, 84.0f};
  static constexpr engine::Vector2 ACTION_GRID_PADDING{20.0f, 16.0f};
  static constexpr double ACTION_GRID_VERTICAL_OFFSET = 10.0;
  static constexpr double ACTION_BUTTON_SIZE = 52.0;
  static constexpr double ACTION_BUTTON_GAP = 14.0;
  static constexpr double ACTION_ICON_DRAW_SIZE = 44.0;
  static constexpr double ACTION_ICON_FADE_ALPHA = 0.88;

  CombatActionBar();
  explicit CombatActionBar(std::string name);
  std::string get_class_name() const override { return "CombatActionBar"; }

  // A press on a button with an action.
  engine::Signal<std::string> action_requested;
  // The hovered button changed: its action, "" when the pointer left the buttons.
  engine::Signal<std::string> action_hovered;

  // Each entry becomes its text form, stripped of surrounding blanks; empty
  // ones are dropped, order and repeats stay.
  void set_action_ids(const engine::Array& action_ids);
  void set_action_ids(const std::vector<std::string>& action_ids);
  std::vector<std::string> get_action_ids() const { return action_ids_; }
  // "" outside the list.
  std::string action_id_for_button(int button_index) const;
  std::string get_hovered_action_id() const;
  // An empty record for an empty id; the table's row, or the capitalised id
  // as the title for an action without one; action_id always set.
  static ActionDescription get_action_description(const std::string& action_id);
  static std::map<std::string, std::string> get_action_icon_paths();
  // Whether an icon picture loaded for the action (else it has a sketch or nothing).
  bool has_action_icon(const std::string& action_id) const;

  // An inert bar (the battle is over) rests faded: no hover or press lights
  // a button, and it requests and describes no action. Going inert clears
  // the hover report ("").
  void set_inert(bool inert);
  bool is_inert() const { return inert_; }
  // A busy bar (the dice on the table have not shown their faces yet) is
  // drawn half faded and holds its presses without requesting an action;
  // hovering still describes the actions.
  void set_busy(bool busy);
  bool is_busy() const { return busy_; }

  // The grid's panel size for `count` buttons.
  static engine::Vector2 action_grid_panel_size(int count);
  std::vector<engine::Rect2> get_button_rects() override;

  void _ready() override;
  void _unhandled_input(const engine::InputEvent& event) override;
  void _draw() override;

 protected:
  void on_button_pressed(int button_index);
  void on_button_hovered(int button_index);
  void load_action_icons();
  void draw_action_cell(engine::Rect2 rect, int button_index);
  void draw_action_icon(engine::Rect2 rect, const std::string& action_id);
  // The ink sketch of the five known actions; false for any other.
  bool draw_action_sketch(engine::Vector2 centre, const std::string& action_id);

 private:
  void apply_action_ids(std::vector<std::string> ids);
  void apply_rest_look();

  std::vector<std::string> action_ids_;
  bool inert_ = false;
  bool busy_ = false;
  std::map<std::string, std::shared_ptr<engine::Texture>> action_icons_;
};

}  // namespace vellicor
