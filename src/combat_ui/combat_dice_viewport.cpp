/*
 * Renders the dice as lit 3D bodies into an offscreen image sized to the table. The constructor
 * builds the fixed scene once, configure() fits image, camera and plane to a table size, and
 * rebuild_dice() swaps the bodies for a new roll. Physics moves nothing: place_die() sets a body's
 * position, turn and size from table coordinates. It reads the table size and die scale of that
 * moment, so after either changes the dice have to be placed again.
 */
#include "combat_ui/combat_dice_viewport.h"

#include <algorithm>
#include <cmath>

#include "combat_ui/combat_dice_motion.h"
#include "combat_ui/combat_dice_shapes.h"
#include "engine/core/text.h"
#include "engine/three_d/camera_3d.h"
#include "engine/three_d/directional_light_3d.h"
#include "engine/three_d/material_3d.h"
#include "engine/three_d/mesh.h"
#include "engine/three_d/mesh_instance_3d.h"
#include "engine/three_d/rigid_body_3d.h"

namespace vellicor {

using engine::StandardMaterial3D;
using engine::Vector2;
using engine::Vector2i;
using engine::Vector3;

namespace {

// Far enough behind the camera for the deepest bounce of a die.
constexpr double CAMERA_NEAR = 1.0;
// With the camera at z = 720 looking towards the origin, depths from z = 719 down to z = -1280 are
// drawn; the table plane at -34 is 754 away.
constexpr double CAMERA_FAR = 2000.0;

}  // namespace

CombatDiceViewport::CombatDiceViewport() : SubViewport("Dice3DViewport") {
  set_transparent_background(true);
  set_update_mode(UpdateMode::ALWAYS);
  world_ = create_child<engine::Node3D>("Dice3DWorld");
  camera_ = world_->create_child<engine::Camera3D>("DiceCamera");
  camera_->make_current();
  light_ = world_->create_child<engine::DirectionalLight3D>("DiceKeyLight");
  light_->set_energy(1.65);
  light_->set_rotation_degrees(Vector3(-42, -26, 18));

  auto table = std::make_shared<StandardMaterial3D>();
  table->set_albedo(engine::Color(0.58, 0.36, 0.16, 0.22));
  table->set_transparency(StandardMaterial3D::Transparency::ALPHA);
  table->set_roughness(0.9);
  table->set_cull_mode(StandardMaterial3D::Cull::DISABLED);
  plane_ = world_->create_child<engine::MeshInstance3D>("ParchmentTablePlane");
  plane_->set_mesh(std::make_shared<engine::QuadMesh>());
  plane_->set_material_override(table);
  // Comes last because configure() uses the camera and the plane.
  configure(table_size_);
}

void CombatDiceViewport::configure(Vector2 table_size) {
  table_size_ = table_size;
  const double pad = 2.0 * combat_dice::VIEWPORT_PADDING;
  // Rounded up so a fractional table size loses no edge pixels, and at least 16 so an empty table
  // still gives an image with some size.
  set_size(Vector2i(int(std::max(16.0, std::ceil(table_size.x + pad))),
                    int(std::max(16.0, std::ceil(table_size.y + pad)))));
  camera_->set_orthogonal(std::max(1.0, table_size.y + pad), CAMERA_NEAR, CAMERA_FAR);
  camera_->look_at_from_position(Vector3(0, 0, CAMERA_DISTANCE), Vector3(0, 0, 0),
                                 Vector3(0, 1, 0));
  plane_->set_scale(Vector3(table_size.x, table_size.y, 1));
  plane_->set_position(Vector3(0, 0, TABLE_PLANE_DEPTH));
}

const CombatDiceViewport::Shape& CombatDiceViewport::shape_for(int sides) {
  auto it = shapes_.find(sides);
  // The returned reference stays valid as shapes are added, since a std::map doesn't move its
  // entries. An unsupported count is cached under its own number: 7 and 20 each build the same
  // solid.
  if (it != shapes_.end()) return it->second;
  const combat_dice::Solid solid = combat_dice::solid_for_sides(sides);
  Shape s;
  s.mesh = std::make_shared<engine::ArrayMesh>();
  s.mesh->add_surface_from_arrays(combat_dice::build_mesh_arrays(solid));
  s.hull = std::make_shared<engine::ConvexPolygonShape3D>();
  s.hull->set_points(solid.vertices);
  ++shape_builds_;
  return shapes_.emplace(sides, std::move(s)).first->second;
}

const std::shared_ptr<StandardMaterial3D>& CombatDiceViewport::material_for(
    const combat_dice::Die& die) {
  // Dice with an equal key share one material: damage_roll d6 with index 1 and 4 both use
  // damage_roll_6_1, so a change to it shows on both.
  const std::string key = combat_dice::color_key(die.kind, die.sides, die.index);
  auto it = materials_.find(key);
  if (it != materials_.end()) return it->second;
  auto m = std::make_shared<StandardMaterial3D>();
  m->set_albedo(combat_dice::die_color(die.kind, die.index));
  m->set_vertex_color_use_as_albedo(true);
  m->set_roughness(0.72);
  m->set_metallic(0.0);
  m->set_shading_mode(StandardMaterial3D::Shading::PER_PIXEL);
  m->set_cull_mode(StandardMaterial3D::Cull::DISABLED);
  ++material_builds_;
  return materials_.emplace(key, std::move(m)).first->second;
}

void CombatDiceViewport::rebuild_dice(const std::vector<combat_dice::Die>& dice) {
  // Freed at once, not queued: the new bodies take the same names.
  for (engine::NodeRef<engine::RigidBody3D>& ref : bodies_)
    if (engine::RigidBody3D* body = ref.get()) body->get_parent()->free_child(body);
  bodies_.clear();
  body_scales_.clear();
  for (const combat_dice::Die& die : dice) {
    auto* body = world_->create_child<engine::RigidBody3D>(
        engine::format("Die_%d_%s", die.index, die.mesh_type));
    // Frozen, without gravity and on no collision layer, the bodies go where place_die() puts them
    // and pass through each other.
    body->set_freeze_enabled(true);
    body->set_freeze_mode(engine::RigidBody3D::FreezeMode::KINEMATIC);
    body->set_gravity_scale(0.0);
    body->set_collision_layer(0);
    body->set_collision_mask(0);
    const Shape& shape = shape_for(die.sides);
    auto* mesh = body->create_child<engine::MeshInstance3D>("PolyhedralMesh");
    mesh->set_mesh(shape.mesh);
    mesh->set_material_override(material_for(die));
    auto* hull = body->create_child<engine::CollisionShape3D>("ConvexCollisionShape");
    hull->set_shape(shape.hull);
    bodies_.emplace_back(body);
    // Filled in step with bodies_, so one position serves both lists. place_die() counts by that
    // position, while name, colour and size come from die.index.
    body_scales_.push_back(combat_dice::world_die_size(die.index));
  }
}

void CombatDiceViewport::set_die_scale(double scale) {
  // Zero, negative, infinite or NaN input leaves the scale as it was.
  if (std::isfinite(scale) && scale > 0.0) die_scale_ = scale;
}

void CombatDiceViewport::place_die(int index, Vector3 table_point, Vector3 rotation_euler) {
  engine::RigidBody3D* body = get_die_body(index);
  if (!body) return;
  // The index is in range here, as get_die_body() returned a body. A world size of 40 at a die
  // scale of 0.5 gives 20.
  const double s = body_scales_[size_t(index)] * die_scale_;
  body->set_position(combat_dice::table_to_world(table_point, table_size_));
  body->set_rotation(rotation_euler);
  body->set_scale(Vector3(s, s, s));
}

engine::RigidBody3D* CombatDiceViewport::get_die_body(int index) const {
  if (index < 0 || size_t(index) >= bodies_.size()) return nullptr;
  return bodies_[size_t(index)].get();
}

}  // namespace vellicor
