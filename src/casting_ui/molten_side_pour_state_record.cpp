// The side-pour state record: the screen's steps, cauldron, valve and score,
// and the fixed self-descriptions of its drawing with the layout's rects and
// metrics, rebuilt on every call. Each group of keys is put in by its own
// function.
#include "casting_ui/molten_side_pour_scene.h"

namespace vellicor {

using engine::Array;
using engine::Dictionary;
using engine::Rect2;
using engine::Variant;

namespace {

// Builds a std::string first, so the kind of Variant made does not hang on how a bare char pointer
// would convert.
Variant text(const char* t) {
  return Variant(std::string(t));
}

// The array keeps the order in which the items are written.
Array texts(std::initializer_list<const char*> items) {
  Array a;
  for (const char* t : items) a.push_back(text(t));
  return a;
}

// A text named only in upright layouts; empty in wide ones.
struct Upright {
  bool portrait;
  // Callers set the key in both layouts, so the record keeps the same keys and only the value
  // tells upright from wide.
  Variant operator()(const char* t) const { return text(portrait ? t : ""); }
};

// A list of plaque features, with the upright mount's two.
Array plaque_features(Array features, bool portrait) {
  // The mount features go after those given. The active strip passes two of its own and so lists
  // four when upright and two when wide; the result plaque passes none and lists two or none.
  if (portrait) {
    features.push_back(text("workbench_mount_tabs"));
    features.push_back(text("table_contact_shadow"));
  }
  return features;
}

void add_step_and_cauldron(Dictionary& d, const SidePourSteps& steps) {
  // The cauldron's figures come from the valve that the steps own, the same one the pour itself
  // runs on, so the record holds no second copy that could fall behind.
  const CauldronChainValve& valve = steps.valve();
  d.set("crafting_step", steps.step());
  d.set("message", steps.message());
  d.set("finished_mold_available", steps.has_mold());
  d.set("cauldron_ready", valve.filled());
  d.set("cauldron_volume", valve.volume());
  // The fixed capacity stands beside the live volume so the two can be compared: with a capacity
  // of 3.0, a volume of 1.5 is half a cauldron.
  d.set("cauldron_capacity", CauldronChainValve::CAPACITY);
  d.set("cauldron_fill_fraction", valve.fill_fraction());
  d.set("cauldron_visual_state", steps.cauldron_visual_state());
  // These words describe the drawing and are the same on every call. The cauldron's present look
  // is in `cauldron_visual_state`, so `visible_when` must not be read as a live flag.
  Dictionary style;
  style.set("source", text("procedural_draw_over_asset"));
  style.set("spent_surface", text("dimmed_empty_bowl"));
  style.set("visible_when", text("result_or_cooling"));
  d.set("cauldron_visual_style", style);
}

void add_valve_and_score(Dictionary& d, const SidePourSteps& steps, const SidePourLayout& l) {
  const CauldronChainValve& valve = steps.valve();
  const SidePourSpeedScore& score = steps.score();
  // The zone is worked out once from the opening and the gauge word is taken from it, so the two
  // keys cannot disagree within a record.
  const std::string zone = SidePourSpeedScore::valve_zone(valve.opening());
  d.set("chain_active", valve.held());
  d.set("valve_open", valve.opening());
  d.set("chain_speed", valve.speed());
  // The same layout figure that a drag hands to the steps, so it belongs to the current layout and
  // should be read afresh after a resize.
  d.set("chain_pull_travel", l.chain_pull_travel());
  d.set("flow_rate", valve.flow_rate());
  d.set("splash_risk", valve.splash_risk());
  d.set("too_slow_risk", valve.too_slow_risk());
  // The inlet is given twice: as a constant in mold world units, and as the point where the
  // current layout puts it on the screen.
  d.set("inlet_world_point", SidePourLayout::CAULDRON_INLET_WORLD_POINT);
  d.set("inlet_screen_point", l.inlet_screen_point());
  d.set("ideal_valve_open", SidePourSpeedScore::IDEAL_VALVE_OPEN);
  d.set("ideal_valve_band", SidePourSpeedScore::IDEAL_VALVE_BAND);
  d.set("valve_zone", zone);
  d.set("valve_feedback_label", SidePourSpeedScore::gauge_word(zone));
  d.set("speed_quality", score.speed_quality());
  // The same number as `speed_quality`, since the pour is judged on its speed alone. Anything
  // added to the pour's quality would have to part these two keys.
  d.set("pour_quality", score.speed_quality());
  d.set("steady_pour_fraction", score.steady_pour_fraction());
  d.set("too_slow_penalty", score.too_slow_penalty());
  d.set("too_fast_penalty", score.too_fast_penalty());
  d.set("metered_side_pour", score.metered_summary());
}

Dictionary active_feedback_style(const SidePourLayout& l) {
  const bool portrait = l.is_portrait();
  const Upright upright{portrait};
  Dictionary active;
  active.set("source", text("procedural_draw"));
  active.set("frame", text("active_pour_feedback_strip"));
  active.set("visible_when", text("pour"));
  active.set("wide_layout_size_policy", text("capped_compact_status_strip"));
  // Keys that begin with `portrait_` come in two kinds. Those set with `text` keep their words in
  // both layouts, while those set through `upright` carry them only when upright, so the presence
  // of a `portrait_` value does not prove an upright layout.
  active.set("portrait_position_policy", text("inside_stage_bottom_band"));
  active.set("portrait_readability_policy", text("expanded_touch_text_strip"));
  active.set("portrait_prominence_policy", text("primary_rhythm_cue_plaque"));
  active.set("portrait_text_layout", text("centered_stacked_command_quality_bar"));
  active.set("portrait_anchor_treatment", upright("mounted_to_workbench_front"));
  active.set("portrait_band_mount_policy", upright("table_front_band_mount"));
  active.set("portrait_render_scale_policy", upright("physical_pixel_minimums"));
  active.set("quality_meter_treatment", text("forged_recessed_timing_meter"));
  // Taken from the score's own constant, which the screen class also republishes, so one change
  // reaches both.
  active.set("min_visible_quality_fraction",
             SidePourSpeedScore::ACTIVE_FEEDBACK_MIN_VISIBLE_QUALITY_FRACTION);
  active.set("layout_metrics", l.active_feedback_layout_metrics());
  // These name keys that add_valve_and_score puts in the outer record; renaming one there means
  // renaming it here.
  active.set("reads", texts({"valve_zone", "speed_quality"}));
  active.set("meter_features",
             texts({"recessed_dark_track", "ideal_band_notches", "hot_quality_thumb"}));
  active.set(
      "visual_features",
      plaque_features(texts({"full_quality_endcap", "quality_sheen_spans_filled_area"}), portrait));
  return active;
}

void add_feedback(Dictionary& d, const SidePourSteps& steps, const SidePourLayout& l) {
  const double v = steps.valve().opening();
  const std::string zone = SidePourSpeedScore::valve_zone(v);
  d.set("speed_feedback_model", text("chain_valve_ideal_band"));
  d.set("speed_feedback_style", text("bolted_workshop_gauge"));
  // Either condition is enough: a held chain keeps the gauge visible even when the cauldron does
  // not count as filled.
  d.set("speed_feedback_visible", steps.valve().filled() || steps.valve().held());
  d.set("speed_feedback_rect", l.speed_feedback_rect());
  // The gauge shows the bare opening, so a valve at 0.4 gives a fill of 0.4. The strip's bar
  // fraction below goes through the score instead and may differ from it.
  d.set("speed_feedback_fill", v);
  d.set("speed_feedback_label_style", l.speed_feedback_label_style());
  // Follows the step and not the hold: it stays true for as long as the step is the pour, whether
  // or not the chain is in hand.
  d.set("active_feedback_visible", steps.step() == SidePourSteps::STEP_POUR);
  d.set("active_feedback_rect", l.active_feedback_rect());
  // Uses the same zone function on the same opening as `valve_zone`, so the cue and that key
  // agree.
  d.set("active_feedback_label", SidePourSpeedScore::strip_cue(zone));
  d.set("active_feedback_value_label", steps.score().value_label(v));
  d.set("active_feedback_bar_fraction", steps.score().bar_fraction(v));
  d.set("active_feedback_style", active_feedback_style(l));
}

Dictionary prep_presentation_style(const SidePourLayout& l) {
  const Upright upright{l.is_portrait()};
  Dictionary prep;
  prep.set("source", text("procedural_draw"));
  prep.set("frame", text("fill_cauldron_workshop_plaque"));
  prep.set("primary_action", text("fill_cauldron"));
  prep.set("connector", text("local_cauldron_glow_no_leader"));
  prep.set("wide_position_policy", text("anchored_to_cauldron_and_pour_hole"));
  // Puts into words the step test that add_plaques_and_result makes for
  // `prep_presentation_visible`; change the two together.
  prep.set("visible_when", text("pour_prep"));
  prep.set("portrait_prominence_policy", upright("primary_prep_plaque"));
  prep.set("portrait_text_layout", upright("centered_stacked_title_action"));
  prep.set("portrait_band_mount_policy", upright("table_front_band_mount"));
  // Unlike the fixed words above, the metrics come from the layout passed in and so describe the
  // current size.
  prep.set("layout_metrics", l.prep_presentation_layout_metrics());
  return prep;
}

Dictionary result_presentation_style(const SidePourLayout& l) {
  const Upright upright{l.is_portrait()};
  Dictionary result;
  result.set("source", text("procedural_draw"));
  result.set("frame", text("cooling_ready_workshop_plaque"));
  result.set("primary_action", text("cool_blade"));
  result.set("visible_when", text("result"));
  result.set("action_button_treatment", text("forged_red_plaque_button"));
  // Always the same three items, whatever the layout; only the plaque's mount features depend on
  // it.
  result.set("action_button_hardware", texts({"corner_bolts", "inner_highlight", "lower_shadow"}));
  result.set("portrait_anchor_treatment", upright("mounted_to_workbench_front"));
  result.set("portrait_band_mount_policy", upright("table_front_band_mount"));
  result.set("portrait_prominence_policy", upright("primary_completion_plaque"));
  result.set("portrait_text_layout", upright("centered_stacked_grade_action"));
  result.set("visual_features", plaque_features(Array(), l.is_portrait()));
  result.set("layout_metrics", l.result_presentation_layout_metrics());
  return result;
}

void add_plaques_and_result(Dictionary& d, const SidePourSteps& steps, const SidePourLayout& l) {
  // The preview's visibility without building it.
  const bool result_visible = steps.result_visible();
  d.set("prep_presentation_visible", steps.step() == SidePourSteps::STEP_POUR_PREP);
  d.set("prep_presentation_rect", l.prep_presentation_rect());
  d.set("prep_presentation_style", prep_presentation_style(l));
  // Asked separately from `result_visible`: one says whether the plaque is showing, the other
  // whether the result preview is visible. Do not use one flag in place of the other.
  d.set("result_presentation_visible", steps.showing_result());
  d.set("result_presentation_rect", l.result_presentation_rect());
  d.set("result_presentation_style", result_presentation_style(l));
  d.set("pour_result_visible", result_visible);
  // Shares its flag with `pour_result_visible`, so the hot mold face and the result are reported
  // together.
  d.set("sealed_mold_result_visual_visible", result_visible);
  Dictionary sealed;
  sealed.set("source", text("procedural_draw"));
  sealed.set("surface", text("hot_sealed_mold_face"));
  // The cavity is also described as hidden in sprue_geometry and by `visible_internal_cavity` in
  // add_fixed_descriptors. A drawing that opened the mold would need all three changed.
  sealed.set("cavity_visibility", text("hidden"));
  sealed.set("features", texts({"sprue_glow", "cooling_heat_stain", "sealed_fill_shadow"}));
  d.set("sealed_mold_result_visual_style", sealed);
}

Dictionary table_dressing_style(const SidePourLayout& l) {
  const Upright upright{l.is_portrait()};
  Dictionary dressing;
  dressing.set("source", text("procedural_draw"));
  dressing.set("portrait_dead_space_policy", upright("break_up_lower_bench_band"));
  dressing.set("portrait_contrast_policy", upright("readable_subtle_workbench_band"));
  dressing.set("dressing_rect", l.table_dressing_rect());
  Dictionary visibility;
  // These opacities are literals written here, not read from the draw pass, so they do not follow
  // a change made there.
  visibility.set("scorch_alpha", 0.16);
  visibility.set("scratch_alpha", 0.13);
  visibility.set("tool_silhouette_alpha", 0.18);
  dressing.set("visibility_metrics", visibility);
  dressing.set("visual_features",
               texts({"asymmetric_lower_bench_scratches", "cooling_scorch_smudges",
                      "scattered_dark_tool_silhouettes", "readable_low_clutter_workbench_marks"}));
  return dressing;
}

Dictionary sprue_geometry(const SidePourLayout& l) {
  // Fetched once, so the rect and its centre below describe the same hole. A hole at (100, 40) of
  // size 20 by 10 gives the centre (110, 45).
  const Rect2 hole = l.pour_hole_rect();
  Dictionary sprue;
  sprue.set("source", text("procedural_geometry"));
  // The cast fixes the integer type that goes into the Variant.
  sprue.set("hole_count", int64_t(1));
  sprue.set("placement", text("top_face_near_cauldron"));
  sprue.set("stream_target", text("single_top_sprue"));
  sprue.set("cavity_visibility", text("sealed_hidden"));
  sprue.set("result_surface_model", text("sealed_block_heat_stain"));
  sprue.set("hole_rect", hole);
  sprue.set("screen_center", hole.get_center());
  sprue.set("inlet_screen_point", l.inlet_screen_point());
  sprue.set("visual_features", texts({"raised_lip", "dark_throat", "sprue_heat_stain"}));
  return sprue;
}

// Takes only the layout, because nothing here depends on the step: the rects are given even while
// the thing they frame is idle or not drawn.
void add_scenery(Dictionary& d, const SidePourLayout& l) {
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
  d.set("table_dressing_style", table_dressing_style(l));
  d.set("sprue_geometry", sprue_geometry(l));
  // Equals `hole_rect` inside `sprue_geometry`, as both come from the same layout; this one spares
  // the reader the nested lookup.
  d.set("single_pour_hole_rect", l.pour_hole_rect());
  d.set("chain_handle_rect", l.chain_handle_rect());
  d.set("machine_rect", l.cauldron_machine_rect());
  d.set("mold_face_rect", l.mold_face_rect());
}

// Takes neither steps nor layout, so these values are the same before, during and after a pour.
void add_fixed_descriptors(Dictionary& d) {
  d.set("visual_perspective", text("rotated_solid_mold_away"));
  d.set("mold_depth_model", text("sealed_block_top_sprue"));
  d.set("pour_challenge", text("single_hole_valve_speed"));
  d.set("environment_treatment", text("subtle_table_depth"));
  d.set("flow_target_model", text("single_top_sprue"));
  d.set("molten_fill_visibility", text("sprue_glow_only"));
  d.set("quality_summary_model", text("chain_speed_only"));
  d.set("visible_internal_cavity", false);
  d.set("shape_fill_visual_visible", false);
  // Stays at zero however much metal has been poured, since the fill is not shown. Read
  // `cauldron_volume` or `metered_side_pour` for progress.
  d.set("pour_fill_fraction", 0.0);
}

}  // namespace

Dictionary MoltenSidePourScene::get_side_pour_state() const {
  // One layout serves every group, so all rects and metrics in a record belong to the same size
  // and mold. No key is set by two groups, so the order of the calls below does not affect the
  // values.
  const SidePourLayout l = layout();
  Dictionary d;
  add_step_and_cauldron(d, steps_);
  add_valve_and_score(d, steps_, l);
  add_feedback(d, steps_, l);
  add_plaques_and_result(d, steps_, l);
  add_scenery(d, l);
  add_fixed_descriptors(d);
  return d;
}

}  // namespace vellicor
