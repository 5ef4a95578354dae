// 3D through offscreen GL: a lit mesh and alpha-blended quads against
// goldens (with tolerance), and the properties behind them: light
// direction, back-to-front blending, depth, the orthographic extent, 2D
// drawn over the 3D of the same viewport, and the texture shown in 2D.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "../render/gl_test_support.h"
#include "engine/canvas/canvas_renderer.h"
#include "engine/canvas/node_2d.h"
#include "engine/canvas/sub_viewport.h"
#include "engine/scene/scene_tree.h"
#include "engine/three_d/camera_3d.h"
#include "engine/three_d/directional_light_3d.h"
#include "engine/three_d/mesh_instance_3d.h"
#include "engine/three_d/renderer_3d.h"
#include "engine/three_d/sub_viewport_container.h"

using namespace vellicor::engine;
using vellicor::engine::testing::diff_images;

namespace {

// Compares a frame with its golden PNG and fails once more pixels differ than max_share of the
// frame allows; the tolerance sets how far a pixel may stray before it counts. When
// VELLICOR_UPDATE_GOLDENS starts with 1 the helper saves instead of judging, so a run in that mode
// says nothing about the picture.
void expect_matches_golden(const Image& actual, const std::string& name, int tolerance = 24,
                           double max_share = 0.01) {
  const std::string path =
      std::string(VELLICOR_SOURCE_DIR) + "/tests/engine/three_d/golden/" + name + ".png";
  ImageResult golden = load_image_file(path);
  // The product is cut down to a whole number: a 64 × 64 frame at the default share gives 40.96,
  // so 40 pixels may differ.
  const int allowed = int(max_share * actual.get_width() * actual.get_height());
  const char* update = std::getenv("VELLICOR_UPDATE_GOLDENS");
  if (update && *update == '1') {
    // A golden still within the allowance is left untouched, so an update run rewrites only
    // pictures that are missing or have really changed. The short-circuit keeps golden.image out
    // of the comparison when loading failed.
    if (!golden.ok || diff_images(actual, golden.image, tolerance).differing > allowed) {
      // ASSERT returns from this helper alone; the calling test carries on after it.
      ASSERT_TRUE(actual.save_png(path).ok) << path;
      std::printf("updated golden %s\n", path.c_str());
    }
    return;
  }
  ASSERT_TRUE(golden.ok) << "missing golden " << path << " (run with VELLICOR_UPDATE_GOLDENS=1)";
  auto d = diff_images(actual, golden.image, tolerance);
  if (d.differing > allowed) {
    // The frame is kept so that it can be held against the golden by eye. The result of saving is
    // dropped, since the test fails on the next line either way.
    std::string out = "/tmp/vellicor_actual_" + name + ".png";
    (void)actual.save_png(out);
    ADD_FAILURE() << name << ": " << d.differing << " pixels differ (allowed " << allowed
                  << ", max delta " << d.max_delta << "); actual written to " << out;
  }
}

// Compares all four channels, alpha included, each on its own and with the limit itself allowed.
// The default of 0.03 is a little under 8 steps of an 8-bit channel.
bool near(Color a, Color b, double tol = 0.03) {
  return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol &&
         std::fabs(a.b - b.b) <= tol && std::fabs(a.a - b.a) <= tol;
}

// The renderer's colour curves (lighting adds up in linear terms).
double to_srgb(double linear) {
  // Clamping comes first because summed light can pass 1, which then reads as full white. In
  // between the curve lifts dark values: 0.25 linear becomes about 0.537.
  linear = std::clamp(linear, 0.0, 1.0);
  return linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}
// The inverse of to_srgb for values from 0 to 1, without a clamp of its own: 0.5 becomes about
// 0.214.
double to_linear(double srgb) {
  return srgb <= 0.04045 ? srgb / 12.92 : std::pow((srgb + 0.055) / 1.055, 2.4);
}

// Formats a colour for failure messages. The return converts the local buffer into a std::string,
// so nothing points at the buffer afterwards.
std::string str(Color c) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.3f, %.3f, %.3f, %.3f)", c.r, c.g, c.b, c.a);
  return buf;
}

// A tree with one transparent sub-viewport holding a 3D world, an
// orthographic camera at +z looking at the origin, rendered offscreen.
struct Scene3D {
  // Members are destroyed in reverse, so the renderer goes before the tree it was attached to. The
  // three pointers below are borrowed from the tree and are not deleted here.
  SceneTree tree;
  CanvasRenderer renderer;
  SubViewport* view;
  Node3D* world;
  Camera3D* camera;
  // ortho_size is the height of the view in world units, so the default of 2 shows y from −1 to 1,
  // and x likewise when the size is square.
  explicit Scene3D(Vector2i size, double ortho_size = 2.0) {
    tree.get_root()->set_size(Vector2i(64, 64));
    renderer.attach(tree);
    view = tree.get_root()->create_child<SubViewport>("View");
    view->set_size(size);
    view->set_transparent_background(true);
    // No node shows this viewport in the root window, so it is told to draw on every step rather
    // than when it is seen.
    view->set_update_mode(SubViewport::UpdateMode::ALWAYS);
    world = view->create_child<Node3D>("World");
    camera = world->create_child<Camera3D>("Camera");
    // With the camera at z = 10 this depth range takes in world z from 9.9 down to −90, which
    // holds every surface these tests place.
    camera->set_orthogonal(ortho_size, 0.1, 100);
    // The position must be set before look_at: a camera still at the origin would be asked to look
    // at its own place, which look_at refuses with a warning.
    camera->set_position(Vector3(0, 0, 10));
    camera->look_at(Vector3(0, 0, 0));
    camera->make_current();
  }
  // Detaches while renderer and tree are both still alive, also when an ASSERT leaves a test
  // early.
  ~Scene3D() { renderer.detach(tree); }
  // Steps the tree once and reads the sub-viewport back, so changes made to nodes, meshes or
  // materials before the call show in the returned image.
  Image frame() {
    tree.step(1.0 / 60);
    return view->get_image();
  }
  // Adds a quad facing +z, towards the camera. The material stays shared with the caller, so a
  // test can alter it later and see the effect in the next frame.
  MeshInstance3D* quad(Vector3 at, Vector2 size, std::shared_ptr<StandardMaterial3D> m) {
    auto* q = world->create_child<MeshInstance3D>("Quad");
    q->set_mesh(std::make_shared<QuadMesh>(size));
    q->set_material_override(std::move(m));
    q->set_position(at);
    return q;
  }
};

// Unshaded is the default, so that the expected pixel is simply the albedo. Passing false, false
// gives an opaque material that reacts to light.
std::shared_ptr<StandardMaterial3D> flat(Color c, bool blend = false, bool unshaded = true) {
  auto m = std::make_shared<StandardMaterial3D>();
  m->set_albedo(c);
  if (unshaded) m->set_shading_mode(StandardMaterial3D::Shading::UNSHADED);
  if (blend) m->set_transparency(StandardMaterial3D::Transparency::ALPHA);
  return m;
}

// An icosahedron with flat faces, each corner coloured by its direction.
std::shared_ptr<ArrayMesh> icosahedron() {
  // The golden ratio, about 1.618. Each corner below is a mix of 0, ±1 and ±p, so all lie √(1 +
  // p²) ≈ 1.902 from the centre and normalizing puts them on the unit sphere.
  const double p = (1 + std::sqrt(5.0)) / 2;
  const Vector3 v[12] = {{-1, p, 0},  {1, p, 0},  {-1, -p, 0}, {1, -p, 0}, {0, -1, p},  {0, 1, p},
                         {0, -1, -p}, {0, 1, -p}, {p, 0, -1},  {p, 0, 1},  {-p, 0, -1}, {-p, 0, 1}};
  // The order of corners within a face decides which way it faces, and back faces are culled. For
  // the first face, 0, 11, 5, the cross product below points along (−1, 1, 1), away from the
  // centre.
  const int f[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                        {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                        {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                        {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
  MeshArrays a;
  // Corners are not shared between faces: 20 faces give 60 vertices and no index list. Sharing
  // them would leave one normal per corner, and the flat faces would be lost.
  for (const auto& face : f) {
    Vector3 c[3] = {v[face[0]].normalized(), v[face[1]].normalized(), v[face[2]].normalized()};
    Vector3 n = (c[1] - c[0]).cross(c[2] - c[0]).normalized();
    for (const Vector3& q : c) {
      a.vertices.push_back(q);
      a.normals.push_back(n);
      // No component of a corner exceeds about 0.851 in size, so the channels run from about 0.26
      // to 0.94 and never clip.
      a.colors.push_back(Color(0.6 + 0.4 * q.x, 0.6 + 0.4 * q.y, 0.6 + 0.4 * q.z));
    }
  }
  auto mesh = std::make_shared<ArrayMesh>();
  mesh->add_surface_from_arrays(a);
  return mesh;
}

}  // namespace

// The view is 2.4 units high, ±1.2, so the unit-radius solid fits with a margin. Pixel (1, 1) lies
// about 1.6 units from the centre, well outside it, while (32, 32) falls on the solid.
TEST(Render3DGolden, LitIcosahedron) {
  VELLICOR_REQUIRE_GL();
  Scene3D s(Vector2i(64, 64), 2.4);
  auto* light = s.world->create_child<DirectionalLight3D>("Light");
  light->set_rotation_degrees(Vector3(-42, -26, 18));
  light->set_energy(1.2);
  auto* ico = s.world->create_child<MeshInstance3D>("Ico");
  ico->set_mesh(icosahedron());
  ico->set_rotation(Vector3(0.4, 0.7, 0.1));
  auto m = std::make_shared<StandardMaterial3D>();
  m->set_albedo(Color(0.95, 0.8, 0.5));
  m->set_vertex_color_use_as_albedo(true);
  m->set_roughness(0.5);
  ico->set_material_override(m);
  Image img = s.frame();
  // Stops the test before any pixel is read from an image of the wrong size.
  ASSERT_EQ(img.get_size(), Vector2i(64, 64));
  EXPECT_EQ(img.get_pixel(1, 1).a, 0.0f);  // transparent around it
  EXPECT_EQ(img.get_pixel(32, 32).a, 1.0f);
  expect_matches_golden(img, "lit_icosahedron");
}

// At 32 pixels per unit the three quads are 32 pixels wide and overlap along a diagonal. The far
// one is opaque, the two before it half transparent, and the strip in front blends over the lower
// rows.
TEST(Render3DGolden, AlphaBlendedQuads) {
  VELLICOR_REQUIRE_GL();
  Scene3D s(Vector2i(64, 64), 2.0);
  // Added nearest first: sorting, not tree order, must put them right.
  s.quad(Vector3(0.3, -0.3, 1), Vector2(1, 1), flat(Color(0.1, 0.3, 1, 0.5), true));
  s.quad(Vector3(0, 0, 0), Vector2(1, 1), flat(Color(0.1, 1, 0.2, 0.5), true));
  s.quad(Vector3(-0.3, 0.3, -1), Vector2(1, 1), flat(Color(1, 0.1, 0.1, 1)));
  // This material is handed to the surface itself further down, not set as an override, so the
  // golden also covers materials owned by a mesh.
  auto tint = flat(Color(1, 1, 1, 0.6), true);
  tint->set_vertex_color_use_as_albedo(true);
  auto* strip = s.world->create_child<MeshInstance3D>("Strip");
  auto mesh = std::make_shared<ArrayMesh>();
  MeshArrays a;
  // The corners run counter-clockwise as seen from the camera, which makes the strip front-facing.
  // The colours are given per corner, red on the left and blue on the right, and blend across it.
  a.vertices = {Vector3(-1, -0.9, 2), Vector3(1, -0.9, 2), Vector3(1, -0.6, 2),
                Vector3(-1, -0.6, 2)};
  a.colors = {Color(1, 0, 0), Color(0, 0, 1), Color(0, 0, 1), Color(1, 0, 0)};
  a.indices = {0, 1, 2, 0, 2, 3};
  mesh->add_surface_from_arrays(a, tint);
  strip->set_mesh(mesh);
  expect_matches_golden(s.frame(), "alpha_blended_quads");
}

TEST(Render3D, LightFromItsDirectionOnly) {
  VELLICOR_REQUIRE_GL();
  // The view is one unit wide and the quad two, so pixel (8, 8) always lies on the surface, away
  // from its edges.
  Scene3D s(Vector2i(16, 16), 1.0);
  auto m = flat(Color(1, 1, 1), false, false);
  s.quad(Vector3(), Vector2(2, 2), m);
  auto* light = s.world->create_child<DirectionalLight3D>("Light");
  light->set_energy(0.5);
  struct Case {
    Vector3 degrees;
    double linear;  // ambient + energy × cos(incidence), the highlight being small at roughness 1
  };
  const Case cases[] = {
      {Vector3(0, 0, 0), AMBIENT_LIGHT + 0.5},    // straight onto the face (+z)
      {Vector3(60, 0, 0), AMBIENT_LIGHT + 0.25},  // 60° off
      {Vector3(0, -60, 0), AMBIENT_LIGHT + 0.25},
      {Vector3(0, 180, 0), AMBIENT_LIGHT},  // from behind: ambient only
      {Vector3(-90, 0, 0), AMBIENT_LIGHT},  // grazing
  };
  for (const Case& c : cases) {
    // Scene and light are reused for all cases, so each frame also has to pick up the rotation set
    // just before it.
    light->set_rotation_degrees(c.degrees);
    Color px = s.frame().get_pixel(8, 8);
    // Light is summed in linear terms but the image stores encoded colour, so the expected sum
    // goes through to_srgb first.
    EXPECT_NEAR(px.r, to_srgb(c.linear), 0.03) << "light at " << c.degrees.x << ", " << c.degrees.y;
    EXPECT_NEAR(px.g, px.r, 0.01);
  }
  // Hidden lights do not shine; unshaded ignores light altogether.
  light->set_rotation_degrees(Vector3());
  // The light was just turned straight onto the face, so the drop to ambient can only come from
  // hiding it.
  light->hide();
  EXPECT_NEAR(s.frame().get_pixel(8, 8).r, to_srgb(AMBIENT_LIGHT), 0.03);
  // The quad holds this same material object, so the change reaches the next frame without setting
  // it again.
  m->set_shading_mode(StandardMaterial3D::Shading::UNSHADED);
  m->set_albedo(Color(0.5, 0.25, 1));
  EXPECT_TRUE(near(s.frame().get_pixel(8, 8), Color(0.5, 0.25, 1, 1), 0.02));
  // Emission adds on top.
  m->set_emission_enabled(true);
  m->set_emission(Color(0.2, 0.5, 0));
  m->set_emission_energy(0.5);
  // Emission is added in linear terms, scaled by the energy of 0.5, and then encoded. Green shows
  // it best: 0.25 is 0.051 linear, the emission adds 0.107, and the sum of 0.158 encodes to about
  // 0.434.
  auto lit = [](double base, double emission) {
    return to_srgb(to_linear(base) + to_linear(emission) * 0.5);
  };
  EXPECT_TRUE(near(s.frame().get_pixel(8, 8), Color(lit(0.5, 0.2), lit(0.25, 0.5), 1, 1), 0.02));
}

TEST(Render3D, BlendedSurfacesComposeBackToFrontWhateverTheirOrder) {
  VELLICOR_REQUIRE_GL();
  const Color red(1, 0, 0, 0.5), blue(0, 0, 1, 0.5);
  // Blue (near) over red (far) over nothing, in straight alpha.
  const double a = 0.5 + 0.5 * 0.5;
  // Red counts for its own 0.5 times the 0.5 that blue lets through, and dividing by the alpha of
  // 0.75 undoes premultiplying: (0.333, 0, 0.667, 0.75). The wrong order would swap red and blue.
  // The mix uses stored colour values; a linear one would put red near 0.61.
  const Color want(0.5 * 0.5 / a, 0, 0.5 / a, a);
  // A fresh scene for each pass, so that only the order of the children differs.
  for (bool near_first : {true, false}) {
    Scene3D s(Vector2i(8, 8));
    if (near_first) s.quad(Vector3(0, 0, 1), Vector2(4, 4), flat(blue, true));
    s.quad(Vector3(0, 0, -1), Vector2(4, 4), flat(red, true));
    if (!near_first) s.quad(Vector3(0, 0, 1), Vector2(4, 4), flat(blue, true));
    Color px = s.frame().get_pixel(4, 4);
    EXPECT_TRUE(near(px, want)) << str(px) << " near first: " << near_first;
  }
  // Opaque surfaces hide what is behind them whatever the order; with the
  // depth test off a surface shows through.
  for (bool near_first : {true, false}) {
    Scene3D s(Vector2i(8, 8));
    auto front = flat(Color(0, 1, 0));
    if (near_first) s.quad(Vector3(0, 0, 1), Vector2(4, 4), front);
    // Magenta shares no channel with green, so any leak through the front quad would show.
    s.quad(Vector3(0, 0, -1), Vector2(4, 4), flat(Color(1, 0, 1)));
    if (!near_first) s.quad(Vector3(0, 0, 1), Vector2(4, 4), front);
    EXPECT_TRUE(near(s.frame().get_pixel(4, 4), Color(0, 1, 0, 1))) << near_first;
  }
  Scene3D s(Vector2i(8, 8));
  s.quad(Vector3(0, 0, 1), Vector2(4, 4), flat(Color(0, 1, 0)));
  auto over = flat(Color(1, 1, 0));
  // This quad lies behind the green one, so a depth test would discard it. Turning the test off
  // also makes a material count as blended, even though its transparency was never set.
  over->set_depth_test_disabled(true);
  s.quad(Vector3(0, 0, -1), Vector2(4, 4), over);
  EXPECT_TRUE(near(s.frame().get_pixel(4, 4), Color(1, 1, 0, 1)));
}

// A viewport's target holds a depth buffer only once a 3D pass draws into
// it; one drawn flat before gains it then, and depth hides what it should.
TEST(Render3D, ATargetGainsItsDepthBufferWhenA3DPassFirstDrawsIntoIt) {
  VELLICOR_REQUIRE_GL();
  // Built by hand because Scene3D adds its camera at once, which would leave no flat frame to
  // start from.
  SceneTree tree;
  CanvasRenderer renderer;
  tree.get_root()->set_size(Vector2i(16, 16));
  renderer.attach(tree);
  auto* view = tree.get_root()->create_child<SubViewport>("View");
  view->set_size(Vector2i(8, 8));
  view->set_transparent_background(true);
  view->set_update_mode(SubViewport::UpdateMode::ALWAYS);
  class Mark : public Node2D {
   public:
    void _draw() override { draw_rect(Rect2(0, 0, 2, 2), Color(1, 0, 0)); }
  };
  view->create_child<Mark>();
  tree.step(1.0 / 60);
  EXPECT_TRUE(near(view->get_image().get_pixel(1, 1), Color(1, 0, 0, 1)));
  // Only 2D has been drawn so far. Without this check the later one could pass on a target that
  // had depth from the start.
  EXPECT_FALSE(view->get_render_target()->has_depth());

  auto* world = view->create_child<Node3D>("World");
  auto* camera = world->create_child<Camera3D>("Camera");
  camera->set_orthogonal(2.0, 0.1, 100);
  camera->set_position(Vector3(0, 0, 10));
  camera->look_at(Vector3(0, 0, 0));
  // The near green quad is added first, so painting in this order without depth would end on
  // magenta. Both numbers are written as doubles because the pairs in the list must have one type.
  for (auto [z, c] : {std::pair{1.0, Color(0, 1, 0)}, std::pair{-1.0, Color(1, 0, 1)}}) {
    auto* q = world->create_child<MeshInstance3D>("Quad");
    q->set_mesh(std::make_shared<QuadMesh>(Vector2(4, 4)));
    q->set_material_override(flat(c));
    q->set_position(Vector3(0, 0, z));
  }
  tree.step(1.0 / 60);
  EXPECT_TRUE(view->get_render_target()->has_depth());
  const Image img = view->get_image();
  EXPECT_TRUE(near(img.get_pixel(4, 4), Color(0, 1, 0, 1))) << str(img.get_pixel(4, 4));
  EXPECT_TRUE(near(img.get_pixel(1, 1), Color(1, 0, 0, 1)));  // the flat mark over the 3D
  renderer.detach(tree);
}

TEST(Render3D, OrthographicSizeIsTheVerticalExtentAndBackFacesCull) {
  VELLICOR_REQUIRE_GL();
  // 40 × 20 pixels, size 20: one world unit per pixel, as the dice table uses.
  Scene3D s(Vector2i(40, 20), 20.0);
  auto m = flat(Color(1, 1, 1));
  // Its edges fall on pixel borders, columns 15 to 24 and rows 5 to 14, which is why exact counts
  // can be expected below.
  auto* q = s.quad(Vector3(0, 0, 0), Vector2(10, 10), m);
  Image img = s.frame();
  // Counts along the middle row and the middle column; each comparison adds 0 or 1.
  int covered_x = 0, covered_y = 0;
  for (int x = 0; x < 40; ++x) covered_x += img.get_pixel(x, 10).a > 0.5f;
  for (int y = 0; y < 20; ++y) covered_y += img.get_pixel(20, y).a > 0.5f;
  EXPECT_EQ(covered_x, 10);
  EXPECT_EQ(covered_y, 10);
  // +y is up: a quad moved up shows in the top rows.
  q->set_position(Vector3(0, 5, 0));
  // The quad now spans y from 0 to 10, rows 0 to 9. Row 2 is near y = 7.5 and row 17 near −7.5.
  img = s.frame();
  EXPECT_GT(img.get_pixel(20, 2).a, 0.5f);
  EXPECT_EQ(img.get_pixel(20, 17).a, 0.0f);
  // Turned away, a back-culled quad vanishes; with culling off it shows.
  q->set_rotation(Vector3(0, PI, 0));
  // The half turn is about the quad's own centre, so it would still cover this pixel if it were
  // drawn; only culling can empty it.
  EXPECT_EQ(s.frame().get_pixel(20, 2).a, 0.0f);
  m->set_cull_mode(StandardMaterial3D::Cull::DISABLED);
  EXPECT_GT(s.frame().get_pixel(20, 2).a, 0.5f);
  // Hidden nodes draw nothing.
  q->hide();
  EXPECT_EQ(s.frame().get_pixel(20, 2).a, 0.0f);
}

TEST(Render3D, MeshRebuiltEveryFrameAndCanvasDrawnOverIt) {
  VELLICOR_REQUIRE_GL();
  // One world unit per pixel, with x = −8 at the left edge.
  Scene3D s(Vector2i(16, 16), 16.0);
  auto mesh = std::make_shared<ArrayMesh>();
  auto* mi = s.world->create_child<MeshInstance3D>("Rebuilt");
  // The mesh has no surfaces yet; the instance keeps the shared object and shows whatever is built
  // into it later.
  mi->set_mesh(mesh);
  mi->set_material_override(flat(Color(1, 1, 1)));
  auto build = [&](double x0) {
    // Without clearing, each build would add a further surface and the old strip would stay
    // visible.
    mesh->clear_surfaces();
    MeshArrays a;
    a.vertices = {Vector3(x0, -8, 0), Vector3(x0 + 4, -8, 0), Vector3(x0 + 4, 8, 0),
                  Vector3(x0, 8, 0)};
    a.indices = {0, 1, 2, 0, 2, 3};
    mesh->add_surface_from_arrays(a);
  };
  build(-8);
  Image img = s.frame();
  EXPECT_GT(img.get_pixel(2, 8).a, 0.5f);
  EXPECT_EQ(img.get_pixel(13, 8).a, 0.0f);
  build(4);
  img = s.frame();
  // The first strip covered columns 0 to 3, the second covers 12 to 15. A stale copy of the first
  // geometry would still fill column 2.
  EXPECT_EQ(img.get_pixel(2, 8).a, 0.0f);
  EXPECT_GT(img.get_pixel(13, 8).a, 0.5f);

  // The viewport's own 2D items draw over its 3D, in the same frame.
  class Mark : public Node2D {
   public:
    void _draw() override { draw_rect(Rect2(12, 0, 4, 4), Color(1, 0, 0)); }
  };
  // The mark is placed in pixels from the top left and covers only the top of the white strip, so
  // (13, 1) must turn red while (13, 8) keeps the 3D colour.
  s.view->create_child<Mark>();
  img = s.frame();
  EXPECT_TRUE(near(img.get_pixel(13, 1), Color(1, 0, 0, 1)));
  EXPECT_TRUE(near(img.get_pixel(13, 8), Color(1, 1, 1, 1)));
}

TEST(Render3D, SubViewportContainerShowsTheViewportInTheWindow) {
  VELLICOR_REQUIRE_GL();
  SceneTree tree;
  CanvasRenderer renderer;
  // An opaque clear colour makes the transparent parts of the sub-viewport read as solid black in
  // the window.
  renderer.set_clear_color(Color(0, 0, 0, 1));
  tree.get_root()->set_size(Vector2i(48, 32));
  renderer.attach(tree);
  auto* box = tree.get_root()->create_child<SubViewportContainer>("ModelViewportContainer");
  box->set_position(Vector2(8, 0));
  box->set_size(Vector2(32, 32));
  box->set_stretch(true);
  auto* sv = box->create_child<SubViewport>("ModelViewport");
  sv->set_transparent_background(true);
  // No look_at or make_current is needed: an unturned camera faces −z, and with none flagged the
  // first camera found is used.
  auto* cam = sv->create_child<Camera3D>();
  cam->set_orthogonal(2, 0.1, 10);
  cam->set_position(Vector3(0, 0, 5));
  auto* q = sv->create_child<MeshInstance3D>();
  // The view is 2 units across 32 pixels, so the quad is 16 pixels wide and fills the height. With
  // the container at x = 8 it covers window columns 16 to 31.
  q->set_mesh(std::make_shared<QuadMesh>(Vector2(1, 2)));
  q->set_material_override(flat(Color(0.2, 0.8, 0.4)));
  tree.step(1.0 / 60);
  tree.step(1.0 / 60);
  EXPECT_EQ(sv->get_size(), Vector2i(32, 32));  // stretched to the container
  // Read from the root window rather than from the sub-viewport, so the step of drawing its
  // texture in 2D is tested too.
  Image img = tree.get_root()->get_image();
  ASSERT_EQ(img.get_size(), Vector2i(48, 32));
  EXPECT_TRUE(near(img.get_pixel(24, 16), Color(0.2, 0.8, 0.4, 1)));
  EXPECT_TRUE(near(img.get_pixel(12, 16), Color(0, 0, 0, 1)));  // transparent around the quad
  EXPECT_TRUE(near(img.get_pixel(2, 16), Color(0, 0, 0, 1)));   // outside the container
  renderer.detach(tree);
}
