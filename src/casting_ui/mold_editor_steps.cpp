// The mold editor's steps: the outline and its tools, naming and finishing,
// the crafting steps with their labels and the status line, and the records
// of the editor's state. The pour is mold_editor_steps_pour.cpp.
#include "casting_ui/mold_editor_steps.h"

#include <algorithm>
#include <cmath>

#include "casting_ui/mold_editor_layout.h"
#include "engine/core/text.h"

namespace vellicor {

using engine::Dictionary;
using engine::Rect2;
using engine::Vector2;

namespace {

// What the editor says when the profile refuses an added point.
std::string add_refusal_message(const std::string& reason) {
  // Exact reasons are tested before the suffix. The suffix test takes in whichever neighbour the
  // gap was too small to, and a reason not known here still gets the general last line.
  if (reason == "too_many_points") return "Point limit reached.";
  if (engine::ends_with(reason, "_gap_too_small")) return "Too close to its neighbours.";
  return "That point would break the outline.";
}

// The byte length of the UTF-8 character at i; a stray or truncated byte
// counts as a character of its own, so a cut never reads past the text.
size_t utf8_char_length(const std::string& s, size_t i) {
  // Plain char may be signed, and a negative byte would shift to a negative number and match none
  // of the lead patterns. As unsigned, 0xC3 >> 5 gives 6, a two-byte character.
  const unsigned char c = static_cast<unsigned char>(s[i]);
  const size_t n = c < 0x80           ? 1
                   : (c >> 5) == 0x6  ? 2
                   : (c >> 4) == 0xE  ? 3
                   : (c >> 3) == 0x1E ? 4
                                      : 0;
  // Zero marks a byte that cannot lead a character. Returning 1 for it, and for a character
  // running past the end, means the callers' loops advance at each step and stop at the end of the
  // text.
  if (n <= 1 || i + n > s.size()) return 1;
  for (size_t k = 1; k < n; ++k) {
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
  }
  return n;
}

// Cuts on character boundaries, so a multi-byte character is kept whole or dropped whole. With a
// limit of 2, "Épée" keeps three bytes, two for É and one for p. A text within the limit comes
// back whole, and a limit of 0 gives an empty one.
std::string cut_code_points(const std::string& s, int limit) {
  size_t i = 0;
  for (int count = 0; i < s.size() && count < limit; ++count) i += utf8_char_length(s, i);
  return s.substr(0, i);
}

// Counts with the same step as cut_code_points, so a text that this finds within a limit is one
// that the cut leaves alone.
size_t count_code_points(const std::string& s) {
  size_t count = 0;
  for (size_t i = 0; i < s.size(); i += utf8_char_length(s, i)) ++count;
  return count;
}

// Falls back to the text as given when capitalizing leaves nothing, so a label is not blanked by
// it.
std::string capitalized(const std::string& s) {
  const std::string words = engine::capitalize_words(s);
  return words.empty() ? s : words;
}

// llround has no defined result for NaN or infinity, so these show as 0. Halves round away from
// zero: 2.5 gives 3 and -2.5 gives -3.
int64_t rounded(double v) {
  return std::isfinite(v) ? int64_t(std::llround(v)) : 0;
}

}  // namespace

// Walks the segments in order and interpolates linearly, which relies on the points running in
// ascending y. Between (4, 10) and (2, 20), y = 15 gives t = 0.5 and a half width of 3. Before the
// first point or past the last, the width of that end point holds; an outline without points has
// width 0.
double mold_half_width_at(const BladeMoldProfile& profile, double y) {
  const std::vector<Vector2>& points = profile.half_profile_points;
  if (points.empty()) return 0.0;
  if (y <= points.front().y) return points.front().x;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const Vector2 a = points[i];
    const Vector2 b = points[i + 1];
    if (y >= a.y && y <= b.y) {
      // The floor of 0.001 keeps two points at the same y from causing a division by zero.
      const double t = (y - a.y) / std::max(0.001, double(b.y) - a.y);
      return a.x + (b.x - a.x) * std::clamp(t, 0.0, 1.0);
    }
  }
  return points.back().x;
}

std::vector<Vector2> mold_band_polygon(const BladeMoldProfile& profile, const MoldEditorGeometry& l,
                                       double y_min, double y_max) {
  const double h_min = mold_half_width_at(profile, y_min);
  const double h_max = mold_half_width_at(profile, y_max);
  // The corners run around the band, down the left side and back up the right, mirrored about x =
  // 0; swapping two would make the polygon cross itself. Only the two ends are sampled, so the
  // sides are straight even when an anchor lies between them.
  return {l.world_to_screen(Vector2(-h_min, y_min)), l.world_to_screen(Vector2(-h_max, y_max)),
          l.world_to_screen(Vector2(h_max, y_max)), l.world_to_screen(Vector2(h_min, y_min))};
}

// Keeps a reference, not a copy: the layout must outlive this object, and each call sees the
// layout as it then is.
MoldEditorSteps::MoldEditorSteps(const MoldEditorLayout& layout) : layout_(layout) {}

MoldEditorSteps::~MoldEditorSteps() = default;

// An edit or a new pour drops the finished copy and the accepted blade.
void MoldEditorSteps::unfinish() {
  finished_copy_.reset();
  accepted_result_.reset();
  // Cooling stands for the accepted blade just dropped, so it cannot outlast it. Other steps are
  // left alone, which is why reset() and add_point() set the mold step themselves.
  if (step_ == MOLD_STEP_COOLING_PENDING) step_ = MOLD_STEP_MOLD;
}

// --- the outline and the tools ------------------------------------------------------------

void MoldEditorSteps::set_tool(const std::string& tool_name) {
  if (tool_name != MOLD_TOOL_MOVE && tool_name != MOLD_TOOL_ADD && tool_name != MOLD_TOOL_DELETE &&
      tool_name != MOLD_TOOL_POUR) {
    return;
  }
  // The pour ends while tool_ still names the pour tool. Choosing the pour tool again does not end
  // a running pour.
  if (tool_ == MOLD_TOOL_POUR && tool_name != MOLD_TOOL_POUR) end_pour();
  tool_ = tool_name;
  // Picking the pour tool also moves on from a shown result, but not from cooling, which lasts
  // until the blade is dropped.
  if (tool_ == MOLD_TOOL_POUR && step_ != MOLD_STEP_COOLING_PENDING) {
    step_ = valve_.filled() ? MOLD_STEP_POUR : MOLD_STEP_POUR_PREP;
  }
  // Set last, so it replaces any message left by ending the pour.
  message_ = capitalized(tool_) + " tool.";
}

void MoldEditorSteps::toggle_snap() {
  // Snap lives in the profile and goes into the copy that finish() keeps, while smooth_ belongs to
  // the editor alone. Neither toggle drops a finished copy.
  profile_.snap_enabled = !profile_.snap_enabled;
  message_ = profile_.snap_enabled ? "Snap on." : "Snap off.";
}

void MoldEditorSteps::toggle_smooth() {
  smooth_ = !smooth_;
  message_ = smooth_ ? "Smooth outline." : "Angular outline.";
}

void MoldEditorSteps::reset() {
  profile_.reset_to_longsword();
  // Comes after the profile is restored, because the pour is set up from the outline.
  rebuild_pour();
  // The index pointed into the old outline and may name another point, or none, in the restored
  // one.
  selected_index_ = -1;
  dragging_ = false;
  unfinish();
  // unfinish() leaves only the cooling step, so this covers the pour and result steps as well. The
  // tool stays as it was: with the pour tool active, step() still reports a pour step.
  step_ = MOLD_STEP_MOLD;
  message_ = "Longsword mold restored.";
}

bool MoldEditorSteps::add_point(Vector2 world_point) {
  if (!is_finite(world_point)) return false;
  // A refused point changes only the message: the pour and any finished copy stay as they were.
  if (!profile_.add_point(world_point)) {
    message_ = add_refusal_message(profile_.get_last_refusal());
    return false;
  }
  rebuild_pour();
  unfinish();
  step_ = MOLD_STEP_MOLD;
  message_ = "Point added.";
  return true;
}

bool MoldEditorSteps::finish() {
  if (!profile_.is_valid()) {
    message_ = "Mold outline needs valid points.";
    return false;
  }
  // A copy, so later edits do not reach what was finished. A pointer from finished_copy() is good
  // only until unfinish() drops the copy.
  finished_copy_ = profile_;
  message_ = engine::format("%s mold finished.", finished_copy_->display_name);
  return true;
}

std::string MoldEditorSteps::mold_name_from(const std::string& text) {
  // Stripped before the empty test, so a name of spaces alone becomes the unnamed one. The limit
  // counts characters, not bytes, so accented names are not cut sooner.
  std::string name = engine::strip(text);
  if (name.empty()) name = UNNAMED_MOLD;
  return cut_code_points(name, NAME_LIMIT);
}

void MoldEditorSteps::set_name(const std::string& name) {
  profile_.display_name = name;
  // The name is part of the finished copy, so a rename makes that copy out of date.
  unfinish();
  message_ = engine::format("Mold named %s.", name);
}

void MoldEditorSteps::name_typed(const std::string& text) {
  const std::string name = engine::strip(text);
  profile_.display_name = name.empty() ? std::string(UNNAMED_MOLD) : name;
  unfinish();
}

// --- the pointer on the board -------------------------------------------------------------

int MoldEditorSteps::pick_handle(Vector2 p, double radius) const {
  // Distances are measured on the screen, so the radius means the same number of pixels at any
  // board scale.
  const MoldEditorGeometry l = layout_.geometry();
  int best = -1;
  double best_distance = 0.0;
  const std::vector<Vector2>& points = profile_.half_profile_points;
  for (size_t i = 0; i < points.size(); ++i) {
    const double d = (l.world_to_screen(points[i]) - p).length();
    if (best < 0 || d < best_distance) {
      best = int(i);
      best_distance = d;
    }
  }
  // The radius is tested only on the nearest anchor, and a distance equal to it still counts. With
  // anchors 6 and 9 pixels away and a radius of 8, the first is picked; at 9 and 11, none is.
  return best >= 0 && best_distance <= radius ? best : -1;
}

void MoldEditorSteps::press(Vector2 p, double handle_radius) {
  if (!is_finite(p)) return;
  if (tool_ == MOLD_TOOL_POUR) {
    // The pour tool takes the whole press, so anchors cannot be picked with it. An empty cauldron
    // answers only to the prep hotspot and a filled one only to its chain handle; a press
    // elsewhere shows the prompt.
    if (!valve_.filled() && layout_.pour_prep_hotspot().has_point(p)) {
      prepare_ladle({});
    } else if (valve_.filled() && CauldronChainValve::reaches_handle(p, layout_.chain_handle_rect(),
                                                                     layout_.scale())) {
      begin_chain_pull(p);
    } else {
      message_ = CauldronChainValve::PULL_PROMPT;
    }
    return;
  }
  const int picked = pick_handle(p, handle_radius);
  if (tool_ == MOLD_TOOL_DELETE) {
    if (picked >= 0 && profile_.remove_point(picked)) {
      // Removing a point shifts the indices after it, so a kept selection could name a different
      // anchor.
      selected_index_ = -1;
      rebuild_pour();
      unfinish();
      message_ = "Point removed.";
    } else {
      message_ = "Base and tip stay locked.";
    }
    return;
  }
  // A press on an existing anchor falls through to selection, so the add tool can also drag points
  // without placing a new one on top.
  if (tool_ == MOLD_TOOL_ADD && picked < 0) {
    add_point(layout_.geometry().screen_to_world(p));
    return;
  }
  // A miss stores -1, so pressing the empty board clears the selection and starts no drag.
  selected_index_ = picked;
  dragging_ = picked >= 0;
  if (picked >= 0) message_ = engine::format("Point %d selected.", int64_t(picked + 1));
}

void MoldEditorSteps::drag(Vector2 p) {
  if (!dragging_ || !is_finite(p)) return;
  if (tool_ == MOLD_TOOL_POUR) {
    if (valve_.held()) {
      drag_chain_pull(p);
    } else {
      // Only the position is kept here; the drag itself pours no metal.
      last_screen_point_ = p;
    }
    return;
  }
  // The tool can change while a drag is under way, so the delete tool is ruled out here too, not
  // only in press().
  if (tool_ == MOLD_TOOL_DELETE || selected_index_ < 0) return;
  // Each accepted move sets the pour up afresh, so one drag can do this many times. A refused move
  // leaves the outline, the pour and the finished copy alone.
  if (profile_.move_point(selected_index_, layout_.geometry().screen_to_world(p))) {
    rebuild_pour();
    unfinish();
    message_ = engine::format("Point %d moved.", int64_t(selected_index_ + 1));
  }
}

void MoldEditorSteps::release() {
  if (tool_ == MOLD_TOOL_POUR) {
    // A held chain is let go through its own call; end_pour() is for a pour running without it.
    // pour_ is tested first because it is null until a pour state is made.
    if (valve_.held()) {
      end_chain_pull();
    } else if (direct_active_ || (pour_ && pour_->pouring)) {
      end_pour();
    }
  }
  dragging_ = false;
}

// --- steps, labels and the status line ----------------------------------------------------

std::string MoldEditorSteps::step() const {
  // Cooling, result and prep are reported as set, whatever the tool. Otherwise the pour tool or a
  // set pour step shows a pour, and the cauldron decides which half: with step_ at "mold", the
  // pour tool and an empty cauldron, this reports "pour_prep".
  if (step_ == MOLD_STEP_COOLING_PENDING) return MOLD_STEP_COOLING_PENDING;
  if (step_ == MOLD_STEP_RESULT) return MOLD_STEP_RESULT;
  if (step_ == MOLD_STEP_POUR_PREP) return MOLD_STEP_POUR_PREP;
  if (tool_ == MOLD_TOOL_POUR || step_ == MOLD_STEP_POUR) {
    return valve_.filled() ? MOLD_STEP_POUR : MOLD_STEP_POUR_PREP;
  }
  return MOLD_STEP_MOLD;
}

MoldEditorSteps::PrimaryAction MoldEditorSteps::primary_action() const {
  // Uses step(), not step_, as primary_label() does, so the plaque's word and its action follow
  // the same step. Cooling has no action of its own here and returns FINISH_MOLD.
  const std::string shown = step();
  if (shown == MOLD_STEP_POUR_PREP) return PrimaryAction::FILL_CAULDRON;
  if (shown == MOLD_STEP_POUR) return PrimaryAction::END_POUR;
  if (shown == MOLD_STEP_RESULT) return PrimaryAction::ACCEPT_RESULT;
  return PrimaryAction::FINISH_MOLD;
}

std::string MoldEditorSteps::primary_label() const {
  const std::string shown = step();
  if (shown == MOLD_STEP_POUR_PREP) return "Fill Cauldron";
  if (shown == MOLD_STEP_POUR) return "End Pour";
  if (shown == MOLD_STEP_RESULT) return "Cool Blade";
  if (shown == MOLD_STEP_COOLING_PENDING) return "Cooling...";
  return "Finish Mold";
}

std::string MoldEditorSteps::secondary_label() const {
  return step() == MOLD_STEP_RESULT ? "Retry Pour" : "Reset Mold";
}

std::string MoldEditorSteps::idle_label() const {
  // Turns the last message into a short label: "Ready." becomes "Mold Ready", and "Base and tip
  // stay locked." is cut at 12 characters to "Base and tip". The second strip removes a space left
  // at the cut.
  std::string label = engine::strip(message_);
  if (!label.empty() && label.back() == '.') label.pop_back();
  if (label.empty() || engine::lower(label) == "ready") return "Mold Ready";
  if (count_code_points(label) > size_t(IDLE_LABEL_LIMIT)) {
    label = engine::strip(cut_code_points(label, IDLE_LABEL_LIMIT));
  }
  return label;
}

std::string MoldEditorSteps::material_title() const {
  // A const method cannot make the pour state, so iron stands in until there is one.
  return capitalized(pour_ ? pour_->material_name : std::string("iron"));
}

std::string MoldEditorSteps::status_text() const {
  const std::string shown = step();
  if (shown == MOLD_STEP_COOLING_PENDING) {
    const std::string grade = accepted_result_ ? accepted_result_->grade : "";
    return engine::format("Cooling queued | %s", grade.empty() ? std::string("Blade") : grade);
  }
  if (shown == MOLD_STEP_POUR_PREP) return engine::format("Cauldron empty | %s", material_title());
  const double fill = pour_ ? pour_->fill_fraction() : 0.0;
  // Metal already in the mold keeps the pour readout up after the tool changes. A held valve comes
  // before spills: an opening of 0.5, quality 71.6 and two defects read "Valve 50% | q72 | def 2".
  if (tool_ == MOLD_TOOL_POUR || fill > 0.0) {
    const double quality = pour_ ? pour_->compute_score().quality : 0.0;
    const int64_t defects = pour_ ? int64_t(pour_->compute_defects().size()) : 0;
    const double spilled = pour_ ? pour_->spilled_volume : 0.0;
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
  const MoldStats stats = profile_.compute_stats();
  if (layout_.geometry().portrait) {
    return engine::format("Ready L%.1f W%.1f", stats.length, stats.max_width);
  }
  return engine::format("%s: L%.1f W%.1f H%d R%d", idle_label(), stats.length, stats.max_width,
                        rounded(stats.handling), rounded(stats.pour_risk));
}

// --- records ------------------------------------------------------------------------------

Dictionary MoldEditorSteps::editor_state() {
  // Makes the pour state if there is none, which is why this record is not const.
  MoltenPourState& pour = pour_state();
  const MoldPourPreview preview = result_preview();
  const bool shown = preview.visible;
  const double ladle_fraction = valve_.fill_fraction();
  Dictionary d;
  d.set("crafting_step", step());
  d.set("tool", tool_);
  d.set("snap_enabled", profile_.snap_enabled);
  d.set("smooth_enabled", smooth_);
  d.set("visible_raw_data_output", false);
  d.set("selected_index", int64_t(selected_index_));
  d.set("point_count", int64_t(profile_.half_profile_points.size()));
  d.set("valid", profile_.is_valid());
  d.set("finished", finished());
  d.set("finished_mold_available", finished());
  d.set("mold_name", profile_.display_name);
  d.set("message", message_);
  d.set("pouring", pour.pouring);
  d.set("pour_fill_fraction", pour.fill_fraction());
  d.set("pour_spilled_volume", pour.spilled_volume);
  d.set("pour_quality", pour.compute_score().quality);
  d.set("pour_heat", pour.heat);
  d.set("pour_viscosity", pour.viscosity);
  d.set("pour_defect_count", int64_t(pour.compute_defects().size()));
  // A hidden preview still writes its keys, with zeros and an empty grade, so readers find the
  // same set of keys in each record.
  d.set("pour_result_damage", shown ? preview.result.final_damage : int64_t(0));
  d.set("pour_result_handling", shown ? preview.result.final_handling : int64_t(0));
  d.set("pour_result_value", shown ? preview.result.final_value : int64_t(0));
  d.set("pour_result_grade", shown ? preview.result.grade : std::string());
  d.set("accepted_pour_result_available", accepted_result_.has_value());
  d.set("ladle_ready", valve_.filled());
  // The ladle and cauldron keys both read valve_: they are two names for one store of metal.
  d.set("ladle_fill_fraction", ladle_fraction);
  d.set("ladle_volume", valve_.volume());
  d.set("ladle_capacity", CauldronChainValve::CAPACITY);
  d.set("chain_active", valve_.held());
  d.set("valve_open", valve_.opening());
  d.set("cauldron_fill_fraction", ladle_fraction);
  d.set("primary_action_label", primary_label());
  d.set("secondary_action_label", secondary_label());
  return d;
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

MoldLiveFeedback MoldEditorSteps::live_feedback() const {
  const double fill = pour_ ? pour_->fill_fraction() : 0.0;
  // Looks at the stored step, not the reported one; the pour tool is covered by its own test
  // below. Metal left in the cauldron also keeps the meter up after a tool change.
  const bool step_shows = step_ == MOLD_STEP_POUR_PREP || step_ == MOLD_STEP_POUR ||
                          step_ == MOLD_STEP_RESULT || step_ == MOLD_STEP_COOLING_PENDING;
  MoldLiveFeedback f;
  f.meter_visible = tool_ == MOLD_TOOL_POUR || step_shows || fill > 0.0 || valve_.volume() > 0.0;
  f.stage = step();
  f.status_text = status_text();
  f.ladle_fill_fraction = valve_.fill_fraction();
  f.ladle_volume = valve_.volume();
  f.ladle_capacity = CauldronChainValve::CAPACITY;
  f.pour_fill_fraction = fill;
  f.quality = pour_ ? pour_->compute_score().quality : 0.0;
  f.defect_count = pour_ ? int64_t(pour_->compute_defects().size()) : int64_t(0);
  f.meter_rect = layout_.cauldron_meter_rect();
  return f;
}

Dictionary MoldEditorSteps::ladle_state() {
  // Makes the pour state if needed, so material, heat and viscosity are filled in even before the
  // first pour.
  const MoltenPourState& pour = pour_state();
  Dictionary d;
  d.set("ready", valve_.filled());
  d.set("fill_fraction", valve_.fill_fraction());
  d.set("volume", valve_.volume());
  d.set("capacity", CauldronChainValve::CAPACITY);
  d.set("material_name", pour.material_name);
  d.set("heat", pour.heat);
  d.set("viscosity", pour.viscosity);
  d.set("hotspot", "blade_material_slot");
  return d;
}

Dictionary MoldEditorSteps::cauldron_pour_state() const {
  Dictionary d;
  d.set("interaction", "hold_drag_chain_valve");
  d.set("ready", valve_.filled());
  d.set("chain_active", valve_.held());
  d.set("valve_open", valve_.opening());
  d.set("chain_speed", valve_.speed());
  d.set("flow_rate", valve_.flow_rate());
  d.set("splash_risk", valve_.splash_risk());
  d.set("too_slow_risk", valve_.too_slow_risk());
  d.set("cauldron_fill_fraction", valve_.fill_fraction());
  d.set("cauldron_volume", valve_.volume());
  d.set("cauldron_capacity", CauldronChainValve::CAPACITY);
  // The inlet is fixed in outline units; its screen point is worked out anew at each call, so it
  // follows the layout.
  d.set("inlet_world_point", MoldEditorLayout::CAULDRON_INLET_WORLD_POINT);
  d.set("inlet_screen_point",
        layout_.geometry().world_to_screen(MoldEditorLayout::CAULDRON_INLET_WORLD_POINT));
  d.set("chain_handle_rect", layout_.chain_handle_rect());
  d.set("machine_rect", layout_.cauldron_machine_rect());
  return d;
}

}  // namespace vellicor
