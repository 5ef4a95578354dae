// The in-editor pour: the cauldron over the mold's sprue, its chain valve,
// the direct pour that follows the pointer, and the result preview.
#include "casting_ui/procedural_mold_editor_pour.h"

#include <algorithm>
#include <cmath>

#include "casting_ui/procedural_mold_editor.h"
#include "engine/core/text.h"

namespace vellicor {

using engine::Dictionary;
using engine::Rect2;
using engine::Vector2;
using Editor = ProceduralMoldEditor;

namespace {

// std::llround has no defined result for NaN, infinity or a value beyond its range, so a score
// that is not finite shows as 0. Halves round away from zero: 72.5 gives 73.
int64_t rounded(double v) {
  return std::isfinite(v) ? int64_t(std::llround(v)) : 0;
}
// Falls back to the input when capitalising leaves nothing, so the message keeps whatever name the
// material has.
std::string capitalized(const std::string& s) {
  const std::string words = engine::capitalize_words(s);
  return words.empty() ? s : words;
}
Rect2 centred_square(Vector2 centre, double side) {
  return Rect2(centre - Vector2(side, side) * 0.5, Vector2(side, side));
}

}  // namespace

MoldEditorPour::MoldEditorPour(ProceduralMoldEditor& editor) : editor_(editor) {}

MoldEditorPour::~MoldEditorPour() = default;

// Runs setup only when it makes the object. Later calls return it as it stands, so a changed
// outline does not reach it from here; rebuild() is the call that sets it up again.
MoltenPourState& MoldEditorPour::state() {
  if (!state_) {
    state_ = std::make_unique<MoltenPourState>();
    state_->setup(editor_.get_mold_profile());
  }
  return *state_;
}

// Spilled, overfilled and cold metal count as well as poured metal, so a pour that missed the mold
// entirely still ends in a result. It does not create the state: no state means no activity.
bool MoldEditorPour::has_activity() const {
  if (!state_) return false;
  return state_->poured_volume > 0.0 || state_->spilled_volume > 0.0 ||
         state_->overfilled_volume > 0.0 || state_->cold_volume > 0.0;
}

// An existing state object is kept and set up again in place, so its address stays the same. The
// session is not touched here: its step, message and dragging flag are left to the caller.
void MoldEditorPour::rebuild() {
  if (!state_) state_ = std::make_unique<MoltenPourState>();
  state_->setup(editor_.get_mold_profile());
  direct_active_ = false;
  valve_.empty();
  valve_.reset();
}

void MoldEditorPour::changed() {
  editor_.refresh_toolbar();
  editor_.queue_redraw();
}

// --- the cauldron ------------------------------------------------------------------

bool MoldEditorPour::prepare_ladle(const Dictionary& config) {
  MoldEditorSession& session = editor_.session_;
  MoltenPourState& pour = state();
  // An empty config keeps the material the state already has. press() and begin_direct_pour() rely
  // on this when a tap on the Blade slot refills the cauldron with {}.
  if (!config.empty()) pour.configure_material(config);
  valve_.fill();
  post_release_seconds_ = 0.0;
  session.tool = MOLD_TOOL_POUR;
  session.step = MOLD_STEP_POUR;
  session.accepted_result.reset();
  session.message = engine::format("%s cauldron filled.", capitalized(pour.material_name));
  changed();
  return true;
}

void MoldEditorPour::configure_material(const Dictionary& config) {
  MoldEditorSession& session = editor_.session_;
  MoltenPourState& pour = state();
  pour.configure_material(config);
  // Changing the material through this call empties the cauldron, so prepare_ladle() has to fill
  // it before the next pour. A blade already waiting for cooling keeps its step, and with it its
  // result preview.
  valve_.empty();
  session.message = engine::format("%s ready.", capitalized(pour.material_name));
  if (session.step != MOLD_STEP_COOLING_PENDING) session.step = MOLD_STEP_POUR_PREP;
  changed();
}

void MoldEditorPour::press(Vector2 p) {
  const MoldEditorStage& stage = editor_.stage_;
  // The Blade slot answers only while the cauldron is empty and the chain handle only while it is
  // filled, so the two cannot compete for one press. Any other press just shows the prompt.
  if (!valve_.filled() && stage.pour_prep_hotspot().has_point(p)) {
    prepare_ladle({});
    return;
  }
  if (valve_.filled() &&
      CauldronChainValve::reaches_handle(p, stage.chain_handle_rect(), stage.scale())) {
    begin_chain_pull(p);
    return;
  }
  editor_.session_.message = CauldronChainValve::PULL_PROMPT;
  editor_.queue_redraw();
}

void MoldEditorPour::drag(Vector2 p) {
  if (valve_.held()) {
    drag_chain_pull(p);
  } else {
    // Nothing is poured here. The point is stored, and the next process() pours at it, so the
    // metal follows elapsed time and not the number of pointer events.
    last_screen_point_ = p;
  }
}

void MoldEditorPour::release() {
  if (valve_.held()) {
    end_chain_pull();
  } else if (direct_active_ || (state_ && state_->pouring)) {
    end_pour();
  }
}

void MoldEditorPour::begin_chain_pull(Vector2 p) {
  if (!is_finite(p)) return;
  MoldEditorSession& session = editor_.session_;
  session.tool = MOLD_TOOL_POUR;
  if (!valve_.filled()) {
    session.step = MOLD_STEP_POUR_PREP;
    session.message = "Cauldron empty - tap Blade.";
    changed();
    return;
  }
  valve_.press(p.y);
  session.dragging = true;
  // Chain and direct pour exclude each other. A flag left set here would make process() go on with
  // a direct pour once the chain is let go.
  direct_active_ = false;
  post_release_seconds_ = 0.0;
  session.step = MOLD_STEP_POUR;
  session.accepted_result.reset();
  // The chain's metal enters at the inlet, so the stored aim moves there and stream_feedback()
  // reads the band under the inlet instead of the pointer.
  last_screen_point_ = editor_.mold_world_to_screen(Editor::CAULDRON_INLET_WORLD_POINT);
  state().begin_pour();
  session.message = CauldronChainValve::HOLD_MESSAGE;
  changed();
}

void MoldEditorPour::drag_chain_pull(Vector2 p) {
  if (!valve_.held() || !is_finite(p)) return;
  const double s = editor_.stage_.scale();
  // The pull for a full drag grows with the stage: at scale 0.5 it is 22 pixels. The 24 floor
  // takes effect only if CAULDRON_CHAIN_PULL_TRAVEL is lowered beneath it.
  valve_.drag(p.y, std::max(24.0 * s, CAULDRON_CHAIN_PULL_TRAVEL * s));
  editor_.session_.message = valve_.valve_message();
  editor_.queue_redraw();
}

void MoldEditorPour::update_cauldron(double dt) {
  using Kind = ChainValveFrame::Kind;
  const ChainValveFrame frame = valve_.meter(dt);
  if (frame.kind == Kind::NONE) return;
  if (frame.kind == Kind::DRY) {
    runs_dry();
    return;
  }
  MoldEditorSession& session = editor_.session_;
  MoltenPourState& pour = state();
  if (frame.kind == Kind::CLOSED) {
    // A held chain with a shut valve still lets the metal cool, but at a reduced pace: 0.1 seconds
    // of frame time counts as 0.035.
    pour.cool(frame.seconds * 0.35);
    session.message = CauldronChainValve::CLOSED_MESSAGE;
    editor_.queue_redraw();
    return;
  }
  pour.pour_from_inlet(Editor::CAULDRON_INLET_WORLD_POINT, frame.seconds, frame.opening,
                       frame.speed);
  last_screen_point_ = editor_.mold_world_to_screen(Editor::CAULDRON_INLET_WORLD_POINT);
  session.unfinish();
  session.message = valve_.valve_message();
  // The frame that empties the cauldron has already poured its share above, so this last metal is
  // part of the score that runs_dry() settles.
  if (frame.emptied) {
    runs_dry();
  } else {
    editor_.queue_redraw();
  }
}

// Both kinds of pour end here when the metal is used up. direct_active_ is cleared first, so the
// next process() does not start direct_pour() again and can reach the settling time that
// finish_release() sets.
void MoldEditorPour::runs_dry() {
  MoldEditorSession& session = editor_.session_;
  valve_.empty();
  direct_active_ = false;
  valve_.reset();
  session.dragging = false;
  if (has_activity()) {
    // The metal in the mold is the pour: it settles and shows its result, as
    // a release would, instead of waiting for a refill that End Pour discards.
    finish_release();
  } else {
    state().end_pour();
    session.step = MOLD_STEP_POUR_PREP;
    session.message = "Cauldron empty - refill.";
  }
  changed();
}

// The state's pour is ended before the score is read for the message. With no metal moved, the
// step and the cauldron's content stay as they are, so the player can try again. Redrawing is left
// to the callers.
void MoldEditorPour::finish_release() {
  MoldEditorSession& session = editor_.session_;
  MoltenPourState& pour = state();
  pour.end_pour();
  session.message = engine::format("Pour quality %d.", rounded(pour.compute_score().quality));
  if (has_activity()) {
    post_release_seconds_ = POST_RELEASE_FLOW_SECONDS;
    // What is left in the cauldron is discarded with the finished pour.
    valve_.empty();
    session.step = MOLD_STEP_RESULT;
  }
  session.dragging = false;
}

void MoldEditorPour::end_chain_pull() {
  // Read before release(), since the question is whether the chain was held until now. Without
  // that check a stray call would finish a pour nobody began.
  const bool held = valve_.held();
  valve_.release();
  if (!held) return;
  finish_release();
  changed();
}

// --- direct pour -------------------------------------------------------------------

void MoldEditorPour::begin_direct_pour(Vector2 p) {
  if (!is_finite(p)) return;
  MoldEditorSession& session = editor_.session_;
  session.tool = MOLD_TOOL_POUR;
  // A direct pour lets go of the chain, which shuts the valve.
  valve_.release();
  if (!valve_.filled()) {
    session.step = MOLD_STEP_POUR_PREP;
    direct_active_ = false;
    session.dragging = false;
    // With an empty cauldron one press can fill it but does not also start the stream; pouring
    // takes a second press.
    if (editor_.stage_.pour_prep_hotspot().has_point(p)) {
      prepare_ladle({});
    } else {
      session.message = "Cauldron empty - tap Blade.";
      editor_.refresh_toolbar();
    }
    editor_.queue_redraw();
    return;
  }
  session.step = MOLD_STEP_POUR;
  session.accepted_result.reset();
  direct_active_ = true;
  session.dragging = true;
  post_release_seconds_ = 0.0;
  last_screen_point_ = p;
  state().begin_pour();
  session.message = "Pouring metal.";
  changed();
}

void MoldEditorPour::direct_pour(Vector2 p, double dt) {
  if (!is_finite(p) || !std::isfinite(dt) || dt <= 0.0) return;
  MoldEditorSession& session = editor_.session_;
  if (!valve_.filled()) {
    direct_active_ = false;
    session.dragging = false;
    session.step = MOLD_STEP_POUR_PREP;
    session.message = "Cauldron empty - refill.";
    changed();
    return;
  }
  last_screen_point_ = p;
  // The state gets what draw_off() returned, not the full dt, so the pour is bound to what the
  // cauldron gives. Zero or less ends it before anything reaches the mold.
  const double allowed = valve_.draw_off(dt, MoltenPourState::POUR_RATE_PER_SECOND);
  if (allowed <= 0.0) {
    runs_dry();
    return;
  }
  MoltenPourState& pour = state();
  pour.pour_at_world(editor_.screen_to_world(p), allowed);
  editor_.remove_gpu_flow_layer();
  session.unfinish();
  const std::string& result = pour.last_result;
  if (result == "spill") {
    session.message = "Careful - spill.";
  } else if (result == "overfill") {
    session.message = "Too much in one spot.";
  } else if (result == "cold") {
    session.message = "Metal is cooling.";
  } else if (result == "inside") {
    session.message = "Molten metal flowing.";
  }
  // A remainder within the epsilon counts as empty in this same frame, so the pour finishes now
  // instead of running another frame on next to nothing.
  if (valve_.volume() <= CauldronChainValve::EMPTY_EPSILON) {
    runs_dry();
  } else {
    editor_.queue_redraw();
  }
}

void MoldEditorPour::end_pour() {
  direct_active_ = false;
  valve_.release();
  editor_.remove_gpu_flow_layer();
  finish_release();
  editor_.queue_redraw();
}

void MoldEditorPour::process(double dt) {
  const bool pour_tool = editor_.session_.tool == MOLD_TOOL_POUR;
  if (valve_.held() && pour_tool) {
    update_cauldron(dt);
  } else if (direct_active_ && pour_tool) {
    direct_pour(last_screen_point_, dt);
  } else if (post_release_seconds_ > 0.0) {
    state().simulate_fluid_step(dt);
    post_release_seconds_ = std::max(0.0, post_release_seconds_ - dt);
    editor_.queue_redraw();
  }
}

// --- result ------------------------------------------------------------------------

Dictionary MoldPourPreview::to_dictionary() const {
  if (!visible) return Dictionary{{"visible", false}};
  Dictionary d = result.to_dictionary();
  d.set("visible", true);
  d.set("title", title);
  return d;
}

MoldPourPreview MoldEditorPour::result_preview() const {
  const std::string& step = editor_.session_.step;
  const bool result_step = step == MOLD_STEP_RESULT || step == MOLD_STEP_COOLING_PENDING;
  MoldPourPreview preview;
  // has_activity() is true only when the state exists, so this test also guards the use of state_
  // further down.
  if (!result_step || !has_activity()) return preview;
  // One arm is an object and the other a temporary, so the expression yields a temporary copy in
  // either case. The const reference keeps it alive to the end of the function.
  const BladeMoldProfile& profile =
      editor_.mold_profile ? *editor_.mold_profile : BladeMoldProfile();
  preview.visible = true;
  preview.result = state_->compute_weapon_result_for(profile.compute_stats());
  preview.title = "Poured " + profile.display_name;
  return preview;
}

bool MoldEditorPour::accept_result() {
  MoldEditorSession& session = editor_.session_;
  const MoldPourPreview preview = result_preview();
  if (!preview.visible) {
    session.message = "No poured blade yet.";
    editor_.queue_redraw();
    return false;
  }
  session.accepted_result = preview.result;
  session.step = MOLD_STEP_COOLING_PENDING;
  session.message = "Blade sent to cooling.";
  changed();
  // The signal goes out last, with a copy of the profile, so a handler that reads the editor finds
  // the step, message and accepted result already in place.
  const BladeMoldProfile profile = editor_.get_mold_profile();
  editor_.pour_result_accepted.emit(profile, preview.to_dictionary());
  return true;
}

bool MoldEditorPour::retry() {
  MoldEditorSession& session = editor_.session_;
  // Taken before reset_pour(), because the preview depends on the metal that the reset clears.
  const bool was_visible = result_preview().visible;
  state().reset_pour();
  direct_active_ = false;
  session.dragging = false;
  valve_.reset();
  post_release_seconds_ = 0.0;
  session.tool = MOLD_TOOL_POUR;
  valve_.fill();
  session.step = MOLD_STEP_POUR;
  session.accepted_result.reset();
  session.message = "Pour reset.";
  changed();
  return was_visible;
}

// --- the stream's landing ----------------------------------------------------------

std::vector<Vector2> MoldEditorPour::band_polygon(double y_min, double y_max) const {
  // The corners run round the outline, down one side and back up the other, so the shape does not
  // cross itself. Half widths of 10 at y 0 and 6 at y 20 give (-10,0), (-6,20), (6,20), (10,0)
  // before mapping to the screen.
  return {editor_.mold_world_to_screen(Vector2(-editor_.half_width_at_y(y_min), y_min)),
          editor_.mold_world_to_screen(Vector2(-editor_.half_width_at_y(y_max), y_max)),
          editor_.mold_world_to_screen(Vector2(editor_.half_width_at_y(y_max), y_max)),
          editor_.mold_world_to_screen(Vector2(editor_.half_width_at_y(y_min), y_min))};
}

Dictionary MoldStreamFeedback::to_dictionary() const {
  Dictionary d;
  d.set("visible", visible);
  d.set("state", state);
  d.set("label", label);
  d.set("inside_mold", band.inside_mold);
  d.set("bucket_index", band.bucket_index);
  d.set("bucket_fill_fraction", band.bucket_fill_fraction);
  d.set("bucket_y_min", band.bucket_y_min);
  d.set("bucket_y_max", band.bucket_y_max);
  d.set("screen_point", screen_point);
  d.set("world_point", world_point);
  d.set("target_rect", target_rect);
  d.set("marker_color", marker_color);
  return d;
}

MoldStreamFeedback MoldEditorPour::stream_feedback(std::optional<Vector2> local_position) const {
  const double s = editor_.stage_.scale();
  const bool given = local_position.has_value();
  const Vector2 target = given ? *local_position : last_screen_point_;
  MoldStreamFeedback f;
  // A point passed in shows feedback even when nothing pours. Without one, a stored point of (0,0)
  // is read as no aim yet, unless a direct pour is running.
  f.visible = editor_.session_.tool == MOLD_TOOL_POUR &&
              editor_.get_crafting_step() == MOLD_STEP_POUR &&
              (given || direct_active_ || target != Vector2());
  // A point that is nowhere misses the mold.
  if (!is_finite(target)) return f;
  const Vector2 world = editor_.screen_to_world(target);
  PourStreamBand band;
  if (state_) band = state_->stream_band(world);
  f.state = "aim";
  f.label = "Aim";
  f.marker_color = engine::Color(1.0, 0.72, 0.16, 0.82);
  if (band.bucket_state == "filling") {
    f.state = "filling";
    f.label = "Filling";
    f.marker_color = engine::Color(1.0, 0.76, 0.18, 0.94);
  } else if (band.bucket_state == "full") {
    f.state = "full";
    f.label = "Full - move";
    f.marker_color = engine::Color(0.95, 0.36, 0.04, 0.92);
  } else if (band.bucket_state == "spill") {
    f.state = "spill";
    f.label = "Spill";
    f.marker_color = engine::Color(1.0, 0.2, 0.06, 0.92);
  }
  f.target_rect = centred_square(target, 24.0 * s);
  if (band.inside_mold) {
    if (band.bucket_y_max > band.bucket_y_min) {
      const std::vector<Vector2> polygon = band_polygon(band.bucket_y_min, band.bucket_y_max);
      // The box starts with zero size at the first corner, not at the origin; otherwise expand()
      // would stretch it to the editor's top left.
      Rect2 bounds(polygon[0], Vector2());
      for (const Vector2& q : polygon) bounds = bounds.expand(q);
      f.target_rect = bounds.grow(3.0 * s);
    } else {
      f.target_rect = centred_square(target, 18.0 * s);
    }
  }
  f.band = band;
  f.screen_point = target;
  f.world_point = world;
  return f;
}

}  // namespace vellicor
