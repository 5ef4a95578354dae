#include "casting_ui/procedural_mold_editor.h"

#include <algorithm>
#include <cmath>

#include "casting_ui/procedural_mold_editor_draw_pass.h"
#include "engine/canvas/sprite_2d.h"
#include "engine/core/text.h"
#include "engine/render/resource_loader.h"

namespace vellicor {

using engine::Dictionary;
using engine::Rect2;
using engine::Vector2;

const std::vector<std::string> ProceduralMoldEditor::VISIBLE_TOOL_STRIP_ICONS = {
    "pour", "move", "add", "reset", "trash"};
const std::vector<std::string> ProceduralMoldEditor::TOGGLE_STRIP_ICONS = {"snap", "smooth"};
const std::vector<std::string> ProceduralMoldEditor::MATERIAL_LABELS = {"Blade", "Hilt", "Pommel",
                                                                        "Grip"};
const Vector2 ProceduralMoldEditor::CAULDRON_INLET_WORLD_POINT{0.0, 0.65};

namespace {

// What the editor says when the profile refuses an added point.
std::string add_refusal_message(const std::string& reason) {
  if (reason == "too_many_points") return "Point limit reached.";
  if (engine::ends_with(reason, "_gap_too_small")) return "Too close to its neighbours.";
  return "That point would break the outline.";
}

// The byte length of the UTF-8 character at i; a stray or truncated byte
// counts as a character of its own, so a cut never reads past the text.
size_t utf8_char_length(const std::string& s, size_t i) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  const size_t n = c < 0x80           ? 1
                   : (c >> 5) == 0x6  ? 2
                   : (c >> 4) == 0xE  ? 3
                   : (c >> 3) == 0x1E ? 4
                                      : 0;
  if (n <= 1 || i + n > s.size()) return 1;
  for (size_t k = 1; k < n; ++k) {
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
  }
  return n;
}

std::string cut_code_points(const std::string& s, int limit) {
  size_t i = 0;
  for (int count = 0; i < s.size() && count < limit; ++count) i += utf8_char_length(s, i);
  return s.substr(0, i);
}

size_t count_code_points(const std::string& s) {
  size_t count = 0;
  for (size_t i = 0; i < s.size(); i += utf8_char_length(s, i)) ++count;
  return count;
}

std::string capitalized(const std::string& s) {
  const std::string words = engine::capitalize_words(s);
  return words.empty() ? s : words;
}

int64_t rounded(double v) {
  return std::isfinite(v) ? int64_t(std::llround(v)) : 0;
}

}  // namespace

ProceduralMoldEditor::ProceduralMoldEditor()
    : engine::Control("ProceduralMoldEditor"),
      draw_pass_(std::make_unique<MoldEditorDrawPass>(*this)) {
  set_mouse_filter(MOUSE_FILTER_STOP);
}

ProceduralMoldEditor::~ProceduralMoldEditor() = default;

// --- start-up and nodes -------------------------------------------------------------

void ProceduralMoldEditor::_ready() {
  set_mouse_filter(MOUSE_FILTER_STOP);
  get_mold_profile();
  pour_.rebuild();
  input_.connect();
  ensure_blacksmith_sprite();
  layout_nodes();
  set_process(true);
  ready_ = true;
  queue_redraw();
}

void ProceduralMoldEditor::_notification(int what) {
  engine::Control::_notification(what);
  if (what == engine::NOTIFICATION_RESIZED && ready_) {
    layout_nodes();
    queue_redraw();
  }
}

engine::Sprite2D* ProceduralMoldEditor::get_blacksmith_sprite() const {
  return get_node_as<engine::Sprite2D>(BLACKSMITH_SPRITE_NAME);
}

void ProceduralMoldEditor::ensure_blacksmith_sprite() {
  if (get_blacksmith_sprite()) return;
  auto sprite = std::make_unique<engine::Sprite2D>(BLACKSMITH_SPRITE_NAME);
  // A missing picture leaves the sprite empty; the loader warns once.
  sprite->set_texture(engine::ResourceLoader::load_texture(BLACKSMITH_GIRL_MOLD_POSE_TEXTURE));
  sprite->set_centered(false);
  sprite->set_z_index(20);
  add_child(std::move(sprite));
}

void ProceduralMoldEditor::layout_nodes() {
  stage_.recompute();
  stage_.place_nodes(get_node_as<engine::Control>(toolbar_path),
                     get_node_as<engine::Control>("NameTag"), input_.name_edit(),
                     get_blacksmith_sprite());
  remove_gpu_flow_layer();
}

void ProceduralMoldEditor::remove_gpu_flow_layer() {
  // The metal is drawn from the pour state alone; a leftover overlay would hide it.
  auto* layer = get_node_as<engine::CanvasItem>(GPU_FLOW_LAYER_NAME);
  if (!layer || layer->is_queued_for_deletion()) return;
  layer->hide();
  layer->queue_free();
}

void ProceduralMoldEditor::_gui_input(const engine::InputEvent& event) {
  if (input_.handle(event)) accept_event();
}

void ProceduralMoldEditor::_process(double delta) {
  if (!std::isfinite(delta) || delta <= 0.0) return;
  pour_.process(delta);
}

void ProceduralMoldEditor::_draw() {
  if (!mold_profile) return;
  draw_pass_->draw();
}

// --- the outline ---------------------------------------------------------------

BladeMoldProfile& ProceduralMoldEditor::get_mold_profile() {
  if (!mold_profile) mold_profile = std::make_shared<BladeMoldProfile>();
  return *mold_profile;
}

void ProceduralMoldEditor::set_tool(const std::string& tool_name) {
  if (tool_name != TOOL_MOVE && tool_name != TOOL_ADD && tool_name != TOOL_DELETE &&
      tool_name != TOOL_POUR) {
    return;
  }
  if (session_.tool == TOOL_POUR && tool_name != TOOL_POUR) pour_.end_pour();
  session_.tool = tool_name;
  if (session_.tool == TOOL_POUR && session_.step != STEP_COOLING_PENDING) {
    session_.step = pour_.valve().filled() ? STEP_POUR : STEP_POUR_PREP;
  }
  session_.message = capitalized(session_.tool) + " tool.";
  refresh_toolbar();
  queue_redraw();
}

void ProceduralMoldEditor::toggle_snap() {
  BladeMoldProfile& profile = get_mold_profile();
  profile.snap_enabled = !profile.snap_enabled;
  session_.message = profile.snap_enabled ? "Snap on." : "Snap off.";
  refresh_toolbar();
  queue_redraw();
}

void ProceduralMoldEditor::toggle_smooth() {
  smooth_enabled = !smooth_enabled;
  session_.message = smooth_enabled ? "Smooth outline." : "Angular outline.";
  refresh_toolbar();
  queue_redraw();
}

void ProceduralMoldEditor::reset_mold() {
  get_mold_profile().reset_to_longsword();
  pour_.rebuild();
  input_.show_name(get_mold_profile().display_name);
  session_.selected_index = -1;
  session_.dragging = false;
  session_.unfinish();
  session_.step = STEP_MOLD;
  session_.message = "Longsword mold restored.";
  refresh_toolbar();
  queue_redraw();
}

bool ProceduralMoldEditor::add_point_at_world(Vector2 world_point) {
  if (!is_finite(world_point)) return false;
  if (!get_mold_profile().add_point(world_point)) {
    session_.message = add_refusal_message(get_mold_profile().get_last_refusal());
    queue_redraw();
    return false;
  }
  pour_.rebuild();
  session_.unfinish();
  session_.step = STEP_MOLD;
  session_.message = "Point added.";
  queue_redraw();
  return true;
}

bool ProceduralMoldEditor::finish_mold() {
  BladeMoldProfile& profile = get_mold_profile();
  if (!profile.is_valid()) {
    session_.message = "Mold outline needs valid points.";
    queue_redraw();
    return false;
  }
  session_.finished_copy = profile;
  session_.finished = true;
  // The hand-off carries the stats as a record.
  const Dictionary stats = session_.finished_copy->compute_stats().to_dictionary();
  session_.message = engine::format("%s mold finished.", session_.finished_copy->display_name);
  refresh_toolbar();
  queue_redraw();
  // A listener may edit the mold (and so drop the kept copy) while the
  // signal runs; it is handed an equal copy that outlives the call.
  const BladeMoldProfile emitted = *session_.finished_copy;
  mold_finished.emit(emitted, stats);
  return true;
}

const BladeMoldProfile* ProceduralMoldEditor::get_finished_mold_profile() const {
  return session_.finished_copy ? &*session_.finished_copy : nullptr;
}

void ProceduralMoldEditor::set_mold_name(const std::string& mold_name) {
  std::string name = engine::strip(mold_name);
  if (name.empty()) name = UNNAMED_MOLD;
  name = cut_code_points(name, NAME_LIMIT);
  get_mold_profile().display_name = name;
  input_.show_name(name);
  get_mold_profile().display_name = name;
  session_.unfinish();
  session_.message = engine::format("Mold named %s.", name);
  queue_redraw();
}

// --- steps and actions ----------------------------------------------------------------

std::string ProceduralMoldEditor::get_crafting_step() const {
  const std::string& stored = session_.step;
  if (stored == STEP_COOLING_PENDING) return STEP_COOLING_PENDING;
  if (stored == STEP_RESULT) return STEP_RESULT;
  if (stored == STEP_POUR_PREP) return STEP_POUR_PREP;
  if (session_.tool == TOOL_POUR || stored == STEP_POUR) {
    return pour_.valve().filled() ? STEP_POUR : STEP_POUR_PREP;
  }
  return STEP_MOLD;
}

std::string ProceduralMoldEditor::get_primary_action_label() const {
  const std::string step = get_crafting_step();
  if (step == STEP_POUR_PREP) return "Fill Cauldron";
  if (step == STEP_POUR) return "End Pour";
  if (step == STEP_RESULT) return "Cool Blade";
  if (step == STEP_COOLING_PENDING) return "Cooling...";
  return "Finish Mold";
}

std::string ProceduralMoldEditor::get_secondary_action_label() const {
  return get_crafting_step() == STEP_RESULT ? "Retry Pour" : "Reset Mold";
}

void ProceduralMoldEditor::press_primary_action() {
  const std::string step = get_crafting_step();
  if (step == STEP_POUR_PREP) {
    prepare_ladle_from_furnace();
  } else if (step == STEP_POUR) {
    pour_.end_pour();
  } else if (step == STEP_RESULT) {
    accept_pour_result();
  } else {
    finish_mold();
  }
  refresh_toolbar();
  queue_redraw();
}

void ProceduralMoldEditor::press_secondary_action() {
  if (get_crafting_step() == STEP_RESULT) {
    retry_pour();
  } else {
    reset_mold();
  }
  refresh_toolbar();
  queue_redraw();
}

// --- the pour, handed to its part ----------------------------------------------------

bool ProceduralMoldEditor::prepare_ladle_from_furnace(const Dictionary& config) {
  return pour_.prepare_ladle(config);
}
void ProceduralMoldEditor::configure_pour_material(const Dictionary& config) {
  pour_.configure_material(config);
}
void ProceduralMoldEditor::begin_chain_pull_at_screen(Vector2 p) {
  pour_.begin_chain_pull(p);
}
void ProceduralMoldEditor::drag_chain_pull_at_screen(Vector2 p) {
  pour_.drag_chain_pull(p);
}
void ProceduralMoldEditor::update_cauldron_pour(double dt) {
  pour_.update_cauldron(dt);
}
void ProceduralMoldEditor::end_chain_pull() {
  pour_.end_chain_pull();
}
void ProceduralMoldEditor::begin_pour_at_screen(Vector2 p) {
  pour_.begin_direct_pour(p);
}
void ProceduralMoldEditor::pour_at_screen(Vector2 p, double dt) {
  pour_.direct_pour(p, dt);
}
void ProceduralMoldEditor::end_pour() {
  pour_.end_pour();
}
bool ProceduralMoldEditor::accept_pour_result() {
  return pour_.accept_result();
}
bool ProceduralMoldEditor::retry_pour() {
  return pour_.retry();
}

// --- texts and records ------------------------------------------------------------

std::string ProceduralMoldEditor::idle_label() const {
  std::string label = engine::strip(session_.message);
  if (!label.empty() && label.back() == '.') label.pop_back();
  if (label.empty() || engine::lower(label) == "ready") return "Mold Ready";
  if (count_code_points(label) > size_t(IDLE_LABEL_LIMIT)) {
    label = engine::strip(cut_code_points(label, IDLE_LABEL_LIMIT));
  }
  return label;
}

std::string ProceduralMoldEditor::material_title() const {
  const MoltenPourState* pour = pour_.state_if_made();
  return capitalized(pour ? pour->material_name : std::string("iron"));
}

std::string ProceduralMoldEditor::get_status_text() const {
  const std::string step = get_crafting_step();
  if (step == STEP_COOLING_PENDING) {
    const std::string grade = session_.accepted_result ? session_.accepted_result->grade : "";
    return engine::format("Cooling queued | %s", grade.empty() ? std::string("Blade") : grade);
  }
  if (step == STEP_POUR_PREP) return engine::format("Cauldron empty | %s", material_title());
  const MoltenPourState* pour = pour_.state_if_made();
  const CauldronChainValve& valve = pour_.valve();
  const double fill = pour ? pour->fill_fraction() : 0.0;
  if (session_.tool == TOOL_POUR || fill > 0.0) {
    const double quality = pour ? pour->compute_score().quality : 0.0;
    const int64_t defects = pour ? int64_t(pour->compute_defects().size()) : 0;
    const double spilled = pour ? pour->spilled_volume : 0.0;
    if (valve.held()) {
      return engine::format("Valve %d%% | q%d | def %d", rounded(valve.opening() * 100.0),
                            rounded(quality), defects);
    }
    if (spilled > 0.0) {
      return engine::format("Pour %d%% | sp %.1f | q%d | def %d", rounded(fill * 100.0), spilled,
                            rounded(quality), defects);
    }
    return engine::format("Pour %d%% | q%d | def %d", rounded(fill * 100.0), rounded(quality),
                          defects);
  }
  const MoldStats stats =
      mold_profile ? mold_profile->compute_stats() : BladeMoldProfile().compute_stats();
  if (get_layout().portrait) {
    return engine::format("Ready L%.1f W%.1f", stats.length, stats.max_width);
  }
  return engine::format("%s: L%.1f W%.1f H%d R%d", idle_label(), stats.length, stats.max_width,
                        rounded(stats.handling), rounded(stats.pour_risk));
}

Vector2 ProceduralMoldEditor::mold_world_to_screen(Vector2 world_point) const {
  return get_layout().world_to_screen(world_point);
}

Vector2 ProceduralMoldEditor::screen_to_world(Vector2 local_position) const {
  return get_layout().screen_to_world(local_position);
}

double ProceduralMoldEditor::half_width_at_y(double y) const {
  if (!mold_profile) return 0.0;
  const std::vector<Vector2>& points = mold_profile->half_profile_points;
  if (points.empty()) return 0.0;
  if (y <= points.front().y) return points.front().x;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const Vector2 a = points[i];
    const Vector2 b = points[i + 1];
    if (y >= a.y && y <= b.y) {
      const double t = (y - a.y) / std::max(0.001, double(b.y) - a.y);
      return a.x + (b.x - a.x) * std::clamp(t, 0.0, 1.0);
    }
  }
  return points.back().x;
}

}  // namespace vellicor
