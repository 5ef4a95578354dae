// The forge screen's HUD as its state says: the layout applied to the
// nodes, the outline nodes, the labels' texts and the buttons' states; and
// the forge scene that provides them.
#include <algorithm>

#include "engine/canvas/line_2d.h"
#include "engine/canvas/node_2d.h"
#include "engine/canvas/polygon_2d.h"
#include "engine/core/text.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "forge_ui/blacksmith_forge_reaction_presenter.h"
#include "forge_ui/forge_palette.h"
#include "forge_ui/procedural_sword_forge.h"

namespace vellicor {

using engine::Button;
using engine::Color;
using engine::Label;
using engine::Rect2;
using engine::Vector2;
using P = ForgePalette;

namespace {

// Upper case for the first letter of each word, lower for the rest;
// underscores break words.
std::string capitalised(const std::string& text) {
  return engine::capitalize_words(engine::lower(text));
}

}  // namespace

BlacksmithForgeReactionPresenter* ProceduralSwordForge::reaction() const {
  return get_node_as<BlacksmithForgeReactionPresenter>("HUD/BlacksmithReaction");
}

Label* ProceduralSwordForge::toast_label() const {
  return hud_node<Label>("FeedbackLabel");
}

Label* ProceduralSwordForge::popup_label() const {
  return hud_node<Label>("ImpactFeedbackLabel");
}

void ProceduralSwordForge::layout_interface() {
  // The rectangles are worked out first, since all the steps below read them. The order has to
  // stay when a step is added.
  layout_.lay_out(get_size());
  hold_.reset_gauge(layout_.anvil);
  layout_.place_hud(*this);
  place_toast();
  layout_.fit_blade(model_.get_target_polygon(), model_.get_polygon());
  // The gauge was reset to the anvil above, so a hold that is running during a resize needs it
  // placed again from its origin.
  if (hold_.active()) hold_.place_gauge(hold_.origin(), layout_);
}

void ProceduralSwordForge::place_toast() {
  if (Label* toast = toast_label()) {
    // The rectangle depends on the message and on whether there is a final result, passed as null
    // until one exists. It therefore has to be worked out again when either changes, not only on a
    // resize.
    const Rect2 r = layout_.toast_rect(effects_.toast_message(), toast,
                                       final_result_ ? &*final_result_ : nullptr);
    toast->set_position(r.position);
    toast->set_size(r.size);
  }
}

// Brings the outline nodes in line with the model, and has to run after a change of the blade's
// shape. Without the live polygon node or a valid layout it leaves everything untouched.
void ProceduralSwordForge::sync_geometry_nodes() {
  auto* live_fill = get_node_as<engine::Polygon2D>("LiveBladePolygon");
  if (!live_fill || !layout_.valid) return;
  // Fitted again before the conversion, so that both outlines and the crack markers share one
  // mapping for the current shape.
  layout_.fit_blade(model_.get_target_polygon(), model_.get_polygon());
  std::vector<Vector2> target = layout_.to_screen(model_.get_target_polygon());
  std::vector<Vector2> live = layout_.to_screen(model_.get_polygon());
  if (auto* fill = get_node_as<engine::Polygon2D>("TargetBladeFill")) {
    fill->set_visible(show_target_outline);
    fill->set_polygon(target);
    fill->set_color(P::COLOR_TARGET_FILL.with_alpha(show_target_outline ? 0.24 : 0.0));
  }
  if (auto* outline = get_node_as<engine::Line2D>("TargetBladeOutline")) {
    outline->set_visible(show_target_outline);
    std::vector<Vector2> closed = target;
    // A line node does not join its ends by itself, so the first point is repeated at the end; the
    // polygon nodes need no such point.
    if (!closed.empty()) closed.push_back(closed.front());
    outline->set_points(closed);
    // Dimmed to 0.88 of its usual alpha while a strike is held.
    outline->set_default_color(
        P::COLOR_TARGET.with_alpha(hold_.active() ? TARGET_FLAT_ALPHA * 0.88 : TARGET_FLAT_ALPHA));
    outline->set_width(2.0);
    outline->set_antialiased(true);
  }
  live_fill->set_polygon(live);
  // Almost transparent: the node carries the live shape, but its fill adds next to nothing to the
  // picture.
  live_fill->set_color(Color(1, 1, 1, 0.02));
  if (auto* outline = get_node_as<engine::Line2D>("LiveBladeOutline")) {
    std::vector<Vector2> closed = live;
    if (!closed.empty()) closed.push_back(closed.front());
    outline->set_points(closed);
    outline->set_default_color(ForgePalette::blade_edge_color(model_.get_heat()));
    outline->set_width(2.2);
    outline->set_antialiased(true);
  }
  // Last, because the markers are placed through the layout that was fitted above.
  rebuild_marker_nodes();
}

void ProceduralSwordForge::rebuild_marker_nodes() {
  engine::Node* layer = get_node_or_null("ForgeMarkers");
  if (!layer || !layout_.valid) return;
  ForgeStrikeEffects::rebuild_crack_markers(*layer, model_.current_cracks(), layout_);
}

// Refreshes only what follows from the heat, and the labels. The points stay as they are, so a
// change of shape needs sync_geometry_nodes instead.
void ProceduralSwordForge::update_visual_state() {
  auto* live_fill = get_node_as<engine::Polygon2D>("LiveBladePolygon");
  if (!live_fill) return;
  live_fill->set_color(Color(1, 1, 1, 0.02));
  if (auto* outline = get_node_as<engine::Line2D>("LiveBladeOutline"))
    outline->set_default_color(ForgePalette::blade_edge_color(model_.get_heat()));
  update_labels();
}

void ProceduralSwordForge::update_labels() {
  Label* state_label = hud_node<Label>("StateLabel");
  // The state label stands for the whole HUD here: without it the toast, instruction and result
  // are not updated either.
  if (!state_label) return;
  // Placed again on each update, since a new message can need a box of another size.
  place_toast();
  if (Label* toast = toast_label()) {
    toast->set_text(effects_.toast_message());
    toast->add_theme_color_override("font_color", effects_.toast_color());
    toast->set_visible(effects_.toast_visible());
  }
  if (Label* instruction = hud_node<Label>("InstructionLabel")) {
    std::string text;
    // The first true case wins, so a finished blade asks for a reset even if it is broken, and a
    // held strike hides the hint for the current mode.
    if (is_finished()) {
      text = "Tap reset to forge another blade";
    } else if (model_.is_broken()) {
      text = "Blade broken";
    } else if (hold_.active()) {
      text = "Release to strike";
    } else if (model_.is_edge_strike_enabled()) {
      text = "Hold steel • edge presses down";
    } else {
      text = "Hold steel • face spreads";
    }
    instruction->set_text(text);
  }
  state_label->show();
  if (show_debug_state) {
    state_label->set_text(engine::format(
        "HEAT %3.0f%%  •  BODY %3.0f%%  •  CRACKS %d  •  HITS %d\nTHICKNESS %3.0f%%  •  LOSS "
        "%2.0f%%",
        model_.get_heat() * 100.0, model_.structural_integrity() * 100.0, model_.crack_count(),
        model_.strike_count(), model_.average_thickness_ratio() * 100.0,
        model_.get_material_loss() * 100.0));
  } else {
    state_label->set_text(model_.is_edge_strike_enabled() ? "EDGE PRESS" : "FLAT SPREAD");
  }
  // The debug text has two lines and needs the taller box; the width set by the layout is kept.
  state_label->set_size(Vector2(state_label->get_size().x, show_debug_state ? 58 : 42));
  if (Label* result = hud_node<Label>("ResultLabel")) {
    // Visibility follows the finished state, while the text changes only when a result exists.
    result->set_visible(is_finished());
    if (final_result_) {
      const ForgeResult& r = *final_result_;
      result->set_text(engine::format(
          "%s\n%s  •  Integrity %.0f%%  •  Cracks %d", r.broken ? "BLADE BROKE" : "BLADE FINISHED",
          capitalised(r.weapon_class), r.structural_integrity * 100.0, r.crack_count));
    }
    // A summary wrapped onto more lines than its box holds (a narrow
    // window) grows the box upward, its last line above the anvil's rim.
    const double lines = double(result->get_line_count()) * result->get_line_height();
    // Measured after the new text is set, so the line count belongs to it. Two lines of 20 pixels
    // stay in the usual 52; three of 24 make the box 72 high.
    const double height = std::max(52.0, lines);
    // The smaller y is the higher place, so the box can move up from its layout position but not
    // down. With the anvil ending at 500 and 72 pixels of text, the top is at most 414.
    const double top =
        std::min(double(layout_.result_label.position.y), layout_.anvil.end().y - 14.0 - lines);
    result->set_position(Vector2(result->get_position().x, top));
    result->set_size(Vector2(result->get_size().x, height));
  }
}

void ProceduralSwordForge::update_button_state() {
  // During a hold all the buttons are locked, so that nothing can change the blade between press
  // and release. Once the blade is finished only the reset stays open.
  const bool locked = is_finished() || hold_.active();
  if (Button* b = hud_node<Button>("ReheatButton")) {
    b->set_text("HEAT");
    b->set_disabled(locked);
  }
  if (Button* b = hud_node<Button>("FinishButton")) {
    b->set_text("DONE");
    b->set_disabled(locked);
  }
  if (Button* b = hud_node<Button>("ResetButton")) {
    b->set_text("RESET");
    b->set_disabled(hold_.active());
  }
  if (Button* b = hud_node<Button>("EdgeModeButton")) {
    const bool edge = model_.is_edge_strike_enabled();
    // The text names the mode that a press would switch to, not the current one; the pressed state
    // and the colour show the current one.
    b->set_text(edge ? "HIT FLAT" : "HIT EDGE");
    b->set_disabled(locked);
    b->set_visible(!is_finished());
    b->set_toggle_mode(true);
    // Copies the model's mode to the button without a signal, so a refresh does not act like a
    // press and switch the mode again.
    b->set_pressed_no_signal(edge);
    b->add_theme_color_override("font_color", edge ? P::COLOR_EDGE_ARROW : P::COLOR_TEXT);
    b->add_theme_color_override("font_pressed_color", edge ? P::COLOR_EDGE_ARROW : P::COLOR_TEXT);
  }
  if (Button* b = hud_node<Button>("HammerButton")) {
    // Hidden and disabled on each refresh, whatever the state of the forge.
    b->hide();
    b->set_disabled(true);
  }
}

std::unique_ptr<engine::Node> build_procedural_sword_forge_scene() {
  return build_procedural_sword_forge_scene_around(std::make_unique<ProceduralSwordForge>());
}

// Takes a forge made by the caller, so that a derived one can get the same children, adds them and
// hands the ownership back.
std::unique_ptr<engine::Node> build_procedural_sword_forge_scene_around(
    std::unique_ptr<ProceduralSwordForge> forge) {
  // The names are the paths by which the methods above look up their nodes. They test for a
  // missing node and skip it, so a renamed child would stop updating without an error.
  forge->create_child<engine::Polygon2D>("TargetBladeFill");
  forge->create_child<engine::Line2D>("TargetBladeOutline");
  forge->create_child<engine::Polygon2D>("LiveBladePolygon");
  forge->create_child<engine::Line2D>("LiveBladeOutline");
  forge->create_child<engine::Node2D>("ForgeMarkers");
  auto* hud = forge->create_child<engine::Control>("HUD");
  // The HUD itself ignores the mouse, so that it does not catch presses meant for the blade
  // beneath it.
  hud->set_mouse_filter(engine::Control::MOUSE_FILTER_IGNORE);
  hud->create_child<BlacksmithForgeReactionPresenter>("BlacksmithReaction");
  hud->create_child<Label>("TitleLabel", "Forge");
  hud->create_child<Label>("InstructionLabel");
  hud->create_child<Label>("FeedbackLabel");
  hud->create_child<Label>("ImpactFeedbackLabel", "IMPACT");
  hud->create_child<Label>("StateLabel");
  hud->create_child<Label>("ResultLabel");
  hud->create_child<Button>("ReheatButton", "HEAT");
  hud->create_child<Button>("FinishButton", "DONE");
  hud->create_child<Button>("ResetButton", "RESET");
  hud->create_child<Button>("EdgeModeButton", "HIT EDGE");
  hud->create_child<Button>("HammerButton");
  return forge;
}

}  // namespace vellicor
