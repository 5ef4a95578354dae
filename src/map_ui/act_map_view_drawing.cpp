// The act map view's drawing, hover status and mark material.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/render/shader_material.h"
#include "map/map_site_placement.h"
#include "map_ui/act_map_view.h"
#include "parchment_widgets/parchment_ink_panel.h"
#include "parchment_widgets/parchment_node_status_box.h"

namespace vellicor {

using engine::Color;
using engine::Vector2;

namespace {

// The three special types have their own fill and FILL_ENCOUNTER serves any other type string. The
// alpha of 1.0 here is replaced by the node's own alpha when it is drawn.
constexpr Color FILL_START{0.12, 0.44, 0.39, 1.0};
constexpr Color FILL_REST{0.7, 0.47, 0.18, 1.0};
constexpr Color FILL_BOSS{0.5, 0.12, 0.12, 1.0};
constexpr Color FILL_ENCOUNTER{0.62, 0.24, 0.22, 1.0};
constexpr Color TRAVEL_LINE{0.2, 0.12, 0.07, 0.84};
// Dash and gap are held to these lengths: a dash far below the line's float
// resolution never advanced the walk along it, and a link of millions of
// dashes filled gigabytes with draw commands. A link longer than its bound
// of dashes keeps its pattern with longer dashes and gaps.
constexpr double MIN_DASH_LENGTH = 1.0;
// Keeps dash + gap finite for infinite settings. With an infinite gap the first offset, 0 * step,
// would be NaN and the loop in draw_travel_line would end before its first dash.
constexpr double MAX_DASH_PART = 1e9;
constexpr int MAX_DASHES_PER_LINK = 128;

Color rgba(double r, double g, double b, double a) {
  return Color(r, g, b, a);
}

Color with_alpha(Color c, double a) {
  c.a = float(a);
  return c;
}

Color fill_for_type(const std::string& type) {
  if (type == ActMapGenerator::TYPE_START) return FILL_START;
  if (type == ActMapGenerator::TYPE_REST) return FILL_REST;
  if (type == ActMapGenerator::TYPE_BOSS) return FILL_BOSS;
  return FILL_ENCOUNTER;
}

// Takes the points by value, so the caller's hexagon stays in place for the face and outline drawn
// after the shadow.
std::vector<Vector2> moved(std::vector<Vector2> points, Vector2 by) {
  for (Vector2& p : points) p += by;
  return points;
}

}  // namespace

// --- drawing -----------------------------------------------------------------------

double ActMapView::node_alpha(int64_t id) const {
  auto in = [id](const std::vector<int64_t>& set) {
    return std::find(set.begin(), set.end(), id) != set.end();
  };
  // Fading is tested before revealing, so a node in both sets fades out. With fade_duration 0.35
  // and 0.14 s elapsed the alpha is 1 - 0.4 = 0.6. The floor of 0.001 keeps a zero duration from
  // dividing by zero.
  if (in(fading_))
    return 1.0 - std::clamp(fade_elapsed_ / std::max(fade_duration, 0.001), 0.0, 1.0);
  if (in(revealing_))
    return std::clamp(reveal_elapsed_ / std::max(reveal_duration, 0.001), 0.0, 1.0);
  return 1.0;
}

// Lines are drawn before nodes, so the hexagons cover them where they meet. A link with an unknown
// end is skipped.
void ActMapView::_draw() {
  if (!generator_) return;
  for (const ActMapEdge& e : traveled_) {
    const NodeInfo* a = node_info(e.from);
    const NodeInfo* b = node_info(e.to);
    if (a && b) draw_travel_line(a->position, b->position, 1.0);
  }
  if (travel_.active) {
    const NodeInfo* a = node_info(travel_.from);
    const NodeInfo* b = node_info(travel_.to);
    if (a && b) draw_travel_line(a->position, b->position, travel_.progress);
  }
  for (int64_t id : visible_) {
    if (const NodeInfo* n = node_info(id)) draw_node(*n, node_alpha(id));
  }
  for (int64_t id : fading_) {
    // A node in both sets was already drawn by the loop above. A second pass would blend its
    // translucent colours twice and make it look more solid than its alpha.
    if (std::find(visible_.begin(), visible_.end(), id) != visible_.end()) continue;
    if (const NodeInfo* n = node_info(id)) draw_node(*n, node_alpha(id));
  }
}

std::vector<engine::Rect2> ActMapView::get_screen_piece_rects() const {
  std::vector<engine::Rect2> rects;
  const engine::Transform2D to_screen = get_global_transform_with_canvas();
  for (int64_t id : get_reachable_node_ids()) {
    const NodeInfo* n = node_info(id);
    if (!n) continue;
    // The factor 1.04 must match the one draw_node uses for offered nodes, or the reported
    // rectangles drift from the picture.
    const std::vector<Vector2> hex = hex_points(n->position, node_hex_radius * 1.04);
    // Starts as an empty rectangle on the first corner and grows over the transformed corners, so
    // the result is the upright bounding box even when the canvas transform rotates or scales.
    engine::Rect2 r(to_screen.xform(hex.front()), Vector2());
    for (Vector2 p : hex) r = r.expand(to_screen.xform(p));
    rects.push_back(r);
  }
  return rects;
}

// Paints from back to front: shadow, face, type fill, outline, site glyph, boss disc. Each
// colour's alpha is scaled by a, so the whole node fades as one.
void ActMapView::draw_node(const NodeInfo& node, double a) {
  // Written as a negation so that a NaN alpha is turned away along with 0.
  if (!(a > 0)) return;
  double radius = node_hex_radius;
  // The current node's size wins over the offered size. With node_hex_radius 56 the hexagon is
  // 60.48 for the current node, 58.24 for an offered one and 56 otherwise.
  if (node.id == current_node_) {
    radius *= 1.08;
  } else if (is_offered(node.id)) {
    radius *= 1.04;
  }
  const std::vector<Vector2> hex = hex_points(node.position, radius);
  draw_colored_polygon(moved(hex, Vector2(3, 4)), rgba(0.14, 0.1, 0.08, 0.3 * a));
  draw_colored_polygon(hex, rgba(0.94, 0.84, 0.58, a));
  draw_colored_polygon(hex_points(node.position, 0.68 * radius),
                       with_alpha(fill_for_type(node.type), a));
  draw_closed_polyline(hex, rgba(0.13, 0.08, 0.04, 0.88 * a), 3.2, true);
  draw_site_glyph(node.site_type, node.position, a);
  if (node.type == ActMapGenerator::TYPE_BOSS) {
    draw_circle(node.position, 0.18 * std::max(radius, 4.0), rgba(0.12, 0.07, 0.04, a));
  }
}

// The offsets are fixed map units around c, with negative y upwards. They don't follow
// node_hex_radius, so a changed radius leaves the glyph at its old size. A site type without a
// branch gets the plain dot.
void ActMapView::draw_site_glyph(const std::string& site, Vector2 c, double a) {
  const Color ink = rgba(0.12, 0.07, 0.04, 0.82 * a);
  const Color mark = rgba(0.94, 0.75, 0.4, 0.58 * a);
  auto line = [&](Vector2 from, Vector2 to, double width, Color color) {
    draw_line(c + from, c + to, color, width, true);
  };
  if (site == MapSitePlacement::SITE_TOWN) {
    draw_rect(engine::Rect2(c + Vector2(-9, -7), Vector2(18, 14)), ink, false, 2.5, true);
    line(Vector2(-10, -7), Vector2(0, -16), 2.5, ink);
    line(Vector2(10, -7), Vector2(0, -16), 2.5, ink);
  } else if (site == MapSitePlacement::SITE_CAMP) {
    line(Vector2(-12, 10), Vector2(0, -14), 3.0, ink);
    line(Vector2(12, 10), Vector2(0, -14), 3.0, ink);
    line(Vector2(-9, 10), Vector2(9, 10), 2.0, mark);
  } else if (site == MapSitePlacement::SITE_CROSSING) {
    line(Vector2(-15, -8), Vector2(15, 8), 3.0, ink);
    line(Vector2(-15, 8), Vector2(15, -8), 3.0, ink);
  } else if (site == MapSitePlacement::SITE_LANDMARK) {
    draw_polyline({c + Vector2(-14, 12), c + Vector2(-3, -14), c + Vector2(4, 2),
                   c + Vector2(11, -11), c + Vector2(18, 12)},
                  ink, 3.0, true);
  } else if (site == MapSitePlacement::SITE_THREAT) {
    line(Vector2(-12, -12), Vector2(12, 12), 3.4, ink);
    line(Vector2(12, -12), Vector2(-12, 12), 3.4, ink);
  } else {
    draw_circle(c, 7.0, ink);
  }
}

void ActMapView::draw_travel_line(Vector2 from, Vector2 to, double progress) {
  const double length = from.distance_to(to);
  // A dash length of 0 or less draws no travel line.
  if (!(length > 0) || !std::isfinite(length) || !(progress > 0) || !(dash_length > 0)) return;
  const Vector2 dir = (to - from) / length;
  // The line keeps this distance from both node centres: 18.04 at node_radius 22.
  const double s0 = 0.82 * node_radius;
  if (!std::isfinite(s0)) return;
  // Progress scales only the stretch between the two insets. For length 200 and progress 0.5, end
  // is 18.04 + 163.92 * 0.5 = 100. On a link shorter than both insets the inner max makes end
  // equal s0, and no dash is drawn.
  const double end = s0 + (std::max(length - s0, s0) - s0) * std::clamp(progress, 0.0, 1.0);
  double dash = std::min(std::max(dash_length, MIN_DASH_LENGTH), MAX_DASH_PART);
  double gap = dash_gap > 0 ? std::min(dash_gap, MAX_DASH_PART) : 0.0;
  // How many times the span exceeds what 128 dashes can cover. The default 28 + 20 covers 6144
  // units, so a span of 12288 gives 2 and the pattern becomes 56 + 40.
  const double fits = (end - s0) / ((dash + gap) * MAX_DASHES_PER_LINK);
  if (fits > 1.0) {
    dash *= fits;
    gap *= fits;
  }
  const double step = dash + gap;
  for (int i = 0; i < MAX_DASHES_PER_LINK; ++i) {
    // Computed from the index instead of summed up, so rounding errors don't build up along the
    // line.
    const double s = s0 + i * step;
    if (!(s < end)) break;
    const double dash_end = std::min(s + dash, end);
    // Zero-length dashes would still draw their end discs.
    if (!(dash_end > s)) continue;
    const Vector2 a = from + dir * s;
    const Vector2 b = from + dir * dash_end;
    draw_line(a, b, TRAVEL_LINE, dash_width, true);
    // The discs round the dash ends and reach half the width beyond them. At width 7 a gap of 20
    // shows as about 13.
    draw_circle(a, dash_width / 2.0, TRAVEL_LINE);
    draw_circle(b, dash_width / 2.0, TRAVEL_LINE);
  }
}

// --- hover -----------------------------------------------------------------------------

void ActMapView::clear_hover() {
  // hover_at returns early for an unchanged id, so the reset to -1 is what lets the same node show
  // its status again.
  hovered_node_ = -1;
  if (ParchmentNodeStatusBox* box = status_box()) box->clear_status();
}

void ActMapView::hover_at(Vector2 local_point) {
  if (!generator_) {
    clear_hover();
    return;
  }
  const int64_t id = drawn_node_at(local_point);
  // Motion within one node ends here, so the box isn't filled again for each mouse event.
  if (id == hovered_node_) return;
  if (id == -1) {
    clear_hover();
    return;
  }
  // Set before the box is looked up, so the hovered id is right even when the scene has no status
  // box.
  hovered_node_ = id;
  ParchmentNodeStatusBox* box = status_box();
  const NodeInfo* n = node_info(id);
  if (!box || !n) return;
  // Collected anew for each newly hovered node, because the drawn nodes and the visible panels
  // change during play.
  box->set_avoidance_rects(collect_avoidance_rects());
  box->show_node_status(int(id), engine::Variant(n->type), n->position, status_text_for_node(id));
}

std::vector<engine::Rect2> ActMapView::collect_avoidance_rects() const {
  std::vector<engine::Rect2> rects;
  // The square encloses a circle of selectable_radius. With 56, a node at (300, 200) gives a
  // rectangle from (244, 144) with sides of 112.
  const double side = 2.0 * selectable_radius;
  for (const std::vector<int64_t>* set : {&visible_, &fading_}) {
    for (int64_t id : *set) {
      if (const NodeInfo* n = node_info(id)) {
        rects.emplace_back(n->position - Vector2(selectable_radius, selectable_radius),
                           Vector2(side, side));
      }
    }
  }
  for (const std::string& path : hover_status_avoidance_paths) {
    if (path.empty()) continue;
    // The cast yields null for a missing node and for one of another kind, so both are skipped.
    // Hidden panels claim no room.
    const auto* panel = dynamic_cast<const ParchmentInkPanel*>(get_node_or_null(path));
    if (!panel || !panel->is_visible_in_tree()) continue;
    rects.push_back(panel->get_avoidance_bounds());
  }
  return rects;
}

std::string ActMapView::status_text_for_node(int64_t node_id) const {
  const NodeInfo* n = node_info(node_id);
  if (!n) return std::string();
  // These defaults stand for any type that isn't start, rest or boss.
  const char* title = "Dust Contact";
  const char* note = "encounter";
  if (n->type == ActMapGenerator::TYPE_START) {
    title = "Trailhead";
    note = "starting route";
  } else if (n->type == ActMapGenerator::TYPE_REST) {
    title = "Dry Camp";
    note = "field rest";
  } else if (n->type == ActMapGenerator::TYPE_BOSS) {
    title = "Red Signal";
    note = "command threat";
  }
  // The inserted texts are short and fixed, so the result fits. snprintf would cut a longer one at
  // 511 characters, possibly inside a markup tag.
  char buffer[512];
  std::snprintf(buffer, sizeof buffer,
                "[font_size=28][b]%s[/b][/font_size]\n[font_size=18][color=#6b2d1c]%s[/color][/"
                "font_size]\n[font_size=15][color=#2b1f18]LAYER %lld  |  %s[/color][/font_size]",
                title, note, static_cast<long long>(n->layer + 1),
                is_offered(node_id) ? "OPEN" : "SCOUTED");
  return buffer;
}

// --- mark material --------------------------------------------------------------------

void ActMapView::configure_mark_material() {
  if (!mark_shader) {
    set_material(nullptr);
    return;
  }
  // A material that already uses the shader stays, even if it was set elsewhere, which keeps any
  // parameters it carries.
  if (const auto& present = get_material(); present && present->get_shader() == mark_shader) return;
  // The material made here is kept and used again until mark_shader changes.
  if (!mark_material_ || mark_material_->get_shader() != mark_shader) {
    mark_material_ = std::make_shared<engine::ShaderMaterial>(mark_shader);
  }
  set_material(mark_material_);
}

}  // namespace vellicor
