// MoldEditorSteps: the mold editor's own work, apart from any control. It
// owns the edited outline and what the player does to it with the four
// tools (pick, move, add and delete anchors; snap, smooth, reset, name,
// finish), the crafting steps with their action labels, the one-line
// message and the status line, and the in-editor pour: the pour state of the
// outline, the cauldron over the sprue with its chain valve
// (CauldronChainValve), the direct pour that follows the pointer, the
// settling after a release and the poured blade's preview and acceptance.
//
// It reports instead of acting on the screen: a call changes only this
// part, `finish` and `accept_result` return what the editor hands on, and
// `process` says whether the frame changed anything. The editor shows the
// result (toolbar, name field, redraw) and emits its signals. The one
// collaborator is the sibling layout part, for the board mapping and the
// hit areas of the cauldron, its chain handle and the Blade slot.
//
// Units: editor-local pixels for screen points, outline units for world
// points, seconds, cauldron volumes of CauldronChainValve.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "casting/blade_mold_profile.h"
#include "casting/molten_pour_state.h"
#include "casting/pour_result.h"
#include "casting_ui/cauldron_chain_valve.h"
#include "engine/core/math.h"
#include "engine/core/variant.h"

namespace vellicor {

class MoldEditorLayout;
struct MoldEditorGeometry;

inline constexpr const char* MOLD_TOOL_MOVE = "move";
inline constexpr const char* MOLD_TOOL_ADD = "add";
inline constexpr const char* MOLD_TOOL_DELETE = "delete";
inline constexpr const char* MOLD_TOOL_POUR = "pour";
inline constexpr const char* MOLD_STEP_MOLD = "mold";
inline constexpr const char* MOLD_STEP_POUR_PREP = "pour_prep";
inline constexpr const char* MOLD_STEP_POUR = "pour";
inline constexpr const char* MOLD_STEP_RESULT = "result";
inline constexpr const char* MOLD_STEP_COOLING_PENDING = "cooling_pending";

// Where the direct pour's stream lands: the band of the mold under it (its
// fill state) or a spill, the marker's rect and colour and its word.
struct MoldStreamFeedback {
  bool visible = false;
  std::string state = "spill";  // "aim", "filling", "full" or "spill"
  std::string label = "Spill";
  PourStreamBand band;
  engine::Vector2 screen_point;
  engine::Vector2 world_point;
  engine::Rect2 target_rect;
  engine::Color marker_color{1.0, 0.2, 0.06, 0.92};

  engine::Dictionary to_dictionary() const;
};

// The poured blade the stat panel shows in the result steps.
struct MoldPourPreview {
  bool visible = false;
  std::string title;  // "Poured <mold name>"
  PourResult result;

  // The result's record with `visible` and `title`; only `visible` when hidden.
  engine::Dictionary to_dictionary() const;
};

// The pour's readout on the status plaque: its text and the cauldron meter.
struct MoldLiveFeedback {
  bool meter_visible = false;
  std::string stage;
  std::string status_text;
  double ladle_fill_fraction = 0.0;
  double ladle_volume = 0.0;
  double ladle_capacity = 0.0;
  double pour_fill_fraction = 0.0;
  double quality = 0.0;
  int64_t defect_count = 0;
  engine::Rect2 meter_rect;

  engine::Dictionary to_dictionary() const;
};

// The outline's half width at a distance along the blade, between its points.
double mold_half_width_at(const BladeMoldProfile& profile, double y);
// The mold's width between two distances along the blade, on the screen.
std::vector<engine::Vector2> mold_band_polygon(const BladeMoldProfile& profile,
                                               const MoldEditorGeometry& layout, double y_min,
                                               double y_max);

class MoldEditorSteps {
 public:
  static constexpr double POST_RELEASE_FLOW_SECONDS = 1.4;
  static constexpr double CAULDRON_CHAIN_PULL_TRAVEL = 44.0;
  static constexpr const char* UNNAMED_MOLD = "Unnamed Mold";
  static constexpr int NAME_LIMIT = 28;
  static constexpr int IDLE_LABEL_LIMIT = 12;

  // What the finish plaque does in the reported step.
  enum class PrimaryAction { FINISH_MOLD, FILL_CAULDRON, END_POUR, ACCEPT_RESULT };

  explicit MoldEditorSteps(const MoldEditorLayout& layout);
  ~MoldEditorSteps();

  // --- the outline and the tools ------------------------------------------------------
  BladeMoldProfile& profile() { return profile_; }
  const BladeMoldProfile& profile() const { return profile_; }
  const std::string& tool() const { return tool_; }
  // The step reported, from the one last set, the tool and the cauldron.
  std::string step() const;
  const std::string& message() const { return message_; }
  int selected_index() const { return selected_index_; }
  bool dragging() const { return dragging_; }
  bool smooth() const { return smooth_; }
  bool finished() const { return finished_copy_.has_value(); }
  const BladeMoldProfile* finished_copy() const {
    return finished_copy_ ? &*finished_copy_ : nullptr;
  }

  // An unknown tool changes nothing; leaving the pour tool ends the pour.
  void set_tool(const std::string& tool_name);
  void toggle_snap();
  void toggle_smooth();
  void reset();
  bool add_point(engine::Vector2 world_point);
  // Keeps a copy of a valid outline; false (and a message) for an invalid one.
  bool finish();
  // A name as `set_name` stores it: stripped, never empty, cut to NAME_LIMIT.
  static std::string mold_name_from(const std::string& text);
  // The name given by a call: stored as it is (see mold_name_from) with a message.
  void set_name(const std::string& name);
  // What the name field holds: stripped, never empty, not cut, no message.
  void name_typed(const std::string& text);

  // The anchor within `radius` of a screen point, the nearest (ties go to
  // the lower index); -1 for none.
  int pick_handle(engine::Vector2 p, double radius) const;
  // The pointer on the board, as the active tool takes it.
  void press(engine::Vector2 p, double handle_radius);
  void drag(engine::Vector2 p);
  void release();

  PrimaryAction primary_action() const;
  std::string primary_label() const;
  std::string secondary_label() const;
  // The status plaque's line; the idle one is shorter in a portrait layout.
  std::string status_text() const;

  // --- the pour -------------------------------------------------------------------------
  // The pour state of the outline, made on first use.
  MoltenPourState& pour_state();
  const MoltenPourState* pour_state_if_made() const { return pour_.get(); }
  const CauldronChainValve& valve() const { return valve_; }
  double post_release_seconds() const { return post_release_seconds_; }
  bool direct_pour_active() const { return direct_active_; }
  engine::Vector2 last_screen_point() const { return last_screen_point_; }
  // Metal was poured, spilled, overfilled or lost to cold.
  bool has_activity() const;

  // A new outline: the pour set up afresh, the cauldron emptied.
  void rebuild_pour();
  bool prepare_ladle(const engine::Dictionary& config);
  void configure_material(const engine::Dictionary& config);
  void begin_chain_pull(engine::Vector2 p);
  void drag_chain_pull(engine::Vector2 p);
  void update_cauldron(double dt);
  void end_chain_pull();
  void begin_direct_pour(engine::Vector2 p);
  void direct_pour(engine::Vector2 p, double dt);
  void end_pour();
  // The frame's step: the valve meters, the direct pour runs, the metal
  // settles; true when any of them changed what is shown.
  bool process(double dt);

  MoldPourPreview result_preview() const;
  // Sends the poured blade to cooling and returns it; none (and a message)
  // while no result shows.
  std::optional<MoldPourPreview> accept_result();
  // Returns whether a result was showing.
  bool retry();

  MoldStreamFeedback stream_feedback(std::optional<engine::Vector2> local_position = {}) const;
  MoldLiveFeedback live_feedback() const;

  // --- records ----------------------------------------------------------------------------
  engine::Dictionary editor_state();
  engine::Dictionary ladle_state();
  engine::Dictionary cauldron_pour_state() const;

 private:
  void unfinish();
  void runs_dry();
  void finish_release();
  std::string idle_label() const;
  std::string material_title() const;

  const MoldEditorLayout& layout_;
  BladeMoldProfile profile_;
  std::string tool_ = MOLD_TOOL_MOVE;
  std::string step_ = MOLD_STEP_MOLD;
  std::string message_ = "Ready.";
  int selected_index_ = -1;
  bool dragging_ = false;
  bool smooth_ = true;
  std::optional<BladeMoldProfile> finished_copy_;
  // The poured blade sent to cooling.
  std::optional<PourResult> accepted_result_;

  std::unique_ptr<MoltenPourState> pour_;
  CauldronChainValve valve_;
  double post_release_seconds_ = 0.0;
  bool direct_active_ = false;
  engine::Vector2 last_screen_point_;
};

}  // namespace vellicor
