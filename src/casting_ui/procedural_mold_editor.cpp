/*
 * Turns node callbacks, toolbar presses and public calls into work for steps_, then refreshes what
 * the player sees. _ready binds the scene's nodes and lays them out; after that, pointer events
 * pass through input_ and toolbar presses through their wiring into a MoldEditorCommand, which run
 * hands to steps_ or to one of the public methods. Methods that drive the steps call show, which
 * syncs the toolbar and queues a redraw, and _draw then builds a MoldEditorView from layout_ and
 * steps_. The two signals go out after show, so a listener finds the toolbar already up to date.
 */
#include "casting_ui/procedural_mold_editor.h"

#include <cmath>

#include "casting_ui/mold_editor_view.h"
#include "engine/canvas/sprite_2d.h"
#include "engine/render/resource_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/line_edit.h"

namespace vellicor {

using engine::Dictionary;
using engine::Rect2;
using engine::Vector2;

ProceduralMoldEditor::ProceduralMoldEditor() : engine::Control("ProceduralMoldEditor") {
  set_mouse_filter(MOUSE_FILTER_STOP);
}

ProceduralMoldEditor::~ProceduralMoldEditor() = default;

// --- start-up and nodes -------------------------------------------------------------

void ProceduralMoldEditor::_ready() {
  set_mouse_filter(MOUSE_FILTER_STOP);
  layout_.set_canvas_size(get_size());
  steps_.rebuild_pour();
  connect_name_field();
  connect_toolbar();
  ensure_blacksmith_sprite();
  layout_nodes();
  set_process(true);
  // Set once the nodes are bound and placed; until then _notification stores a new size but leaves
  // the nodes alone.
  ready_ = true;
  queue_redraw();
}

// The base class handles the notification first. A resize can arrive before _ready has found the
// name field and made the smith picture, so only the canvas size is taken over until ready_ is
// true.
void ProceduralMoldEditor::_notification(int what) {
  engine::Control::_notification(what);
  if (what != engine::NOTIFICATION_RESIZED) return;
  layout_.set_canvas_size(get_size());
  if (ready_) {
    layout_nodes();
    queue_redraw();
  }
}

void ProceduralMoldEditor::connect_name_field() {
  auto* edit = get_node_as<engine::LineEdit>(name_edit_path);
  if (!edit) return;
  name_edit_.reset(edit);
  // Filled in before the handler is connected, so this first text cannot come back through
  // name_typed as if the player had entered it.
  edit->set_text(steps_.profile().display_name);
  edit->text_changed.connect(this, [this](const std::string& text) {
    steps_.name_typed(text);
    queue_redraw();
  });
}

void ProceduralMoldEditor::connect_toolbar() {
  engine::Node* toolbar = get_node_or_null(toolbar_path);
  if (!toolbar) return;
  // A plain control would stop presses; the toolbar covers the whole editor,
  // so only its buttons may take them.
  if (auto* c = dynamic_cast<engine::Control*>(toolbar)) c->set_mouse_filter(MOUSE_FILTER_IGNORE);
  for (const MoldEditorInput::ToolbarButton& wiring : MoldEditorInput::TOOLBAR) {
    engine::Button* b = MoldEditorInput::toolbar_button(toolbar, wiring.name);
    if (!b) continue;
    const MoldEditorCommand command = MoldEditorInput::command_of(wiring);
    // The command is captured by value: the handler outlives this loop pass, and a reference to
    // the local would dangle at the first press.
    b->pressed.connect(this, [this, command] { run(command); });
    MoldEditorInput::make_hit_area(*b);
  }
  show();
}

void ProceduralMoldEditor::show() {
  MoldEditorInput::show(get_node_or_null(toolbar_path),
                        {steps_.tool(), steps_.profile().snap_enabled, steps_.smooth(),
                         steps_.primary_label(), steps_.secondary_label()});
  queue_redraw();
}

// Leaves a field that already shows the name untouched, which avoids a needless change notice.
// Without a bound field it does nothing.
void ProceduralMoldEditor::show_name(const std::string& name) {
  if (engine::LineEdit* edit = name_edit_.get()) {
    if (edit->get_text() != name) edit->set_text(name);
  }
}

engine::Sprite2D* ProceduralMoldEditor::get_blacksmith_sprite() const {
  return get_node_as<engine::Sprite2D>(BLACKSMITH_SPRITE_NAME);
}

void ProceduralMoldEditor::ensure_blacksmith_sprite() {
  // Makes the call repeatable: a picture that the scene already holds under this name is kept and
  // no second one is added.
  if (get_blacksmith_sprite()) return;
  auto sprite = std::make_unique<engine::Sprite2D>(BLACKSMITH_SPRITE_NAME);
  // A missing picture leaves the sprite empty; the loader warns once.
  sprite->set_texture(engine::ResourceLoader::load_texture(BLACKSMITH_GIRL_MOLD_POSE_TEXTURE));
  sprite->set_centered(false);
  sprite->set_z_index(20);
  add_child(std::move(sprite));
}

void ProceduralMoldEditor::layout_nodes() {
  layout_.set_canvas_size(get_size());
  layout_.recompute();
  layout_.place_nodes(get_node_as<engine::Control>(toolbar_path),
                      get_node_as<engine::Control>("NameTag"), name_edit_.get(),
                      get_blacksmith_sprite());
  remove_gpu_flow_layer();
}

void ProceduralMoldEditor::remove_gpu_flow_layer() {
  // The metal is drawn from the pour state alone; a leftover overlay would hide it.
  auto* layer = get_node_as<engine::CanvasItem>(GPU_FLOW_LAYER_NAME);
  if (!layer || layer->is_queued_for_deletion()) return;
  // queue_free only schedules the removal, so the layer is hidden first to keep it out of the
  // frames until then. The test above skips a layer that is already on its way out.
  layer->hide();
  layer->queue_free();
}

// --- input, frames and drawing -----------------------------------------------------

void ProceduralMoldEditor::_gui_input(const engine::InputEvent& event) {
  const MoldEditorCommand command = input_.read(event, steps_.dragging());
  if (command.kind == MoldEditorCommand::Kind::NONE) return;
  run(command);
  accept_event();
}

// Cases that break go straight to steps_ and share the show at the end; cases that return call a
// method that does its own show. A new case must do one or the other, or the toolbar keeps its old
// state.
void ProceduralMoldEditor::run(const MoldEditorCommand& command) {
  using Kind = MoldEditorCommand::Kind;
  switch (command.kind) {
    case Kind::NONE:
      return;
    case Kind::PRESS:
      steps_.press(command.at, handle_hit_radius);
      break;
    case Kind::DRAG:
      steps_.drag(command.at);
      break;
    case Kind::RELEASE:
      steps_.release();
      break;
    case Kind::SET_TOOL:
      set_tool(command.tool);
      return;
    case Kind::TOGGLE_SNAP:
      toggle_snap();
      return;
    case Kind::TOGGLE_SMOOTH:
      toggle_smooth();
      return;
    case Kind::PRIMARY:
      press_primary_action();
      return;
    case Kind::SECONDARY:
      press_secondary_action();
      return;
  }
  show();
}

void ProceduralMoldEditor::_process(double delta) {
  if (!std::isfinite(delta) || delta <= 0.0) return;
  // Read before steps_.process, since that call may change the very state asked about; the overlay
  // must go also on the frame in which a direct pour ends.
  const bool direct = steps_.direct_pour_active() && steps_.tool() == TOOL_POUR;
  // A false result ends the frame here, so an idle editor is not redrawn on each tick.
  if (!steps_.process(delta)) return;
  if (direct) remove_gpu_flow_layer();
  show();
}

void ProceduralMoldEditor::_draw() {
  layout_.set_canvas_size(get_size());
  layout_.recompute();
  draw_pass_.draw(*this, MoldEditorView::of(layout_, steps_));
}

// --- the outline ---------------------------------------------------------------

void ProceduralMoldEditor::set_tool(const std::string& tool_name) {
  // Compared before steps_.set_tool overwrites the old tool. Choosing the pour tool again is not
  // an end of pouring.
  const bool pour_ends = steps_.tool() == TOOL_POUR && tool_name != TOOL_POUR;
  steps_.set_tool(tool_name);
  if (pour_ends) remove_gpu_flow_layer();
  show();
}

void ProceduralMoldEditor::toggle_snap() {
  steps_.toggle_snap();
  show();
}

void ProceduralMoldEditor::toggle_smooth() {
  steps_.toggle_smooth();
  show();
}

void ProceduralMoldEditor::reset_mold() {
  steps_.reset();
  show_name(steps_.profile().display_name);
  show();
}

// The toolbar is refreshed even when the point is refused, since the steps may have changed their
// message; the result tells the caller which it was. The other calls that return a bool follow the
// same pattern.
bool ProceduralMoldEditor::add_point_at_world(Vector2 world_point) {
  const bool added = steps_.add_point(world_point);
  show();
  return added;
}

bool ProceduralMoldEditor::finish_mold() {
  const bool finished = steps_.finish();
  show();
  if (!finished) return false;
  // A listener may edit the mold (and so drop the kept copy) while the
  // signal runs; it is handed an equal copy that outlives the call.
  const BladeMoldProfile emitted = *steps_.finished_copy();
  mold_finished.emit(emitted, emitted.compute_stats().to_dictionary());
  return true;
}

void ProceduralMoldEditor::set_mold_name(const std::string& mold_name) {
  const std::string name = MoldEditorSteps::mold_name_from(mold_name);
  // The field's own notice stores what it shows; the call's name, cut, wins.
  show_name(name);
  // Comes after show_name on purpose: the field's notice runs name_typed, and this later call has
  // the last word.
  steps_.set_name(name);
  show();
}

// The action is read once, before anything runs. The steps choose what the one button means at the
// moment, so the label and the effect come from the same source.
void ProceduralMoldEditor::press_primary_action() {
  using Action = MoldEditorSteps::PrimaryAction;
  switch (steps_.primary_action()) {
    case Action::FILL_CAULDRON:
      prepare_ladle_from_furnace();
      break;
    case Action::END_POUR:
      end_pour();
      break;
    case Action::ACCEPT_RESULT:
      accept_pour_result();
      break;
    case Action::FINISH_MOLD:
      finish_mold();
      break;
  }
  show();
}

void ProceduralMoldEditor::press_secondary_action() {
  // The result step offers another pour of the same mold; in the other steps the same button
  // starts the outline over.
  if (get_crafting_step() == STEP_RESULT) {
    retry_pour();
  } else {
    reset_mold();
  }
  show();
}

Vector2 ProceduralMoldEditor::mold_world_to_screen(Vector2 world_point) const {
  return layout_.geometry().world_to_screen(world_point);
}

// --- the pour ----------------------------------------------------------------------

bool ProceduralMoldEditor::prepare_ladle_from_furnace(const Dictionary& config) {
  const bool filled = steps_.prepare_ladle(config);
  show();
  return filled;
}

void ProceduralMoldEditor::configure_pour_material(const Dictionary& config) {
  steps_.configure_material(config);
  show();
}

void ProceduralMoldEditor::begin_chain_pull_at_screen(Vector2 p) {
  steps_.begin_chain_pull(p);
  show();
}

void ProceduralMoldEditor::drag_chain_pull_at_screen(Vector2 p) {
  steps_.drag_chain_pull(p);
  show();
}

void ProceduralMoldEditor::update_cauldron_pour(double dt) {
  steps_.update_cauldron(dt);
  show();
}

void ProceduralMoldEditor::end_chain_pull() {
  steps_.end_chain_pull();
  show();
}

void ProceduralMoldEditor::begin_pour_at_screen(Vector2 p) {
  steps_.begin_direct_pour(p);
  show();
}

void ProceduralMoldEditor::pour_at_screen(Vector2 p, double dt) {
  steps_.direct_pour(p, dt);
  remove_gpu_flow_layer();
  show();
}

void ProceduralMoldEditor::end_pour() {
  steps_.end_pour();
  remove_gpu_flow_layer();
  show();
}

bool ProceduralMoldEditor::accept_pour_result() {
  const std::optional<MoldPourPreview> accepted = steps_.accept_result();
  show();
  if (!accepted) return false;
  // A copy, so a listener that edits the mold while the signal runs does not change the profile
  // the next listener receives.
  const BladeMoldProfile profile = steps_.profile();
  pour_result_accepted.emit(profile, accepted->to_dictionary());
  return true;
}

bool ProceduralMoldEditor::retry_pour() {
  const bool was_showing = steps_.retry();
  show();
  return was_showing;
}

// --- records -------------------------------------------------------------------------

Dictionary ProceduralMoldEditor::get_pour_result_preview() const {
  return steps_.result_preview().to_dictionary();
}

Dictionary ProceduralMoldEditor::get_live_pour_feedback() const {
  return steps_.live_feedback().to_dictionary();
}

Dictionary ProceduralMoldEditor::get_stream_feedback(std::optional<Vector2> local_position) const {
  return steps_.stream_feedback(local_position).to_dictionary();
}

Dictionary ProceduralMoldEditor::get_cauldron_pour_state() const {
  Dictionary d = steps_.cauldron_pour_state();
  d.set("texture", CAULDRON_CHAIN_TEXTURE_PATH);
  return d;
}

Dictionary ProceduralMoldEditor::get_molten_gpu_flow_summary() const {
  Dictionary d;
  // Constant values: this editor has no overlay of its own, and remove_gpu_flow_layer takes away
  // one it finds.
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
  return layout_.layout_summary(get_primary_action_label());
}

std::vector<Rect2> ProceduralMoldEditor::get_screen_plaque_rects() const {
  std::vector<Rect2> rects = layout_.plaque_rects();
  const Vector2 origin = get_global_position();
  // The layout's rects are local to the editor, so its global position is added: a plaque at (10,
  // 20) in an editor at (100, 50) is given as (110, 70). Size is left alone, so a scaled editor is
  // not accounted for.
  for (Rect2& r : rects) r.position += origin;
  return rects;
}

}  // namespace vellicor
