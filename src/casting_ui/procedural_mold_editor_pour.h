// The mold editor's pour part: the pour state of the outline, the cauldron
// over its sprue with the chain valve (CauldronChainValve), the direct pour
// that follows the pointer, the settling flow after a release, and the
// result preview. It steps the editor's session (tool, step, message) as the
// pour goes, and gives the draw pass what it reads as typed values: the
// stream's landing feedback and the poured blade.
//
// Units: editor-local pixels for screen points, outline units for world
// points, seconds for time, cauldron volumes of CauldronChainValve.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "casting/molten_pour_state.h"
#include "casting/pour_result.h"
#include "casting_ui/cauldron_chain_valve.h"
#include "engine/core/math.h"
#include "engine/core/variant.h"

namespace vellicor {

class ProceduralMoldEditor;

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

class MoldEditorPour {
 public:
  static constexpr double POST_RELEASE_FLOW_SECONDS = 1.4;
  static constexpr double CAULDRON_CHAIN_PULL_TRAVEL = 44.0;

  explicit MoldEditorPour(ProceduralMoldEditor& editor);
  ~MoldEditorPour();

  // The pour state of the editor's outline, made on first use.
  MoltenPourState& state();
  const MoltenPourState* state_if_made() const { return state_.get(); }
  const CauldronChainValve& valve() const { return valve_; }
  double post_release_seconds() const { return post_release_seconds_; }
  bool direct_pour_active() const { return direct_active_; }
  engine::Vector2 last_screen_point() const { return last_screen_point_; }
  bool has_activity() const;

  // A new outline: the pour set up afresh, the cauldron emptied.
  void rebuild();
  void retire_direct_pour() { direct_active_ = false; }

  bool prepare_ladle(const engine::Dictionary& config);
  void configure_material(const engine::Dictionary& config);
  // A press with the pour tool: the Blade slot fills, the chain handle is taken.
  void press(engine::Vector2 p);
  // A drag with the pour tool: the chain is pulled, or the direct pour aims.
  void drag(engine::Vector2 p);
  // A release with the pour tool.
  void release();
  void begin_chain_pull(engine::Vector2 p);
  void drag_chain_pull(engine::Vector2 p);
  void update_cauldron(double dt);
  void end_chain_pull();
  void begin_direct_pour(engine::Vector2 p);
  void direct_pour(engine::Vector2 p, double dt);
  void end_pour();
  // The frame's step: the valve meters, the direct pour runs, the metal settles.
  void process(double dt);

  MoldPourPreview result_preview() const;
  bool accept_result();
  bool retry();
  MoldStreamFeedback stream_feedback(std::optional<engine::Vector2> local_position = {}) const;
  // The mold's width between two distances along the blade, on the screen.
  std::vector<engine::Vector2> band_polygon(double y_min, double y_max) const;

 private:
  void runs_dry();
  void finish_release();
  // The editor's toolbar and face follow the session.
  void changed();

  ProceduralMoldEditor& editor_;
  std::unique_ptr<MoltenPourState> state_;
  CauldronChainValve valve_;
  double post_release_seconds_ = 0.0;
  bool direct_active_ = false;
  engine::Vector2 last_screen_point_;
};

}  // namespace vellicor
