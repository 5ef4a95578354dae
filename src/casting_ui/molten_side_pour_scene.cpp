#include "casting_ui/molten_side_pour_scene.h"

#include <algorithm>
#include <cmath>

#include "casting/molten_pour_state.h"
#include "engine/core/text.h"
#include "engine/input/input_event.h"
#include "engine/render/font_finder.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Rect2;
using engine::Variant;
using engine::Vector2;

namespace {

int64_t round_half_up(double v) {
  return int64_t(std::floor(v + 0.5));
}

Array texts(std::initializer_list<const char*> items) {
  Array a;
  for (const char* t : items) a.push_back(Variant(std::string(t)));
  return a;
}

// A list of plaque features, with the portrait mount's two.
Array plaque_features(Array features, bool portrait) {
  if (portrait) {
    features.push_back(Variant(std::string("workbench_mount_tabs")));
    features.push_back(Variant(std::string("table_contact_shadow")));
  }
  return features;
}

}  // namespace

MoltenSidePourScene::MoltenSidePourScene() : MoltenSidePourScene("MoltenSidePourScene") {}
MoltenSidePourScene::MoltenSidePourScene(std::string name) : Control(std::move(name)) {
  set_mouse_filter(MOUSE_FILTER_STOP);
}
MoltenSidePourScene::~MoltenSidePourScene() = default;

SidePourLayout MoltenSidePourScene::layout() const {
  return SidePourLayout(get_size(), stats_);
}

MoltenPourState& MoltenSidePourScene::pour_state() {
  if (!pour_state_) new_pour_state();
  return *pour_state_;
}

void MoltenSidePourScene::new_pour_state() {
  if (pour_state_) pour_state_->dispose();
  pour_state_ = std::make_unique<MoltenPourState>();
  pour_state_->setup(profile_);
}

std::string MoltenSidePourScene::material_label() {
  return engine::capitalize_words(pour_state().material_name);
}

// --- steps --------------------------------------------------------------------------------

void MoltenSidePourScene::set_mold_profile(const BladeMoldProfile* profile,
                                           const Dictionary& stats) {
  profile_ = profile ? *profile : BladeMoldProfile();
  has_profile_ = true;
  stats_ = stats.empty() ? profile_.get_stats() : stats;
  new_pour_state();
  score_.reset();
  stored_step_ = STEP_POUR_PREP;
  valve_.empty();
  valve_.reset();
  message_ = engine::format("%s mold set.", profile_.display_name);
  queue_redraw();
}

void MoltenSidePourScene::set_cooling_mold(const BladeMoldProfile* profile,
                                           const Dictionary& stats) {
  set_mold_profile(profile, stats);
  stored_step_ = STEP_COOLING_PENDING;
  message_ = "Blade sent to cooling.";
  queue_redraw();
}

std::string MoltenSidePourScene::get_crafting_step() const {
  if (stored_step_ == STEP_COOLING_PENDING || stored_step_ == STEP_RESULT) return stored_step_;
  return valve_.filled() ? STEP_POUR : STEP_POUR_PREP;
}

std::string MoltenSidePourScene::get_primary_action_label() const {
  const std::string step = get_crafting_step();
  if (step == STEP_POUR) return "End Pour";
  if (step == STEP_RESULT) return "Cool Blade";
  if (step == STEP_COOLING_PENDING) return "Cooling...";
  return "Fill Cauldron";
}

bool MoltenSidePourScene::activate_primary_action_at_screen(Vector2 p) {
  if (!is_finite(p)) return false;
  const std::string step = get_crafting_step();
  const SidePourLayout l = layout();
  if (step == STEP_RESULT) {
    if (l.result_hit_rect().has_point(p)) return accept_pour_result();
    message_ = "Cool the blade.";
    queue_redraw();
    return false;
  }
  if (step == STEP_POUR_PREP &&
      (l.prep_hit_rect().has_point(p) || l.machine_hit_rect().has_point(p)))
    return prepare_cauldron();
  return false;
}

void MoltenSidePourScene::configure_pour_material(const Dictionary& config) {
  pour_state().configure_material(config);
  valve_.empty();
  if (stored_step_ != STEP_COOLING_PENDING) stored_step_ = STEP_POUR_PREP;
  message_ = engine::format("%s ready.", material_label());
  queue_redraw();
}

bool MoltenSidePourScene::prepare_cauldron(const Dictionary& config) {
  if (!config.empty()) pour_state().configure_material(config);
  score_.reset();
  valve_.fill();
  post_release_seconds_ = 0.0;
  stored_step_ = STEP_POUR;
  message_ = engine::format("%s cauldron filled.", material_label());
  queue_redraw();
  return true;
}

bool MoltenSidePourScene::retry_pour() {
  const bool was_visible = get_pour_result_preview().get_bool("visible", false);
  new_pour_state();
  score_.reset();
  valve_.fill();
  stored_step_ = STEP_POUR;
  post_release_seconds_ = 0.0;
  valve_.reset();
  message_ = "Pour reset.";
  queue_redraw();
  return was_visible;
}

// --- the chain and the metering -------------------------------------------------------------

void MoltenSidePourScene::begin_chain_pull_at_screen(Vector2 p) {
  if (!is_finite(p)) return;
  if (!valve_.filled()) {
    stored_step_ = STEP_POUR_PREP;
    message_ = "Cauldron empty.";
    queue_redraw();
    return;
  }
  valve_.press(p.y);
  post_release_seconds_ = 0.0;
  stored_step_ = STEP_POUR;
  pour_state().begin_pour();
  message_ = CauldronChainValve::HOLD_MESSAGE;
  queue_redraw();
}

void MoltenSidePourScene::drag_chain_pull_at_screen(Vector2 p) {
  if (!valve_.held() || !is_finite(p)) return;
  valve_.drag(p.y, layout().chain_pull_travel());
  message_ = valve_.valve_message();
  queue_redraw();
}

void MoltenSidePourScene::run_out() {
  const bool flowed = score_.has_metered_activity();
  valve_.empty();
  valve_.reset();
  pour_state().end_pour();
  if (flowed) {
    post_release_seconds_ = POST_RELEASE_FLOW_SECONDS;
    stored_step_ = STEP_RESULT;
    message_ = engine::format("Pour quality %d.", round_half_up(score_.speed_quality()));
  } else {
    stored_step_ = STEP_POUR_PREP;
    message_ = "Cauldron empty.";
  }
  queue_redraw();
}

void MoltenSidePourScene::update_cauldron_pour(double delta) {
  using Kind = ChainValveFrame::Kind;
  const ChainValveFrame frame = valve_.meter(delta);
  if (frame.kind == Kind::NONE) return;
  if (frame.kind == Kind::DRY) {
    run_out();
    return;
  }
  score_.record_speed_sample(frame.seconds, frame.opening);
  if (frame.kind == Kind::CLOSED) {
    pour_state().cool(frame.seconds * CLOSED_VALVE_COOLING_FACTOR);
    message_ = CauldronChainValve::CLOSED_MESSAGE;
    queue_redraw();
    return;
  }
  score_.record_metered_step(frame.seconds, frame.opening, frame.speed);
  message_ = valve_.valve_message();
  if (frame.emptied) run_out();
  queue_redraw();
}

void MoltenSidePourScene::end_chain_pull() {
  if (!valve_.held()) {
    valve_.reset();
    queue_redraw();
    return;
  }
  valve_.release();
  pour_state().end_pour();
  message_ = engine::format("Pour quality %d.", round_half_up(score_.speed_quality()));
  if (score_.has_metered_activity()) {
    post_release_seconds_ = POST_RELEASE_FLOW_SECONDS;
    valve_.empty();
    stored_step_ = STEP_RESULT;
  }
  queue_redraw();
}

// --- the result -------------------------------------------------------------------------------

Dictionary MoltenSidePourScene::get_pour_result_preview() {
  Dictionary preview;
  const bool done = stored_step_ == STEP_RESULT || stored_step_ == STEP_COOLING_PENDING;
  if (!done || !score_.has_metered_activity()) {
    preview.set("visible", false);
    return preview;
  }
  preview = pour_state().get_weapon_result(stats_);
  score_.apply_to_result(preview);
  preview.set("visible", true);
  preview.set("title", engine::format("Poured %s", profile_.display_name));
  return preview;
}

bool MoltenSidePourScene::accept_pour_result() {
  const Dictionary preview = get_pour_result_preview();
  if (!preview.get_bool("visible", false)) {
    message_ = "No poured blade yet.";
    queue_redraw();
    return false;
  }
  stored_step_ = STEP_COOLING_PENDING;
  message_ = "Blade sent to cooling.";
  const BladeMoldProfile profile = profile_;
  pour_result_accepted.emit(profile, preview);
  queue_redraw();
  return true;
}

Dictionary MoltenSidePourScene::get_pour_state_summary() {
  MoltenPourState& s = pour_state();
  Dictionary d = s.get_state();
  const Dictionary score = s.get_score();
  for (const char* key : {"quality", "fill_score", "coverage_score", "cold_penalty"})
    d.set(key, score.get(key));
  d.set("defects", s.get_defects());
  d.set("volumetric", s.get_volumetric_state());
  return d;
}

// --- the state record ---------------------------------------------------------------------------

Dictionary MoltenSidePourScene::get_side_pour_state() const {
  const SidePourLayout l = layout();
  const bool portrait = l.is_portrait();
  const std::string step = get_crafting_step();
  const bool done = stored_step_ == STEP_RESULT || stored_step_ == STEP_COOLING_PENDING;
  const bool flowed = score_.has_metered_activity();
  const std::string zone = SidePourSpeedScore::valve_zone(valve_.opening());
  const double v = valve_.opening();
  auto text = [](const char* t) { return Variant(std::string(t)); };
  auto portrait_text = [&](const char* t) { return Variant(std::string(portrait ? t : "")); };
  Dictionary d;
  d.set("crafting_step", step);
  d.set("message", message_);
  d.set("finished_mold_available", has_profile_);

  d.set("cauldron_ready", valve_.filled());
  d.set("cauldron_volume", valve_.volume());
  d.set("cauldron_capacity", CAULDRON_CAPACITY_VOLUME);
  d.set("cauldron_fill_fraction", valve_.fill_fraction());
  d.set("cauldron_visual_state", cauldron_visual_state());
  Dictionary cauldron_style;
  cauldron_style.set("source", text("procedural_draw_over_asset"));
  cauldron_style.set("spent_surface", text("dimmed_empty_bowl"));
  cauldron_style.set("visible_when", text("result_or_cooling"));
  d.set("cauldron_visual_style", cauldron_style);

  d.set("chain_active", valve_.held());
  d.set("valve_open", v);
  d.set("chain_speed", valve_.speed());
  d.set("chain_pull_travel", l.chain_pull_travel());
  d.set("flow_rate", valve_.flow_rate());
  d.set("splash_risk", valve_.splash_risk());
  d.set("too_slow_risk", valve_.too_slow_risk());
  d.set("inlet_world_point", SidePourLayout::CAULDRON_INLET_WORLD_POINT);
  d.set("inlet_screen_point", l.inlet_screen_point());

  d.set("ideal_valve_open", SidePourSpeedScore::IDEAL_VALVE_OPEN);
  d.set("ideal_valve_band", SidePourSpeedScore::IDEAL_VALVE_BAND);
  d.set("valve_zone", zone);
  d.set("valve_feedback_label", SidePourSpeedScore::gauge_word(zone));
  d.set("speed_quality", score_.speed_quality());
  d.set("pour_quality", score_.speed_quality());
  d.set("steady_pour_fraction", score_.steady_pour_fraction());
  d.set("too_slow_penalty", score_.too_slow_penalty());
  d.set("too_fast_penalty", score_.too_fast_penalty());
  d.set("metered_side_pour", score_.metered_summary());

  d.set("speed_feedback_model", text("chain_valve_ideal_band"));
  d.set("speed_feedback_style", text("bolted_workshop_gauge"));
  d.set("speed_feedback_visible", valve_.filled() || valve_.held());
  d.set("speed_feedback_rect", l.speed_feedback_rect());
  d.set("speed_feedback_fill", v);
  d.set("speed_feedback_label_style", l.speed_feedback_label_style());
  d.set("active_feedback_visible", step == STEP_POUR);
  d.set("active_feedback_rect", l.active_feedback_rect());
  d.set("active_feedback_label", SidePourSpeedScore::strip_cue(zone));
  d.set("active_feedback_value_label", score_.value_label(v));
  d.set("active_feedback_bar_fraction", score_.bar_fraction(v));
  Dictionary active;
  active.set("source", text("procedural_draw"));
  active.set("frame", text("active_pour_feedback_strip"));
  active.set("visible_when", text("pour"));
  active.set("wide_layout_size_policy", text("capped_compact_status_strip"));
  active.set("portrait_position_policy", text("inside_stage_bottom_band"));
  active.set("portrait_readability_policy", text("expanded_touch_text_strip"));
  active.set("portrait_prominence_policy", text("primary_rhythm_cue_plaque"));
  active.set("portrait_text_layout", text("centered_stacked_command_quality_bar"));
  active.set("portrait_anchor_treatment", portrait_text("mounted_to_workbench_front"));
  active.set("portrait_band_mount_policy", portrait_text("table_front_band_mount"));
  active.set("portrait_render_scale_policy", portrait_text("physical_pixel_minimums"));
  active.set("quality_meter_treatment", text("forged_recessed_timing_meter"));
  active.set("min_visible_quality_fraction",
             SidePourSpeedScore::ACTIVE_FEEDBACK_MIN_VISIBLE_QUALITY_FRACTION);
  active.set("layout_metrics", l.active_feedback_layout_metrics());
  active.set("reads", texts({"valve_zone", "speed_quality"}));
  active.set("meter_features",
             texts({"recessed_dark_track", "ideal_band_notches", "hot_quality_thumb"}));
  active.set(
      "visual_features",
      plaque_features(texts({"full_quality_endcap", "quality_sheen_spans_filled_area"}), portrait));
  d.set("active_feedback_style", active);

  // The preview's visibility without building it: the same rule as
  // get_pour_result_preview.
  const bool result_visible = done && flowed;
  d.set("prep_presentation_visible", step == STEP_POUR_PREP);
  d.set("prep_presentation_rect", l.prep_presentation_rect());
  Dictionary prep;
  prep.set("source", text("procedural_draw"));
  prep.set("frame", text("fill_cauldron_workshop_plaque"));
  prep.set("primary_action", text("fill_cauldron"));
  prep.set("connector", text("local_cauldron_glow_no_leader"));
  prep.set("wide_position_policy", text("anchored_to_cauldron_and_pour_hole"));
  prep.set("visible_when", text("pour_prep"));
  prep.set("portrait_prominence_policy", portrait_text("primary_prep_plaque"));
  prep.set("portrait_text_layout", portrait_text("centered_stacked_title_action"));
  prep.set("portrait_band_mount_policy", portrait_text("table_front_band_mount"));
  prep.set("layout_metrics", l.prep_presentation_layout_metrics());
  d.set("prep_presentation_style", prep);
  d.set("result_presentation_visible", stored_step_ == STEP_RESULT && result_visible);
  d.set("result_presentation_rect", l.result_presentation_rect());
  Dictionary result;
  result.set("source", text("procedural_draw"));
  result.set("frame", text("cooling_ready_workshop_plaque"));
  result.set("primary_action", text("cool_blade"));
  result.set("visible_when", text("result"));
  result.set("action_button_treatment", text("forged_red_plaque_button"));
  result.set("action_button_hardware", texts({"corner_bolts", "inner_highlight", "lower_shadow"}));
  result.set("portrait_anchor_treatment", portrait_text("mounted_to_workbench_front"));
  result.set("portrait_band_mount_policy", portrait_text("table_front_band_mount"));
  result.set("portrait_prominence_policy", portrait_text("primary_completion_plaque"));
  result.set("portrait_text_layout", portrait_text("centered_stacked_grade_action"));
  result.set("visual_features", plaque_features(Array(), portrait));
  result.set("layout_metrics", l.result_presentation_layout_metrics());
  d.set("result_presentation_style", result);
  d.set("pour_result_visible", result_visible);
  d.set("sealed_mold_result_visual_visible", done && flowed);
  Dictionary sealed;
  sealed.set("source", text("procedural_draw"));
  sealed.set("surface", text("hot_sealed_mold_face"));
  sealed.set("cavity_visibility", text("hidden"));
  sealed.set("features", texts({"sprue_glow", "cooling_heat_stain", "sealed_fill_shadow"}));
  d.set("sealed_mold_result_visual_style", sealed);

  d.set("responsive_layout_style", l.responsive_layout_style());
  d.set("stage_frame_rect", l.stage_frame_rect());
  Dictionary wall;
  wall.set("source", text("procedural_draw"));
  wall.set("surface", text("dim_workshop_wall"));
  wall.set("visual_features",
           texts({"subtle_wall_grain", "cauldron_heat_halo", "uneven_header_beam",
                  "low_contrast_upper_wall_breakup", "hanging_tool_silhouettes"}));
  d.set("back_wall_style", wall);
  Dictionary grounding;
  grounding.set("source", text("procedural_draw"));
  grounding.set("visual_features",
                texts({"object_contact_shadows", "mold_table_shadow", "cauldron_table_shadow"}));
  d.set("stage_grounding_style", grounding);
  Dictionary dressing;
  dressing.set("source", text("procedural_draw"));
  dressing.set("portrait_dead_space_policy", portrait_text("break_up_lower_bench_band"));
  dressing.set("portrait_contrast_policy", portrait_text("readable_subtle_workbench_band"));
  dressing.set("dressing_rect", l.table_dressing_rect());
  Dictionary visibility;
  visibility.set("scorch_alpha", 0.16);
  visibility.set("scratch_alpha", 0.13);
  visibility.set("tool_silhouette_alpha", 0.18);
  dressing.set("visibility_metrics", visibility);
  dressing.set("visual_features",
               texts({"asymmetric_lower_bench_scratches", "cooling_scorch_smudges",
                      "scattered_dark_tool_silhouettes", "readable_low_clutter_workbench_marks"}));
  d.set("table_dressing_style", dressing);
  Dictionary sprue;
  const Rect2 hole = l.pour_hole_rect();
  sprue.set("source", text("procedural_geometry"));
  sprue.set("hole_count", int64_t(1));
  sprue.set("placement", text("top_face_near_cauldron"));
  sprue.set("stream_target", text("single_top_sprue"));
  sprue.set("cavity_visibility", text("sealed_hidden"));
  sprue.set("result_surface_model", text("sealed_block_heat_stain"));
  sprue.set("hole_rect", hole);
  sprue.set("screen_center", hole.get_center());
  sprue.set("inlet_screen_point", l.inlet_screen_point());
  sprue.set("visual_features", texts({"raised_lip", "dark_throat", "sprue_heat_stain"}));
  d.set("sprue_geometry", sprue);
  d.set("single_pour_hole_rect", hole);
  d.set("chain_handle_rect", l.chain_handle_rect());
  d.set("machine_rect", l.cauldron_machine_rect());
  d.set("mold_face_rect", l.mold_face_rect());

  d.set("visual_perspective", text("rotated_solid_mold_away"));
  d.set("mold_depth_model", text("sealed_block_top_sprue"));
  d.set("pour_challenge", text("single_hole_valve_speed"));
  d.set("environment_treatment", text("subtle_table_depth"));
  d.set("flow_target_model", text("single_top_sprue"));
  d.set("molten_fill_visibility", text("sprue_glow_only"));
  d.set("quality_summary_model", text("chain_speed_only"));
  d.set("visible_internal_cavity", false);
  d.set("shape_fill_visual_visible", false);
  d.set("pour_fill_fraction", 0.0);
  return d;
}

// --- pointer and frames -----------------------------------------------------------------------

void MoltenSidePourScene::press_at(Vector2 p) {
  if (!is_finite(p)) return;
  const SidePourLayout l = layout();
  if (get_crafting_step() == STEP_RESULT) {
    activate_primary_action_at_screen(p);
  } else if (!valve_.filled()) {
    // The prep plaque's "Ready Metal" fills the cauldron as the cauldron does.
    const bool on_plaque = get_crafting_step() == STEP_POUR_PREP && l.prep_hit_rect().has_point(p);
    if (on_plaque || l.machine_hit_rect().has_point(p)) {
      prepare_cauldron();
    } else {
      message_ = "Tap cauldron to fill.";
      queue_redraw();
    }
  } else if (l.handle_hit_rect().has_point(p)) {
    begin_chain_pull_at_screen(p);
  } else {
    message_ = CauldronChainValve::PULL_PROMPT;
    queue_redraw();
  }
}

void MoltenSidePourScene::_gui_input(const engine::InputEvent& event) {
  using engine::MouseButton;
  if (const auto* mb = dynamic_cast<const engine::InputEventMouseButton*>(&event)) {
    if (mb->button_index != MouseButton::LEFT) return;
    if (mb->pressed)
      press_at(mb->position);
    else if (valve_.held())
      end_chain_pull();
    accept_event();
  } else if (const auto* m = dynamic_cast<const engine::InputEventMouseMotion*>(&event)) {
    drag_chain_pull_at_screen(m->position);
    accept_event();
  } else if (const auto* t = dynamic_cast<const engine::InputEventScreenTouch*>(&event)) {
    // Fingers are not told apart: any release ends the pull.
    if (t->pressed)
      press_at(t->position);
    else if (valve_.held())
      end_chain_pull();
    accept_event();
  } else if (const auto* d = dynamic_cast<const engine::InputEventScreenDrag*>(&event)) {
    drag_chain_pull_at_screen(d->position);
    accept_event();
  }
}

void MoltenSidePourScene::_process(double delta) {
  if (valve_.held()) {
    update_cauldron_pour(delta);
    return;
  }
  if (post_release_seconds_ > 0 && pour_state_ && delta > 0) {
    const double step = std::min(delta, post_release_seconds_);
    pour_state_->simulate_fluid_step(step);
    post_release_seconds_ = std::max(0.0, post_release_seconds_ - step);
    queue_redraw();
  }
}

void MoltenSidePourScene::_enter_tree() {
  set_mouse_filter(MOUSE_FILTER_STOP);
  if (!has_profile_) {
    if (!mold_profile) mold_profile = BladeMoldProfile();
    set_mold_profile(&*mold_profile);
  }
}

void MoltenSidePourScene::_notification(int what) {
  Control::_notification(what);
  if (what == engine::NOTIFICATION_RESIZED) queue_redraw();
}

std::unique_ptr<engine::Node> build_molten_side_pour_scene() {
  auto screen = std::make_unique<MoltenSidePourScene>("MoltenSidePourScene");
  screen->set_anchors_and_offsets_preset(engine::Control::PRESET_FULL_RECT);
  return screen;
}

}  // namespace vellicor
