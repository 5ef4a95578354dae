// MoltenPouringFlow: the casting activity from drawing a mold to seeing the
// cast blade cool. It holds the mold editor and the side-pour screen as two
// full-size children and shows one at a time: the mold is drawn, then
// poured, then shown on the cooling bench plaque over the side-pour screen.
// It hands the finished mold to the side-pour screen, draws nothing itself,
// takes no pointer input, and leads nowhere after the cooling preview.
//
// The children are found by name: `MoldEditor` (a ProceduralMoldEditor) and
// `SidePourScene` (a MoltenSidePourScene); either may be missing, and the
// flow then skips it. It creates `CoolingOverlay` when the scene has none.
//
// One plaque speaks at a time: while the cooling plaque shows, the side-pour
// screen waits in "cooling_pending", which draws none of its own (a blade
// poured in the editor brings its mold there too); once a new pour leaves
// that step, the flow hides the cooling plaque and is pouring again.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "casting/blade_mold_profile.h"
#include "engine/core/variant.h"
#include "engine/ui/control.h"

namespace vellicor {

class CoolingBenchOverlay;
class MoltenSidePourScene;
class ProceduralMoldEditor;

inline constexpr const char* MOLTEN_POURING_FLOW_SCENE = "scenes/crafting/molten_pouring_flow";

class MoltenPouringFlow : public engine::Control {
 public:
  static constexpr const char* STAGE_MOLD_DRAWING = "mold_drawing";
  static constexpr const char* STAGE_POURING = "pouring";
  static constexpr const char* STAGE_COOLING_PREVIEW = "cooling_preview";
  static constexpr const char* MOLD_EDITOR_SCENE_PATH = "scenes/crafting/procedural_mold_editor";
  static constexpr const char* SIDE_POUR_SCENE_PATH = "scenes/crafting/molten_side_pour_scene";
  static constexpr const char* FLOW_STYLE = "sennick_molten_pouring_flow";
  static constexpr int COOLING_OVERLAY_Z_INDEX = 80;

  MoltenPouringFlow();
  explicit MoltenPouringFlow(std::string name);
  std::string get_class_name() const override { return "MoltenPouringFlow"; }

  ProceduralMoldEditor* get_mold_editor();
  // The child `SidePourScene` as any control; the flow uses it only when it
  // is a side-pour screen.
  engine::Control* get_side_pour_scene();
  CoolingBenchOverlay* get_cooling_overlay() const { return overlay_; }
  const std::string& get_stage() const { return stage_; }
  engine::Dictionary get_flow_state();

  void on_mold_finished(const BladeMoldProfile& profile, const engine::Dictionary& stats);
  void on_pour_result_accepted(const BladeMoldProfile& profile, const engine::Dictionary& result);
  // The editor's own pour: its mold goes to the side-pour screen to wait
  // there while the blade cools, then as any accepted pour.
  void on_editor_pour_result_accepted(const BladeMoldProfile& profile,
                                      const engine::Dictionary& result);

  void _ready() override;
  void _process(double delta) override;
  void _notification(int what) override;

 private:
  MoltenSidePourScene* side_pour();
  void ensure_cooling_overlay();
  void apply_stage_visibility();
  void lay_out_children();
  void update_cooling_overlay();
  void stage_changed();
  std::string cooling_message() const;
  engine::Dictionary cooling_style();

  std::string stage_ = STAGE_MOLD_DRAWING;
  ProceduralMoldEditor* editor_ = nullptr;
  engine::Control* side_pour_ = nullptr;
  CoolingBenchOverlay* overlay_ = nullptr;
  std::optional<BladeMoldProfile> finished_profile_;
  engine::Dictionary finished_stats_;
  engine::Dictionary accepted_result_;
};

// The flow over the whole window with both screens built as on their own
// scene paths, as `MoldEditor` and `SidePourScene`.
std::unique_ptr<engine::Node> build_molten_pouring_flow_scene();

}  // namespace vellicor
