/*
 * Leads the player from drawing a mold through pouring to a cooling preview, showing either the
 * mold editor or the side pour scene, with the cooling plaque laid over the latter at the end. The
 * children's signals drive it: a handler stores the mold or the result, sets stage_, and calls
 * stage_changed, which brings visibility, layout and plaque in line with the stored state. A pour
 * accepted in the editor itself skips the pouring stage. The per-frame step handles the one way
 * back, from cooling to pouring. get_flow_state reports all of this as a dictionary.
 */
#include "casting_ui/molten_pouring_flow.h"

#include <memory>

#include "casting/pour_result.h"
#include "casting_ui/cooling_bench_overlay.h"
#include "casting_ui/molten_side_pour_scene.h"
#include "casting_ui/procedural_mold_editor.h"

namespace vellicor {

using engine::Dictionary;
using engine::Rect2;
using engine::Vector2;

namespace {

// Canvas size used while the control has no usable size of its own.
constexpr double REFERENCE_WIDTH = 1280;
constexpr double REFERENCE_HEIGHT = 720;

// The result's grade as text; "" when it has none.
std::string grade_text(const Dictionary& result) {
  return PourResultSummary::read(result).grade.value_or("");
}

}  // namespace

MoltenPouringFlow::MoltenPouringFlow() : MoltenPouringFlow("MoltenPouringFlow") {}
MoltenPouringFlow::MoltenPouringFlow(std::string name) : Control(std::move(name)) {
  set_mouse_filter(MOUSE_FILTER_IGNORE);
}

// Looked up on first use and then kept. A failed lookup is not remembered, so the next call tries
// again, and callers have to handle null.
ProceduralMoldEditor* MoltenPouringFlow::get_mold_editor() {
  if (!editor_) editor_ = get_node_as<ProceduralMoldEditor>("MoldEditor");
  return editor_;
}

engine::Control* MoltenPouringFlow::get_side_pour_scene() {
  if (!side_pour_) side_pour_ = get_node_as<engine::Control>("SidePourScene");
  return side_pour_;
}

// Null both when the child is missing and when it is a Control of another type. Such a Control is
// still shown, hidden and sized through get_side_pour_scene; only the pour-specific calls are
// skipped.
MoltenSidePourScene* MoltenPouringFlow::side_pour() {
  return dynamic_cast<MoltenSidePourScene*>(get_side_pour_scene());
}

void MoltenPouringFlow::_ready() {
  set_mouse_filter(MOUSE_FILTER_IGNORE);
  if (ProceduralMoldEditor* editor = get_mold_editor()) {
    // Checking first keeps the handlers from being connected twice if _ready runs again.
    if (!editor->mold_finished.is_connected(this, &MoltenPouringFlow::on_mold_finished)) {
      editor->mold_finished.connect(this, &MoltenPouringFlow::on_mold_finished);
    }
    if (!editor->pour_result_accepted.is_connected(
            this, &MoltenPouringFlow::on_editor_pour_result_accepted)) {
      editor->pour_result_accepted.connect(this,
                                           &MoltenPouringFlow::on_editor_pour_result_accepted);
    }
  }
  if (MoltenSidePourScene* screen = side_pour()) {
    if (!screen->pour_result_accepted.is_connected(this,
                                                   &MoltenPouringFlow::on_pour_result_accepted)) {
      screen->pour_result_accepted.connect(this, &MoltenPouringFlow::on_pour_result_accepted);
    }
  }
  // Has to come before the layout and the update, which both skip the plaque while overlay_ is
  // null.
  ensure_cooling_overlay();
  apply_stage_visibility();
  lay_out_children();
  update_cooling_overlay();
}

void MoltenPouringFlow::_process(double) {
  // A press on the cauldron under the cooling plaque starts a new pour of the
  // same mold; the plaque would stand over its live strip.
  if (stage_ != STAGE_COOLING_PREVIEW) return;
  MoltenSidePourScene* screen = side_pour();
  // The cooling stage lasts only while the side pour scene reports STEP_COOLING_PENDING, so
  // whatever enters that stage needs the scene to be in that step by the next frame.
  if (!screen || screen->get_crafting_step() == MoltenSidePourScene::STEP_COOLING_PENDING) return;
  // The last accepted result is kept here; a finished mold clears it, and a newly accepted pour
  // replaces it.
  stage_ = STAGE_POURING;
  stage_changed();
}

void MoltenPouringFlow::_notification(int what) {
  Control::_notification(what);
  // A resize before the node is in the tree is ignored, as _ready lays the children out anyway.
  if (what == engine::NOTIFICATION_RESIZED && is_inside_tree()) lay_out_children();
}

void MoltenPouringFlow::ensure_cooling_overlay() {
  if (overlay_) return;
  if (engine::Node* existing = get_node_or_null("CoolingOverlay")) {
    // A plaque already in the scene is adopted with its own mouse filter and z index; only one
    // created below gets those set.
    overlay_ = dynamic_cast<CoolingBenchOverlay*>(existing);
    if (!overlay_) {
      // Renamed first so the new plaque can take the name this frame.
      existing->set_name("CoolingOverlayDiscarded");
      existing->queue_free();
    }
  }
  if (!overlay_) {
    auto overlay = std::make_unique<CoolingBenchOverlay>("CoolingOverlay");
    overlay->set_mouse_filter(MOUSE_FILTER_IGNORE);
    overlay->set_z_index(COOLING_OVERLAY_Z_INDEX);
    // The tree owns the plaque from here on; overlay_ merely points to it.
    overlay_ = add_child(std::move(overlay));
  }
}

void MoltenPouringFlow::apply_stage_visibility() {
  if (ProceduralMoldEditor* editor = get_mold_editor()) {
    editor->set_visible(stage_ == STAGE_MOLD_DRAWING);
  }
  if (engine::Control* screen = get_side_pour_scene()) {
    // The pour screen stays visible during cooling too, because the plaque lies over it.
    screen->set_visible(stage_ != STAGE_MOLD_DRAWING);
  }
}

void MoltenPouringFlow::lay_out_children() {
  Vector2 canvas = get_size();
  // One missing dimension replaces both: a size of 0 by 720 becomes 1280 by 720.
  if (canvas.x <= 0 || canvas.y <= 0) canvas = Vector2(REFERENCE_WIDTH, REFERENCE_HEIGHT);
  for (engine::Control* screen :
       {static_cast<engine::Control*>(get_mold_editor()), get_side_pour_scene()}) {
    if (!screen) continue;
    screen->set_anchors_preset(PRESET_TOP_LEFT);
    screen->set_position(Vector2());
    screen->set_size(canvas);
  }
  if (!overlay_) return;
  Rect2 stage;
  // Read after the loop has given the screen its new size, so the plaque is placed by the current
  // frame. Without a typed screen the rectangle stays empty.
  if (MoltenSidePourScene* screen = side_pour()) stage = screen->get_stage_frame_rect();
  const Rect2 placed = cooling_overlay_placement(canvas, stage);
  overlay_->set_position(placed.position);
  overlay_->set_size(placed.size);
}

void MoltenPouringFlow::update_cooling_overlay() {
  if (!overlay_) return;
  overlay_->set_visible(stage_ == STAGE_COOLING_PREVIEW);
  // Passed on even while the plaque is hidden, so an emptied result also clears what it held from
  // the last pour.
  overlay_->set_result(accepted_result_);
}

// Callers set stage_ and the stored data first, since all three steps read them.
void MoltenPouringFlow::stage_changed() {
  apply_stage_visibility();
  lay_out_children();
  update_cooling_overlay();
}

void MoltenPouringFlow::on_mold_finished(const BladeMoldProfile& profile, const Dictionary& stats) {
  finished_profile_ = profile;
  finished_stats_ = stats.duplicate();
  // The old result belongs to the previous mold and would otherwise still be reported for this
  // one.
  accepted_result_.clear();
  stage_ = STAGE_POURING;
  if (MoltenSidePourScene* screen = side_pour()) {
    // Points at the flow's own copy, not at the signal's argument, so the address stays good after
    // this handler returns. It changes when the next mold is finished.
    screen->set_mold_profile(&*finished_profile_, finished_stats_);
  }
  stage_changed();
}

void MoltenPouringFlow::on_pour_result_accepted(const BladeMoldProfile& profile,
                                                const Dictionary& result) {
  (void)profile;
  accepted_result_ = result.duplicate();
  stage_ = STAGE_COOLING_PREVIEW;
  stage_changed();
}

// The pour was made in the editor, so the side pour scene, which is about to be shown, is first
// given the mold. finished_profile_ is not touched on this path.
void MoltenPouringFlow::on_editor_pour_result_accepted(const BladeMoldProfile& profile,
                                                       const Dictionary& result) {
  if (MoltenSidePourScene* screen = side_pour()) {
    const BladeMoldProfile mold = profile;
    // The pointer leads to a local copy and is good only during this call.
    screen->set_cooling_mold(&mold);
  }
  on_pour_result_accepted(profile, result);
}

std::string MoltenPouringFlow::cooling_message() const {
  // No result gives the bare title. A result without a grade gets DEFAULT_GRADE after the bar,
  // whereas cooling_grade in the flow state stays empty.
  if (accepted_result_.is_empty()) return CoolingBenchOverlay::TITLE;
  const std::string grade =
      PourResultSummary::read(accepted_result_).grade.value_or(CoolingBenchOverlay::DEFAULT_GRADE);
  return std::string(CoolingBenchOverlay::TITLE) + " | " + grade;
}

// Before the plaque exists, fixed values describe it and screen_rect is absent, so readers cannot
// count on that key.
Dictionary MoltenPouringFlow::cooling_style() {
  Dictionary d;
  if (overlay_) {
    d = overlay_->get_overlay_summary();
    d.set("consumes", "pour_result_accepted");
    d.set("screen_rect", Rect2(overlay_->get_position(), overlay_->get_size()));
  } else {
    d.set("source", "procedural_draw");
    d.set("frame", "cooling_bench_workshop_plaque");
    d.set("surface", "hammered_cooling_enamel");
    d.set("consumes", "pour_result_accepted");
  }
  d.set("portrait_position_policy", "mounted_inside_side_pour_table_band");
  d.set("portrait_scale_policy", "side_pour_touch_scale");
  return d;
}

Dictionary MoltenPouringFlow::get_flow_state() {
  ProceduralMoldEditor* editor = get_mold_editor();
  engine::Control* screen = get_side_pour_scene();
  MoltenSidePourScene* pour = side_pour();
  engine::Array steps;
  for (const char* step : {STAGE_MOLD_DRAWING, STAGE_POURING, STAGE_COOLING_PREVIEW}) {
    steps.push_back(step);
  }
  Dictionary d;
  d.set("stage", stage_);
  d.set("style", FLOW_STYLE);
  d.set("mold_editor_scene", MOLD_EDITOR_SCENE_PATH);
  d.set("side_pour_scene", SIDE_POUR_SCENE_PATH);
  d.set("flow_steps", steps);
  d.set("editor_step", editor ? editor->get_crafting_step() : std::string());
  d.set("side_pour_step", pour ? pour->get_crafting_step() : std::string());
  d.set("mold_editor_visible", editor != nullptr && editor->is_visible());
  d.set("side_pour_visible", screen != nullptr && screen->is_visible());
  d.set("finished_mold_available", finished_profile_.has_value());
  // A copy, so that a caller changing the returned state does not change the flow's own stats.
  d.set("finished_mold_stats", finished_stats_.duplicate());
  d.set("accepted_result_available", !accepted_result_.is_empty());
  d.set("cooling_grade", grade_text(accepted_result_));
  d.set("cooling_message", cooling_message());
  d.set("cooling_overlay_visible", overlay_ != nullptr && overlay_->is_visible());
  d.set("cooling_style", cooling_style());
  return d;
}

std::unique_ptr<engine::Node> build_molten_pouring_flow_scene() {
  auto flow = std::make_unique<MoltenPouringFlow>("MoltenPouringFlow");
  flow->set_anchors_and_offsets_preset(engine::Control::PRESET_FULL_RECT);
  std::unique_ptr<engine::Node> editor = build_procedural_mold_editor_scene();
  // The names given here are the ones get_mold_editor and get_side_pour_scene search for; with
  // another name the flow would not find its child. The plaque is not built here, but in _ready.
  editor->set_name("MoldEditor");
  flow->add_child_node(std::move(editor));
  std::unique_ptr<engine::Node> screen = build_molten_side_pour_scene();
  screen->set_name("SidePourScene");
  flow->add_child_node(std::move(screen));
  return flow;
}

}  // namespace vellicor
