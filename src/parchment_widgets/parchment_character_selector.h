// ParchmentCharacterSelector: the parchment panel on which the player picks
// one of a few candidates before the map opens. Each candidate is a dossier
// plate with an ink stick figure: the focused one large in the centre, the
// others smaller at its left and right (the lower index on the left), any
// further ones hidden behind the centre plate. A press on another plate
// focuses it; a press on the focused plate confirms it and emits
// candidate_selected. Candidates are known only by their index.
//
// The focus starts on candidate 1. A selector with fewer than two
// candidates lays out one plate (candidate 0) and holds the focus there: the
// focus is always the index of a laid-out plate, also when the count drops.
#pragma once

#include <string>
#include <vector>

#include "parchment_widgets/parchment_ink_panel.h"

namespace vellicor {

class ParchmentCharacterSelector : public ParchmentInkPanel {
 public:
  ParchmentCharacterSelector();
  explicit ParchmentCharacterSelector(std::string name);
  std::string get_class_name() const override { return "ParchmentCharacterSelector"; }

  // The focused candidate was confirmed.
  engine::Signal<int> candidate_selected;

  int get_candidate_count() const { return candidate_count_; }
  // Counts below 1 lay out as one; the focus moves down onto the last plate
  // when it would stand past it.
  void set_candidate_count(int count);
  engine::Vector2 get_focused_candidate_size() const { return focused_candidate_size_; }
  void set_focused_candidate_size(engine::Vector2 size);
  engine::Vector2 get_side_candidate_size() const { return side_candidate_size_; }
  void set_side_candidate_size(engine::Vector2 size);
  double get_candidate_gap() const { return candidate_gap_; }
  void set_candidate_gap(double gap);

  // Moves the top-left corner to `map_position` (parent's coordinates),
  // clears the confirmation and shows; the focus stays.
  void show_at(engine::Vector2 map_position);
  void hide_selector();
  bool is_showing() const { return is_visible(); }
  int get_focused_candidate_index() const { return _focused_candidate_index; }
  int get_confirmed_candidate_index() const { return _confirmed_candidate_index; }
  int get_hovered_candidate_index() const { return _hovered_candidate_index; }
  // One plate per laid-out candidate, in index order, panel coordinates.
  std::vector<engine::Rect2> get_candidate_rects() const;

  void _ready() override;
  void _unhandled_input(const engine::InputEvent& event) override;
  void _draw() override;

 protected:
  void press_at_screen_position(engine::Vector2 screen_position);
  void hover_at_screen_position(engine::Vector2 screen_position);
  int candidate_index_at(engine::Vector2 local_position) const;
  // Every laid-out index but the focused one, ascending.
  std::vector<int> side_candidate_indices() const;
  void draw_candidate_dossiers();
  void draw_candidate_plate(engine::Rect2 rect, int index);
  void draw_dossier_guides(engine::Rect2 rect, bool focused);
  void draw_stick_candidate(engine::Rect2 rect, int index, bool focused);

  int _focused_candidate_index = 1;
  int _confirmed_candidate_index = -1;
  int _hovered_candidate_index = -1;

 private:
  int laid_out_count() const;
  void hold_focus_on_a_plate();

  int candidate_count_ = 3;
  engine::Vector2 focused_candidate_size_{280.0f, 350.0f};
  engine::Vector2 side_candidate_size_{166.0f, 252.0f};
  double candidate_gap_ = 40.0;
};

}  // namespace vellicor
