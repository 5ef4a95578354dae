// scenes/dev/three_d_gallery: the 3D of the sub-viewports on one screen. A
// flat-faced icosahedron (built from a vertex and face list, as game meshes
// are) turns under a directional light, with an alpha-blended quad half in
// front of it, in a transparent sub-viewport that a sprite draws; beside
// it a container shows a second, orthographic viewport: a lit cube resting
// on a translucent table plane, one world unit per pixel. Laid out on a
// 1280×720 design and scaled to fit the window.
#include <cmath>
#include <memory>

#include "dev_galleries/design_fit.h"
#include "dev_galleries/gallery_scenes.h"
#include "engine/canvas/node_2d.h"
#include "engine/canvas/sprite_2d.h"
#include "engine/canvas/sub_viewport.h"
#include "engine/scene/viewport.h"
#include "engine/three_d/camera_3d.h"
#include "engine/three_d/directional_light_3d.h"
#include "engine/three_d/mesh_instance_3d.h"
#include "engine/three_d/sub_viewport_container.h"

namespace vellicor {

namespace {

using namespace engine;

constexpr double DESIGN_W = 1280.0;
constexpr double DESIGN_H = 720.0;
const Color INK(0.12f, 0.1f, 0.09f);
const Color PAPER(0.93f, 0.89f, 0.8f);

// One triangle surface with flat faces from a vertex list and faces of any
// corner count; each face is turned so its normal points away from the
// centre, then fanned.
std::shared_ptr<ArrayMesh> polyhedron(const std::vector<Vector3>& v,
                                      const std::vector<std::vector<int>>& faces) {
  // Corners are not shared between triangles: each one is stored again with its face's single
  // normal, which keeps the shading flat. A cube gives 6 faces x 2 triangles x 3 = 36 vertices,
  // the icosahedron 20 x 3 = 60.
  MeshArrays a;
  for (const std::vector<int>& f : faces) {
    // Fewer than three corners span no plane, and p[2] below would be out of range.
    if (f.size() < 3) continue;
    std::vector<Vector3> p;
    Vector3 centre;
    for (int i : f) {
      p.push_back(v[size_t(i)]);
      centre += v[size_t(i)];
    }
    // The mean of the corners serves as the outward direction, so the solid has to be convex and
    // surround the origin.
    centre = centre / double(p.size());
    Vector3 n = (p[1] - p[0]).cross(p[2] - p[0]).normalized();
    // Face {0, 1, 3, 2} of cube() lies at z = -h, yet its first three corners give a normal along
    // +z. The dot product is negative, so corners and normal are turned together and stay in step.
    // Callers may list corners in either direction, as long as they follow the outline.
    if (n.dot(centre) < 0) {
      std::reverse(p.begin(), p.end());
      n = -n;
    }
    // Fanning from p[0] suits convex faces: four corners give (p0, p1, p2) and (p0, p2, p3).
    for (size_t k = 1; k + 1 < p.size(); ++k)
      for (const Vector3& q : {p[0], p[k], p[k + 1]}) {
        a.vertices.push_back(q);
        a.normals.push_back(n);
        a.colors.push_back(Color(1, 1, 1));
      }
  }
  auto mesh = std::make_shared<ArrayMesh>();
  mesh->add_surface_from_arrays(a);
  return mesh;
}

std::shared_ptr<ArrayMesh> icosahedron() {
  const double p = (1 + std::sqrt(5.0)) / 2;
  std::vector<Vector3> v = {{-1, p, 0}, {1, p, 0}, {-1, -p, 0}, {1, -p, 0},
                            {0, -1, p}, {0, 1, p}, {0, -1, -p}, {0, 1, -p},
                            {p, 0, -1}, {p, 0, 1}, {-p, 0, -1}, {-p, 0, 1}};
  // With p the golden ratio, about 1.618, the raw corners lie sqrt(1 + p * p), about 1.902, from
  // the centre; this brings the radius to 1.
  for (Vector3& q : v) q = q.normalized();
  return polyhedron(
      v, {{0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
          {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
          {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}});
}

std::shared_ptr<ArrayMesh> cube(double h) {
  std::vector<Vector3> v;
  // Bits 0, 1 and 2 of i pick the signs of x, y and z, so corner 5 is (h, -h, h). The face list
  // below depends on this numbering; h is half an edge.
  for (int i = 0; i < 8; ++i) v.emplace_back(i & 1 ? h : -h, i & 2 ? h : -h, i & 4 ? h : -h);
  return polyhedron(
      v, {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}});
}

std::shared_ptr<StandardMaterial3D> lit(Color c, double roughness) {
  auto m = std::make_shared<StandardMaterial3D>();
  m->set_albedo(c);
  // polyhedron() makes its vertices white, so the albedo c is not tinted by them.
  m->set_vertex_color_use_as_albedo(true);
  m->set_roughness(roughness);
  m->set_cull_mode(StandardMaterial3D::Cull::DISABLED);
  return m;
}

std::shared_ptr<StandardMaterial3D> glass(Color c) {
  auto m = std::make_shared<StandardMaterial3D>();
  m->set_albedo(c);
  m->set_transparency(StandardMaterial3D::Transparency::ALPHA);
  m->set_roughness(0.9);
  m->set_cull_mode(StandardMaterial3D::Cull::DISABLED);
  return m;
}

class Turner : public MeshInstance3D {
 public:
  using MeshInstance3D::MeshInstance3D;
  Vector3 speed;  // radians per second about x, y, z
  // Scaling by delta keeps the pace independent of the frame rate: 0.6 about y takes about 10.5
  // seconds a turn.
  void _process(double delta) override { set_rotation(get_rotation() + speed * delta); }
};

// Paper, frames and captions. The two outlines repeat the position and size given to the sprite
// and the container in ThreeDGallery, so a moved view needs its frame moved too.
class Board : public Node2D {
 public:
  Board() : Node2D("Board") {}
  void _draw() override {
    draw_rect(Rect2(0, 0, DESIGN_W, DESIGN_H), PAPER);
    draw_rect(Rect2(60, 100, 520, 520), INK, false, 2.0);
    draw_rect(Rect2(700, 180, 520, 360), INK, false, 2.0);
    draw_string(nullptr, Vector2(60, 80), "Perspective: polyhedron under a light, blended quad",
                HorizontalAlignment::LEFT, -1, 20, INK);
    draw_string(nullptr, Vector2(700, 160), "Orthographic: one unit per pixel, table plane",
                HorizontalAlignment::LEFT, -1, 20, INK);
    draw_string(nullptr, Vector2(60, 690), "scenes/dev/three_d_gallery", HorizontalAlignment::LEFT,
                -1, 12, Color(0.3f, 0.3f, 0.3f, 0.9f));
  }
};

// The constructor builds the whole tree and _ready scales it to the window. Each half keeps its
// own camera, light and meshes under a SubViewport, whose image reaches the canvas through a
// sprite on the left and a container on the right.
class ThreeDGallery : public Node2D {
 public:
  ThreeDGallery() : Node2D("ThreeDGallery") {
    create_child<Board>();

    // Left: a perspective viewport drawn by a sprite.
    auto* sv = create_child<SubViewport>("GalleryViewport");
    sv->set_size(Vector2i(520, 520));
    sv->set_transparent_background(true);
    sv->set_update_mode(SubViewport::UpdateMode::ALWAYS);
    auto* world = sv->create_child<Node3D>("World");
    auto* cam = world->create_child<Camera3D>("Camera");
    cam->set_perspective(40, 0.1, 100);
    // The camera stands about 4.28 from the centre, where half of 40 degrees covers about 1.56
    // units, so the solid of radius 1 fits with room around it.
    cam->look_at_from_position(Vector3(0, 0.8, 4.2), Vector3(0, 0, 0));
    cam->make_current();
    auto* light = world->create_child<DirectionalLight3D>("KeyLight");
    light->set_energy(1.65);
    light->set_rotation_degrees(Vector3(-42, -26, 18));
    auto* ico = world->create_child<Turner>("Polyhedron");
    ico->set_mesh(icosahedron());
    ico->set_material_override(lit(Color(0.92f, 0.78f, 0.48f), 0.72));
    ico->speed = Vector3(0.35, 0.6, 0.1);
    auto* quad = world->create_child<MeshInstance3D>("GlassQuad");
    quad->set_mesh(std::make_shared<QuadMesh>(Vector2(1.5, 1.1)));
    quad->set_material_override(glass(Color(0.25f, 0.55f, 0.85f, 0.4f)));
    quad->set_position(Vector3(0.35, -0.3, 1.0));
    quad->set_rotation_degrees(Vector3(0, -20, 8));
    auto* view = create_child<Sprite2D>("GalleryView");
    view->set_texture(sv->get_texture());
    // Without centring, the position is the top left corner and meets Board's frame at (60, 100).
    view->set_centered(false);
    view->set_position(Vector2(60, 100));

    // Right: an orthographic viewport in a container, like the dice table.
    auto* box = create_child<SubViewportContainer>("TableContainer");
    box->set_position(Vector2(700, 180));
    box->set_size(Vector2(520, 360));
    // Stretching passes the container's size on to the viewport, which is why table has no
    // set_size call.
    box->set_stretch(true);
    auto* table = box->create_child<SubViewport>("TableViewport");
    table->set_transparent_background(true);
    table->set_update_mode(SubViewport::UpdateMode::ALWAYS);
    auto* tw = table->create_child<Node3D>("World");
    auto* tcam = tw->create_child<Camera3D>("TableCamera");
    // 360 units over a height of 360 pixels gives the one-to-one scale, so a change of the
    // container's height has to be repeated here. Seen from z = 720, the plane at z = -34 is 754
    // away, well within the limits of 1 and 2000.
    tcam->set_orthogonal(360, 1, 2000);
    tcam->look_at_from_position(Vector3(0, 0, 720), Vector3(0, 0, 0));
    tcam->make_current();
    auto* tlight = tw->create_child<DirectionalLight3D>("TableLight");
    tlight->set_energy(1.65);
    tlight->set_rotation_degrees(Vector3(-42, -26, 18));
    auto* plane = tw->create_child<MeshInstance3D>("ParchmentTablePlane");
    plane->set_mesh(std::make_shared<QuadMesh>());
    plane->set_material_override(glass(Color(0.58f, 0.36f, 0.16f, 0.22f)));
    plane->set_scale(Vector3(484, 324, 1));
    plane->set_position(Vector3(0, 0, -34));
    auto* die = tw->create_child<Turner>("Die_0_d6");
    die->set_mesh(cube(0.76));
    die->set_material_override(lit(Color(0.88f, 0.45f, 0.25f), 0.72));
    // The half edge becomes 0.76 x 60 = 45.6, so the die is about 91 pixels wide when seen face
    // on.
    die->set_scale(Vector3(60, 60, 60));
    die->speed = Vector3(0.5, 0.8, 0.2);
  }

  void _ready() override {
    fit();
    // The call above covers the present size; the signal covers later changes.
    get_viewport()->size_changed.connect(this, [this] { fit(); });
  }

 private:
  void fit() { fit_design_to_viewport(*this, DESIGN_W, DESIGN_H); }
};

}  // namespace

void add_three_d_gallery_scene(engine::SceneRegistry& registry) {
  registry.add("scenes/dev/three_d_gallery", [] { return std::make_unique<ThreeDGallery>(); });
}

}  // namespace vellicor
