/*
 * Runs the hammering screen, turning pointer, key and button input into aims, holds and strikes on
 * the blade model and showing what came of them. The ways to configure it meet in start_blade,
 * which sets up the model and drops what was left of the last blade; the view follows at once, or
 * in _ready if the screen is not laid out yet. A blow goes from hold to release to
 * strike_at_current_power, which changes the model first and then geometry, effects, labels and
 * listeners. A stored final result closes the blade to aiming, striking and reheating until
 * start_blade clears it.
 */
#include "forge_ui/procedural_sword_forge.h"

#include <cmath>

#include "casting/pour_result.h"
#include "engine/core/text.h"
#include "engine/input/input.h"
#include "engine/input/input_event.h"
#include "engine/scene/viewport.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "forge_ui/blacksmith_forge_reaction_presenter.h"
#include "forge_ui/forge_draw_layer.h"
#include "forge_ui/forge_palette.h"

namespace vellicor {

using engine::Array;
using engine::Color;
using engine::Dictionary;
using engine::Variant;
using engine::Vector2;
using P = ForgePalette;
using Command = ForgeInput::PointerCommand;

namespace {

// The sparks' generator runs on its own seed beside the model's; the sum
// wraps at the int64 ends, where a plain one would overflow.
uint64_t visual_seed(int64_t seed) {
  // The conversion to unsigned is defined for negative sums too: seed -718 gives -1, which becomes
  // the largest 64-bit value.
  return uint64_t(engine::wrap_add(seed, 717));
}

// A real of the record; a missing key, another type or a value that is not
// finite gives the default.
double record_float(const Dictionary& d, const char* key, double def) {
  const Variant* v = d.find(key);
  if (!v || !v->is_number()) return def;
  const double out = v->as_float(def);
  return std::isfinite(out) ? out : def;
}

}  // namespace

ProceduralSwordForge::ProceduralSwordForge() : engine::Control("ProceduralSwordForge") {
  set_anchors_and_offsets_preset(PRESET_FULL_RECT);
  set_focus_mode(FOCUS_CLICK);
  set_mouse_filter(MOUSE_FILTER_STOP);
  // Frame updates stay off until _ready has wired and laid out the screen.
  set_process(false);
  // The screen draws the workshop itself and the other layers on children
  // of their own, under the outline nodes and the HUD the scene adds.
  set_picture_cached(true);
  for (ForgeDrawPass::Layer layer : ForgeDrawPass::LAYERS) {
    // _draw paints the workshop on the screen's own canvas, so a child layer for it would paint it
    // twice.
    if (layer == ForgeDrawPass::Layer::WORKSHOP) continue;
    // The callback makes a new view whenever it runs, so a layer shows the state at drawing time
    // and not the one from construction.
    layers_.push_back(create_child<ForgeDrawLayer>(
        ForgeDrawPass::layer_name(layer), ForgeDrawPass::is_still(layer),
        [this, layer](engine::CanvasItem& canvas) {
          draw_pass_.draw_layer(layer, canvas, draw_view());
        }));
  }
}

ProceduralSwordForge::~ProceduralSwordForge() = default;

void ProceduralSwordForge::_ready() {
  set_process(true);
  set_process_input(true);
  set_process_unhandled_input(true);
  set_mouse_filter(MOUSE_FILTER_STOP);
  effects_.seed_sparks(visual_seed(simulation_seed));

  // Buttons are looked up by name and may be absent; a scene without one simply has no such
  // control.
  if (auto* b = hud_node<engine::Button>("ReheatButton"))
    b->pressed.connect(this, [this] { reheat_blade(); });
  if (auto* b = hud_node<engine::Button>("FinishButton"))
    b->pressed.connect(this, [this] { finish_forging(); });
  if (auto* b = hud_node<engine::Button>("ResetButton"))
    b->pressed.connect(this, [this] { reset_forge(); });
  if (auto* b = hud_node<engine::Button>("EdgeModeButton"))
    b->pressed.connect(this, [this] { toggle_edge_strike_mode(); });
  // This button strikes at the chosen point with the current power, without a hold, and is refused
  // when no point has been chosen.
  if (auto* b = hud_node<engine::Button>("HammerButton"))
    b->pressed.connect(this, [this] { strike_at_current_power(); });
  ForgeLayout::style_hud(*this);
  layout_interface();
  last_size_ = get_size();
  // Set after the first layout and before configuring, because start_blade touches the view only
  // when this is true.
  view_ready_ = true;

  // A blade configured before the screen was ready keeps its model; what was put off is the view
  // and the forge_started signal, and both happen here. Otherwise a blade is started from the
  // profile at hand or a default one.
  if (!configured_) {
    if (!target_profile) target_profile = std::make_shared<BladeMoldProfile>();
    configure_forge(target_profile.get(), {}, simulation_seed);
  } else {
    apply_configuration_to_view();
  }
  grab_focus();
}

// --- configuration ---------------------------------------------------------------

void ProceduralSwordForge::configure_forge(const BladeMoldProfile* profile,
                                           const Dictionary& source_result, int64_t seed) {
  Dictionary record = without_non_finite_numbers(source_result);
  // Parsed from the cleaned record, so model and report agree on the numbers, and in its own
  // statement because the next line moves the record away.
  const ForgeSource source = ForgeSource::from_record(record);
  start_blade(profile, std::move(record), source, seed);
}

void ProceduralSwordForge::configure_from_pour(const BladeMoldProfile* profile,
                                               const Dictionary& pour_result, int64_t seed) {
  // The forge heat is added first so that it too passes through the filter for non-finite numbers.
  Dictionary record = without_non_finite_numbers(with_forge_heat(pour_result));
  const ForgeSource source = ForgeSource::from_pour_record(record);
  start_blade(profile, std::move(record), source, seed);
}

void ProceduralSwordForge::configure_from_pour(const BladeMoldProfile* profile,
                                               const PourResult& pour, int64_t seed) {
  // A judged pour always carries its forge heat: nothing is added for it.
  start_blade(profile, without_non_finite_numbers(pour.to_dictionary()),
              ForgeSource::from_pour(pour), seed);
}

// The completed record is what forge_started reports; the typed source,
// which says the same, configures the model and is kept for reset.
void ProceduralSwordForge::start_blade(const BladeMoldProfile* profile, Dictionary record,
                                       ForgeSource source, int64_t seed) {
  // Copied before either stored profile is replaced: _ready passes target_profile's own pointer
  // and reset_forge passes active_profile_'s, and replacing those first could free the object
  // being read. A null profile gives a default one.
  active_profile_ =
      profile ? std::make_shared<BladeMoldProfile>(*profile) : std::make_shared<BladeMoldProfile>();
  // A second, separate copy, so changing target_profile from outside does not alter the profile
  // that reset_forge starts from.
  target_profile = std::make_shared<BladeMoldProfile>(*active_profile_);
  simulation_seed = seed;
  // The options go in with the screen's settings and are read back after the call, so what
  // completing the record settled becomes the screen's own.
  ForgeOptions options{symmetry_enabled, face_malleability_multiplier,
                       edge_malleability_multiplier};
  complete_source_record(record, source, options);
  symmetry_enabled = options.symmetry_enabled;
  face_malleability_multiplier = options.face_malleability_multiplier;
  edge_malleability_multiplier = options.edge_malleability_multiplier;
  source_record_ = std::move(record);
  source_ = source;
  active_seed_ = seed;
  effects_.seed_sparks(visual_seed(seed));
  model_.configure(active_profile_.get(), source, seed);
  drop_transients();
  configured_ = true;
  if (view_ready_) apply_configuration_to_view();
}

void ProceduralSwordForge::reset_forge() {
  // Record and source are passed by value, so start_blade can overwrite the members they came
  // from. The active seed is used, not simulation_seed, so a reset repeats the current blade even
  // if that public setting has changed since.
  start_blade(active_profile_.get(), source_record_, source_, active_seed_);
}

void ProceduralSwordForge::drop_transients() {
  // Dropping the result is what reopens a finished screen for work.
  final_result_.reset();
  clear_aim();
  hold_.stop();
  hold_.reset_power();
  hold_.clear_preview();
  effects_.clear(toast_label(), popup_label());
}

// Layout comes first because the geometry nodes are placed through it. Listeners hear of the new
// blade before its first heat, which is forced so that they get one even if the value has not
// moved.
void ProceduralSwordForge::apply_configuration_to_view() {
  layout_interface();
  sync_geometry_nodes();
  update_button_state();
  update_labels();
  if (auto* r = reaction()) r->reset_reaction(false);
  forge_started.emit(*active_profile_, source_record_);
  report_heat_if_changed(true);
  redraw();
}

void ProceduralSwordForge::clear_aim() {
  has_aim_ = false;
  selected_hit_ = Vector2();
}

// --- strike mode and symmetry ---------------------------------------------------

bool ProceduralSwordForge::set_edge_strike_enabled(bool enabled) {
  if (hold_.active() || is_finished()) return false;
  // Asking for the mode already in use succeeds, but without a hint, vibration or signal.
  if (enabled == model_.is_edge_strike_enabled()) {
    update_button_state();
    return true;
  }
  // The model may refuse; nothing on the screen has been changed by then.
  if (!model_.set_edge_strike_enabled(enabled)) return false;
  const std::string orientation = model_.get_blade_orientation();
  effects_.show_hint(orientation == "flat" ? "FLAT · SPREAD" : "EDGE · PRESS DOWN");
  // The aim, preview and afterimage were made in the other strike mode, so none of them carries
  // over.
  clear_aim();
  hold_.clear_preview();
  effects_.clear_afterimage();
  sync_geometry_nodes();
  update_button_state();
  update_labels();
  set_feedback(enabled ? "Edge press" : "Flat spread", P::COLOR_TEXT, 0.78);
  pulse_haptic(20);
  const std::string label = model_.orientation_label();
  blade_orientation_changed.emit(orientation, label);
  strike_mode_changed.emit(enabled, label);
  redraw();
  return true;
}

bool ProceduralSwordForge::toggle_edge_strike_mode() {
  return set_edge_strike_enabled(!model_.is_edge_strike_enabled());
}

bool ProceduralSwordForge::set_symmetry_enabled(bool enabled) {
  if (hold_.active() || is_finished()) return false;
  if (!model_.set_symmetry_enabled(enabled)) return false;
  symmetry_enabled = enabled;
  // Record, source and setting change together, since reset_forge starts again from them and would
  // otherwise bring back the old symmetry.
  source_record_.set("symmetry_enabled", enabled);
  source_.symmetry_enabled = enabled;
  hold_.clear_preview();
  effects_.clear_afterimage();
  sync_geometry_nodes();
  update_labels();
  redraw();
  return true;
}

// --- aim, power, strikes -----------------------------------------------------------

bool ProceduralSwordForge::aim_at_blade_point(Vector2 p) {
  if (is_finished()) {
    set_feedback("Blade already finished.", P::COLOR_TEXT_DIM);
    return false;
  }
  // The tolerance is taken from the blade's scale on screen, so a point slightly off the steel can
  // still count. A refused point leaves the earlier aim in place.
  if (!p.is_finite() || !model_.contains_point(p, ForgeInput::aim_tolerance(layout_.blade_scale)))
    return false;
  selected_hit_ = p;
  has_aim_ = true;
  // An aim may be set before the screen is laid out; it is stored and signalled, and the controls
  // are left alone.
  if (view_ready_) {
    update_button_state();
    update_labels();
  }
  aim_changed.emit(p, "freeform", 0.0);
  redraw();
  return true;
}

bool ProceduralSwordForge::aim_at_screen_position(Vector2 s) {
  // Stricter than aiming in blade coordinates: the point must first hit the outline as it stands
  // on the screen.
  if (!s.is_finite() || !screen_point_hits_live_blade(s)) return false;
  return aim_at_blade_point(screen_to_blade(s));
}

void ProceduralSwordForge::set_swing_power(double power) {
  if (is_finished() || !std::isfinite(power)) return;
  hold_.set_power(power);
  // The preview depends on power, so during a hold it is worked out again.
  if (hold_.active()) update_strike_preview();
  update_labels();
  redraw();
}

Dictionary ProceduralSwordForge::strike_at_current_power() {
  ForgeStrikeResult refused;
  if (is_finished()) {
    refused.message = "Forging is already finished.";
    return refused.to_dictionary();
  }
  // Ends a hold however the strike was asked for. A breaking blow calls finish_forging below,
  // which refuses to run while a hold is active.
  hold_.stop();
  if (!has_aim_) {
    set_feedback("Choose a point on the billet before swinging.", P::COLOR_DAMAGE);
    refused.message = "No hammer location selected.";
    return refused.to_dictionary();
  }
  // A copy taken before the blow, since the model's outline changes in strike() and the afterimage
  // needs the old one.
  const std::vector<Vector2> before = model_.get_polygon();
  const double power = hold_.power();
  const ForgeStrikeResult strike = model_.strike(selected_hit_, power);
  // A rejected blow loses its preview but keeps its aim, so the player can try again from the same
  // point.
  if (!strike.accepted) {
    hold_.clear_preview();
    sync_geometry_nodes();
    set_feedback(strike.message.empty() ? "Strike rejected." : strike.message, P::COLOR_CRITICAL);
    update_button_state();
    return strike.to_dictionary();
  }
  if (auto* r = reaction()) r->show_for_strike(strike);
  pulse_haptic(ForgeStrikeEffects::strike_pulse_ms(strike));
  effects_.set_strike_toast(strike, toast_label());
  // Done here as well as at the end, because the toast's label must be laid out for the new
  // message before keep_popup_clear reads its box.
  update_labels();
  // An aim serves one accepted blow; the next needs a new point.
  clear_aim();
  hold_.clear_preview();
  sync_geometry_nodes();
  // Comes before the sparks, the popup and the afterimage, which take their place from the impact
  // position stored here.
  effects_.start_impact(blade_to_screen(strike.effective_hit_position), power);
  // A blow that moved no vertex by more than the threshold throws no sparks.
  if (strike.vertex_displacement > ForgeInput::EPSILON)
    effects_.spawn_sparks(effects_.impact_position(), power, strike.heat_after);
  effects_.show_strike_popup(effects_.impact_position(), strike, popup_label());
  keep_popup_clear();
  // Both outlines go through the same layout, so the difference between them is the movement of
  // the steel alone.
  effects_.start_afterimage(layout_.to_screen(before), layout_.to_screen(model_.get_polygon()),
                            strike);
  update_button_state();
  update_labels();
  rebuild_marker_nodes();
  report_heat_if_changed(true);
  const Dictionary record = strike.to_dictionary();
  // Sent before a break is handled, so listeners get strike_landed ahead of forging_finished for
  // the blow that broke the blade.
  strike_landed.emit(record);
  if (strike.broken.value_or(false)) {
    set_feedback("The blade broke under the hammer.", P::COLOR_CRITICAL);
    finish_forging();
  }
  redraw();
  return record;
}

Dictionary ProceduralSwordForge::reheat_blade(double amount) {
  if (hold_.active())
    return {{"heat", model_.get_heat()},
            {"accepted", false},
            {"message", "Release the held strike first."}};
  if (is_finished()) return {{"heat", model_.get_heat()}, {"accepted", false}};
  // An amount that is not finite is passed on as zero. If the model refuses, its answer is
  // returned with no feedback, vibration or heat report.
  const ForgeReheat result = model_.heat_up(std::isfinite(amount) ? amount : 0.0);
  if (!result.accepted) return result.to_dictionary();
  pulse_haptic(22);
  if (result.overheated) {
    set_feedback("Too hot", P::COLOR_HARD_POWER, 1.0);
  } else {
    set_feedback("Reheated", P::COLOR_LIVE_ORANGE, 1.0);
  }
  report_heat_if_changed(true);
  update_labels();
  redraw();
  return result.to_dictionary();
}

Dictionary ProceduralSwordForge::finish_forging() {
  if (hold_.active()) {
    set_feedback("Release the held strike first.", P::COLOR_TEXT_DIM);
    return {};
  }
  // Finishing again returns the stored result without a second signal, so repeated presses do no
  // harm.
  if (is_finished()) return final_result_->to_dictionary();
  // Stored before the controls and the toast are refreshed, because their layout depends on
  // whether a result exists.
  const ForgeResult& result = final_result_.emplace(model_.finish());
  clear_aim();
  // A whole blade is shown with the effects cleared away; a broken one lets the last blow's burst,
  // sparks and afterimage play out.
  if (!result.broken) {
    effects_.clear_afterimage();
    effects_.clear_impact();
    effects_.clear_sparks();
  }
  if (result.broken) {
    set_feedback("Blade broke.", P::COLOR_CRITICAL, ForgeStrikeEffects::FEEDBACK_LONG_SECONDS);
  } else {
    // An integrity of 0.87 reads "87% integrity".
    set_feedback(engine::format("%s finished • %.0f%% integrity",
                                engine::capitalize_words(result.weapon_class),
                                result.structural_integrity * 100.0),
                 P::COLOR_TEXT, ForgeStrikeEffects::FEEDBACK_LONG_SECONDS);
  }
  update_button_state();
  update_labels();
  rebuild_marker_nodes();
  if (auto* r = reaction()) r->show_for_finish(result);
  // A break gets no pulse here, since strike_at_current_power already gave the breaking blow its
  // own.
  if (!result.broken) pulse_haptic(26);
  const Dictionary record = result.to_dictionary();
  forging_finished.emit(result.final_polygon, record);
  redraw();
  return record;
}

std::string ProceduralSwordForge::finished_banner_text(const Dictionary& result) {
  return ForgeLayout::banner_text(ForgeResult::from_dictionary(result));
}

// --- the held strike ----------------------------------------------------------------

bool ProceduralSwordForge::screen_point_hits_live_blade(Vector2 s) const {
  return ForgeInput::hits_outline(layout_.to_screen(model_.get_polygon()), s);
}

bool ProceduralSwordForge::begin_strike_hold_at_blade_point(Vector2 blade_position,
                                                            int pointer_id) {
  // The screen point is derived from the blade point to place the gauge. This way in skips the
  // anvil and outline tests that a press on the screen must pass.
  return begin_strike_hold(blade_position, blade_to_screen(blade_position), pointer_id);
}

bool ProceduralSwordForge::begin_strike_hold_at_screen_position(Vector2 screen_position,
                                                                int pointer_id) {
  return begin_strike_hold_from_screen(screen_position, pointer_id);
}

bool ProceduralSwordForge::begin_strike_hold_from_screen(Vector2 s, int pointer) {
  // The press must lie inside the anvil's area as well as on the outline, so steel reaching beyond
  // that area cannot be grabbed there.
  if (!s.is_finite() || !layout_.anvil.has_point(s) || !screen_point_hits_live_blade(s))
    return false;
  return begin_strike_hold(screen_to_blade(s), s, pointer);
}

bool ProceduralSwordForge::begin_strike_hold(Vector2 b, Vector2 origin, int pointer) {
  if (is_finished() || hold_.active()) return false;
  // The aim is settled before the hold starts, so a point that misses leaves no hold behind.
  if (!aim_at_blade_point(b)) return false;
  hold_.start(pointer, origin);
  hold_.place_gauge(origin, layout_);
  // The last blow's word would stand where this swing's gauge does.
  effects_.clear_popup(popup_label());
  // Needs both the aim and the started hold, hence its place after them.
  update_strike_preview();
  sync_geometry_nodes();
  pulse_haptic(10);
  set_feedback("Release to strike", P::COLOR_TEXT, 0.64);
  update_button_state();
  update_labels();
  rebuild_marker_nodes();
  redraw();
  return true;
}

bool ProceduralSwordForge::release_strike_hold_for_pointer(int pointer) {
  if (!hold_.active() || hold_.owner() != pointer) return false;
  release_strike_hold(pointer);
  // True means the release belonged to this hold, even if the strike itself was refused, so the
  // event still counts as used.
  return true;
}

Dictionary ProceduralSwordForge::release_strike_hold(int pointer_id) {
  ForgeStrikeResult refused;
  if (!hold_.active()) {
    refused.message = "No held strike is active.";
    return refused.to_dictionary();
  }
  // NO_POINTER_ID matches whichever pointer owns the hold, for callers that have no pointer of
  // their own. A different pointer's release is refused and the hold goes on.
  if (pointer_id != NO_POINTER_ID && pointer_id != hold_.owner()) {
    refused.message = "Another pointer owns the held strike.";
    return refused.to_dictionary();
  }
  // Stopping ends the hold but must leave its power in place, because the strike on the next line
  // reads it.
  hold_.stop();
  Dictionary strike = strike_at_current_power();
  update_button_state();
  update_labels();
  rebuild_marker_nodes();
  redraw();
  return strike;
}

bool ProceduralSwordForge::cancel_strike_hold(int pointer_id) {
  if (pointer_id != NO_POINTER_ID && pointer_id != hold_.owner()) return false;
  // An aim without a hold can be cancelled too; with neither, there is nothing to do and the
  // caller learns that the event was not used.
  if (!hold_.active() && !has_aim_) return false;
  hold_.stop();
  clear_aim();
  // Unlike a release, a cancel throws the gathered power away.
  hold_.reset_power();
  hold_.clear_preview();
  sync_geometry_nodes();
  set_feedback("Strike canceled", P::COLOR_TEXT_DIM, 0.72);
  update_button_state();
  rebuild_marker_nodes();
  redraw();
  return true;
}

void ProceduralSwordForge::update_strike_preview() {
  hold_.update_preview(model_, has_aim_, selected_hit_, is_finished());
}

// --- effects the screen triggers ------------------------------------------------------

// The blow's word keeps off the toast, the banner, the anvil's own texts,
// the result, the mode button and the portrait column, in a window short
// enough that rising over the blade would reach them; again whenever the
// toast changes (a finish or a reheat moves or widens it). Both callers
// have just placed the toast label for its message, so its box is the
// toast's, not measured again.
void ProceduralSwordForge::keep_popup_clear() {
  if (!effects_.popup_visible()) return;
  const ForgeResult* finished = final_result_ ? &*final_result_ : nullptr;
  std::vector<engine::Rect2> boxes = {layout_.label_row, layout_.hint, layout_.reserved};
  if (effects_.toast_visible()) {
    const engine::Label* toast = toast_label();
    // Without a toast label there is no placed box to read, so the layout works one out from the
    // message.
    boxes.push_back(toast ? toast->get_rect()
                          : layout_.toast_rect(effects_.toast_message(), nullptr, finished));
  }
  if (finished) {
    boxes.push_back(layout_.banner_rect(finished));
    boxes.push_back(layout_.result_label);
  } else {
    boxes.push_back(layout_.mode_button);
  }
  effects_.keep_popup_clear_of(boxes, popup_label());
}

void ProceduralSwordForge::set_feedback(const std::string& message, Color color, double duration) {
  // The order matters: the toast gets its message, the labels are laid out for it, and the popup
  // then moves clear of the result.
  effects_.set_toast(message, color, duration, toast_label());
  update_labels();
  keep_popup_clear();
}

void ProceduralSwordForge::pulse_haptic(int ms) {
  if (!haptics_enabled || ms <= 0) return;
  engine::Input::get().vibrate_handheld(ms);
}

void ProceduralSwordForge::report_heat_if_changed(bool force) {
  const double heat = model_.get_heat();
  if (effects_.heat_report_due(heat, force))
    heat_changed.emit(heat, ForgeBladeModel::heat_state_name(heat));
}

void ProceduralSwordForge::spawn_sparks_for_test(Vector2 point, double power,
                                                 const Dictionary& strike) {
  // A strike record without a usable heat falls back to the blade's present heat.
  effects_.spawn_sparks(point, power, record_float(strike, "heat_after", model_.get_heat()));
}

// --- the forge state record ------------------------------------------------------

Dictionary ProceduralSwordForge::get_forge_state() const {
  // The model's record is the base, and the screen's own entries are set on top of it.
  Dictionary s = model_.get_state();
  const bool holding = hold_.active();
  s.set("swing_power", hold_.power());
  s.set("has_aim", has_aim_);
  s.set("selected_hit", selected_hit_);
  s.set("is_holding_strike", holding);
  s.set("is_swing_charging", holding);
  s.set("swing_gauge_visible", holding && !is_finished());
  s.set("active_pointer_id", int64_t(hold_.owner()));
  s.set("hold_elapsed", hold_.elapsed());
  s.set("hold_screen_position", hold_.origin());
  s.set("swing_gauge_rect", hold_.gauge());
  s.set("anvil_rect", layout_.anvil);
  s.set("right_ui_reserved_rect", layout_.reserved);
  s.set("roll_controls_rect", layout_.mode_button);
  s.set("portrait_rect", layout_.portrait);
  s.set("anvil_label_rect", layout_.label_row);
  s.set("hint_rect", layout_.hint);
  const ForgeResult* finished = final_result_ ? &*final_result_ : nullptr;
  s.set("banner_rect", layout_.banner_rect(finished));
  s.set("toast_rect", layout_.toast_rect(effects_.toast_message(), toast_label(), finished));
  s.set("orientation_badge_rect", engine::Rect2());
  s.set("top_bar_height", layout_.top_bar_height);
  s.set("compact_layout", layout_.compact);
  s.set("feedback_visible", effects_.toast_visible());
  s.set("feedback_alpha", effects_.toast_alpha());
  s.set("haptics_enabled", haptics_enabled);
  s.set("symmetry_enabled", model_.is_symmetry_enabled());
  s.set("edge_strike_enabled", model_.is_edge_strike_enabled());
  s.set("section_samples", model_.get_section_samples());
  auto* mode = get_node_as<engine::Button>("HUD/EdgeModeButton");
  s.set("edge_mode_button_rect", mode ? mode->get_rect() : engine::Rect2());
  // No roll is animated, so these entries are constant: empty boxes and outlines, and a progress
  // of 1 that reads as finished.
  s.set("roll_left_button_rect", engine::Rect2());
  s.set("roll_right_button_rect", engine::Rect2());
  s.set("roll_animation_active", false);
  s.set("roll_animation_progress", 1.0);
  s.set("roll_from_display_polygon", Array());
  s.set("roll_to_display_polygon", Array());
  s.set("orientation_operation_label", effects_.hint());
  s.set("orientation_hint_visible", effects_.hint_visible());
  s.set("orientation_hint_text", effects_.hint());
  // Asking for the hold as well keeps a preview left over after a release from counting as
  // visible.
  s.set("strike_preview_visible", holding && !hold_.preview_polygon().empty());
  s.set("strike_preview",
        hold_.preview().accepted ? hold_.preview().to_dictionary() : Dictionary());
  s.set("strike_preview_display_polygon", to_array(hold_.preview_polygon()));
  const bool afterimage = effects_.afterimage_time() > 0.0;
  const Array afterimage_polygon = to_array(effects_.afterimage_polygon());
  s.set("strike_afterimage_visible", afterimage);
  s.set("afterimage_visible", afterimage);
  s.set("strike_afterimage_polygon", afterimage_polygon);
  s.set("afterimage_polygon", afterimage_polygon);
  s.set("impact_flow_line_count", int64_t(effects_.flow_lines().size()));
  const auto& flow = effects_.flow_feedback();
  // The figures of the last blow are reported as visible just while its afterimage runs.
  s.set("flow_feedback_visible", afterimage && flow.has_value());
  s.set("flow_feedback", flow ? flow->to_dictionary() : Dictionary());
  s.set("impact_time", effects_.impact_time());
  const Array live = to_array(model_.get_polygon());
  s.set("rendered_display_polygon", live);
  s.set("live_display_polygon", live);
  auto* r = reaction();
  s.set("character_reaction", r ? r->get_reaction_name() : std::string());
  s.set("final_result", get_final_result());
  return s;
}

// --- per-frame update, input, drawing -------------------------------------------------

void ProceduralSwordForge::_process(double delta) {
  // Written as a negation so that a NaN delta is turned away too; a plain test for zero or less
  // would let it through.
  if (!(delta > 0.0)) return;
  if (!is_finished()) {
    if (hold_.active()) {
      // The sweep changes the power first, so the preview matches the gauge of this same frame.
      hold_.sweep(delta, swing_speed_multiplier);
      update_strike_preview();
    } else if (hold_.has_preview()) {
      hold_.clear_preview();
    }
    // The blade cools during a hold as well, but a finished one keeps its heat. These reports are
    // not forced, so small drops wait until they amount to 0.01.
    if (cooling_enabled) {
      model_.advance_time(delta);
      report_heat_if_changed(false);
    }
  }
  // Runs after a finish too, so that the toast, the sparks and the result's message can play out.
  effects_.advance(delta, toast_label(), popup_label());
  update_visual_state();
  redraw();
}

void ProceduralSwordForge::_unhandled_input(const engine::InputEvent& event) {
  const auto* k = dynamic_cast<const engine::InputEventKey*>(&event);
  // Repeats from a key held down are ignored; otherwise holding it would fire the action again and
  // again.
  if (!k || !k->pressed || k->echo) return;
  using engine::Key;
  switch (k->keycode) {
    case Key::SPACE:
    case Key::ENTER:
    case Key::KP_ENTER:
      // During a hold the key releases it, whichever pointer began it; with no hold it strikes at
      // the chosen point.
      if (hold_.active()) {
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
      // Returning here leaves other keys unconsumed. The keys above are marked as handled even
      // when their action was refused.
      return;
  }
  if (engine::Viewport* vp = get_viewport()) vp->set_input_as_handled();
}

// Over the screen: a press begins a hold on the billet; the owner's release
// strikes and its cancel cancels. Only what the screen used is consumed.
void ProceduralSwordForge::_gui_input(const engine::InputEvent& event) {
  const Command c = hold_.read_screen_event(event);
  bool used = false;
  switch (c.kind) {
    case Command::Kind::BEGIN:
      used = begin_strike_hold_from_screen(c.position, c.pointer);
      break;
    case Command::Kind::RELEASE:
      used = release_strike_hold_for_pointer(c.pointer);
      break;
    case Command::Kind::CANCEL:
      used = cancel_strike_hold(c.pointer);
      break;
    // Consumes the event without acting on it.
    case Command::Kind::SWALLOW:
      used = true;
      break;
    case Command::Kind::NONE:
      break;
  }
  if (used) accept_event();
}

// Anywhere in the window during a hold: the owner's release, cancel and
// drag belong to the screen, wherever the pointer went.
void ProceduralSwordForge::_input(const engine::InputEvent& event) {
  const Command c = hold_.read_window_event(event);
  // Commands other than a release or a cancel, such as the owner's drag, are consumed below
  // without further action. If the same release also reaches _gui_input, the hold has already
  // ended and nothing is struck twice.
  if (c.kind == Command::Kind::NONE) return;
  if (c.kind == Command::Kind::RELEASE) {
    release_strike_hold(c.pointer);
  } else if (c.kind == Command::Kind::CANCEL) {
    cancel_strike_hold(c.pointer);
  }
  if (engine::Viewport* vp = get_viewport()) vp->set_input_as_handled();
}

void ProceduralSwordForge::_notification(int what) {
  engine::Control::_notification(what);
  // A resize notice that brings no new size is ignored, as is one that comes before the first
  // layout.
  if (what == engine::NOTIFICATION_RESIZED && view_ready_ && get_size() != last_size_) {
    last_size_ = get_size();
    // These effects keep positions in screen points of the old layout and would stand in the wrong
    // place after the change.
    effects_.clear_afterimage();
    effects_.clear_impact();
    effects_.clear_sparks();
    layout_interface();
    sync_geometry_nodes();
    redraw();
  } else if (what == engine::NOTIFICATION_WM_WINDOW_FOCUS_OUT && hold_.active()) {
    // Once the window loses focus the release may not arrive, so the swing is cancelled and not
    // left sweeping.
    cancel_strike_hold();
  }
}

ForgeDrawView ProceduralSwordForge::draw_view() const {
  // The view points into the stored result, so it is made for each use and must not outlive a
  // reset.
  return ForgeDrawView{
      model_,   layout_,      hold_, effects_, final_result_ ? &*final_result_ : nullptr,
      has_aim_, selected_hit_};
}

void ProceduralSwordForge::redraw() {
  queue_redraw();
  // The layers have canvases of their own, so each is queued beside the screen itself.
  for (ForgeDrawLayer* layer : layers_) layer->queue_redraw();
}

void ProceduralSwordForge::_draw() {
  // A draw that comes while the layout is not valid works it out first, because the workshop is
  // placed from it.
  if (!layout_.valid) layout_interface();
  draw_pass_.draw_layer(ForgeDrawPass::Layer::WORKSHOP, *this, draw_view());
}

std::vector<engine::Rect2> ProceduralSwordForge::get_screen_plaque_rects() const {
  std::vector<engine::Rect2> out;
  for (const engine::Rect2& r : ForgeDrawPass::plaques(draw_view())) {
    const Vector2 a = get_screen_point(r.position);
    // Both corners are converted and subtracted, so the size takes on the screen's scale along
    // with the position.
    out.push_back(engine::Rect2(a, get_screen_point(r.end()) - a));
  }
  return out;
}

}  // namespace vellicor
