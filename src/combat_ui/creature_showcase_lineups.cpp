/*
 * Puts two lineups and a control node under the given root. The control node fills the lineups
 * with marks once it is ready, then turns key presses into calls on every mark and a primary press
 * into the selected enemy. A freeze is a countdown that the control node runs down itself, frame
 * by frame.
 */
#include "combat_ui/creature_showcase_lineups.h"
#include "combat/combat_demo_roster.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "combat_ui/combat_character_mark.h"
#include "combat_ui/combat_enemy_mark.h"
#include "combat_ui/combat_lineups.h"
#include "combat_ui/combat_unit_mark_builders.h"
#include "engine/input/input_event.h"
#include "engine/input/pointer_event.h"
#include "engine/scene/viewport.h"

namespace vellicor {

namespace {

constexpr double FREEZE_SECONDS = 0.5;

// Rebuilds the marks and routes the keys and taps to them.
class ShowcaseControls : public engine::Node {
 public:
  // Both pointers are borrowed and used without null checks, so the lineups must exist before this
  // node and outlive its use of them.
  ShowcaseControls(CombatPartyLineup* party, CombatEnemyLineup* enemies)
      : engine::Node("ShowcaseControls"), party_(party), enemies_(enemies) {}

  void _ready() override {
    rebuild();
    set_process(true);
  }

  void _process(double delta) override {
    // A positive countdown means a freeze is running, so the thaw is sent once, on the frame that
    // reaches zero. With frames of 0.2 s, 0.5 goes to 0.3, 0.1 and -0.1, and the marks thaw on the
    // third.
    if (freeze_left_ <= 0.0) return;
    freeze_left_ -= delta;
    if (freeze_left_ <= 0.0)
      for_each_mark([](CombatUnitMark& m) { m.set_combat_animation_frozen(false); });
  }

  void _unhandled_input(const engine::InputEvent& event) override {
    if (const auto* key = dynamic_cast<const engine::InputEventKey*>(&event)) {
      // Releases and key repeats are dropped, so holding a key does not start its action again and
      // again.
      if (!key->pressed || key->echo) return;
      switch (key->keycode) {
        case engine::Key::A:
          for_each_mark([](CombatUnitMark& m) { m.play_attack(); });
          break;
        case engine::Key::D:
          for_each_mark([](CombatUnitMark& m) { m.play_take_damage(); });
          break;
        case engine::Key::K:
          for_each_mark([](CombatUnitMark& m) { m.play_death(); });
          break;
        case engine::Key::F:
          // Pressing the key again during a freeze starts the full time over.
          freeze_left_ = FREEZE_SECONDS;
          for_each_mark([](CombatUnitMark& m) { m.set_combat_animation_frozen(true); });
          break;
        case engine::Key::R:
          // Not inside the input dispatch, which may still walk the old marks.
          call_deferred([this] { rebuild(); });
          break;
        default:
          // Other keys leave before handled(), so the viewport is not told that they were used.
          return;
      }
      handled();
      return;
    }
    const std::optional<engine::PointerEvent> pointer = engine::read_pointer(event);
    if (!pointer || !pointer->is_primary_press()) return;
    const std::string id = enemies_->get_enemy_id_at_screen_position(pointer->position);
    // A press that hits no targetable enemy keeps the current selection and stays unhandled.
    if (!id.empty()) {
      enemies_->set_selected_target_id(id);
      handled();
    }
  }

 private:
  void handled() {
    if (engine::Viewport* viewport = get_viewport()) viewport->set_input_as_handled();
  }

  template <typename F>
  void for_each_mark(F fn) {
    for (CombatCharacterMark* m : party_->get_marks()) fn(*m);
    for (CombatEnemyMark* m : enemies_->get_marks()) fn(*m);
  }

  // Marks are made anew: set-up (the figure, the burst) runs only once.
  void rebuild() {
    // The countdown belonged to the old marks; left running, it would send a thaw to the new ones.
    freeze_left_ = 0.0;
    for (CombatCharacterMark* m : party_->get_marks()) party_->remove_child(m);
    for (CombatEnemyMark* m : enemies_->get_marks()) enemies_->remove_child(m);
    for (int i = 0; i < 4; ++i) {
      CharacterMarkOptions o = roster_hero_mark_options(i);
      o.use_melee_animation = i == 0;
      party_->add_child(make_character_mark(o));
    }
    engine::Array ids;
    for (int i = 0; i < 4; ++i) {
      enemies_->add_child(make_enemy_mark(roster_blob_mark_options(i)));
      ids.push_back(CombatDemoRoster::BLOBS[i].id);
    }
    // The ids are set once the marks they name are children, and the layouts come last so that
    // they place the full set.
    enemies_->set_targetable_enemy_ids(ids);
    party_->layout_characters();
    enemies_->layout_enemies();
  }

  CombatPartyLineup* party_;
  CombatEnemyLineup* enemies_;
  double freeze_left_ = 0.0;
};

}  // namespace

void add_showcase_lineups(engine::Node& showcase) {
  // The lineups go in first because the controls need their pointers, and rebuild() uses both as
  // soon as the controls are ready.
  auto* party = showcase.add_child(std::make_unique<CombatPartyLineup>());
  auto* enemies = showcase.add_child(std::make_unique<CombatEnemyLineup>());
  showcase.add_child(std::make_unique<ShowcaseControls>(party, enemies));
}

}  // namespace vellicor
