// 3D maths and nodes without GL: the Euler order, look-at, light direction,
// transforms through parents, meshes, material overrides, cameras, bodies.
#include "engine/three_d/transform_3d.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "engine/three_d/camera_3d.h"
#include "engine/three_d/directional_light_3d.h"
#include "engine/three_d/mesh_instance_3d.h"
#include "engine/three_d/node_3d.h"
#include "engine/three_d/rigid_body_3d.h"

using namespace vellicor::engine;

namespace {

// An absolute limit per component, with no allowance for angles that differ yet describe the same
// turn. Rotations are therefore often compared by what they do to a vector.
void expect_near(Vector3 a, Vector3 b, double eps = 1e-9) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Turns about one axis by the right-hand rule, written out by hand.
Vector3 turn_x(Vector3 v, double a) {
  // A quarter turn takes y to z: (0, 1, 0) becomes (0, 0, 1).
  return {v.x, v.y * std::cos(a) - v.z * std::sin(a), v.y * std::sin(a) + v.z * std::cos(a)};
}
Vector3 turn_y(Vector3 v, double a) {
  // The minus sign sits in the z row here because a positive turn about y takes z to x: (0, 0, 1)
  // becomes (1, 0, 0) at a quarter turn.
  return {v.x * std::cos(a) + v.z * std::sin(a), v.y, -v.x * std::sin(a) + v.z * std::cos(a)};
}
Vector3 turn_z(Vector3 v, double a) {
  // A quarter turn takes x to y: (1, 0, 0) becomes (0, 1, 0).
  return {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a), v.z};
}

}  // namespace

TEST(Euler, TurnsAboutZThenXThenY) {
  // Quarter turns: easy to check by eye.
  Basis qx = Basis::from_euler(Vector3(PI / 2, 0, 0));
  expect_near(qx.xform(Vector3(0, 1, 0)), Vector3(0, 0, 1));  // y to z
  Basis qy = Basis::from_euler(Vector3(0, PI / 2, 0));
  expect_near(qy.xform(Vector3(0, 0, 1)), Vector3(1, 0, 0));  // z to x
  Basis qz = Basis::from_euler(Vector3(0, 0, PI / 2));
  expect_near(qz.xform(Vector3(1, 0, 0)), Vector3(0, 1, 0));  // x to y
  // z first, then x, then y: x → (z) y → (x) z → (y) x.
  expect_near(Basis::from_euler(Vector3(PI / 2, PI / 2, PI / 2)).xform(Vector3(1, 0, 0)),
              Vector3(1, 0, 0));

  // Each x lies within ±π/2 and each y and z within ±π, so get_euler can return the very angles
  // that went in.
  const Vector3 angles[] = {Vector3(0.3, -1.1, 2.0), Vector3(-0.7, 0.4, -0.2),
                            Vector3(1.2, 2.9, -3.0), Vector3(0, 0, 0.5)};
  const Vector3 probes[] = {Vector3(1, 0, 0), Vector3(0.2, -0.5, 0.9)};
  for (Vector3 e : angles) {
    Basis b = Basis::from_euler(e);
    // The innermost call acts first, which spells out z, then x, then y against the hand-written
    // turns.
    for (Vector3 p : probes) expect_near(b.xform(p), turn_y(turn_x(turn_z(p, e.z), e.x), e.y));
    // Back to the same angles (x stays within ±π/2 for these).
    expect_near(Basis::from_euler(b.get_euler()).xform(Vector3(0.3, 0.4, 0.5)),
                b.xform(Vector3(0.3, 0.4, 0.5)));
    // True for all the angles listed. Beyond ±π/2 in x, the same rotation comes back as a
    // different set of angles, so only the rotation could be compared.
    if (std::fabs(e.x) < PI / 2) expect_near(b.get_euler(), e);
  }
  // Straight up or down still gives a rotation that reproduces the basis.
  Basis up = Basis::from_euler(Vector3(PI / 2, 0.4, 0.3));
  // With x at a quarter turn, the y and z turns share one axis and cannot be told apart, so the
  // angles themselves are not compared. The limit is looser here, 1e-6 instead of 1e-9.
  expect_near(Basis::from_euler(up.get_euler()).xform(Vector3(1, 2, 3)), up.xform(Vector3(1, 2, 3)),
              1e-6);
}

TEST(Euler, NodeTransformsChainThroughParents) {
  SceneTree tree;
  auto* a = tree.get_root()->create_child<Node3D>("A");
  a->set_position(Vector3(10, 0, 0));
  // The scale acts first, then the turn, then the move: B's (0, 0, 1) becomes (0, 0, 2), then (2,
  // 0, 0), then (12, 0, 0).
  a->set_rotation(Vector3(0, PI / 2, 0));
  a->set_scale(Vector3(2, 2, 2));
  auto* b = a->create_child<Node3D>("B");
  b->set_position(Vector3(0, 0, 1));
  // Parent's y quarter turn takes local +z to world +x, scaled by 2.
  expect_near(b->get_global_position(), Vector3(12, 0, 0));
  // Setting a global position goes back through the parent: the offset (0, 4, 0) is untouched by a
  // turn about y and halved by the scale, giving (0, 2, 0).
  b->set_global_position(Vector3(10, 4, 0));
  expect_near(b->get_position(), Vector3(0, 2, 0));
  a->set_rotation_degrees(Vector3(0, 0, 90));
  // Set in degrees and read in radians; both refer to the same rotation.
  expect_near(a->get_rotation(), Vector3(0, 0, PI / 2));

  // This node is in no tree, so its transform must work without one. The parts are position,
  // rotation and scale, and the getters have to recover each of them from the combined basis.
  Node3D t;
  t.set_transform(
      Transform3D::from_parts(Vector3(1, 2, 3), Vector3(0.2, 0.3, 0.4), Vector3(1, 2, 3)));
  expect_near(t.get_position(), Vector3(1, 2, 3));
  expect_near(t.get_rotation(), Vector3(0.2, 0.3, 0.4));
  expect_near(t.get_scale(), Vector3(1, 2, 3));
  Transform3D x = t.get_transform();
  // The scale differs per axis, so the inverse has to undo it as well; transposing the basis would
  // only undo a pure rotation.
  EXPECT_TRUE((x * x.affine_inverse()).is_equal_approx(Transform3D()));
}

TEST(LookAt, MinusZFacesTheTargetWithYUp) {
  Node3D cam;
  cam.set_position(Vector3(0, 0, 720));
  cam.look_at(Vector3(0, 0, 0));
  // The target lies straight along −z, the way an unturned node already faces, so no rotation may
  // appear.
  expect_near(cam.get_rotation(), Vector3(0, 0, 0));
  cam.set_position(Vector3(5, 5, 5));
  cam.look_at(Vector3(0, 0, 0));
  Basis b = cam.get_global_transform().basis;
  expect_near(b.xform(Vector3(0, 0, -1)), Vector3(-1, -1, -1).normalized());
  // Column 0 is the node's x axis in world terms; a y part of zero means it is level.
  EXPECT_NEAR(b.get_column(0).y, 0.0, 1e-9);  // no roll: x stays level
  EXPECT_GT(b.get_column(1).y, 0.0);
  // Looking straight down still works; at its own place it is refused.
  cam.look_at_from_position(Vector3(0, 10, 0), Vector3(0, 0, 0));
  // The view runs parallel to the y axis here, so crossing it with y gives no sideways axis and
  // look_at needs another way to choose one.
  expect_near(cam.get_global_transform().basis.xform(Vector3(0, 0, -1)), Vector3(0, -1, 0));
  // The counter is shared by the whole process, so only the increase is compared.
  const int warnings = log_warning_count();
  Vector3 before = cam.get_rotation();
  // The node was moved to (0, 10, 0) above, so this target is its own position and gives no
  // direction. One warning is logged and the rotation stays as it was.
  cam.look_at(Vector3(0, 10, 0));
  EXPECT_EQ(log_warning_count(), warnings + 1);
  expect_near(cam.get_rotation(), before);
  // Under a turned and scaled parent the world direction is still right.
  Node3D parent;
  parent.set_rotation(Vector3(0.3, 1.0, -0.2));
  parent.set_position(Vector3(1, 2, 3));
  auto* child = parent.create_child<Node3D>();
  // The target is in world space, while the rotation that results is stored relative to the turned
  // parent. The child sits at the parent's origin, (1, 2, 3), so its −z must point along (−5, −2,
  // 6), normalized.
  child->look_at(Vector3(-4, 0, 9));
  Transform3D g = child->get_global_transform();
  expect_near(g.basis.xform(Vector3(0, 0, -1)), (Vector3(-4, 0, 9) - g.origin).normalized(), 1e-9);
}

TEST(DirectionalLight, ShinesAlongItsMinusZ) {
  DirectionalLight3D light;
  expect_near(light.get_direction(), Vector3(0, 0, -1));
  struct Case {
    Vector3 degrees, direction;
  };
  const Case cases[] = {
      {Vector3(-90, 0, 0), Vector3(0, -1, 0)},  // pointing down
      {Vector3(0, 90, 0), Vector3(-1, 0, 0)},
      {Vector3(0, 180, 0), Vector3(0, 0, 1)},
      {Vector3(0, 0, 45), Vector3(0, 0, -1)},  // a roll does not move the beam
  };
  for (const Case& c : cases) {
    light.set_rotation_degrees(c.degrees);
    expect_near(light.get_direction(), c.direction);
  }
  // The dice key light: −42° about x, −26° about y, 18° about z.
  light.set_rotation_degrees(Vector3(-42, -26, 18));
  const double ax = deg_to_rad(-42), ay = deg_to_rad(-26), az = deg_to_rad(18);
  // The order matches Basis::from_euler. The roll leaves −z alone, the turn about x gives about
  // (0, −0.669, −0.743), and the turn about y gives about (0.326, −0.669, −0.668).
  Vector3 want = turn_y(turn_x(turn_z(Vector3(0, 0, -1), az), ax), ay);
  expect_near(light.get_direction(), want);
  EXPECT_LT(light.get_direction().y, 0);  // from above
  EXPECT_GT(light.get_direction().x, 0);  // and from the left
  light.set_energy(-1);
  // A negative energy is held at zero, so a light cannot darken a scene.
  EXPECT_EQ(light.get_energy(), 0.0);
}

TEST(ArrayMesh, SurfacesAreCheckedCountedAndRebuilt) {
  ArrayMesh mesh;
  MeshArrays tri;
  tri.vertices = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)};
  // With no index list, each three positions in a row make one triangle.
  ASSERT_TRUE(mesh.add_surface_from_arrays(tri));
  EXPECT_EQ(mesh.get_surface_count(), 1);
  EXPECT_EQ(mesh.surface_get_triangle_count(0), 1);
  // Normals are made from the winding when missing.
  for (const Vector3& n : mesh.surface_get_arrays(0).normals) expect_near(n, Vector3(0, 0, 1));

  struct Bad {
    const char* why;
    MeshArrays arrays;
  };
  // Each of these copies starts from the valid triangle and breaks one rule, so a refusal has a
  // single cause. The rules are whole triangles, one normal or colour per position if any are
  // given, indices within the positions, and finite numbers.
  MeshArrays two = tri;
  two.vertices.pop_back();
  MeshArrays normals = tri;
  normals.normals = {Vector3(0, 0, 1)};
  MeshArrays colors = tri;
  colors.colors = {Color(), Color()};
  MeshArrays index_range = tri;
  // Three positions allow indices 0 to 2, so 3 is the first value out of range.
  index_range.indices = {0, 1, 3};
  MeshArrays index_count = tri;
  index_count.indices = {0, 1};
  MeshArrays not_finite = tri;
  not_finite.vertices[1].x = std::nan("");
  const Bad bad[] = {{"two positions", two},       {"one normal", normals},
                     {"two colours", colors},      {"index out of range", index_range},
                     {"two indices", index_count}, {"NaN position", not_finite}};
  const int warnings = log_warning_count();
  for (const Bad& b : bad) EXPECT_FALSE(mesh.add_surface_from_arrays(b.arrays)) << b.why;
  // One warning for each refused case; the 6 must follow the length of the list above. The surface
  // count checks that a refusal leaves nothing half added.
  EXPECT_EQ(log_warning_count(), warnings + 6);
  EXPECT_EQ(mesh.get_surface_count(), 1);

  const uint64_t v = mesh.get_version();
  MeshArrays quad;
  quad.vertices = {Vector3(0, 0, 1), Vector3(1, 0, 1), Vector3(1, 1, 1), Vector3(0, 1, 1)};
  quad.indices = {0, 1, 2, 0, 2, 3};
  // One colour per position, so 4, although the index list has 6 entries.
  quad.colors.assign(4, Color(1, 0, 0));
  ASSERT_TRUE(mesh.add_surface_from_arrays(quad));
  EXPECT_EQ(mesh.get_surface_count(), 2);
  EXPECT_EQ(mesh.surface_get_triangle_count(1), 2);
  // Only growth is required, so the version may rise by more than one for a change.
  EXPECT_GT(mesh.get_version(), v);
  // The box spans both surfaces: the triangle lies at z = 0 and the quad at z = 1, which gives the
  // depth of 1 that neither has alone.
  expect_near(mesh.get_aabb().size, Vector3(1, 1, 1));
  mesh.clear_surfaces();
  EXPECT_EQ(mesh.get_surface_count(), 0);
  // An index past the end yields empty arrays instead of reading outside the list.
  EXPECT_TRUE(mesh.surface_get_arrays(0).vertices.empty());

  QuadMesh unit;
  EXPECT_EQ(unit.get_surface_count(), 1);
  // The default quad is 1 × 1 around the origin. Exact comparison is fine because 0.5 has an exact
  // binary form.
  for (const Vector3& p : unit.surface_get_arrays(0).vertices) {
    EXPECT_EQ(p.z, 0.0);
    EXPECT_EQ(std::fabs(p.x), 0.5);
    EXPECT_EQ(std::fabs(p.y), 0.5);
  }
  auto m = std::make_shared<StandardMaterial3D>();
  unit.set_material(m);
  // A new size means new corner positions, yet the material set before must survive.
  unit.set_size(Vector2(4, 2));
  EXPECT_EQ(unit.get_material(), m);  // kept across a resize
  expect_near(unit.get_aabb().size, Vector3(4, 2, 0));
}

// The lookup goes from the node-wide override to the surface override, then the mesh's own
// material, then the shared default. Surface 0 has a material of its own and surface 1 has none,
// so each level can be seen.
TEST(MaterialOverrides, NodeWideThenPerSurfaceThenMesh) {
  auto mesh = std::make_shared<ArrayMesh>();
  MeshArrays tri;
  tri.vertices = {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)};
  auto own = std::make_shared<StandardMaterial3D>();
  mesh->add_surface_from_arrays(tri, own);
  mesh->add_surface_from_arrays(tri);
  MeshInstance3D mi;
  EXPECT_EQ(mi.get_active_material(0), nullptr);  // no mesh yet
  mi.set_mesh(mesh);
  EXPECT_EQ(mi.get_surface_override_material_count(), 2);
  EXPECT_EQ(mi.get_active_material(0), own);
  // The pointers are compared, so default_material has to hand out the same object each time.
  EXPECT_EQ(mi.get_active_material(1), MeshInstance3D::default_material());
  auto surface = std::make_shared<StandardMaterial3D>();
  mi.set_surface_override_material(1, surface);
  EXPECT_EQ(mi.get_surface_override_material(1), surface);
  // This getter reports only what was set on the node for that surface; it does not fall back to
  // the mesh's material as get_active_material does.
  EXPECT_EQ(mi.get_surface_override_material(0), nullptr);
  EXPECT_EQ(mi.get_active_material(1), surface);
  auto all = std::make_shared<StandardMaterial3D>();
  mi.set_material_override(all);
  EXPECT_EQ(mi.get_active_material(0), all);
  EXPECT_EQ(mi.get_active_material(1), all);
  // The mesh has surfaces 0 and 1, and even a node-wide override gives no material to a surface
  // that does not exist.
  EXPECT_EQ(mi.get_active_material(2), nullptr);
  // Null removes the node-wide override and uncovers the surface override, which was kept
  // underneath.
  mi.set_material_override(nullptr);
  EXPECT_EQ(mi.get_active_material(1), surface);

  StandardMaterial3D m;
  m.set_roughness(3);
  m.set_metallic(-1);
  // Values out of range are held at the nearest limit: 3 becomes 1 and −1 becomes 0.
  EXPECT_EQ(m.get_roughness(), 1.0);
  EXPECT_EQ(m.get_metallic(), 0.0);
  EXPECT_FALSE(m.is_blended());
  m.set_depth_test_disabled(true);
  EXPECT_TRUE(m.is_blended());
}

TEST(Camera3D, OneCurrentCameraPerViewport) {
  SceneTree tree;
  auto* world = tree.get_root()->create_child<Node3D>("World");
  auto* a = world->create_child<Camera3D>("A");
  auto* b = world->create_child<Camera3D>("B");
  EXPECT_EQ(Camera3D::find_current(*tree.get_root()), a);  // none flagged: the first
  b->make_current();
  EXPECT_EQ(Camera3D::find_current(*tree.get_root()), b);
  a->set_current(true);
  // Making one camera current takes the flag away from the other.
  EXPECT_FALSE(b->is_current());
  EXPECT_EQ(Camera3D::find_current(*tree.get_root()), a);
  a->clear_current();
  // With no flag left the first camera in the tree is used again; B does not get its earlier turn
  // back.
  EXPECT_EQ(Camera3D::find_current(*tree.get_root()), a);

  // Orthographic size is the vertical extent: y = ±size/2 meets the edges.
  Camera3D cam;
  cam.set_orthogonal(118, 1, 2000);
  // The width follows from the aspect ratio: 59 × 296 / 118 = 148, so x = 148 must meet the right
  // edge.
  Projection p = cam.get_projection_matrix(296.0 / 118.0);
  EXPECT_NEAR(p.xform_point(Vector3(0, 59, -10)).y, 1.0, 1e-6);
  EXPECT_NEAR(p.xform_point(Vector3(148, 0, -10)).x, 1.0, 1e-6);
  // Half of 90° is 45°, so at a depth of 5 the top edge is at y = 5.
  cam.set_perspective(90, 0.5, 100);
  p = cam.get_projection_matrix(1.0);
  EXPECT_NEAR(p.xform_point(Vector3(0, 5, -5)).y, 1.0, 1e-6);
  // Depth runs from −1 at the near plane to 1 at the far plane, the range OpenGL clips to.
  EXPECT_NEAR(p.xform_point(Vector3(0, 0, -0.5)).z, -1.0, 1e-5);
  EXPECT_NEAR(p.xform_point(Vector3(0, 0, -100)).z, 1.0, 1e-5);
  cam.set_near(-3);
  // The tests fix only the rule 0 < near < far, not which values replace the bad ones.
  EXPECT_GT(cam.get_near(), 0.0);
  cam.set_far(0);
  EXPECT_GT(cam.get_far(), cam.get_near());
}

TEST(RigidBody3D, FrozenKinematicBodiesAreData) {
  RigidBody3D body("Die_0_d20");
  body.set_freeze_enabled(true);
  body.set_freeze_mode(RigidBody3D::FreezeMode::KINEMATIC);
  body.set_gravity_scale(0);
  body.set_collision_layer(0);
  body.set_collision_mask(0);
  auto* shape = body.create_child<CollisionShape3D>("ConvexCollisionShape");
  auto hull = std::make_shared<ConvexPolygonShape3D>();
  hull->set_points({Vector3(1, 1, 1), Vector3(-1, -1, 1), Vector3(-1, 1, -1)});
  shape->set_shape(hull);
  body.set_position(Vector3(3, 4, 0));
  EXPECT_TRUE(body.is_freeze_enabled());
  EXPECT_EQ(body.get_freeze_mode(), RigidBody3D::FreezeMode::KINEMATIC);
  // The OR is zero only if both masks are.
  EXPECT_EQ(body.get_collision_layer() | body.get_collision_mask(), 0u);
  // The cast checks that the stored shape kept its type. The raw pointer stays valid because hull
  // still holds a reference.
  auto* got = dynamic_cast<ConvexPolygonShape3D*>(
      body.get_node_as<CollisionShape3D>("ConvexCollisionShape")->get_shape().get());
  ASSERT_TRUE(got);
  EXPECT_EQ(got->get_points().size(), 3u);
  // The shape has no offset of its own, so it takes the body's position, here without a tree or a
  // physics step.
  expect_near(shape->get_global_position(), Vector3(3, 4, 0));
}
