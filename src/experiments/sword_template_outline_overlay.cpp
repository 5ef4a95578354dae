/*
 * Projects a blade mold's outline onto a table rectangle and draws it as a shadowed line.
 * get_layout scales the reference table to the parent, mapping fits the outline's bounding box
 * into that table, and Mapping::map carries single points across. Nothing is cached but the
 * profile: the outline, tip, base and summary rebuild the layout and mapping on each call, so they
 * agree as long as the parent, profile and settings stay unchanged between calls.
 */
#include "experiments/sword_template_outline_overlay.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/control.h"

namespace vellicor {

using engine::Rect2;
using engine::Vector2;

// Passing null is allowed and goes back to the default profile, which the next get_mold_profile
// call creates.
void SwordTemplateOutlineOverlay::set_mold_profile(std::shared_ptr<BladeMoldProfile> profile) {
  profile_ = std::move(profile);
  queue_redraw();
}

const std::shared_ptr<BladeMoldProfile>& SwordTemplateOutlineOverlay::get_mold_profile() {
  if (!profile_) profile_ = std::make_shared<BladeMoldProfile>();
  return profile_;
}

SwordTemplateOutlineOverlay::Layout SwordTemplateOutlineOverlay::get_layout() const {
  Vector2 size = reference_viewport_size;
  if (auto* parent = dynamic_cast<engine::Control*>(get_parent())) {
    // A parent that has not been given an area yet counts as absent, so the reference size stands
    // in and the scale never collapses to zero.
    Vector2 s = parent->get_size();
    if (s.x > 0 && s.y > 0) size = s;
  }
  Layout l;
  // The two axes stretch separately, and `m`, their mean, scales line widths and the shadow. A
  // 1920 x 720 parent gives sx 1.5, sy 1 and m 1.25, so the default table becomes 960 x 190 at
  // (480, 240) and the 5 px line becomes 6.25.
  l.sx = size.x / std::max(1.0, double(reference_viewport_size.x));
  l.sy = size.y / std::max(1.0, double(reference_viewport_size.y));
  l.m = (l.sx + l.sy) / 2;
  const Rect2& r = reference_table_rect;
  l.table = Rect2(r.position.x * l.sx, r.position.y * l.sy, r.size.x * l.sx, r.size.y * l.sy);
  l.outline_width = outline_width * l.m;
  return l;
}

// Swaps the axes with both signs flipped, then rotates about the table centre. With angle 0 and u
// = 100, a point 3 units beyond the centre towards the tip lands 300 px to the left.
Vector2 SwordTemplateOutlineOverlay::Mapping::map(Vector2 world) const {
  const double lx = -(world.y - world_center.y) * u;
  const double ly = -(world.x - world_center.x) * u;
  const double c = std::cos(angle), s = std::sin(angle);
  return table_center + Vector2(lx * c - ly * s, lx * s + ly * c);
}

// Finds the scale `u` in pixels per mold unit from the outline's extent. On a 640 x 190 table, a
// blade 4 long and 0.5 wide gives min(160, 380) = 160, so its length decides. An empty outline
// returns with `ok` false, which callers must check before using map.
SwordTemplateOutlineOverlay::Mapping SwordTemplateOutlineOverlay::mapping(const Layout& layout) {
  Mapping m;
  const std::vector<Vector2> outline = get_mold_profile()->get_full_outline_points();
  if (outline.empty()) return m;
  double x0 = outline[0].x, x1 = x0, y0 = outline[0].y, y1 = y0;
  for (Vector2 p : outline) {
    x0 = std::min(x0, double(p.x));
    x1 = std::max(x1, double(p.x));
    y0 = std::min(y0, double(p.y));
    y1 = std::max(y1, double(p.y));
  }
  m.ok = true;
  m.world_center = Vector2((x0 + x1) / 2, (y0 + y1) / 2);
  // The blade's length fits the table's width, its width the table's height.
  m.u = std::min(layout.table.size.x / std::max(0.01, y1 - y0),
                 layout.table.size.y / std::max(0.01, x1 - x0));
  m.table_center = layout.table.position + layout.table.size * 0.5f;
  // The turn comes after the fit and isn't counted in the scale, so a tilted outline can reach
  // slightly past the table edge; the summary's fits_on_table tells whether it does.
  m.angle = table_angle_degrees * M_PI / 180.0;
  return m;
}

std::vector<Vector2> SwordTemplateOutlineOverlay::get_mapped_outline() {
  Mapping m = mapping(get_layout());
  std::vector<Vector2> mapped;
  if (!m.ok) return mapped;
  for (Vector2 p : get_mold_profile()->get_full_outline_points()) mapped.push_back(m.map(p));
  return mapped;
}

Vector2 SwordTemplateOutlineOverlay::get_tip_position() {
  std::vector<Vector2> half = get_mold_profile()->get_half_profile_points();
  Mapping m = mapping(get_layout());
  // Relies on the half profile running from base to tip: its last point is taken as the tip, and
  // its first gives the height of the base.
  return half.empty() || !m.ok ? Vector2() : m.map(half.back());
}

Vector2 SwordTemplateOutlineOverlay::get_base_center_position() {
  std::vector<Vector2> half = get_mold_profile()->get_half_profile_points();
  Mapping m = mapping(get_layout());
  return half.empty() || !m.ok ? Vector2() : m.map(Vector2(0.0, half.front().y));
}

engine::Dictionary SwordTemplateOutlineOverlay::get_outline_summary() {
  const Layout layout = get_layout();
  const std::vector<Vector2> outline = get_mapped_outline();
  Rect2 bounds;
  if (!outline.empty()) {
    double x0 = outline[0].x, x1 = x0, y0 = outline[0].y, y1 = y0;
    for (Vector2 p : outline) {
      x0 = std::min(x0, double(p.x));
      x1 = std::max(x1, double(p.x));
      y0 = std::min(y0, double(p.y));
      y1 = std::max(y1, double(p.y));
    }
    bounds = Rect2(x0, y0, x1 - x0, y1 - y0);
  }
  const Rect2& t = layout.table;
  const bool fits = bounds.position.x >= t.position.x && bounds.position.y >= t.position.y &&
                    bounds.position.x + bounds.size.x <= t.position.x + t.size.x &&
                    bounds.position.y + bounds.size.y <= t.position.y + t.size.y;
  const Vector2 tip = get_tip_position(), base = get_base_center_position();
  // Measured from tip to base, so a blade lying with its tip to the left reports an angle near the
  // table angle, not one near 180.
  const Vector2 along = base - tip;
  engine::Dictionary d;
  d.set("profile_source", PROFILE_SOURCE);
  d.set("outline_mode", OUTLINE_MODE);
  d.set("outline_color", outline_color);
  d.set("outline_width", layout.outline_width);
  d.set("point_count", int64_t(outline.size()));
  d.set("outline_bounds", bounds);
  d.set("table_rect", t);
  d.set("fits_on_table", fits);
  d.set("tip_direction", tip.x < base.x ? "left" : "right");
  d.set("tip_position", tip);
  d.set("base_center_position", base);
  d.set("table_angle_degrees", table_angle_degrees);
  d.set("centerline_angle_degrees", std::atan2(along.y, along.x) * 180.0 / M_PI);
  return d;
}

void SwordTemplateOutlineOverlay::_ready() {
  get_mold_profile();
  queue_redraw();
}

void SwordTemplateOutlineOverlay::_draw() {
  const Layout layout = get_layout();
  std::vector<Vector2> outline = get_mapped_outline();
  // Fewer than three points enclose no shape, which also covers the empty result of a failed
  // mapping.
  if (outline.size() < 3) return;
  outline.push_back(outline.front());
  std::vector<Vector2> shadow = outline;
  const Vector2 offset = shadow_offset * float(layout.m);
  for (Vector2& p : shadow) p += offset;
  // Goes down first and is 3 scaled pixels wider than the line, so a dark rim shows around the
  // outline drawn over it.
  draw_polyline(shadow, shadow_color, layout.outline_width + 3 * layout.m, true);
  draw_polyline(outline, outline_color, layout.outline_width, true);
}

}  // namespace vellicor
