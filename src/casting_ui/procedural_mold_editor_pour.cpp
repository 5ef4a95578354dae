// The in-editor pour: the cauldron over the mold's sprue, its chain valve,
// the direct pour that follows the pointer, and the result preview.
#include <algorithm>
#include <cmath>

#include "casting_ui/procedural_mold_editor.h"
#include "engine/core/text.h"

namespace vellicor {

using engine::Dictionary;
using engine::Rect2;
using engine::Vector2;

namespace {

int64_t rounded(double v) {
  return std::isfinite(v) ? int64_t(std::llround(v)) : 0;
}
std::string capitalized(const std::string& s) {
  const std::string words = engine::capitalize_words(s);
  return words.empty() ? s : words;
}
Rect2 centred_square(Vector2 centre, double side) {
  return Rect2(centre - Vector2(side, side) * 0.5, Vector2(side, side));
}

}  // namespace

bool ProceduralMoldEditor::has_pour_activity() const {
  if (!pour_state_) return false;
  return pour_state_->poured_volume > 0.0 || pour_state_->spilled_volume > 0.0 ||
         pour_state_->overfilled_volume > 0.0 || pour_state_->cold_volume > 0.0;
}

// --- hit areas -------------------------------------------------------------------

Rect2 ProceduralMoldEditor::get_cauldron_machine_rect() const {
  const double s = layout_scale();
  const Vector2 inlet = mold_world_to_screen(CAULDRON_INLET_WORLD_POINT);
  return Rect2(inlet + Vector2(-116, -198) * s, Vector2(190, 190) * s);
}

Rect2 ProceduralMoldEditor::get_chain_handle_rect() const {
  const double s = layout_scale();
  const Rect2 machine = get_cauldron_machine_rect();
  const Vector2 centre = machine.position + Vector2(0.18 * machine.size.x, 0.86 * machine.size.y);
  const Vector2 size = Vector2(38, 28) * s;
  return Rect2(centre - size * 0.5, size);
}

Rect2 ProceduralMoldEditor::get_pour_prep_hotspot() const {
  const MoldEditorLayout l = get_layout();
  return l.material_slot(MoldEditorLayout::material_panel(l.rect(MoldRect::STATS_PANEL)), 0);
}

Rect2 ProceduralMoldEditor::get_cauldron_meter_rect() const {
  const MoldEditorLayout l = get_layout();
  const double s = l.scale;
  const Rect2 status = l.rect(MoldRect::BOTTOM_STATUS);
  return Rect2(status.position + Vector2(18, 35) * s,
               Vector2(std::max(96.0 * s, status.size.x - 36.0 * s), 8.0 * s));
}

// --- the cauldron ------------------------------------------------------------------

bool ProceduralMoldEditor::prepare_ladle_from_furnace(const Dictionary& config) {
  MoltenPourState& pour = get_pour_state();
  if (!config.empty()) pour.configure_material(config);
  valve_.fill();
  post_release_seconds_ = 0.0;
  tool_ = TOOL_POUR;
  stored_step_ = STEP_POUR;
  accepted_result_.clear();
  message_ = engine::format("%s cauldron filled.", capitalized(pour.material_name));
  refresh_toolbar();
  queue_redraw();
  return true;
}

void ProceduralMoldEditor::configure_pour_material(const Dictionary& config) {
  MoltenPourState& pour = get_pour_state();
  pour.configure_material(config);
  valve_.empty();
  message_ = engine::format("%s ready.", capitalized(pour.material_name));
  if (stored_step_ != STEP_COOLING_PENDING) stored_step_ = STEP_POUR_PREP;
  refresh_toolbar();
  queue_redraw();
}

void ProceduralMoldEditor::pour_press(Vector2 p) {
  if (!valve_.filled() && get_pour_prep_hotspot().has_point(p)) {
    prepare_ladle_from_furnace();
    return;
  }
  if (valve_.filled() &&
      CauldronChainValve::reaches_handle(p, get_chain_handle_rect(), layout_scale())) {
    begin_chain_pull_at_screen(p);
    return;
  }
  message_ = CauldronChainValve::PULL_PROMPT;
  queue_redraw();
}

void ProceduralMoldEditor::begin_chain_pull_at_screen(Vector2 p) {
  if (!is_finite(p)) return;
  tool_ = TOOL_POUR;
  if (!valve_.filled()) {
    stored_step_ = STEP_POUR_PREP;
    message_ = "Cauldron empty - tap Blade.";
    refresh_toolbar();
    queue_redraw();
    return;
  }
  valve_.press(p.y);
  dragging_ = true;
  direct_pour_active_ = false;
  post_release_seconds_ = 0.0;
  stored_step_ = STEP_POUR;
  accepted_result_.clear();
  last_pour_screen_point_ = mold_world_to_screen(CAULDRON_INLET_WORLD_POINT);
  get_pour_state().begin_pour();
  message_ = CauldronChainValve::HOLD_MESSAGE;
  refresh_toolbar();
  queue_redraw();
}

void ProceduralMoldEditor::drag_chain_pull_at_screen(Vector2 p) {
  if (!valve_.held() || !is_finite(p)) return;
  const double s = layout_scale();
  valve_.drag(p.y, std::max(24.0 * s, CAULDRON_CHAIN_PULL_TRAVEL * s));
  message_ = valve_.valve_message();
  queue_redraw();
}

void ProceduralMoldEditor::update_cauldron_pour(double dt) {
  using Kind = ChainValveFrame::Kind;
  const ChainValveFrame frame = valve_.meter(dt);
  if (frame.kind == Kind::NONE) return;
  if (frame.kind == Kind::DRY) {
    cauldron_runs_dry();
    return;
  }
  MoltenPourState& pour = get_pour_state();
  if (frame.kind == Kind::CLOSED) {
    pour.cool(frame.seconds * 0.35);
    message_ = CauldronChainValve::CLOSED_MESSAGE;
    queue_redraw();
    return;
  }
  pour.pour_from_inlet(CAULDRON_INLET_WORLD_POINT, frame.seconds, frame.opening, frame.speed);
  last_pour_screen_point_ = mold_world_to_screen(CAULDRON_INLET_WORLD_POINT);
  unfinish();
  message_ = valve_.valve_message();
  if (frame.emptied) {
    cauldron_runs_dry();
  } else {
    queue_redraw();
  }
}

void ProceduralMoldEditor::cauldron_runs_dry() {
  valve_.empty();
  direct_pour_active_ = false;
  valve_.reset();
  dragging_ = false;
  if (has_pour_activity()) {
    // The metal in the mold is the pour: it settles and shows its result, as
    // a release would, instead of waiting for a refill that End Pour discards.
    finish_pour_release();
  } else {
    get_pour_state().end_pour();
    stored_step_ = STEP_POUR_PREP;
    message_ = "Cauldron empty - refill.";
  }
  refresh_toolbar();
  queue_redraw();
}

void ProceduralMoldEditor::finish_pour_release() {
  MoltenPourState& pour = get_pour_state();
  pour.end_pour();
  message_ = engine::format("Pour quality %d.", rounded(pour.compute_score().quality));
  if (has_pour_activity()) {
    post_release_seconds_ = POST_RELEASE_FLOW_SECONDS;
    // What is left in the cauldron is discarded with the finished pour.
    valve_.empty();
    stored_step_ = STEP_RESULT;
  }
  dragging_ = false;
}

void ProceduralMoldEditor::end_chain_pull() {
  const bool held = valve_.held();
  valve_.release();
  if (!held) return;
  finish_pour_release();
  refresh_toolbar();
  queue_redraw();
}

// --- direct pour -------------------------------------------------------------------

void ProceduralMoldEditor::begin_pour_at_screen(Vector2 p) {
  if (!is_finite(p)) return;
  tool_ = TOOL_POUR;
  // A direct pour lets go of the chain, which shuts the valve.
  valve_.release();
  if (!valve_.filled()) {
    stored_step_ = STEP_POUR_PREP;
    direct_pour_active_ = false;
    dragging_ = false;
    if (get_pour_prep_hotspot().has_point(p)) {
      prepare_ladle_from_furnace();
    } else {
      message_ = "Cauldron empty - tap Blade.";
      refresh_toolbar();
    }
    queue_redraw();
    return;
  }
  stored_step_ = STEP_POUR;
  accepted_result_.clear();
  direct_pour_active_ = true;
  dragging_ = true;
  post_release_seconds_ = 0.0;
  last_pour_screen_point_ = p;
  get_pour_state().begin_pour();
  message_ = "Pouring metal.";
  refresh_toolbar();
  queue_redraw();
}

void ProceduralMoldEditor::pour_at_screen(Vector2 p, double dt) {
  if (!is_finite(p) || !std::isfinite(dt) || dt <= 0.0) return;
  if (!valve_.filled()) {
    direct_pour_active_ = false;
    dragging_ = false;
    stored_step_ = STEP_POUR_PREP;
    message_ = "Cauldron empty - refill.";
    refresh_toolbar();
    queue_redraw();
    return;
  }
  last_pour_screen_point_ = p;
  const double allowed = valve_.draw_off(dt, MoltenPourState::POUR_RATE_PER_SECOND);
  if (allowed <= 0.0) {
    cauldron_runs_dry();
    return;
  }
  MoltenPourState& pour = get_pour_state();
  pour.pour_at_world(screen_to_world(p), allowed);
  remove_gpu_flow_layer();
  unfinish();
  const std::string& result = pour.last_result;
  if (result == "spill") {
    message_ = "Careful - spill.";
  } else if (result == "overfill") {
    message_ = "Too much in one spot.";
  } else if (result == "cold") {
    message_ = "Metal is cooling.";
  } else if (result == "inside") {
    message_ = "Molten metal flowing.";
  }
  if (valve_.volume() <= LADLE_EMPTY_EPSILON) {
    cauldron_runs_dry();
  } else {
    queue_redraw();
  }
}

void ProceduralMoldEditor::end_pour() {
  direct_pour_active_ = false;
  valve_.release();
  remove_gpu_flow_layer();
  finish_pour_release();
  queue_redraw();
}

// --- result ------------------------------------------------------------------------

Dictionary ProceduralMoldEditor::get_pour_result_preview() const {
  const bool result_step = stored_step_ == STEP_RESULT || stored_step_ == STEP_COOLING_PENDING;
  if (!result_step || !has_pour_activity()) return Dictionary{{"visible", false}};
  const BladeMoldProfile& profile = mold_profile ? *mold_profile : BladeMoldProfile();
  Dictionary d = pour_state_->get_weapon_result(profile.get_stats());
  d.set("visible", true);
  d.set("title", "Poured " + profile.display_name);
  return d;
}

bool ProceduralMoldEditor::accept_pour_result() {
  const Dictionary preview = get_pour_result_preview();
  if (!preview.get_bool("visible")) {
    message_ = "No poured blade yet.";
    queue_redraw();
    return false;
  }
  accepted_result_ = preview;
  stored_step_ = STEP_COOLING_PENDING;
  message_ = "Blade sent to cooling.";
  refresh_toolbar();
  queue_redraw();
  const BladeMoldProfile profile = get_mold_profile();
  pour_result_accepted.emit(profile, preview);
  return true;
}

bool ProceduralMoldEditor::retry_pour() {
  const bool was_visible = get_pour_result_preview().get_bool("visible");
  get_pour_state().reset_pour();
  direct_pour_active_ = false;
  dragging_ = false;
  valve_.reset();
  post_release_seconds_ = 0.0;
  tool_ = TOOL_POUR;
  valve_.fill();
  stored_step_ = STEP_POUR;
  accepted_result_.clear();
  message_ = "Pour reset.";
  refresh_toolbar();
  queue_redraw();
  return was_visible;
}

// --- records -----------------------------------------------------------------------

Dictionary ProceduralMoldEditor::get_pour_state_summary() const {
  auto* self = const_cast<ProceduralMoldEditor*>(this);
  const MoltenPourState& pour = self->get_pour_state();
  Dictionary d = pour.get_state();
  const PourScore score = pour.compute_score();
  d.set("quality", score.quality);
  d.set("fill_score", score.fill_score);
  d.set("coverage_score", score.coverage_score);
  d.set("cold_penalty", score.cold_penalty);
  d.set("defects", pour.get_defects());
  d.set("volumetric", pour.get_volumetric_state());
  return d;
}

Dictionary ProceduralMoldEditor::get_live_pour_feedback() const {
  const double fill = pour_state_ ? pour_state_->fill_fraction() : 0.0;
  const bool step_shows = stored_step_ == STEP_POUR_PREP || stored_step_ == STEP_POUR ||
                          stored_step_ == STEP_RESULT || stored_step_ == STEP_COOLING_PENDING;
  Dictionary d;
  d.set("meter_visible", tool_ == TOOL_POUR || step_shows || fill > 0.0 || valve_.volume() > 0.0);
  d.set("stage", get_crafting_step());
  d.set("status_text", get_status_text());
  d.set("ladle_fill_fraction", valve_.fill_fraction());
  d.set("ladle_volume", valve_.volume());
  d.set("ladle_capacity", LADLE_CAPACITY_VOLUME);
  d.set("pour_fill_fraction", fill);
  d.set("quality", pour_state_ ? pour_state_->compute_score().quality : 0.0);
  d.set("defect_count", pour_state_ ? int64_t(pour_state_->compute_defects().size()) : int64_t(0));
  d.set("meter_rect", get_cauldron_meter_rect());
  return d;
}

Dictionary ProceduralMoldEditor::get_stream_feedback(std::optional<Vector2> local_position) const {
  const double s = layout_scale();
  const bool given = local_position.has_value();
  const Vector2 target = given ? *local_position : last_pour_screen_point_;
  Dictionary d;
  const bool shown = tool_ == TOOL_POUR && get_crafting_step() == STEP_POUR &&
                     (given || direct_pour_active_ || target != Vector2());
  d.set("visible", shown);
  if (!is_finite(target)) {
    // A point that is nowhere misses the mold.
    d.set("state", "spill");
    d.set("label", "Spill");
    d.set("inside_mold", false);
    d.set("bucket_index", int64_t(-1));
    d.set("bucket_fill_fraction", 0.0);
    d.set("bucket_y_min", 0.0);
    d.set("bucket_y_max", 0.0);
    d.set("screen_point", Vector2());
    d.set("world_point", Vector2());
    d.set("target_rect", Rect2());
    d.set("marker_color", engine::Color(1.0, 0.2, 0.06, 0.92));
    return d;
  }
  const Vector2 world = screen_to_world(target);
  const Dictionary band =
      pour_state_ ? pour_state_->get_stream_target(world) : Dictionary{{"bucket_state", "spill"}};
  const std::string band_state = band.get_string("bucket_state", "empty");
  std::string state = "aim";
  std::string label = "Aim";
  engine::Color color(1.0, 0.72, 0.16, 0.82);
  if (band_state == "filling") {
    state = "filling";
    label = "Filling";
    color = engine::Color(1.0, 0.76, 0.18, 0.94);
  } else if (band_state == "full") {
    state = "full";
    label = "Full - move";
    color = engine::Color(0.95, 0.36, 0.04, 0.92);
  } else if (band_state == "spill") {
    state = "spill";
    label = "Spill";
    color = engine::Color(1.0, 0.2, 0.06, 0.92);
  }
  const bool inside = band.get_bool("inside_mold");
  const double y_min = band.get_float("bucket_y_min");
  const double y_max = band.get_float("bucket_y_max");
  Rect2 target_rect = centred_square(target, 24.0 * s);
  if (inside) {
    if (y_max > y_min) {
      const std::vector<Vector2> polygon = {
          mold_world_to_screen(Vector2(-half_width_at_y(y_min), y_min)),
          mold_world_to_screen(Vector2(-half_width_at_y(y_max), y_max)),
          mold_world_to_screen(Vector2(half_width_at_y(y_max), y_max)),
          mold_world_to_screen(Vector2(half_width_at_y(y_min), y_min))};
      Rect2 bounds(polygon[0], Vector2());
      for (const Vector2& q : polygon) bounds = bounds.expand(q);
      target_rect = bounds.grow(3.0 * s);
    } else {
      target_rect = centred_square(target, 18.0 * s);
    }
  }
  d.set("state", state);
  d.set("label", label);
  d.set("inside_mold", inside);
  d.set("bucket_index", band.get_int("bucket_index", -1));
  d.set("bucket_fill_fraction", band.get_float("bucket_fill_fraction"));
  d.set("bucket_y_min", y_min);
  d.set("bucket_y_max", y_max);
  d.set("screen_point", target);
  d.set("world_point", world);
  d.set("target_rect", target_rect);
  d.set("marker_color", color);
  return d;
}

Dictionary ProceduralMoldEditor::get_ladle_state() const {
  auto* self = const_cast<ProceduralMoldEditor*>(this);
  const MoltenPourState& pour = self->get_pour_state();
  Dictionary d;
  d.set("ready", valve_.filled());
  d.set("fill_fraction", valve_.fill_fraction());
  d.set("volume", valve_.volume());
  d.set("capacity", LADLE_CAPACITY_VOLUME);
  d.set("material_name", pour.material_name);
  d.set("heat", pour.heat);
  d.set("viscosity", pour.viscosity);
  d.set("hotspot", "blade_material_slot");
  return d;
}

Dictionary ProceduralMoldEditor::get_cauldron_pour_state() const {
  Dictionary d;
  d.set("interaction", "hold_drag_chain_valve");
  d.set("ready", valve_.filled());
  d.set("chain_active", valve_.held());
  d.set("valve_open", valve_.opening());
  d.set("chain_speed", valve_.speed());
  d.set("flow_rate", valve_.flow_rate());
  d.set("splash_risk", valve_.splash_risk());
  d.set("too_slow_risk", valve_.too_slow_risk());
  d.set("cauldron_fill_fraction", valve_.fill_fraction());
  d.set("cauldron_volume", valve_.volume());
  d.set("cauldron_capacity", LADLE_CAPACITY_VOLUME);
  d.set("inlet_world_point", CAULDRON_INLET_WORLD_POINT);
  d.set("inlet_screen_point", mold_world_to_screen(CAULDRON_INLET_WORLD_POINT));
  d.set("chain_handle_rect", get_chain_handle_rect());
  d.set("machine_rect", get_cauldron_machine_rect());
  d.set("texture", CAULDRON_CHAIN_TEXTURE_PATH);
  return d;
}

Dictionary ProceduralMoldEditor::get_molten_gpu_flow_summary() const {
  Dictionary d;
  d.set("enabled", false);
  d.set("visible", false);
  d.set("shader_path", "");
  d.set("authoritative_model", "liquid_simulator_addon_cell_field");
  d.set("fallback", "procedural_simulated_cells");
  d.set("flow_strength", 0.0);
  d.set("heat", 0.0);
  d.set("flow_time", 0.0);
  return d;
}

}  // namespace vellicor
