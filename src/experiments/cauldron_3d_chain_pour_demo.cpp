/*
 * Ties a pull chain to a tipping 3D cauldron, a sloshing liquid disc and a strip of lava drawn in
 * 2D below the lip. All input passes through set_ratio: the chain's signals arrive with a
 * velocity, outside callers with none, and apply_ratio turns the two numbers into tip angle, flow
 * strength and smoothness. _process then advances the flow clock and the slosh spring and hands
 * the results to the lava shader. _ready must first resolve the node references, because each
 * setup step works on them and skips what is absent. The chain and the demo update each other, and
 * a flag stops that from going round in circles.
 */
#include "experiments/cauldron_3d_chain_pour_demo.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/camera_2d.h"
#include "engine/render/resource_loader.h"
#include "engine/render/shader_material.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/viewport.h"
#include "engine/three_d/directional_light_3d.h"
#include "engine/three_d/sub_viewport_container.h"
#include "engine/ui/texture_rect.h"
#include "experiments/drummel_cauldron_model.h"
#include "experiments/pull_chain.h"
#include "parchment_widgets/parchment_background.h"

namespace vellicor {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

// Both positions are local to the tip pivot, so the disc and the rim swing along with the pot.
const Vector3 Cauldron3DChainPourDemo::LIQUID_LOCAL_POSITION(0.0, 0.76, -0.596);
const Vector3 Cauldron3DChainPourDemo::FRONT_RIM_LOCAL_POSITION(0.0, 0.72, -0.3);
const Vector2 Cauldron3DChainPourDemo::DEFAULT_VIEWPORT_SIZE(1280.0, 720.0);

namespace {

constexpr double TAU = 6.283185307179586;
constexpr double DEG = TAU / 360.0;
// Stands for "no such node" in reported positions, where zero would look like a real place.
const float INF = std::numeric_limits<float>::infinity();

// Does not clamp t; the callers here pass ratios already held between 0 and 1.
double lerp(double a, double b, double t) {
  return a + (b - a) * t;
}

// The material a shader should draw with on `item`: its own when that is
// already a material of this shader, else a new one.
std::shared_ptr<engine::ShaderMaterial> shader_material_on(
    engine::CanvasItem& item, const std::shared_ptr<engine::Shader>& s) {
  const std::shared_ptr<engine::ShaderMaterial>& current = item.get_material();
  // Compares shader objects, not paths. Reusing the material keeps parameters that were already
  // set on it.
  if (current && current->get_shader() == s) return current;
  auto m = std::make_shared<engine::ShaderMaterial>(s);
  item.set_material(m);
  return m;
}

// The first mesh node of a subtree: the node itself, then its children
// depth-first in order.
engine::MeshInstance3D* first_mesh_node(engine::Node* node) {
  if (!node) return nullptr;
  if (auto* m = dynamic_cast<engine::MeshInstance3D*>(node)) return m;
  for (int i = 0; i < node->get_child_count(); ++i)
    if (auto* m = first_mesh_node(node->get_child(i))) return m;
  return nullptr;
}

// Looks only at overrides for a whole mesh node, so the per-surface ones from hide_stew_surfaces
// do not count.
bool any_material_override(engine::Node* node) {
  if (!node) return false;
  if (auto* m = dynamic_cast<engine::MeshInstance3D*>(node); m && m->get_material_override())
    return true;
  for (int i = 0; i < node->get_child_count(); ++i)
    if (any_material_override(node->get_child(i))) return true;
  return false;
}

std::string shader_path(const std::shared_ptr<engine::Shader>& s) {
  return s ? s->get_path() : std::string();
}

}  // namespace

Cauldron3DChainPourDemo::Cauldron3DChainPourDemo() : Node2D("Cauldron3DChainPourDemo") {
  // Loaded at construction so that the owner can replace the shaders before _ready applies them.
  parchment_shader = engine::ResourceLoader::load_shader(DEFAULT_PARCHMENT_SHADER);
  chain_shader = engine::ResourceLoader::load_shader(DEFAULT_MARK_SHADER);
  molten_shader = engine::ResourceLoader::load_shader(DEFAULT_MOLTEN_SHADER);
}

Cauldron3DChainPourDemo::~Cauldron3DChainPourDemo() = default;

void Cauldron3DChainPourDemo::_ready() {
  camera_2d_.reset(get_node_as<engine::Camera2D>(camera_2d_path));
  background_.reset(get_node_as<ParchmentBackground>(parchment_background_path));
  container_.reset(get_node_as<engine::Control>(model_container_path));
  sub_viewport_.reset(get_node_as<engine::SubViewport>(model_viewport_path));
  tip_pivot_.reset(get_node_as<engine::Node3D>(tip_pivot_path));
  model_.reset(get_node_as<engine::Node3D>(cauldron_model_path));
  camera_3d_.reset(get_node_as<engine::Camera3D>(camera_3d_path));
  lava_flow_.reset(get_node_as<engine::CanvasItem>(lava_flow_path));
  chain_.reset(get_node_as<PullChain>(pull_chain_path));

  set_process(true);
  // Comes before the setup steps because the drip takes its position from the laid-out lava strip
  // and the chain its anchor from the viewport size.
  layout_screen();
  setup_background();
  setup_viewport();
  hide_stew_surfaces();
  setup_liquid_disc();
  setup_front_rim_occluder();
  setup_lava_material();
  setup_lip_connector();
  setup_chain();
  // Brings everything to the upright state, which also hides the drip. The chain needs no update,
  // as setup_chain has just synchronised it.
  set_ratio(0.0, 0.0, false);
}

void Cauldron3DChainPourDemo::_process(double delta) {
  // Kept for on_chain_released, which runs outside this method and needs a time step to work out a
  // velocity.
  last_delta_ = delta;
  layout_screen();
  // Runs at 0.65 per second with no flow and at 2.75 at full strength. A negative delta adds
  // nothing, so the flow never runs backwards.
  flow_time_ += std::max(delta, 0.0) * (0.65 + flow_strength_ * 2.1);
  advance_liquid_simulation(delta);
  push_lava_parameters();
}

void Cauldron3DChainPourDemo::layout_screen() {
  if (engine::Viewport* v = get_viewport()) {
    Vector2 visible = v->get_visible_rect().size;
    // A view without a usable size yet leaves the previous size in force.
    if (visible.x > 1 && visible.y > 1) viewport_size = visible;
  }
  // Called every frame, but goes on only when the size has changed. Positions set elsewhere
  // therefore last until the next resize.
  if (viewport_size == laid_out_size_) return;
  laid_out_size_ = viewport_size;
  const double w = viewport_size.x, h = viewport_size.y;
  if (auto* cam = camera_2d_.get()) cam->set_position(viewport_size * 0.5f);
  if (auto* box = container_.get()) {
    box->set_position(Vector2());
    box->set_size(viewport_size);
  }
  if (auto* sv = sub_viewport_.get())
    sv->set_size(engine::Vector2i(int(std::lround(w)), int(std::lround(h))));
  if (auto* strip = dynamic_cast<engine::Control*>(lava_flow_.get())) {
    // At 1280 by 720 the strip is 388.8 long and 70.4 thick; the lower bounds keep it visible in
    // small windows.
    double length = std::max(h * 0.54, 320.0);
    double thickness = std::max(w * 0.055, 58.0);
    Vector2 pivot(0.0f, float(thickness * 0.5));
    Vector2 target(float(w * 0.5), float(h * 0.31));
    strip->set_size(Vector2(float(length), float(thickness)));
    strip->set_pivot_offset(pivot);
    // A quarter turn about the middle of the left edge points the strip's length down the screen,
    // so its start stays at the target.
    strip->set_rotation(TAU / 4);
    // Rotation leaves the point at position plus pivot fixed, so the pivot is subtracted to put
    // that point on the target. At 1280 by 720, target (640, 223.2) minus pivot (0, 35.2) gives
    // (640, 188).
    strip->set_position(target - pivot);
  }
  // Absent during the first layout, since setup_lip_connector runs later and places the drip
  // itself.
  if (auto* c = connector_.get()) c->set_position(lava_start_position());
}

// Undoes the subtraction in layout_screen to recover the point where the lava begins. Without a
// strip the result is infinite in both axes.
Vector2 Cauldron3DChainPourDemo::lava_start_position() const {
  auto* strip = dynamic_cast<engine::Control*>(lava_flow_.get());
  if (!strip) return Vector2(INF, INF);
  return strip->get_position() + strip->get_pivot_offset();
}

void Cauldron3DChainPourDemo::setup_background() {
  ParchmentBackground* bg = background_.get();
  if (!bg) return;
  std::string path;
  if (engine::Camera2D* cam = camera_2d_.get()) {
    // Both are children of this root in the demo's scene; otherwise the
    // camera is named from the root down.
    path = cam->get_parent() == this && bg->get_parent() == this ? "../" + cam->get_name()
                                                                 : cam->get_path();
  }
  bg->set_camera_path(path);
  bg->use_shader_texture = true;
  bg->parchment_shader = parchment_shader;
  bg->terrain_enabled = false;
  bg->queue_redraw();
}

void Cauldron3DChainPourDemo::setup_viewport() {
  // Lets the 2D parchment show around the pot.
  if (auto* sv = sub_viewport_.get()) sv->set_transparent_background(true);
  if (auto* cam = camera_3d_.get()) cam->make_current();
}

void Cauldron3DChainPourDemo::hide_stew_surfaces() {
  engine::MeshInstance3D* node = first_mesh_node(model_.get());
  if (!node || !node->get_mesh()) return;
  if (!hidden_stew_material_) {
    hidden_stew_material_ = std::make_shared<engine::StandardMaterial3D>();
    // Zero alpha makes the surface invisible only together with the alpha transparency mode set
    // next.
    hidden_stew_material_->set_albedo(Color(1, 1, 1, 0));
    hidden_stew_material_->set_transparency(engine::StandardMaterial3D::Transparency::ALPHA);
    hidden_stew_material_->set_depth_test_disabled(true);
  }
  const int count = node->get_mesh()->get_surface_count();
  // Overrides single surfaces, so the rest of the pot keeps its materials. Indices beyond the mesh
  // are skipped, and those really hidden are recorded for get_pour_state.
  for (int index : STEW_SURFACE_INDICES) {
    if (index >= count) continue;
    node->set_surface_override_material(index, hidden_stew_material_);
    hidden_stew_.push_back(index);
  }
}

void Cauldron3DChainPourDemo::setup_liquid_disc() {
  engine::Node3D* pivot = tip_pivot_.get();
  if (!pivot) return;
  // Looks for an existing node by name before making one, so a disc placed in the scene is adopted
  // and not doubled.
  auto* disc = pivot->get_node_as<engine::MeshInstance3D>("ProceduralMoltenLiquid");
  if (!disc) disc = pivot->create_child<engine::MeshInstance3D>("ProceduralMoltenLiquid");
  if (!liquid_material_) {
    liquid_material_ = std::make_shared<engine::StandardMaterial3D>();
    // rebuild_liquid_mesh writes a colour per vertex, and this setting makes the surface show
    // them.
    liquid_material_->set_vertex_color_use_as_albedo(true);
    liquid_material_->set_albedo(Color(0.64f, 0.07f, 0.015f));
    liquid_material_->set_metallic(0.74);
    liquid_material_->set_roughness(0.12);
    liquid_material_->set_emission_enabled(true);
    liquid_material_->set_emission(Color(0.74f, 0.1f, 0.025f));
    liquid_material_->set_emission_energy(0.82);
    liquid_material_->set_cull_mode(engine::StandardMaterial3D::Cull::DISABLED);
  }
  disc->set_material_override(liquid_material_);
  // Must be set before update_liquid, which returns at once while the reference is empty.
  liquid_.reset(disc);
  update_liquid();
}

// Builds a flat ellipse in the pivot's XY plane as a fan around a centre vertex. Its shape never
// changes, so unlike the liquid it is built once and then only moves with the pivot.
void Cauldron3DChainPourDemo::setup_front_rim_occluder() {
  engine::Node3D* pivot = tip_pivot_.get();
  if (!pivot) return;
  auto* rim = pivot->get_node_as<engine::MeshInstance3D>("FrontRimOccluder");
  if (!rim) rim = pivot->create_child<engine::MeshInstance3D>("FrontRimOccluder");
  rim->set_position(FRONT_RIM_LOCAL_POSITION);
  engine::MeshArrays a;
  a.vertices.push_back(Vector3());
  a.normals.push_back(Vector3(0, 0, -1));
  a.uvs.push_back(Vector2(0.5f, 0.5f));
  for (int k = 0; k < FRONT_RIM_SEGMENT_COUNT; ++k) {
    double t = TAU * k / FRONT_RIM_SEGMENT_COUNT;
    a.vertices.push_back(
        Vector3(std::cos(t) * FRONT_RIM_WIDTH * 0.5, std::sin(t) * FRONT_RIM_HEIGHT * 0.5, 0.0));
    a.normals.push_back(Vector3(0, 0, -1));
    a.uvs.push_back(Vector2(float(std::cos(t) * 0.5 + 0.5), float(std::sin(t) * 0.5 + 0.5)));
  }
  // Vertex 0 is the centre and the ring starts at 1. With four segments this loop gives (0,1,2),
  // (0,2,3) and (0,3,4).
  for (int k = 0; k + 1 < FRONT_RIM_SEGMENT_COUNT; ++k) {
    for (int32_t i : {0, k + 1, k + 2}) a.indices.push_back(i);
  }
  // Closes the ring from the last vertex back to the first; without it one wedge would stay open.
  for (int32_t i : {0, FRONT_RIM_SEGMENT_COUNT, 1}) a.indices.push_back(i);
  auto mesh = std::make_shared<engine::ArrayMesh>();
  mesh->add_surface_from_arrays(std::move(a));
  rim->set_mesh(std::move(mesh));
  if (!occluder_material_) {
    occluder_material_ = std::make_shared<engine::StandardMaterial3D>();
    occluder_material_->set_albedo(Color(0.022f, 0.019f, 0.016f));
    occluder_material_->set_roughness(0.82);
    occluder_material_->set_cull_mode(engine::StandardMaterial3D::Cull::DISABLED);
  }
  rim->set_material_override(occluder_material_);
  occluder_.reset(rim);
}

void Cauldron3DChainPourDemo::setup_lava_material() {
  engine::CanvasItem* strip = lava_flow_.get();
  // Leaves lava_material_ null when either is missing, and push_lava_parameters then does nothing.
  if (!molten_shader || !strip) return;
  lava_material_ = shader_material_on(*strip, molten_shader);
  push_lava_parameters();
}

void Cauldron3DChainPourDemo::setup_lip_connector() {
  auto* drip = get_node_as<engine::Polygon2D>("LipPourConnector");
  if (!drip) drip = create_child<engine::Polygon2D>("LipPourConnector");
  drip->set_z_index(46);
  drip->set_color(Color(0.72f, 0.055f, 0.012f, 0.96f));
  // Drawn around its own origin, from 6 above the pour point to a tip 40 below it, so placing the
  // node at the start of the lava is enough.
  drip->set_polygon({{-7, -6}, {7, -6}, {8, 14}, {4.5f, 30}, {0, 40}, {-4.5f, 30}, {-8, 14}});
  drip->set_position(lava_start_position());
  connector_.reset(drip);
}

void Cauldron3DChainPourDemo::setup_chain() {
  PullChain* c = chain_.get();
  if (!c) return;
  apply_chain_shader();
  c->set_viewport_size(viewport_size);
  c->anchor_position =
      Vector2(float(viewport_size.x * chain_anchor_x_ratio), float(chain_anchor_y));
  // Testing first keeps a repeated setup from connecting the handler twice, which would apply each
  // pull two times.
  if (!c->pulled.is_connected(this, &Cauldron3DChainPourDemo::on_chain_pulled))
    c->pulled.connect(this, &Cauldron3DChainPourDemo::on_chain_pulled);
  if (!c->pull_released.is_connected(this, &Cauldron3DChainPourDemo::on_chain_released))
    c->pull_released.connect(this, &Cauldron3DChainPourDemo::on_chain_released);
  sync_chain();
}

void Cauldron3DChainPourDemo::apply_chain_shader() {
  PullChain* c = chain_.get();
  if (!c || !chain_shader) return;
  auto m = shader_material_on(*c, chain_shader);
  m->set_shader_parameter("seed", 20260623.0);
  m->set_shader_parameter("grain_strength", 0.14);
  m->set_shader_parameter("edge_wear", 0.18);
  m->set_shader_parameter("ink_tint_strength", 0.28);
  m->set_shader_parameter("paper_tint_strength", 0.1);
}

void Cauldron3DChainPourDemo::set_pull_ratio(double distance_ratio) {
  // A velocity of zero gives no slosh impulse and a fully smooth flow, and the chain is moved to
  // match.
  set_ratio(distance_ratio, 0.0, true);
}

void Cauldron3DChainPourDemo::set_ratio(double ratio, double velocity, bool sync) {
  // Infinite or NaN input counts as 0, since std::clamp would let a NaN through into every later
  // value.
  pull_ratio_ = std::isfinite(ratio) ? std::clamp(ratio, 0.0, 1.0) : 0.0;
  pull_velocity_ = std::isfinite(velocity) ? velocity : 0.0;
  // Pulling pushes the liquid against the direction of the tip. A velocity of 2.5 gives an impulse
  // of -0.275, which simulate_liquid_impulse turns into -3.3 degrees per second.
  if (std::abs(pull_velocity_) > 0.01)
    simulate_liquid_impulse(std::clamp(-pull_velocity_ * 0.11, -1.0, 1.0));
  apply_ratio();
  if (sync) sync_chain();
}

void Cauldron3DChainPourDemo::apply_ratio() {
  double tip = pull_ratio_ * MAX_TIP_DEGREES;
  if (auto* pivot = tip_pivot_.get()) pivot->set_rotation_degrees(Vector3(tip, 0, 0));
  update_liquid();
  // Jerky pulls weaken the flow. At ratio 0.5 and velocity 2.75 the roughness is 0.5, the factor
  // 0.755 and the strength about 0.38. The result stands until the ratio is next set; _process
  // only reads it.
  double roughness = std::clamp(std::abs(pull_velocity_) / 5.5, 0.0, 1.0);
  flow_smoothness_ = 1.0 - roughness;
  flow_strength_ = std::clamp(pull_ratio_ * lerp(0.46, 1.05, flow_smoothness_), 0.0, 1.0);
  // An upright pot pours nothing: no drip hangs on its side.
  if (auto* drip = connector_.get()) drip->set_visible(get_lava_parameters().active > 0.0);
  push_lava_parameters();
}

void Cauldron3DChainPourDemo::sync_chain() {
  PullChain* c = chain_.get();
  if (!c || syncing_chain_) return;
  // While the flag is up, on_chain_pulled ignores the chain, so a signal caused by this very call
  // does not come back as a new pull.
  syncing_chain_ = true;
  c->set_pull_ratio(pull_ratio_, false);
  syncing_chain_ = false;
}

void Cauldron3DChainPourDemo::on_chain_pulled(float ratio) {
  if (syncing_chain_) return;
  on_chain_released(ratio);
}

void Cauldron3DChainPourDemo::on_chain_released(float ratio) {
  double r = std::clamp(double(ratio), 0.0, 1.0);
  // Measured against the old ratio, so it has to come before set_ratio. A move from 0.2 to 0.3
  // within a sixtieth of a second gives 6 per second. The lower bound on the time step prevents a
  // division by zero and tames very short frames.
  double velocity = (r - pull_ratio_) / std::max(last_delta_, 0.016);
  // No synchronisation, because the chain is where this ratio came from.
  set_ratio(r, velocity, false);
}

void Cauldron3DChainPourDemo::simulate_liquid_impulse(double strength) {
  if (!std::isfinite(strength)) return;
  // A full impulse adds 12 degrees per second. The outer limit keeps a series of quick pulls from
  // building up without end.
  slosh_velocity_ =
      std::clamp(slosh_velocity_ + std::clamp(strength, -1.0, 1.0) * 12.0, -24.0, 24.0);
  update_liquid();
}

void Cauldron3DChainPourDemo::advance_liquid_simulation(double delta) {
  // Long frames are cut to 0.05 s, because a large step would make the spring overshoot wildly.
  // The slosh then runs slower than real time.
  double step = std::isfinite(delta) ? std::clamp(delta, 0.0, 0.05) : 0.0;
  if (step <= 0.0) return;
  // A damped spring that pulls the disc back to zero. The damping is below critical, so the liquid
  // swings past level a few times, ever more weakly, before it rests.
  double acceleration = -(slosh_angle_ * 34.0) - (slosh_velocity_ * 7.2);
  slosh_velocity_ += acceleration * step;
  // Uses the velocity just updated, which keeps this integration steadier than using the old one.
  // From rest angle at 12 degrees per second, a step of 0.02 gives velocity 10.27 and angle 0.21.
  slosh_angle_ = std::clamp(slosh_angle_ + slosh_velocity_ * step, -14.0, 14.0);
  // Advances by 2 per second even at rest, so the surface always ripples a little, and faster
  // while pouring or sloshing.
  wave_phase_ += step * (2.0 + flow_strength_ * 1.9 + std::abs(slosh_velocity_) * 0.035);
  update_liquid();
}

void Cauldron3DChainPourDemo::update_liquid() {
  engine::MeshInstance3D* disc = liquid_.get();
  if (!disc) return;
  disc->set_position(LIQUID_LOCAL_POSITION);
  // The disc inherits the tip from its pivot and turns part of it back, to stay nearer level than
  // the pot. A compensation of 1 would cancel the tip completely; the slosh is added on top.
  double turn = -(pull_ratio_ * MAX_TIP_DEGREES) * LIQUID_LEVEL_COMPENSATION + slosh_angle_;
  disc->set_rotation_degrees(Vector3(turn, 0, 0));
  rebuild_liquid_mesh();
}

void Cauldron3DChainPourDemo::rebuild_liquid_mesh() {
  engine::MeshInstance3D* disc = liquid_.get();
  if (!disc) return;
  engine::MeshArrays a;
  const Vector3 up(0, 1, 0);
  a.vertices.push_back(Vector3());
  a.normals.push_back(up);
  a.uvs.push_back(Vector2(0.5f, 0.5f));
  a.colors.push_back(Color(0.72f, 0.11f, 0.018f));
  // The edge also rises on one side and dips on the other with the slosh: 7 degrees gives 0.016,
  // and the limit of 14 gives 0.032.
  const double ridge = slosh_angle_ / 14.0 * 0.032;
  for (int k = 0; k < LIQUID_SEGMENT_COUNT; ++k) {
    double t = TAU * k / LIQUID_SEGMENT_COUNT;
    // Whole multiples of t make the wave meet itself after a full turn. The 1.35 lets the two
    // waves drift against each other, and together they stay within 0.023 of level.
    double wave =
        std::sin(3 * t + wave_phase_) * 0.014 + std::cos(5 * t - 1.35 * wave_phase_) * 0.009;
    a.vertices.push_back(Vector3(std::cos(t) * LIQUID_RADIUS_X, wave + std::sin(t) * ridge,
                                 std::sin(t) * LIQUID_RADIUS_Z));
    // The normals stay upright despite the ripples, so the waves change the outline but not the
    // lighting normals.
    a.normals.push_back(up);
    a.uvs.push_back(Vector2(float(std::cos(t) * 0.5 + 0.5), float(std::sin(t) * 0.5 + 0.5)));
    // Runs from 0.06 to 0.14, so red at the rim varies between 0.38 and 0.46 as the pattern
    // travels round.
    double e = 0.1 + 0.04 * std::sin(4 * t + wave_phase_);
    a.colors.push_back(Color(float(0.32 + e), float(0.018 + e * 0.14), 0.006f));
  }
  for (int k = 0; k + 1 < LIQUID_SEGMENT_COUNT; ++k) {
    for (int32_t i : {0, k + 1, k + 2}) a.indices.push_back(i);
  }
  for (int32_t i : {0, LIQUID_SEGMENT_COUNT, 1}) a.indices.push_back(i);
  if (!liquid_mesh_) liquid_mesh_ = std::make_shared<engine::ArrayMesh>();
  // The same mesh object is emptied and refilled on each update. Without clearing, every call
  // would add another surface on top of the old ones.
  liquid_mesh_->clear_surfaces();
  liquid_mesh_->add_surface_from_arrays(std::move(a));
  if (disc->get_mesh() != liquid_mesh_) disc->set_mesh(liquid_mesh_);
}

LavaFlowParameters Cauldron3DChainPourDemo::get_lava_parameters() const {
  LavaFlowParameters p;
  // A small threshold rather than zero, so that a trace of flow shows neither lava nor drip;
  // apply_ratio uses this same value to show the drip.
  p.active = flow_strength_ > 0.015 ? 1.0 : 0.0;
  p.flow_strength = flow_strength_;
  p.heat = lerp(0.72, 1.0, flow_smoothness_);
  p.flow_time = flow_time_;
  // Width follows the pull alone, not its speed: half a pull gives 1.41.
  p.mask_width_scale = lerp(0.54, 2.28, pull_ratio_);
  return p;
}

// Runs every frame for the flow clock, and also straight after a ratio change so that the strip
// does not wait for the next frame.
void Cauldron3DChainPourDemo::push_lava_parameters() {
  if (!lava_material_) return;
  LavaFlowParameters p = get_lava_parameters();
  lava_material_->set_shader_parameter("active", p.active);
  lava_material_->set_shader_parameter("flow_strength", p.flow_strength);
  lava_material_->set_shader_parameter("heat", p.heat);
  lava_material_->set_shader_parameter("flow_time", p.flow_time);
  lava_material_->set_shader_parameter("mask_width_scale", p.mask_width_scale);
  lava_material_->set_shader_parameter("start_fade_begin", p.start_fade_begin);
  lava_material_->set_shader_parameter("start_fade_end", p.start_fade_end);
}

// A snapshot for observers that changes nothing. Missing nodes show up as infinite positions, and
// without a disc the simulation name keeps its default.
CauldronPourState Cauldron3DChainPourDemo::get_pour_state() const {
  CauldronPourState s;
  s.pull_ratio = pull_ratio_;
  s.pull_velocity = pull_velocity_;
  s.tip_angle_degrees = pull_ratio_ * MAX_TIP_DEGREES;
  s.flow_strength = flow_strength_;
  s.flow_smoothness = flow_smoothness_;
  s.flow_time = flow_time_;
  s.model_material_override = any_material_override(model_.get());
  s.hidden_stew_surface_indices = hidden_stew_;
  const double inf = std::numeric_limits<double>::infinity();
  if (engine::MeshInstance3D* disc = liquid_.get()) {
    s.liquid_simulation = "spring_slosh_disc";
    s.liquid_local_position = disc->get_position();
  } else {
    s.liquid_local_position = Vector3(inf, inf, inf);
  }
  s.liquid_slosh_angle_degrees = slosh_angle_;
  s.front_rim_occluder = occluder_.is_valid();
  s.lava_flow_start_position = lava_start_position();
  s.lip_connector_position =
      connector_.is_valid() ? connector_.get()->get_position() : Vector2(INF, INF);
  s.chain_shader_path = shader_path(chain_shader);
  s.molten_shader_path = shader_path(molten_shader);
  return s;
}

// The scene: camera and parchment, the pot in its transparent 3D view, the
// lava strip under the lip and the chain on the right.
std::unique_ptr<engine::Node> build_cauldron_3d_chain_pour_demo_scene() {
  auto root = std::make_unique<Cauldron3DChainPourDemo>();
  auto* camera = root->create_child<engine::Camera2D>("Camera2D");
  camera->set_position(Cauldron3DChainPourDemo::DEFAULT_VIEWPORT_SIZE * 0.5f);
  camera->set_enabled(true);
  // The background takes up its camera when it enters the tree, before the
  // demo's start-up runs: the path is set here.
  auto* background = root->create_child<ParchmentBackground>("ParchmentBackground");
  background->set_camera_path("../Camera2D");

  auto* box = root->create_child<engine::SubViewportContainer>("ModelViewportContainer");
  box->set_mouse_filter(engine::Control::MOUSE_FILTER_IGNORE);
  auto* view = box->create_child<engine::SubViewport>("ModelViewport");
  view->set_size(engine::Vector2i(1280, 720));
  view->set_transparent_background(true);
  // The liquid mesh changes every frame, so the view has to be redrawn continuously.
  view->set_update_mode(engine::SubViewport::UpdateMode::ALWAYS);
  auto* world = view->create_child<engine::Node3D>("World");
  auto* cam = world->create_child<engine::Camera3D>("Camera3D");
  cam->set_perspective(34, 0.1, 100);
  cam->look_at_from_position(Vector3(0, 2.43, 6.3), Vector3(0, 0.03, 0));
  auto* key = world->create_child<engine::DirectionalLight3D>("KeyLight");
  key->set_energy(1.5);
  key->set_rotation_degrees(Vector3(-48, -30, 0));
  auto* fill = world->create_child<engine::DirectionalLight3D>("FillLight");
  fill->set_energy(0.45);
  fill->set_color(Color(1.0f, 0.72f, 0.5f));
  fill->set_rotation_degrees(Vector3(-10, 140, 0));
  auto* pivot = world->create_child<engine::Node3D>("TipPivot");
  pivot->set_position(Vector3(0, 0.55, 0));
  std::unique_ptr<engine::MeshInstance3D> pot = make_drummel_cauldron();
  // The same depth offset as the liquid puts the disc on the pot's axis. It also places the pivot
  // in front of the pot, towards the camera, so the pot tips about a point near its front and not
  // its middle.
  pot->set_position(Vector3(0, 0, Cauldron3DChainPourDemo::LIQUID_LOCAL_POSITION.z));
  pivot->add_child(std::move(pot));

  auto* lava = root->create_child<engine::ColorRect>("LavaFlow");
  lava->set_mouse_filter(engine::Control::MOUSE_FILTER_IGNORE);
  // The plain colour seen when there is no molten shader to draw the strip.
  lava->set_color(Color(0.72f, 0.16f, 0.03f, 1.0f));
  root->create_child<PullChain>();
  return root;
}

}  // namespace vellicor
