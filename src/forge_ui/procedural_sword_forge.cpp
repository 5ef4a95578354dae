#include "forge_ui/procedural_sword_forge.h"

#include <cmath>

#include "casting/pour_result.h"
#include "engine/canvas/line_2d.h"
#include "engine/canvas/node_2d.h"
#include "engine/canvas/polygon_2d.h"
#include "engine/core/math.h"
#include "engine/core/text.h"
#include "engine/input/input_event.h"
#include "engine/scene/viewport.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "forge_ui/blacksmith_forge_reaction_presenter.h"

namespace vellicor {

using engine::Array;
using engine::Color;
using engine::Dictionary;
using engine::Variant;
using engine::Vector2;

const Color ProceduralSwordForge::COLOR_TEXT = Color::from_hex("f4dfb5");
const Color ProceduralSwordForge::COLOR_TEXT_DIM = Color::from_hex("c4a989");
const Color ProceduralSwordForge::COLOR_DAMAGE = Color::from_hex("e34f48");
const Color ProceduralSwordForge::COLOR_CRITICAL = Color::from_hex("ff5c4f");
const Color ProceduralSwordForge::COLOR_HARD_POWER = Color::from_hex("ef743f");
const Color ProceduralSwordForge::COLOR_MEDIUM_POWER = Color::from_hex("e9c557");
const Color ProceduralSwordForge::COLOR_LIGHT_POWER = Color::from_hex("79d8e6");
const Color ProceduralSwordForge::COLOR_LIVE_ORANGE = Color::from_hex("f07628");
const Color ProceduralSwordForge::COLOR_LIVE_YELLOW = Color::from_hex("ffd778");
const Color ProceduralSwordForge::COLOR_TARGET = Color::from_hex("8bd7e2");
const Color ProceduralSwordForge::COLOR_TARGET_FILL = Color::from_hex("4ab7ca22");
const Color ProceduralSwordForge::COLOR_EDGE_ARROW = Color::from_hex("ffd35a");
const Color ProceduralSwordForge::COLOR_STRESS = Color::from_hex("d85a55");

namespace {

// The sparks' generator runs on its own seed beside the model's; the sum
// wraps at the int64 ends, where a plain one would overflow.
uint64_t visual_seed(int64_t seed) {
  return uint64_t(engine::wrap_add(seed, 717));
}

}  // namespace

ProceduralSwordForge::ProceduralSwordForge() : engine::Control("ProceduralSwordForge") {
  set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  set_focus_mode(FOCUS_CLICK);
  set_mouse_filter(MOUSE_FILTER_STOP);
  set_process(false);
  feedback_color_ = COLOR_TEXT;
}

ProceduralSwordForge::~ProceduralSwordForge() = default;

BlacksmithForgeReactionPresenter* ProceduralSwordForge::reaction() const {
  return get_node_as<BlacksmithForgeReactionPresenter>("HUD/BlacksmithReaction");
}

void ProceduralSwordForge::_ready() {
  set_process(true);
  set_process_input(true);
  set_process_unhandled_input(true);
  set_mouse_filter(MOUSE_FILTER_STOP);
  visual_rng_.set_seed(visual_seed(simulation_seed));

  if (auto* b = hud_node<engine::Button>("ReheatButton"))
    b->pressed.connect(this, [this] { reheat_blade(); });
  if (auto* b = hud_node<engine::Button>("FinishButton"))
    b->pressed.connect(this, [this] { finish_forging(); });
  if (auto* b = hud_node<engine::Button>("ResetButton"))
    b->pressed.connect(this, [this] { reset_forge(); });
  if (auto* b = hud_node<engine::Button>("EdgeModeButton"))
    b->pressed.connect(this, [this] { toggle_edge_strike_mode(); });
  if (auto* b = hud_node<engine::Button>("HammerButton"))
    b->pressed.connect(this, [this] { strike_at_current_power(); });
  style_controls();
  layout_interface();
  last_size_ = get_size();
  view_ready_ = true;

  if (!configured_) {
    if (!target_profile) target_profile = std::make_shared<BladeMoldProfile>();
    configure_forge(target_profile.get(), {}, simulation_seed);
  } else {
    apply_configuration_to_view();
  }
  grab_focus();
}

void ProceduralSwordForge::configure_forge(const BladeMoldProfile* profile,
                                           const Dictionary& source_result, int64_t seed) {
  Dictionary record = without_non_finite_numbers(source_result);
  const ForgeSource source = ForgeSource::from_record(record);
  start_blade(profile, std::move(record), source, seed);
}

void ProceduralSwordForge::configure_from_pour(const BladeMoldProfile* profile,
                                               const Dictionary& pour_result, int64_t seed) {
  configure_forge(profile, with_forge_heat(pour_result), seed);
}

void ProceduralSwordForge::configure_from_pour(const BladeMoldProfile* profile,
                                               const PourResult& pour, int64_t seed) {
  // A judged pour always carries its forge heat: nothing is added for it.
  start_blade(profile, without_non_finite_numbers(pour.to_dictionary()),
              ForgeSource::from_pour(pour), seed);
}

// The record is kept for reset and forge_started; the typed source, which
// says the same, configures the model.
void ProceduralSwordForge::start_blade(const BladeMoldProfile* profile, Dictionary record,
                                       ForgeSource source, int64_t seed) {
  active_profile_ =
      profile ? std::make_shared<BladeMoldProfile>(*profile) : std::make_shared<BladeMoldProfile>();
  target_profile = std::make_shared<BladeMoldProfile>(*active_profile_);
  simulation_seed = seed;
  ForgeOptions options{symmetry_enabled, face_malleability_multiplier,
                       edge_malleability_multiplier};
  complete_source_record(record, source, options);
  symmetry_enabled = options.symmetry_enabled;
  face_malleability_multiplier = options.face_malleability_multiplier;
  edge_malleability_multiplier = options.edge_malleability_multiplier;
  source_record_ = std::move(record);
  active_seed_ = seed;
  visual_rng_.set_seed(visual_seed(seed));
  model_.configure(active_profile_.get(), source, seed);
  drop_transients();
  configured_ = true;
  if (view_ready_) apply_configuration_to_view();
}

void ProceduralSwordForge::reset_forge() {
  configure_forge(active_profile_.get(), source_record_, active_seed_);
}

void ProceduralSwordForge::drop_transients() {
  final_result_.reset();
  sparks_.clear();
  clear_aim();
  end_hold_silently();
  swing_phase_ = 0.0;
  swing_power_ = HOLD_MIN_POWER;
  feedback_message_.clear();
  feedback_color_ = COLOR_TEXT;
  feedback_time_ = 0.0;
  feedback_total_ = 0.0;
  last_reported_heat_ = -1.0;
  impact_time_ = 0.0;
  orientation_hint_.clear();
  orientation_hint_time_ = 0.0;
  clear_strike_preview();
  clear_strike_afterimage();
  popup_time_ = 0.0;
  popup_text_.clear();
  if (auto* l = hud_node<engine::Label>("ImpactFeedbackLabel")) l->hide();
  if (auto* l = hud_node<engine::Label>("FeedbackLabel")) {
    l->hide();
    l->set_modulate(Color(1, 1, 1, 1));
  }
}

void ProceduralSwordForge::apply_configuration_to_view() {
  layout_interface();
  sync_geometry_nodes();
  update_button_state();
  update_labels();
  if (auto* r = reaction()) r->reset_reaction(false);
  forge_started.emit(*active_profile_, source_record_);
  report_heat_if_changed(true);
  queue_redraw();
}

void ProceduralSwordForge::clear_aim() {
  has_aim_ = false;
  selected_hit_ = Vector2();
}

void ProceduralSwordForge::end_hold_silently() {
  hold_active_ = false;
  hold_owner_ = NO_POINTER_ID;
  hold_elapsed_ = 0.0;
  hold_origin_ = Vector2();
}

// --- strike mode and symmetry ---------------------------------------------------

bool ProceduralSwordForge::set_edge_strike_enabled(bool enabled) {
  if (hold_active_ || is_finished()) return false;
  if (enabled == model_.is_edge_strike_enabled()) {
    update_button_state();
    return true;
  }
  if (!model_.set_edge_strike_enabled(enabled)) return false;
  const std::string orientation = model_.get_blade_orientation();
  orientation_hint_ = orientation == "flat" ? "FLAT · SPREAD" : "EDGE · PRESS DOWN";
  orientation_hint_time_ = ROLL_LABEL_SECONDS;
  clear_aim();
  clear_strike_preview();
  clear_strike_afterimage();
  sync_geometry_nodes();
  update_button_state();
  update_labels();
  set_feedback(enabled ? "Edge press" : "Flat spread", COLOR_TEXT, 0.78);
  pulse_haptic(20);
  const std::string label = model_.orientation_label();
  blade_orientation_changed.emit(orientation, label);
  strike_mode_changed.emit(enabled, label);
  queue_redraw();
  return true;
}

bool ProceduralSwordForge::toggle_edge_strike_mode() {
  return set_edge_strike_enabled(!model_.is_edge_strike_enabled());
}

bool ProceduralSwordForge::set_symmetry_enabled(bool enabled) {
  if (hold_active_ || is_finished()) return false;
  if (!model_.set_symmetry_enabled(enabled)) return false;
  symmetry_enabled = enabled;
  source_record_.set("symmetry_enabled", enabled);
  clear_strike_preview();
  clear_strike_afterimage();
  sync_geometry_nodes();
  update_labels();
  queue_redraw();
  return true;
}

// --- aim, power, strikes -----------------------------------------------------------

bool ProceduralSwordForge::aim_at_blade_point(Vector2 p) {
  if (is_finished()) {
    set_feedback("Blade already finished.", COLOR_TEXT_DIM);
    return false;
  }
  if (!p.is_finite() || !model_.contains_point(p, blade_aim_tolerance())) return false;
  selected_hit_ = p;
  has_aim_ = true;
  if (view_ready_) {
    update_button_state();
    update_labels();
  }
  aim_changed.emit(p, "freeform", 0.0);
  queue_redraw();
  return true;
}

bool ProceduralSwordForge::aim_at_screen_position(Vector2 s) {
  if (!s.is_finite() || !screen_point_hits_live_blade(s)) return false;
  return aim_at_blade_point(screen_to_blade(s));
}

void ProceduralSwordForge::set_swing_power(double power) {
  if (is_finished() || !std::isfinite(power)) return;
  swing_power_ = engine::clampf(power, 0.0, 1.0);
  const double n = (std::max(HOLD_MIN_POWER, power) - HOLD_MIN_POWER) / (1.0 - HOLD_MIN_POWER);
  swing_phase_ = engine::clampf(n / 2.0, 0.0, 0.5);
  if (hold_active_) update_strike_preview();
  update_labels();
  queue_redraw();
}

Dictionary ProceduralSwordForge::strike_at_current_power() {
  ForgeStrikeResult refused;
  if (is_finished()) {
    refused.message = "Forging is already finished.";
    return refused.to_dictionary();
  }
  end_hold_silently();
  if (!has_aim_) {
    set_feedback("Choose a point on the billet before swinging.", COLOR_DAMAGE);
    refused.message = "No hammer location selected.";
    return refused.to_dictionary();
  }
  const std::vector<Vector2> before = model_.get_polygon();
  const ForgeStrikeResult strike = model_.strike(selected_hit_, swing_power_);
  if (!strike.accepted) {
    clear_strike_preview();
    sync_geometry_nodes();
    set_feedback(strike.message.empty() ? "Strike rejected." : strike.message, COLOR_CRITICAL);
    update_button_state();
    return strike.to_dictionary();
  }
  impact_power_ = swing_power_;
  impact_time_ = IMPACT_ANIMATION_SECONDS;
  if (auto* r = reaction()) r->show_for_strike(strike);
  pulse_strike_haptic(strike);
  set_strike_feedback(strike);
  clear_aim();
  clear_strike_preview();
  sync_geometry_nodes();
  impact_position_ = blade_to_screen(strike.effective_hit_position);
  if (strike.vertex_displacement > EPSILON)
    spawn_sparks(impact_position_, swing_power_, strike.heat_after);
  show_strike_popup(impact_position_, strike);
  start_strike_afterimage(to_screen(before), to_screen(model_.get_polygon()), strike);
  update_button_state();
  update_labels();
  rebuild_marker_nodes();
  report_heat_if_changed(true);
  const Dictionary record = strike.to_dictionary();
  strike_landed.emit(record);
  if (strike.broken.value_or(false)) {
    set_feedback("The blade broke under the hammer.", COLOR_CRITICAL);
    finish_forging();
  }
  queue_redraw();
  return record;
}

Dictionary ProceduralSwordForge::reheat_blade(double amount) {
  if (hold_active_)
    return {{"heat", model_.get_heat()},
            {"accepted", false},
            {"message", "Release the held strike first."}};
  if (is_finished()) return {{"heat", model_.get_heat()}, {"accepted", false}};
  const ForgeReheat result = model_.heat_up(std::isfinite(amount) ? amount : 0.0);
  if (!result.accepted) return result.to_dictionary();
  pulse_haptic(22);
  if (result.overheated) {
    set_feedback("Too hot", COLOR_HARD_POWER, 1.0);
  } else {
    set_feedback("Reheated", COLOR_LIVE_ORANGE, 1.0);
  }
  report_heat_if_changed(true);
  update_labels();
  queue_redraw();
  return result.to_dictionary();
}

Dictionary ProceduralSwordForge::finish_forging() {
  if (hold_active_) {
    set_feedback("Release the held strike first.", COLOR_TEXT_DIM);
    return {};
  }
  if (is_finished()) return final_result_->to_dictionary();
  const ForgeResult& result = final_result_.emplace(model_.finish());
  clear_aim();
  if (!result.broken) {
    clear_strike_afterimage();
    impact_time_ = 0.0;
    sparks_.clear();
  }
  if (result.broken) {
    set_feedback("Blade broke.", COLOR_CRITICAL, FEEDBACK_LONG_SECONDS);
  } else {
    set_feedback(engine::format("%s finished • %.0f%% integrity",
                                engine::capitalize_words(result.weapon_class),
                                result.structural_integrity * 100.0),
                 COLOR_TEXT, FEEDBACK_LONG_SECONDS);
  }
  update_button_state();
  update_labels();
  rebuild_marker_nodes();
  if (auto* r = reaction()) r->show_for_finish(result);
  if (!result.broken) pulse_haptic(26);
  const Dictionary record = result.to_dictionary();
  forging_finished.emit(result.final_polygon, record);
  queue_redraw();
  return record;
}

// --- the forge state record ------------------------------------------------------

Dictionary ProceduralSwordForge::get_forge_state() const {
  Dictionary s = model_.get_state();
  s.set("swing_power", swing_power_);
  s.set("has_aim", has_aim_);
  s.set("selected_hit", selected_hit_);
  s.set("is_holding_strike", hold_active_);
  s.set("is_swing_charging", hold_active_);
  s.set("swing_gauge_visible", hold_active_ && !is_finished());
  s.set("active_pointer_id", int64_t(hold_owner_));
  s.set("hold_elapsed", hold_elapsed_);
  s.set("hold_screen_position", hold_origin_);
  s.set("swing_gauge_rect", hold_gauge_);
  s.set("anvil_rect", anvil_rect_);
  s.set("right_ui_reserved_rect", reserved_rect_);
  s.set("roll_controls_rect", mode_button_rect_);
  s.set("portrait_rect", portrait_rect_);
  s.set("anvil_label_rect", label_row_rect_);
  s.set("hint_rect", hint_rect_);
  s.set("banner_rect", banner_rect());
  s.set("toast_rect", toast_rect());
  s.set("orientation_badge_rect", engine::Rect2());
  s.set("top_bar_height", top_bar_height_);
  s.set("compact_layout", compact_);
  s.set("feedback_visible", feedback_time_ > 0.0 && !feedback_message_.empty());
  s.set("feedback_alpha", feedback_alpha());
  s.set("haptics_enabled", haptics_enabled);
  s.set("symmetry_enabled", model_.is_symmetry_enabled());
  s.set("edge_strike_enabled", model_.is_edge_strike_enabled());
  s.set("section_samples", model_.get_section_samples());
  auto* mode = get_node_as<engine::Button>("HUD/EdgeModeButton");
  s.set("edge_mode_button_rect", mode ? mode->get_rect() : engine::Rect2());
  s.set("roll_left_button_rect", engine::Rect2());
  s.set("roll_right_button_rect", engine::Rect2());
  s.set("roll_animation_active", false);
  s.set("roll_animation_progress", 1.0);
  s.set("roll_from_display_polygon", Array());
  s.set("roll_to_display_polygon", Array());
  s.set("orientation_operation_label", orientation_hint_);
  s.set("orientation_hint_visible", orientation_hint_time_ > 0.0 && !orientation_hint_.empty());
  s.set("orientation_hint_text", orientation_hint_);
  s.set("strike_preview_visible", hold_active_ && !preview_polygon_.empty());
  s.set("strike_preview",
        strike_preview_.accepted ? strike_preview_.to_dictionary() : Dictionary());
  s.set("strike_preview_display_polygon", to_array(preview_polygon_));
  s.set("strike_afterimage_visible", afterimage_time_ > 0.0);
  s.set("afterimage_visible", afterimage_time_ > 0.0);
  s.set("strike_afterimage_polygon", to_array(afterimage_polygon_));
  s.set("afterimage_polygon", to_array(afterimage_polygon_));
  s.set("impact_flow_line_count", int64_t(flow_lines_.size()));
  s.set("flow_feedback_visible", afterimage_time_ > 0.0 && flow_feedback_.has_value());
  s.set("flow_feedback", flow_feedback_ ? flow_feedback_->to_dictionary() : Dictionary());
  s.set("impact_time", impact_time_);
  const Array live = to_array(model_.get_polygon());
  s.set("rendered_display_polygon", live);
  s.set("live_display_polygon", live);
  auto* r = reaction();
  s.set("character_reaction", r ? r->get_reaction_name() : std::string());
  s.set("final_result", get_final_result());
  return s;
}

// --- per-frame update, input -----------------------------------------------------------

void ProceduralSwordForge::_process(double delta) {
  if (!(delta > 0.0)) return;
  if (!is_finished()) {
    if (hold_active_) {
      advance_hold(delta);
    } else if (strike_preview_.accepted || !preview_polygon_.empty()) {
      clear_strike_preview();
    }
    if (cooling_enabled) {
      model_.advance_time(delta);
      report_heat_if_changed(false);
    }
  }
  orientation_hint_time_ = std::max(0.0, orientation_hint_time_ - delta);
  update_strike_afterimage(delta);
  update_feedback_toast(delta);
  update_impact(delta);
  update_popup_feedback(delta);
  update_sparks(delta);
  update_visual_state();
  queue_redraw();
}

void ProceduralSwordForge::_unhandled_input(const engine::InputEvent& event) {
  const auto* k = dynamic_cast<const engine::InputEventKey*>(&event);
  if (!k || !k->pressed || k->echo) return;
  using engine::Key;
  switch (k->keycode) {
    case Key::SPACE:
    case Key::ENTER:
    case Key::KP_ENTER:
      if (hold_active_) {
        release_strike_hold();
      } else {
        strike_at_current_power();
      }
      break;
    case Key::R:
      reheat_blade();
      break;
    case Key::F:
      finish_forging();
      break;
    case Key::BACKSPACE:
      reset_forge();
      break;
    case Key::E:
    case Key::X:
    case Key::C:
      toggle_edge_strike_mode();
      break;
    default:
      return;
  }
  if (engine::Viewport* vp = get_viewport()) vp->set_input_as_handled();
}

void ProceduralSwordForge::_gui_input(const engine::InputEvent& event) {
  if (const auto* mb = dynamic_cast<const engine::InputEventMouseButton*>(&event)) {
    if (mb->button_index != engine::MouseButton::LEFT) return;
    // Pointer positions arrive local to the screen; the screen's own points are local too.
    if (mb->pressed) {
      if (begin_strike_hold_from_screen(mb->position, MOUSE_POINTER_ID)) accept_event();
    } else if (release_strike_hold_for_pointer(MOUSE_POINTER_ID)) {
      accept_event();
    }
    return;
  }
  if (const auto* t = dynamic_cast<const engine::InputEventScreenTouch*>(&event)) {
    if (t->pressed) {
      if (begin_strike_hold_from_screen(t->position, t->index)) accept_event();
    } else if (t->canceled) {
      if (cancel_strike_hold(t->index)) accept_event();
    } else if (release_strike_hold_for_pointer(t->index)) {
      accept_event();
    }
    return;
  }
  if (const auto* d = dynamic_cast<const engine::InputEventScreenDrag*>(&event)) {
    if (hold_active_ && hold_owner_ == d->index) accept_event();
  }
}

void ProceduralSwordForge::_input(const engine::InputEvent& event) {
  if (!hold_active_) return;
  engine::Viewport* vp = get_viewport();
  if (const auto* mb = dynamic_cast<const engine::InputEventMouseButton*>(&event)) {
    if (mb->button_index == engine::MouseButton::LEFT && !mb->pressed &&
        hold_owner_ == MOUSE_POINTER_ID) {
      release_strike_hold(MOUSE_POINTER_ID);
      if (vp) vp->set_input_as_handled();
    }
    return;
  }
  if (const auto* t = dynamic_cast<const engine::InputEventScreenTouch*>(&event)) {
    if (!t->pressed && t->index == hold_owner_) {
      if (t->canceled) {
        cancel_strike_hold(t->index);
      } else {
        release_strike_hold(t->index);
      }
      if (vp) vp->set_input_as_handled();
    }
    return;
  }
  if (const auto* d = dynamic_cast<const engine::InputEventScreenDrag*>(&event)) {
    if (d->index == hold_owner_ && vp) vp->set_input_as_handled();
  }
}

void ProceduralSwordForge::_notification(int what) {
  engine::Control::_notification(what);
  if (what == engine::NOTIFICATION_RESIZED && view_ready_ && get_size() != last_size_) {
    last_size_ = get_size();
    clear_strike_afterimage();
    impact_time_ = 0.0;
    sparks_.clear();
    layout_interface();
    sync_geometry_nodes();
    queue_redraw();
  } else if (what == engine::NOTIFICATION_WM_WINDOW_FOCUS_OUT && hold_active_) {
    cancel_strike_hold();
  }
}

}  // namespace vellicor
