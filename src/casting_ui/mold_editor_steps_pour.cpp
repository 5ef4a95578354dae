// The mold editor's in-editor pour: the cauldron over the mold's sprue, its
// chain valve, the direct pour that follows the pointer, the settling after
// a release, and the result preview and its acceptance.
#include <algorithm>
#include <cmath>

#include "casting_ui/mold_editor_layout.h"
#include "casting_ui/mold_editor_steps.h"
#include "engine/core/text.h"

namespace vellicor {

using engine::Dictionary;
using engine::Rect2;
using engine::Vector2;

namespace {

// NaN and infinity become 0, since llround has no defined result for them. Halves go away from
// zero, so 86.5 gives 87.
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

// The pour state is made on first need and set up for the current profile. Const readers such as
// has_activity() and stream_feedback() test pour_ themselves, so merely looking at the editor
// makes no state.
MoltenPourState& MoldEditorSteps::pour_state() {
  if (!pour_) {
    pour_ = std::make_unique<MoltenPourState>();
    pour_->setup(profile_);
  }
  return *pour_;
}

// Metal that spilled, overfilled or went cold counts as well, so a pour that missed the mold
// entirely still ends in a result. A true answer also means pour_ is set, which result_preview()
// relies on.
bool MoldEditorSteps::has_activity() const {
  if (!pour_) return false;
  return pour_->poured_volume > 0.0 || pour_->spilled_volume > 0.0 ||
         pour_->overfilled_volume > 0.0 || pour_->cold_volume > 0.0;
}

// Starts over for the current profile and leaves the cauldron empty, so a refill has to come
// before the next pour. An existing state object is set up again rather than replaced, so pointers
// to it stay valid.
void MoldEditorSteps::rebuild_pour() {
  if (!pour_) pour_ = std::make_unique<MoltenPourState>();
  pour_->setup(profile_);
  direct_active_ = false;
  valve_.empty();
  valve_.reset();
}

// --- the cauldron ------------------------------------------------------------------

bool MoldEditorSteps::prepare_ladle(const Dictionary& config) {
  MoltenPourState& pour = pour_state();
  // An empty config refills with the metal already configured; the hotspot tap in
  // begin_direct_pour() depends on this.
  if (!config.empty()) pour.configure_material(config);
  valve_.fill();
  post_release_seconds_ = 0.0;
  tool_ = MOLD_TOOL_POUR;
  step_ = MOLD_STEP_POUR;
  accepted_result_.reset();
  message_ = engine::format("%s cauldron filled.", capitalized(pour.material_name));
  return true;
}

// A change of metal empties the cauldron and sends the player back to preparation, so a refill
// must follow. A blade already sent to cooling keeps its step.
void MoldEditorSteps::configure_material(const Dictionary& config) {
  MoltenPourState& pour = pour_state();
  pour.configure_material(config);
  valve_.empty();
  message_ = engine::format("%s ready.", capitalized(pour.material_name));
  if (step_ != MOLD_STEP_COOLING_PENDING) step_ = MOLD_STEP_POUR_PREP;
}

void MoldEditorSteps::begin_chain_pull(Vector2 p) {
  if (!is_finite(p)) return;
  tool_ = MOLD_TOOL_POUR;
  if (!valve_.filled()) {
    step_ = MOLD_STEP_POUR_PREP;
    message_ = "Cauldron empty - tap Blade.";
    return;
  }
  valve_.press(p.y);
  dragging_ = true;
  direct_active_ = false;
  // A new pull cancels the settling left from an earlier release.
  post_release_seconds_ = 0.0;
  step_ = MOLD_STEP_POUR;
  accepted_result_.reset();
  // In a chain pour the metal lands at the inlet wherever the pointer goes, so the inlet is stored
  // here and not p.
  last_screen_point_ =
      layout_.geometry().world_to_screen(MoldEditorLayout::CAULDRON_INLET_WORLD_POINT);
  pour_state().begin_pour();
  message_ = CauldronChainValve::HOLD_MESSAGE;
}

void MoldEditorSteps::drag_chain_pull(Vector2 p) {
  if (!valve_.held() || !is_finite(p)) return;
  const double s = layout_.scale();
  // Both distances grow with the layout, so the gesture keeps its proportion at any size. At scale
  // 1.5 the full travel is at least 36 pixels.
  valve_.drag(p.y, std::max(24.0 * s, CAULDRON_CHAIN_PULL_TRAVEL * s));
  message_ = valve_.valve_message();
}

// Runs one frame of a chain pour. The kind of frame the valve reports decides between doing
// nothing, running dry, cooling in place and pouring at the inlet.
void MoldEditorSteps::update_cauldron(double dt) {
  using Kind = ChainValveFrame::Kind;
  const ChainValveFrame frame = valve_.meter(dt);
  if (frame.kind == Kind::NONE) return;
  if (frame.kind == Kind::DRY) {
    runs_dry();
    return;
  }
  MoltenPourState& pour = pour_state();
  if (frame.kind == Kind::CLOSED) {
    // Holding the chain with the valve shut still costs heat, at 0.35 of the metered time: 0.2
    // seconds count as 0.07.
    pour.cool(frame.seconds * 0.35);
    message_ = CauldronChainValve::CLOSED_MESSAGE;
    return;
  }
  pour.pour_from_inlet(MoldEditorLayout::CAULDRON_INLET_WORLD_POINT, frame.seconds, frame.opening,
                       frame.speed);
  last_screen_point_ =
      layout_.geometry().world_to_screen(MoldEditorLayout::CAULDRON_INLET_WORLD_POINT);
  unfinish();
  message_ = valve_.valve_message();
  // Comes after the pouring, so the last of the metal reaches the mold before has_activity() is
  // asked.
  if (frame.emptied) runs_dry();
}

// Both ways of pouring end here when the metal is gone. The flags are dropped first, so process()
// moves on to the settling that finish_release() may start.
void MoldEditorSteps::runs_dry() {
  valve_.empty();
  direct_active_ = false;
  valve_.reset();
  dragging_ = false;
  if (has_activity()) {
    // The metal in the mold is the pour: it settles and shows its result, as
    // a release would, instead of waiting for a refill that End Pour discards.
    finish_release();
  } else {
    pour_state().end_pour();
    step_ = MOLD_STEP_POUR_PREP;
    message_ = "Cauldron empty - refill.";
  }
}

// Ends the pour and scores it. If any metal left the cauldron, the settling time starts and
// process() runs it down; otherwise the step and the cauldron's contents stay as they are.
void MoldEditorSteps::finish_release() {
  MoltenPourState& pour = pour_state();
  pour.end_pour();
  message_ = engine::format("Pour quality %d.", rounded(pour.compute_score().quality));
  if (has_activity()) {
    post_release_seconds_ = POST_RELEASE_FLOW_SECONDS;
    // What is left in the cauldron is discarded with the finished pour.
    valve_.empty();
    step_ = MOLD_STEP_RESULT;
  }
  dragging_ = false;
}

void MoldEditorSteps::end_chain_pull() {
  // Read before release() lets go of the chain. Without this test a release with no chain held
  // would score a pour and could restart the settling.
  const bool held = valve_.held();
  valve_.release();
  if (!held) return;
  finish_release();
}

// --- direct pour -------------------------------------------------------------------

void MoldEditorSteps::begin_direct_pour(Vector2 p) {
  if (!is_finite(p)) return;
  tool_ = MOLD_TOOL_POUR;
  // A direct pour lets go of the chain, which shuts the valve.
  valve_.release();
  // An empty cauldron cannot pour on this tap. On the hotspot the tap refills it instead, and
  // prepare_ladle() then replaces the preparation step set here with the pour step.
  if (!valve_.filled()) {
    step_ = MOLD_STEP_POUR_PREP;
    direct_active_ = false;
    dragging_ = false;
    if (layout_.pour_prep_hotspot().has_point(p)) {
      prepare_ladle({});
    } else {
      message_ = "Cauldron empty - tap Blade.";
    }
    return;
  }
  step_ = MOLD_STEP_POUR;
  accepted_result_.reset();
  direct_active_ = true;
  dragging_ = true;
  post_release_seconds_ = 0.0;
  last_screen_point_ = p;
  pour_state().begin_pour();
  message_ = "Pouring metal.";
}

// Pours one slice of time at p. process() repeats it with the last point, so a pointer held still
// keeps pouring.
void MoldEditorSteps::direct_pour(Vector2 p, double dt) {
  if (!is_finite(p) || !std::isfinite(dt) || dt <= 0.0) return;
  if (!valve_.filled()) {
    direct_active_ = false;
    dragging_ = false;
    step_ = MOLD_STEP_POUR_PREP;
    message_ = "Cauldron empty - refill.";
    return;
  }
  last_screen_point_ = p;
  // The cauldron may hold less than this slice asks for, so only what draw_off() allows goes on to
  // the mold.
  const double allowed = valve_.draw_off(dt, MoltenPourState::POUR_RATE_PER_SECOND);
  if (allowed <= 0.0) {
    runs_dry();
    return;
  }
  MoltenPourState& pour = pour_state();
  pour.pour_at_world(layout_.geometry().screen_to_world(p), allowed);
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
  // Ends the pour in the same frame that used up the metal; the epsilon keeps a rounding remainder
  // from counting as a filled cauldron.
  if (valve_.volume() <= CauldronChainValve::EMPTY_EPSILON) runs_dry();
}

// Unlike end_chain_pull(), this finishes and scores whether or not the chain was held.
void MoldEditorSteps::end_pour() {
  direct_active_ = false;
  valve_.release();
  finish_release();
}

// Advances at most one activity per call: the chain first, then the direct pour, then the
// settling. The pours need the pour tool, but settling goes on under any tool. False means nothing
// was advanced.
bool MoldEditorSteps::process(double dt) {
  const bool pour_tool = tool_ == MOLD_TOOL_POUR;
  if (valve_.held() && pour_tool) {
    update_cauldron(dt);
  } else if (direct_active_ && pour_tool) {
    direct_pour(last_screen_point_, dt);
  } else if (post_release_seconds_ > 0.0) {
    pour_state().simulate_fluid_step(dt);
    post_release_seconds_ = std::max(0.0, post_release_seconds_ - dt);
  } else {
    return false;
  }
  return true;
}

// --- result ------------------------------------------------------------------------

Dictionary MoldPourPreview::to_dictionary() const {
  // A hidden preview carries no other keys, so readers must test "visible" first.
  if (!visible) return Dictionary{{"visible", false}};
  Dictionary d = result.to_dictionary();
  d.set("visible", true);
  d.set("title", title);
  return d;
}

// Computed anew from the pour state on each call, so the figures can still change while the metal
// settles.
MoldPourPreview MoldEditorSteps::result_preview() const {
  const bool result_step = step_ == MOLD_STEP_RESULT || step_ == MOLD_STEP_COOLING_PENDING;
  MoldPourPreview preview;
  if (!result_step || !has_activity()) return preview;
  preview.visible = true;
  preview.result = pour_->compute_weapon_result_for(profile_.compute_stats());
  preview.title = "Poured " + profile_.display_name;
  return preview;
}

std::optional<MoldPourPreview> MoldEditorSteps::accept_result() {
  const MoldPourPreview preview = result_preview();
  if (!preview.visible) {
    message_ = "No poured blade yet.";
    return std::nullopt;
  }
  // Stores the result as it stood at this moment; later settling does not alter the accepted copy.
  accepted_result_ = preview.result;
  step_ = MOLD_STEP_COOLING_PENDING;
  message_ = "Blade sent to cooling.";
  return preview;
}

bool MoldEditorSteps::retry() {
  // Must be asked before reset_pour(), which clears the pour that the preview is built from.
  const bool was_visible = result_preview().visible;
  pour_state().reset_pour();
  direct_active_ = false;
  dragging_ = false;
  valve_.reset();
  post_release_seconds_ = 0.0;
  tool_ = MOLD_TOOL_POUR;
  valve_.fill();
  step_ = MOLD_STEP_POUR;
  accepted_result_.reset();
  message_ = "Pour reset.";
  return was_visible;
}

// --- the stream's landing ----------------------------------------------------------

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

// Describes where metal would land at the given point or, without one, at the last pour point. A
// last point of (0, 0) stands for none yet and hides the feedback unless a direct pour is running.
MoldStreamFeedback MoldEditorSteps::stream_feedback(std::optional<Vector2> local_position) const {
  const double s = layout_.scale();
  const bool given = local_position.has_value();
  const Vector2 target = given ? *local_position : last_screen_point_;
  MoldStreamFeedback f;
  f.visible = tool_ == MOLD_TOOL_POUR && step() == MOLD_STEP_POUR &&
              (given || direct_active_ || target != Vector2());
  // A point that is nowhere misses the mold.
  if (!is_finite(target)) return f;
  const Vector2 world = layout_.geometry().screen_to_world(target);
  PourStreamBand band;
  // Without a pour state the default band is kept, and the feedback stays at "Aim".
  if (pour_) band = pour_->stream_band(world);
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
      const std::vector<Vector2> polygon =
          mold_band_polygon(profile_, layout_.geometry(), band.bucket_y_min, band.bucket_y_max);
      // Grown from the first corner, because a default rectangle would pull the origin into the
      // bounds.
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
