// Cauldron3DChainPourDemo: one picture in three layers. Behind, parchment
// drawn by a shader; in the middle, a 3D cauldron in a transparent
// sub-viewport, hung on a tip pivot; in front, a strip of flowing lava, a
// molten drip joining the pot's lip to it, and a pull chain at 78% of the
// width. Pulling the chain tips the pot by up to 90 degrees and starts the
// flow: a smooth pull gives a strong, hot stream, a jerky one a weaker,
// cooler stream and a slosh of the liquid inside. The pot's own stew is
// hidden and replaced by a liquid disc that stays nearer level as the pot
// tips, sloshes on a spring and ripples with two travelling waves.
//
// Every node is looked up once at start-up; a missing one switches its part
// off without a message.
#pragma once

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/camera_2d.h"
#include "engine/canvas/node_2d.h"
#include "engine/canvas/polygon_2d.h"
#include "engine/canvas/sub_viewport.h"
#include "engine/three_d/camera_3d.h"
#include "engine/three_d/material_3d.h"
#include "engine/three_d/mesh_instance_3d.h"
#include "engine/ui/control.h"
#include "experiments/cauldron_demo_hosts.h"

namespace vellicor::engine {
class Shader;
class ShaderMaterial;
}  // namespace vellicor::engine

namespace vellicor {

class ParchmentBackground;
class PullChain;

struct CauldronPourState {
  double pull_ratio = 0.0;
  double pull_velocity = 0.0;
  double tip_angle_degrees = 0.0;
  double flow_strength = 0.0;
  double flow_smoothness = 1.0;
  double flow_time = 0.0;
  bool model_material_override = false;
  std::vector<int> hidden_stew_surface_indices;
  std::string liquid_simulation;
  engine::Vector3 liquid_local_position;
  double liquid_slosh_angle_degrees = 0.0;
  bool front_rim_occluder = false;
  engine::Vector2 lava_flow_start_position;
  engine::Vector2 lip_connector_position;
  std::string chain_shader_path;
  std::string molten_shader_path;
};

// The values the molten flow shader is given.
struct LavaFlowParameters {
  double active = 0.0;
  double flow_strength = 0.0;
  double heat = 1.0;
  double flow_time = 0.0;
  double mask_width_scale = 0.54;
  double start_fade_begin = 0.0;
  double start_fade_end = 0.045;
};

class Cauldron3DChainPourDemo : public engine::Node2D, public PullRatioHost {
 public:
  static constexpr double MAX_TIP_DEGREES = 90.0;
  static constexpr int STEW_SURFACE_INDICES[] = {2, 3};
  static constexpr double LIQUID_RADIUS_X = 0.46;
  static constexpr double LIQUID_RADIUS_Z = 0.32;
  static constexpr int LIQUID_SEGMENT_COUNT = 40;
  static constexpr double FRONT_RIM_WIDTH = 0.84;
  static constexpr double FRONT_RIM_HEIGHT = 0.18;
  static constexpr int FRONT_RIM_SEGMENT_COUNT = 24;
  static constexpr double LIQUID_LEVEL_COMPENSATION = 0.62;
  static constexpr const char* DEFAULT_PARCHMENT_SHADER = "shaders/procedural_parchment";
  static constexpr const char* DEFAULT_MARK_SHADER = "shaders/parchment_ui_mark";
  static constexpr const char* DEFAULT_MOLTEN_SHADER = "shaders/molten_flow_visual";
  static const engine::Vector3 LIQUID_LOCAL_POSITION;
  static const engine::Vector3 FRONT_RIM_LOCAL_POSITION;
  static const engine::Vector2 DEFAULT_VIEWPORT_SIZE;

  // Loads the three default shaders (a missing one warns once and leaves
  // its setting unset).
  Cauldron3DChainPourDemo();
  ~Cauldron3DChainPourDemo() override;
  std::string get_class_name() const override { return "Cauldron3DChainPourDemo"; }

  // --- exported settings ---------------------------------------------------
  engine::Vector2 viewport_size = DEFAULT_VIEWPORT_SIZE;
  double chain_anchor_x_ratio = 0.78;
  double chain_anchor_y = -78.0;
  std::string camera_2d_path = "Camera2D";
  std::string parchment_background_path = "ParchmentBackground";
  std::string model_container_path = "ModelViewportContainer";
  std::string model_viewport_path = "ModelViewportContainer/ModelViewport";
  std::string tip_pivot_path = "ModelViewportContainer/ModelViewport/World/TipPivot";
  std::string cauldron_model_path =
      "ModelViewportContainer/ModelViewport/World/TipPivot/DrummelCauldron";
  std::string camera_3d_path = "ModelViewportContainer/ModelViewport/World/Camera3D";
  std::string lava_flow_path = "LavaFlow";
  std::string pull_chain_path = "PullChain";
  std::shared_ptr<engine::Shader> parchment_shader;
  std::shared_ptr<engine::Shader> chain_shader;
  std::shared_ptr<engine::Shader> molten_shader;

  // A host sets the pull: taken with velocity 0 (no slosh, a smooth flow)
  // and the chain is moved to match.
  void set_pull_ratio(double distance_ratio) override;
  void simulate_liquid_impulse(double strength);
  void advance_liquid_simulation(double delta);
  CauldronPourState get_pour_state() const;
  LavaFlowParameters get_lava_parameters() const;
  double get_slosh_velocity() const { return slosh_velocity_; }
  // The lava strip's material, or null when it has none of ours.
  const std::shared_ptr<engine::ShaderMaterial>& get_lava_material() const {
    return lava_material_;
  }

  void _ready() override;
  void _process(double delta) override;

 private:
  void layout_screen();
  void setup_background();
  void setup_viewport();
  void hide_stew_surfaces();
  void setup_liquid_disc();
  void setup_front_rim_occluder();
  void setup_lava_material();
  void setup_lip_connector();
  void setup_chain();
  void apply_chain_shader();
  void set_ratio(double ratio, double velocity, bool sync_chain);
  void apply_ratio();
  void sync_chain();
  void on_chain_pulled(float ratio);
  void on_chain_released(float ratio);
  void update_liquid();
  void rebuild_liquid_mesh();
  void push_lava_parameters();
  engine::Vector2 lava_start_position() const;

  engine::NodeRef<engine::Camera2D> camera_2d_;
  engine::NodeRef<ParchmentBackground> background_;
  engine::NodeRef<engine::Control> container_;
  engine::NodeRef<engine::SubViewport> sub_viewport_;
  engine::NodeRef<engine::Node3D> tip_pivot_;
  engine::NodeRef<engine::Node3D> model_;
  engine::NodeRef<engine::Camera3D> camera_3d_;
  engine::NodeRef<engine::CanvasItem> lava_flow_;
  engine::NodeRef<PullChain> chain_;
  engine::NodeRef<engine::MeshInstance3D> liquid_;
  engine::NodeRef<engine::MeshInstance3D> occluder_;
  engine::NodeRef<engine::Polygon2D> connector_;

  std::shared_ptr<engine::StandardMaterial3D> hidden_stew_material_;
  std::shared_ptr<engine::StandardMaterial3D> liquid_material_;
  std::shared_ptr<engine::StandardMaterial3D> occluder_material_;
  std::shared_ptr<engine::ShaderMaterial> lava_material_;
  std::shared_ptr<engine::ArrayMesh> liquid_mesh_;
  std::vector<int> hidden_stew_;

  double pull_ratio_ = 0.0;
  double pull_velocity_ = 0.0;
  double flow_strength_ = 0.0;
  double flow_smoothness_ = 1.0;
  double flow_time_ = 0.0;
  double slosh_angle_ = 0.0;
  double slosh_velocity_ = 0.0;
  double wave_phase_ = 0.0;
  double last_delta_ = 0.0;
  engine::Vector2 laid_out_size_{-1, -1};
  bool syncing_chain_ = false;
};

std::unique_ptr<engine::Node> build_cauldron_3d_chain_pour_demo_scene();

}  // namespace vellicor
