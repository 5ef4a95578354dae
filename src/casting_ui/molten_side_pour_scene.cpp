/*
 * Connects the engine's events and frames to the parts that do the work. A pointer event is read
 * into a command, which mostly runs the same public calls that other code may use; those calls
 * change the steps and then ask for a redraw. Each frame either meters the pour, while the chain
 * is held, or lets the steps settle. An accepted result leaves through the signal.
 */
#include "casting_ui/molten_side_pour_scene.h"

#include "casting/molten_pour_state.h"
#include "engine/canvas/screen_pieces.h"
#include "engine/input/input_event.h"

namespace vellicor {

using engine::Dictionary;
using engine::Rect2;
using engine::Vector2;

MoltenSidePourScene::MoltenSidePourScene() : MoltenSidePourScene("MoltenSidePourScene") {}
MoltenSidePourScene::MoltenSidePourScene(std::string name) : Control(std::move(name)) {
  set_mouse_filter(MOUSE_FILTER_STOP);
}
MoltenSidePourScene::~MoltenSidePourScene() = default;

// Built from the current size and the mold's length and width, so a new mold can move the rects
// just as a resize can. Do not keep a layout across either change.
SidePourLayout MoltenSidePourScene::layout() const {
  return SidePourLayout(get_size(), steps_.mold_stats().length, steps_.mold_stats().max_width);
}

// --- steps --------------------------------------------------------------------------------

void MoltenSidePourScene::set_mold_profile(const BladeMoldProfile* profile,
                                           const Dictionary& stats) {
  steps_.set_mold(profile, stats);
  queue_redraw();
}

void MoltenSidePourScene::set_cooling_mold(const BladeMoldProfile* profile,
                                           const Dictionary& stats) {
  steps_.set_cooling_mold(profile, stats);
  queue_redraw();
}

std::string MoltenSidePourScene::get_primary_action_label() const {
  const std::string step = get_crafting_step();
  if (step == STEP_POUR) return "End Pour";
  if (step == STEP_RESULT) return "Cool Blade";
  if (step == STEP_COOLING_PENDING) return "Cooling...";
  return "Fill Cauldron";
}

// True means the press did its work: the result was accepted or the cauldron filled. In the result
// step a miss only sets a hint; in the pour and cooling steps nothing happens.
bool MoltenSidePourScene::activate_primary_action_at_screen(Vector2 p) {
  if (!is_finite(p)) return false;
  const std::string step = get_crafting_step();
  const SidePourLayout l = layout();
  if (step == STEP_RESULT) {
    if (l.result_hit_rect().has_point(p)) return accept_pour_result();
    steps_.say("Cool the blade.");
    queue_redraw();
    return false;
  }
  if (step == STEP_POUR_PREP &&
      (l.prep_hit_rect().has_point(p) || l.machine_hit_rect().has_point(p)))
    return prepare_cauldron();
  return false;
}

void MoltenSidePourScene::configure_pour_material(const Dictionary& config) {
  steps_.configure_material(config);
  queue_redraw();
}

bool MoltenSidePourScene::prepare_cauldron(const Dictionary& config) {
  steps_.fill_cauldron(config);
  queue_redraw();
  return true;
}

// Returns what the steps report from the retry; the redraw is asked for either way.
bool MoltenSidePourScene::retry_pour() {
  const bool was_visible = steps_.retry();
  queue_redraw();
  return was_visible;
}

// --- the chain and the metering -------------------------------------------------------------

void MoltenSidePourScene::begin_chain_pull_at_screen(Vector2 p) {
  if (!is_finite(p)) return;
  steps_.begin_pull(p.y);
  queue_redraw();
}

void MoltenSidePourScene::drag_chain_pull_at_screen(Vector2 p) {
  // Motion arrives with or without a pull, so the hold is tested first and idle movement causes no
  // redraw.
  if (!steps_.valve().held() || !is_finite(p)) return;
  steps_.drag_pull(p.y, layout().chain_pull_travel());
  queue_redraw();
}

void MoltenSidePourScene::update_cauldron_pour(double delta) {
  if (steps_.meter(delta)) queue_redraw();
}

void MoltenSidePourScene::end_chain_pull() {
  steps_.end_pull();
  queue_redraw();
}

// --- the result -------------------------------------------------------------------------------

bool MoltenSidePourScene::accept_pour_result() {
  // An empty preview means nothing was accepted, so no signal is sent and the caller gets false.
  const Dictionary preview = steps_.accept();
  queue_redraw();
  if (preview.empty()) return false;
  // A copy, because a listener may set another mold on this screen while the signal runs; a
  // reference into the steps could then change under the listeners still to be called.
  const BladeMoldProfile profile = steps_.mold();
  pour_result_accepted.emit(profile, preview);
  return true;
}

// --- pointer and frames -----------------------------------------------------------------------

void MoltenSidePourScene::_gui_input(const engine::InputEvent& event) {
  using Kind = SidePourCommand::Kind;
  // The step, fill and hold are captured before any command runs, so the event is judged by the
  // state it arrived in.
  const SidePourInput::Situation now{get_crafting_step(), steps_.valve().filled(),
                                     steps_.valve().held()};
  const SidePourCommand g = input_.read(event, now, layout());
  switch (g.kind) {
    // Returning here leaves the event unaccepted. Every other kind reaches accept_event below,
    // even when, as with TAKEN, it does nothing else.
    case Kind::IGNORED:
      return;
    case Kind::TAKEN:
      break;
    case Kind::PRIMARY:
      activate_primary_action_at_screen(g.at);
      break;
    case Kind::FILL:
      prepare_cauldron();
      break;
    case Kind::FILL_PROMPT:
      steps_.say("Tap cauldron to fill.");
      queue_redraw();
      break;
    case Kind::GRAB_CHAIN:
      begin_chain_pull_at_screen(g.at);
      break;
    case Kind::PULL_PROMPT:
      steps_.say(CauldronChainValve::PULL_PROMPT);
      queue_redraw();
      break;
    case Kind::DRAG:
      drag_chain_pull_at_screen(g.at);
      break;
    case Kind::RELEASE:
      end_chain_pull();
      break;
  }
  accept_event();
}

void MoltenSidePourScene::_process(double delta) {
  // Metering and settling exclude each other: a frame with the chain held never settles the steps,
  // and metering asks for its own redraw.
  if (steps_.valve().held()) {
    update_cauldron_pour(delta);
    return;
  }
  if (steps_.settle(delta)) queue_redraw();
}

void MoltenSidePourScene::_draw() {
  draw_pass_.draw(*this, layout());
}

std::vector<Rect2> MoltenSidePourScene::get_screen_plaque_rects() const {
  std::vector<Rect2> plaques = draw_pass_.plaque_rects(layout());
  // The draw pass gives local pixels, while callers of this method need the rects where the canvas
  // finally shows them.
  const engine::Transform2D to_screen = get_global_transform_with_canvas();
  for (Rect2& r : plaques) r = engine::transformed_bounds(to_screen, r);
  return plaques;
}

void MoltenSidePourScene::_enter_tree() {
  // Set again on entry, so a filter changed after construction does not let presses through.
  set_mouse_filter(MOUSE_FILTER_STOP);
  // A mold set before the screen enters the tree is kept. Otherwise the public field is used, and
  // filled with a default profile first if it is empty.
  if (!steps_.has_mold()) {
    if (!mold_profile) mold_profile = BladeMoldProfile();
    set_mold_profile(&*mold_profile);
  }
}

void MoltenSidePourScene::_notification(int what) {
  Control::_notification(what);
  // The rects derive from the size, so the old drawing no longer fits after a resize.
  if (what == engine::NOTIFICATION_RESIZED) queue_redraw();
}

std::unique_ptr<engine::Node> build_molten_side_pour_scene() {
  auto screen = std::make_unique<MoltenSidePourScene>("MoltenSidePourScene");
  screen->set_anchors_and_offsets_preset(engine::Control::PRESET_FULL_RECT);
  return screen;
}

}  // namespace vellicor
