// The mold editor's records: its state snapshot, the pour's summaries, the
// typed readouts as records, and the self-descriptions of its layout and
// of what its draw pass shows.
#include <algorithm>

#include "casting_ui/procedural_mold_editor.h"

namespace vellicor {

using engine::Dictionary;
using engine::Rect2;
using engine::Vector2;

// The profile and pour state getters are not const, so they are called through a cast. The pour's
// numbers come from the live state and the result's from the preview, which is worked out afresh
// for this call.
Dictionary ProceduralMoldEditor::get_editor_state() const {
  auto* self = const_cast<ProceduralMoldEditor*>(this);
  BladeMoldProfile& profile = self->get_mold_profile();
  MoltenPourState& pour = self->get_pour_state();
  const MoldPourPreview preview = pour_.result_preview();
  const bool shown = preview.visible;
  const CauldronChainValve& valve = pour_.valve();
  const double ladle_fraction = valve.fill_fraction();
  Dictionary d;
  // This is the shown step, which can differ from session_.step because it also takes the tool and
  // the cauldron into account.
  d.set("crafting_step", get_crafting_step());
  d.set("tool", session_.tool);
  d.set("snap_enabled", profile.snap_enabled);
  d.set("smooth_enabled", smooth_enabled);
  d.set("visible_raw_data_output", false);
  d.set("selected_index", int64_t(session_.selected_index));
  d.set("point_count", int64_t(profile.half_profile_points.size()));
  d.set("valid", profile.is_valid());
  d.set("finished", session_.finished);
  d.set("finished_mold_available", session_.finished_copy.has_value());
  d.set("mold_name", profile.display_name);
  d.set("message", session_.message);
  d.set("pouring", pour.pouring);
  d.set("pour_fill_fraction", pour.fill_fraction());
  d.set("pour_spilled_volume", pour.spilled_volume);
  d.set("pour_quality", pour.compute_score().quality);
  d.set("pour_heat", pour.heat);
  d.set("pour_viscosity", pour.viscosity);
  d.set("pour_defect_count", int64_t(pour.compute_defects().size()));
  // With no visible preview the result keys are still written, as zeros and an empty grade, so a
  // reader needs no test for missing keys. The int64_t casts give both arms of the choice one
  // type.
  d.set("pour_result_damage", shown ? preview.result.final_damage : int64_t(0));
  d.set("pour_result_handling", shown ? preview.result.final_handling : int64_t(0));
  d.set("pour_result_value", shown ? preview.result.final_value : int64_t(0));
  d.set("pour_result_grade", shown ? preview.result.grade : std::string());
  d.set("accepted_pour_result_available", session_.accepted_result.has_value());
  d.set("ladle_ready", valve.filled());
  d.set("ladle_fill_fraction", ladle_fraction);
  d.set("ladle_volume", valve.volume());
  d.set("ladle_capacity", LADLE_CAPACITY_VOLUME);
  d.set("chain_active", valve.held());
  d.set("valve_open", valve.opening());
  // The same number as ladle_fill_fraction, under a second key. Both come from one local, so they
  // agree within a snapshot.
  d.set("cauldron_fill_fraction", ladle_fraction);
  d.set("primary_action_label", get_primary_action_label());
  d.set("secondary_action_label", get_secondary_action_label());
  return d;
}

Dictionary ProceduralMoldEditor::get_pour_result_preview() const {
  return pour_.result_preview().to_dictionary();
}

Dictionary ProceduralMoldEditor::get_pour_state_summary() const {
  return const_cast<ProceduralMoldEditor*>(this)->get_pour_state().get_summary();
}

Dictionary MoldLiveFeedback::to_dictionary() const {
  Dictionary d;
  d.set("meter_visible", meter_visible);
  d.set("stage", stage);
  d.set("status_text", status_text);
  d.set("ladle_fill_fraction", ladle_fill_fraction);
  d.set("ladle_volume", ladle_volume);
  d.set("ladle_capacity", ladle_capacity);
  d.set("pour_fill_fraction", pour_fill_fraction);
  d.set("quality", quality);
  d.set("defect_count", defect_count);
  d.set("meter_rect", meter_rect);
  return d;
}

// Uses state_if_made(), so asking for the meter does not create a pour state, unlike a call to
// state(). Until one exists, fill, quality and defect count read as 0.
MoldLiveFeedback ProceduralMoldEditor::live_pour_feedback() const {
  const MoltenPourState* pour = pour_.state_if_made();
  const CauldronChainValve& valve = pour_.valve();
  const std::string& stored = session_.step;
  const double fill = pour ? pour->fill_fraction() : 0.0;
  const bool step_shows = stored == STEP_POUR_PREP || stored == STEP_POUR ||
                          stored == STEP_RESULT || stored == STEP_COOLING_PENDING;
  MoldLiveFeedback f;
  // The meter stays up after the player switches tools as long as metal is in the mold or the
  // cauldron. With the move tool, the mold step and an empty cauldron, a fill of 0.2 still shows
  // it.
  f.meter_visible = session_.tool == TOOL_POUR || step_shows || fill > 0.0 || valve.volume() > 0.0;
  f.stage = get_crafting_step();
  f.status_text = get_status_text();
  f.ladle_fill_fraction = valve.fill_fraction();
  f.ladle_volume = valve.volume();
  f.ladle_capacity = LADLE_CAPACITY_VOLUME;
  f.pour_fill_fraction = fill;
  f.quality = pour ? pour->compute_score().quality : 0.0;
  f.defect_count = pour ? int64_t(pour->compute_defects().size()) : int64_t(0);
  f.meter_rect = get_cauldron_meter_rect();
  return f;
}

Dictionary ProceduralMoldEditor::get_live_pour_feedback() const {
  return live_pour_feedback().to_dictionary();
}

Dictionary ProceduralMoldEditor::get_stream_feedback(std::optional<Vector2> local_position) const {
  return pour_.stream_feedback(local_position).to_dictionary();
}

Dictionary ProceduralMoldEditor::get_ladle_state() const {
  auto* self = const_cast<ProceduralMoldEditor*>(this);
  // Two sources meet in this record: the amounts come from the valve, while the material's name,
  // heat and viscosity come from the pour state.
  const MoltenPourState& pour = self->get_pour_state();
  const CauldronChainValve& valve = pour_.valve();
  Dictionary d;
  d.set("ready", valve.filled());
  d.set("fill_fraction", valve.fill_fraction());
  d.set("volume", valve.volume());
  d.set("capacity", LADLE_CAPACITY_VOLUME);
  d.set("material_name", pour.material_name);
  d.set("heat", pour.heat);
  d.set("viscosity", pour.viscosity);
  d.set("hotspot", "blade_material_slot");
  return d;
}

// Reads the valve and the stage but not the pour state, so it tells how the metal leaves the
// cauldron and nothing about what arrived in the mold.
Dictionary ProceduralMoldEditor::get_cauldron_pour_state() const {
  const CauldronChainValve& valve = pour_.valve();
  Dictionary d;
  d.set("interaction", "hold_drag_chain_valve");
  d.set("ready", valve.filled());
  d.set("chain_active", valve.held());
  d.set("valve_open", valve.opening());
  d.set("chain_speed", valve.speed());
  d.set("flow_rate", valve.flow_rate());
  d.set("splash_risk", valve.splash_risk());
  d.set("too_slow_risk", valve.too_slow_risk());
  d.set("cauldron_fill_fraction", valve.fill_fraction());
  d.set("cauldron_volume", valve.volume());
  d.set("cauldron_capacity", LADLE_CAPACITY_VOLUME);
  d.set("inlet_world_point", CAULDRON_INLET_WORLD_POINT);
  // The same inlet is given twice, in outline units and in editor pixels. The second follows the
  // current layout, so it has to be asked for again after a resize.
  d.set("inlet_screen_point", mold_world_to_screen(CAULDRON_INLET_WORLD_POINT));
  d.set("chain_handle_rect", get_chain_handle_rect());
  d.set("machine_rect", get_cauldron_machine_rect());
  d.set("texture", CAULDRON_CHAIN_TEXTURE_PATH);
  return d;
}

// Every value here is a constant: the flow is reported as off and invisible whatever the pour is
// doing. Readers that want live numbers use get_live_pour_feedback() or get_pour_state_summary().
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

Dictionary ProceduralMoldEditor::get_layout_summary() const {
  return stage_.layout_summary(get_primary_action_label());
}

std::vector<Rect2> ProceduralMoldEditor::get_screen_plaque_rects() const {
  std::vector<Rect2> rects = stage_.plaque_rects();
  // The stage works in editor-local pixels, so each copy is moved by the editor's global position.
  // With the editor at (100,50), a plaque at (10,20) is returned at (110,70); its size stays the
  // same.
  const Vector2 origin = get_global_position();
  for (Rect2& r : rects) r.position += origin;
  return rects;
}

// --- what the draw pass shows ---------------------------------------------------------

bool ProceduralMoldEditor::is_visible_tool_slot_active(int index) const {
  // The tool slots compare with the session's single tool, so choosing one tool unlights the
  // others, while snap and smooth light up on their own. Indexes without a case, negative ones
  // included, count as inactive.
  switch (index) {
    case 0:
      return session_.tool == TOOL_POUR;
    case 1:
      return session_.tool == TOOL_MOVE;
    case 2:
      return session_.tool == TOOL_ADD;
    case 4:
      return session_.tool == TOOL_DELETE;
    case MoldEditorLayout::SNAP_SLOT:
      // Tests the pointer instead of calling get_mold_profile(), so this const query works before
      // a profile is there and then reports snap as off.
      return mold_profile && mold_profile->snap_enabled;
    case MoldEditorLayout::SMOOTH_SLOT:
      return smooth_enabled;
    default:
      return false;
  }
}

// The label passes through the stage, as the layout summary also gets the primary action's text,
// so both start from the same wording.
std::string ProceduralMoldEditor::get_finish_action_label_text() const {
  return stage_.finish_label_text(get_primary_action_label());
}

}  // namespace vellicor
