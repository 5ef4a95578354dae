#include "casting_ui/procedural_mold_editor.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/sprite_2d.h"
#include "engine/core/text.h"
#include "engine/input/input_event.h"
#include "engine/render/resource_loader.h"
#include "engine/render/style_box.h"
#include "engine/ui/button.h"
#include "engine/ui/line_edit.h"
#include "game_assets/game_fonts.h"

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

void make_hit_area(engine::Button& b) {
  b.set_flat(true);
  b.set_text("");
  b.set_focus_mode(engine::Control::FOCUS_NONE);
  // Without margins or a text line the button shrinks to any slot, so the
  // small portrait slots keep hit areas of their own size.
  auto empty = std::make_shared<engine::StyleBoxEmpty>();
  for (const char* style : {"normal", "hover", "pressed", "disabled", "focus", "hover_pressed"}) {
    b.add_theme_stylebox_override(style, empty);
  }
  b.add_theme_font_size_override("font_size", 1.0);
}

}  // namespace

ProceduralMoldEditor::ProceduralMoldEditor() : engine::Control("ProceduralMoldEditor") {
  set_mouse_filter(MOUSE_FILTER_STOP);
}

ProceduralMoldEditor::~ProceduralMoldEditor() = default;

// --- start-up and nodes -------------------------------------------------------------

void ProceduralMoldEditor::_ready() {
  set_mouse_filter(MOUSE_FILTER_STOP);
  get_mold_profile();
  rebuild_pour();
  connect_name_edit();
  connect_toolbar();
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

Vector2 ProceduralMoldEditor::current_canvas_size() const {
  const Vector2 size = get_size();
  if (size.x >= 1.0 && size.y >= 1.0) return size;
  return Vector2(MoldEditorLayout::REFERENCE_WIDTH, MoldEditorLayout::REFERENCE_HEIGHT);
}

MoldEditorLayout ProceduralMoldEditor::get_layout() const {
  if (layout_) return *layout_;
  return MoldEditorLayout::compute(current_canvas_size());
}

engine::Button* ProceduralMoldEditor::toolbar_button(const char* name) const {
  engine::Node* toolbar = get_node_or_null(toolbar_path);
  return toolbar ? toolbar->get_node_as<engine::Button>(name) : nullptr;
}

engine::Sprite2D* ProceduralMoldEditor::get_blacksmith_sprite() const {
  return get_node_as<engine::Sprite2D>(BLACKSMITH_SPRITE_NAME);
}

void ProceduralMoldEditor::connect_name_edit() {
  auto* edit = get_node_as<engine::LineEdit>(name_edit_path);
  if (!edit) return;
  name_edit_.reset(edit);
  edit->set_text(get_mold_profile().display_name);
  edit->text_changed.connect(this, [this](const std::string& text) { on_name_text_changed(text); });
}

void ProceduralMoldEditor::connect_toolbar() {
  wired_buttons_.clear();
  engine::Node* toolbar = get_node_or_null(toolbar_path);
  if (!toolbar) return;
  // A plain control would stop presses; the toolbar covers the whole editor,
  // so only its buttons may take them.
  if (auto* c = dynamic_cast<engine::Control*>(toolbar)) c->set_mouse_filter(MOUSE_FILTER_IGNORE);
  const struct {
    const char* name;
    void (ProceduralMoldEditor::*action)();
  } wiring[] = {
      {"PourButton", nullptr},
      {"MoveButton", nullptr},
      {"AddButton", nullptr},
      {"DeleteButton", nullptr},
      {"SnapButton", &ProceduralMoldEditor::toggle_snap},
      {"SmoothButton", &ProceduralMoldEditor::toggle_smooth},
      {"ResetButton", &ProceduralMoldEditor::press_secondary_action},
      {"FinishButton", &ProceduralMoldEditor::press_primary_action},
  };
  const char* tools[] = {TOOL_POUR, TOOL_MOVE, TOOL_ADD, TOOL_DELETE};
  for (size_t i = 0; i < std::size(wiring); ++i) {
    auto* b = toolbar->get_node_as<engine::Button>(wiring[i].name);
    if (!b) continue;
    if (wiring[i].action) {
      const auto action = wiring[i].action;
      b->pressed.connect(this, [this, action] { (this->*action)(); });
    } else {
      const std::string tool = tools[i];
      b->pressed.connect(this, [this, tool] { set_tool(tool); });
    }
    make_hit_area(*b);
    wired_buttons_.emplace_back(b);
  }
  refresh_toolbar();
}

void ProceduralMoldEditor::refresh_toolbar() {
  const auto set = [this](const char* name, bool pressed) {
    if (auto* b = toolbar_button(name)) b->set_pressed_no_signal(pressed);
  };
  set("MoveButton", tool_ == TOOL_MOVE);
  set("AddButton", tool_ == TOOL_ADD);
  set("DeleteButton", tool_ == TOOL_DELETE);
  set("PourButton", tool_ == TOOL_POUR);
  set("SnapButton", get_mold_profile().snap_enabled);
  set("SmoothButton", smooth_enabled);
  if (auto* b = toolbar_button("ResetButton")) b->set_tooltip_text(get_secondary_action_label());
  if (auto* b = toolbar_button("FinishButton")) b->set_tooltip_text(get_primary_action_label());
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
  layout_ = MoldEditorLayout::compute(current_canvas_size());
  const MoldEditorLayout& l = *layout_;
  const auto place = [](engine::Control* c, Rect2 r) {
    if (!c) return;
    c->set_anchors_preset(engine::Control::PRESET_TOP_LEFT);
    c->set_position(r.position);
    c->set_size(r.size);
  };
  if (auto* toolbar = get_node_as<engine::Control>(toolbar_path)) {
    place(toolbar, Rect2(Vector2(), l.canvas));
    place(toolbar_button("PourButton"), l.tool_slot(0));
    place(toolbar_button("MoveButton"), l.tool_slot(1));
    place(toolbar_button("AddButton"), l.tool_slot(2));
    place(toolbar_button("ResetButton"), l.tool_slot(3));
    place(toolbar_button("DeleteButton"), l.tool_slot(4));
    place(toolbar_button("SnapButton"), l.tool_slot(MoldEditorLayout::SNAP_SLOT));
    place(toolbar_button("SmoothButton"), l.tool_slot(MoldEditorLayout::SMOOTH_SLOT));
    place(toolbar_button("FinishButton"), l.rect(MoldRect::FINISH_BUTTON));
  }
  const Rect2 tag = l.rect(MoldRect::NAME_TAG);
  place(get_node_as<engine::Control>("NameTag"), tag);
  if (engine::LineEdit* edit = name_edit_.get()) {
    edit->set_anchors_preset(engine::Control::PRESET_TOP_LEFT);
    edit->set_alignment(engine::HorizontalAlignment::CENTER);
    edit->add_theme_font_override("font", get_font_face(FontFace::TITLE));
    const double s = l.scale;
    if (l.portrait) {
      edit->set_position(Vector2(8, 5));
      edit->set_size(Vector2(std::max(72.0, tag.size.x - 16.0), std::max(21.0, tag.size.y - 11.0)));
      edit->add_theme_font_size_override(
          "font_size", double(std::clamp<int64_t>(rounded(tag.size.y * 0.56), 30, 32)));
    } else {
      edit->set_position(Vector2(36, 12) * s);
      edit->set_size(
          Vector2(std::max(120.0, tag.size.x - 96.0 * s), std::max(24.0, tag.size.y - 24.0 * s)));
      edit->add_theme_font_size_override("font_size",
                                         double(std::max<int64_t>(18, rounded(24.0 * s))));
    }
  }
  if (engine::Sprite2D* sprite = get_blacksmith_sprite()) {
    const MoldSpritePlacement p = l.smith_placement();
    sprite->set_position(p.position);
    sprite->set_scale(Vector2(p.scale, p.scale));
  }
  remove_gpu_flow_layer();
}

void ProceduralMoldEditor::remove_gpu_flow_layer() {
  // The metal is drawn from the pour state alone; a leftover overlay would hide it.
  auto* layer = get_node_as<engine::CanvasItem>(GPU_FLOW_LAYER_NAME);
  if (!layer || layer->is_queued_for_deletion()) return;
  layer->hide();
  layer->queue_free();
}

// --- the outline ---------------------------------------------------------------

BladeMoldProfile& ProceduralMoldEditor::get_mold_profile() {
  if (!mold_profile) mold_profile = std::make_shared<BladeMoldProfile>();
  return *mold_profile;
}

MoltenPourState& ProceduralMoldEditor::get_pour_state() {
  if (!pour_state_) {
    pour_state_ = std::make_unique<MoltenPourState>();
    pour_state_->setup(get_mold_profile());
  }
  return *pour_state_;
}

void ProceduralMoldEditor::rebuild_pour() {
  if (!pour_state_) pour_state_ = std::make_unique<MoltenPourState>();
  pour_state_->setup(get_mold_profile());
  direct_pour_active_ = false;
  valve_.empty();
  valve_.reset();
}

void ProceduralMoldEditor::unfinish() {
  finished_ = false;
  finished_copy_.reset();
  accepted_result_.clear();
  if (stored_step_ == STEP_COOLING_PENDING) stored_step_ = STEP_MOLD;
}

void ProceduralMoldEditor::set_tool(const std::string& tool_name) {
  if (tool_name != TOOL_MOVE && tool_name != TOOL_ADD && tool_name != TOOL_DELETE &&
      tool_name != TOOL_POUR) {
    return;
  }
  if (tool_ == TOOL_POUR && tool_name != TOOL_POUR) end_pour();
  tool_ = tool_name;
  if (tool_ == TOOL_POUR && stored_step_ != STEP_COOLING_PENDING) {
    stored_step_ = valve_.filled() ? STEP_POUR : STEP_POUR_PREP;
  }
  message_ = capitalized(tool_) + " tool.";
  refresh_toolbar();
  queue_redraw();
}

void ProceduralMoldEditor::toggle_snap() {
  BladeMoldProfile& profile = get_mold_profile();
  profile.snap_enabled = !profile.snap_enabled;
  message_ = profile.snap_enabled ? "Snap on." : "Snap off.";
  refresh_toolbar();
  queue_redraw();
}

void ProceduralMoldEditor::toggle_smooth() {
  smooth_enabled = !smooth_enabled;
  message_ = smooth_enabled ? "Smooth outline." : "Angular outline.";
  refresh_toolbar();
  queue_redraw();
}

void ProceduralMoldEditor::reset_mold() {
  get_mold_profile().reset_to_longsword();
  rebuild_pour();
  if (engine::LineEdit* edit = name_edit_.get()) {
    if (edit->get_text() != get_mold_profile().display_name) {
      edit->set_text(get_mold_profile().display_name);
    }
  }
  selected_index_ = -1;
  dragging_ = false;
  unfinish();
  accepted_result_.clear();
  stored_step_ = STEP_MOLD;
  message_ = "Longsword mold restored.";
  refresh_toolbar();
  queue_redraw();
}

bool ProceduralMoldEditor::add_point_at_world(Vector2 world_point) {
  if (!is_finite(world_point)) return false;
  if (!get_mold_profile().add_point(world_point)) {
    message_ = add_refusal_message(get_mold_profile().get_last_refusal());
    queue_redraw();
    return false;
  }
  rebuild_pour();
  unfinish();
  stored_step_ = STEP_MOLD;
  message_ = "Point added.";
  queue_redraw();
  return true;
}

bool ProceduralMoldEditor::finish_mold() {
  BladeMoldProfile& profile = get_mold_profile();
  if (!profile.is_valid()) {
    message_ = "Mold outline needs valid points.";
    queue_redraw();
    return false;
  }
  finished_copy_ = profile;
  finished_ = true;
  const Dictionary stats = finished_copy_->get_stats();
  message_ = engine::format("%s mold finished.", finished_copy_->display_name);
  refresh_toolbar();
  queue_redraw();
  // A listener may edit the mold (and so drop the kept copy) while the
  // signal runs; it is handed an equal copy that outlives the call.
  const BladeMoldProfile emitted = *finished_copy_;
  mold_finished.emit(emitted, stats);
  return true;
}

const BladeMoldProfile* ProceduralMoldEditor::get_finished_mold_profile() const {
  return finished_copy_ ? &*finished_copy_ : nullptr;
}

void ProceduralMoldEditor::set_mold_name(const std::string& mold_name) {
  std::string name = engine::strip(mold_name);
  if (name.empty()) name = UNNAMED_MOLD;
  name = cut_code_points(name, NAME_LIMIT);
  get_mold_profile().display_name = name;
  if (engine::LineEdit* edit = name_edit_.get()) {
    if (edit->get_text() != name) edit->set_text(name);
  }
  get_mold_profile().display_name = name;
  unfinish();
  message_ = engine::format("Mold named %s.", name);
  queue_redraw();
}

void ProceduralMoldEditor::on_name_text_changed(const std::string& text) {
  const std::string name = engine::strip(text);
  get_mold_profile().display_name = name.empty() ? std::string(UNNAMED_MOLD) : name;
  unfinish();
  queue_redraw();
}

// --- steps and actions ----------------------------------------------------------------

std::string ProceduralMoldEditor::get_crafting_step() const {
  if (stored_step_ == STEP_COOLING_PENDING) return STEP_COOLING_PENDING;
  if (stored_step_ == STEP_RESULT) return STEP_RESULT;
  if (stored_step_ == STEP_POUR_PREP) return STEP_POUR_PREP;
  if (tool_ == TOOL_POUR || stored_step_ == STEP_POUR) {
    return valve_.filled() ? STEP_POUR : STEP_POUR_PREP;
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
    end_pour();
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

// --- texts and records ------------------------------------------------------------

std::string ProceduralMoldEditor::idle_label() const {
  std::string label = engine::strip(message_);
  if (!label.empty() && label.back() == '.') label.pop_back();
  if (label.empty() || engine::lower(label) == "ready") return "Mold Ready";
  if (count_code_points(label) > size_t(IDLE_LABEL_LIMIT)) {
    label = engine::strip(cut_code_points(label, IDLE_LABEL_LIMIT));
  }
  return label;
}

std::string ProceduralMoldEditor::material_title() const {
  return capitalized(pour_state_ ? pour_state_->material_name : std::string("iron"));
}

std::string ProceduralMoldEditor::get_status_text() const {
  const std::string step = get_crafting_step();
  if (step == STEP_COOLING_PENDING) {
    const std::string grade = accepted_result_.get_string("grade");
    return engine::format("Cooling queued | %s", grade.empty() ? std::string("Blade") : grade);
  }
  if (step == STEP_POUR_PREP) return engine::format("Cauldron empty | %s", material_title());
  const double fill = pour_state_ ? pour_state_->fill_fraction() : 0.0;
  if (tool_ == TOOL_POUR || fill > 0.0) {
    const double quality = pour_state_ ? pour_state_->compute_score().quality : 0.0;
    const int64_t defects = pour_state_ ? int64_t(pour_state_->compute_defects().size()) : 0;
    const double spilled = pour_state_ ? pour_state_->spilled_volume : 0.0;
    if (valve_.held()) {
      return engine::format("Valve %d%% | q%d | def %d", rounded(valve_.opening() * 100.0),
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

Dictionary ProceduralMoldEditor::get_editor_state() const {
  auto* self = const_cast<ProceduralMoldEditor*>(this);
  BladeMoldProfile& profile = self->get_mold_profile();
  MoltenPourState& pour = self->get_pour_state();
  const Dictionary preview = get_pour_result_preview();
  const bool shown = preview.get_bool("visible");
  const double ladle_fraction = valve_.fill_fraction();
  Dictionary d;
  d.set("crafting_step", get_crafting_step());
  d.set("tool", tool_);
  d.set("snap_enabled", profile.snap_enabled);
  d.set("smooth_enabled", smooth_enabled);
  d.set("visible_raw_data_output", false);
  d.set("selected_index", int64_t(selected_index_));
  d.set("point_count", int64_t(profile.half_profile_points.size()));
  d.set("valid", profile.is_valid());
  d.set("finished", finished_);
  d.set("finished_mold_available", finished_copy_.has_value());
  d.set("mold_name", profile.display_name);
  d.set("message", message_);
  d.set("pouring", pour.pouring);
  d.set("pour_fill_fraction", pour.fill_fraction());
  d.set("pour_spilled_volume", pour.spilled_volume);
  d.set("pour_quality", pour.compute_score().quality);
  d.set("pour_heat", pour.heat);
  d.set("pour_viscosity", pour.viscosity);
  d.set("pour_defect_count", int64_t(pour.compute_defects().size()));
  d.set("pour_result_damage", shown ? preview.get_int("final_damage") : int64_t(0));
  d.set("pour_result_handling", shown ? preview.get_int("final_handling") : int64_t(0));
  d.set("pour_result_value", shown ? preview.get_int("final_value") : int64_t(0));
  d.set("pour_result_grade", shown ? preview.get_string("grade") : std::string());
  d.set("accepted_pour_result_available", !accepted_result_.empty());
  d.set("ladle_ready", valve_.filled());
  d.set("ladle_fill_fraction", ladle_fraction);
  d.set("ladle_volume", valve_.volume());
  d.set("ladle_capacity", LADLE_CAPACITY_VOLUME);
  d.set("chain_active", valve_.held());
  d.set("valve_open", valve_.opening());
  d.set("cauldron_fill_fraction", ladle_fraction);
  d.set("primary_action_label", get_primary_action_label());
  d.set("secondary_action_label", get_secondary_action_label());
  return d;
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

// --- pointer input -------------------------------------------------------------------

int ProceduralMoldEditor::pick_handle(Vector2 p) const {
  if (!mold_profile) return -1;
  const MoldEditorLayout l = get_layout();
  int best = -1;
  double best_distance = 0.0;
  const std::vector<Vector2>& points = mold_profile->half_profile_points;
  for (size_t i = 0; i < points.size(); ++i) {
    const double d = (l.world_to_screen(points[i]) - p).length();
    if (best < 0 || d < best_distance) {
      best = int(i);
      best_distance = d;
    }
  }
  return best >= 0 && best_distance <= handle_hit_radius ? best : -1;
}

void ProceduralMoldEditor::press_at(Vector2 p) {
  if (!is_finite(p)) return;
  if (tool_ == TOOL_POUR) {
    pour_press(p);
    return;
  }
  BladeMoldProfile& profile = get_mold_profile();
  const int picked = pick_handle(p);
  if (tool_ == TOOL_DELETE) {
    if (picked >= 0 && profile.remove_point(picked)) {
      selected_index_ = -1;
      rebuild_pour();
      unfinish();
      message_ = "Point removed.";
    } else {
      message_ = "Base and tip stay locked.";
    }
    queue_redraw();
    return;
  }
  if (tool_ == TOOL_ADD && picked < 0) {
    add_point_at_world(screen_to_world(p));
    return;
  }
  if (picked >= 0) {
    selected_index_ = picked;
    dragging_ = true;
    message_ = engine::format("Point %d selected.", int64_t(picked + 1));
  } else {
    selected_index_ = -1;
    dragging_ = false;
  }
  queue_redraw();
}

void ProceduralMoldEditor::drag_to(Vector2 p) {
  if (!dragging_ || !is_finite(p)) return;
  if (tool_ == TOOL_POUR) {
    if (valve_.held()) {
      drag_chain_pull_at_screen(p);
    } else {
      last_pour_screen_point_ = p;
    }
    return;
  }
  if (tool_ == TOOL_DELETE || selected_index_ < 0) return;
  if (get_mold_profile().move_point(selected_index_, screen_to_world(p))) {
    rebuild_pour();
    unfinish();
    message_ = engine::format("Point %d moved.", int64_t(selected_index_ + 1));
    queue_redraw();
  }
}

void ProceduralMoldEditor::release_at(Vector2) {
  if (tool_ == TOOL_POUR) {
    if (valve_.held()) {
      end_chain_pull();
    } else if (direct_pour_active_ || (pour_state_ && pour_state_->pouring)) {
      end_pour();
    }
  }
  dragging_ = false;
}

void ProceduralMoldEditor::_gui_input(const engine::InputEvent& event) {
  if (const auto* mb = dynamic_cast<const engine::InputEventMouseButton*>(&event)) {
    if (mb->button_index != engine::MouseButton::LEFT) return;
    if (mb->pressed) {
      press_at(mb->position);
    } else {
      release_at(mb->position);
    }
    accept_event();
    return;
  }
  if (const auto* t = dynamic_cast<const engine::InputEventScreenTouch*>(&event)) {
    if (t->pressed) {
      press_at(t->position);
    } else {
      release_at(t->position);
    }
    accept_event();
    return;
  }
  if (const auto* m = dynamic_cast<const engine::InputEventMouseMotion*>(&event)) {
    if (!dragging_) return;
    drag_to(m->position);
    accept_event();
    return;
  }
  if (const auto* d = dynamic_cast<const engine::InputEventScreenDrag*>(&event)) {
    if (!dragging_) return;
    drag_to(d->position);
    accept_event();
  }
}

void ProceduralMoldEditor::_process(double delta) {
  if (!std::isfinite(delta) || delta <= 0.0) return;
  if (valve_.held() && tool_ == TOOL_POUR) {
    update_cauldron_pour(delta);
  } else if (direct_pour_active_ && tool_ == TOOL_POUR) {
    pour_at_screen(last_pour_screen_point_, delta);
  } else if (post_release_seconds_ > 0.0) {
    get_pour_state().simulate_fluid_step(delta);
    post_release_seconds_ = std::max(0.0, post_release_seconds_ - delta);
    queue_redraw();
  }
}

}  // namespace vellicor
