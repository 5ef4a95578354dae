/*
 * Walks the live tree once from its root and gathers fault lines in the order the nodes are met,
 * each node's own before its children's. Items, areas and texts are brought into viewport pixels
 * by their canvas transform and held against the window; a clipping label is judged in its own
 * local units. Each text is measured twice: a box from font metrics for the window check, and an
 * ink box from rastered glyphs for the plaque check. The plaque check works on plain rectangles,
 * so it can be called without a tree.
 */
#include "screen_fit_check.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/canvas/area_2d.h"
#include "engine/canvas/canvas_item.h"
#include "engine/canvas/canvas_layer.h"
#include "engine/canvas/collision_polygon_2d.h"
#include "engine/canvas/screen_pieces.h"
#include "engine/canvas/screen_plaques.h"
#include "engine/render/font.h"
#include "engine/render/font_finder.h"
#include "engine/scene/viewport.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/spin_box.h"

namespace vellicor::screen_fit {

namespace {

using engine::DrawCommand;
using engine::Rect2;
using engine::Transform2D;
using engine::Vector2;

std::string describe(Rect2 r) {
  std::ostringstream s;
  s << "(" << r.position.x << ", " << r.position.y << ") " << r.size.x << " x " << r.size.y;
  return s.str();
}

// The box the glyphs of a text command cover, in the item's local pixels,
// rastered as the renderer rasters them at `scale` screen pixels a unit.
Rect2 ink_box(engine::Font& font, const DrawCommand& c, double scale) {
  const double size = std::max(1.0f, c.font_size);
  // Glyphs are rastered at a whole pixel size, so k, not 1 / scale, leads back to local units:
  // size 16 at scale 1.5 gives px 24 and k 0.667.
  const int px = std::max(1, int(std::lround(size * scale)));
  const double k = size / px;
  Rect2 ink;
  bool any = false;
  size_t start = 0;
  // The only way out is the break after the last line, so even an empty text is laid out once.
  for (int line_no = 0;; ++line_no) {
    const size_t nl = c.text.find('\n', start);
    const std::string line = c.text.substr(start, nl == std::string::npos ? nl : nl - start);
    const std::vector<engine::PlacedGlyph> glyphs = font.layout_line(line, size);
    double x0 = c.points[0].x;
    // The layout's last entry marks where the line ends and is not drawn: its x is the width, and
    // the glyph loop stops one short of it.
    const double w = glyphs.empty() ? 0.0 : glyphs.back().x;
    if (c.max_width > 0 && c.alignment == engine::HorizontalAlignment::CENTER)
      x0 += (c.max_width - w) / 2;
    if (c.max_width > 0 && c.alignment == engine::HorizontalAlignment::RIGHT) x0 += c.max_width - w;
    const double y0 = c.points[0].y + line_no * font.get_height(size);
    for (size_t i = 0; i + 1 < glyphs.size(); ++i) {
      const engine::PlacedGlyph& g = glyphs[i];
      const engine::GlyphQuad q = g.font->get_glyph_quad(g.glyph, px, 0);
      // A quad without a page has no ink, and merging it would stretch the box over blank space.
      if (!q.page) continue;
      const Rect2 r(x0 + g.x + q.offset.x * k, y0 + q.offset.y * k, q.size.x * k, q.size.y * k);
      // The first glyph replaces the default rectangle; merging into it would pull the origin into
      // every box.
      ink = any ? ink.merge(r) : r;
      any = true;
    }
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return ink;
}

// Serves a single walk: the window is read once on construction, so the tree must not be resized
// before the walk ends.
class Walker {
 public:
  explicit Walker(const engine::SceneTree& tree)
      : window_(tree.get_root()->get_visible_rect()), inside_(window_.grow(EDGE_TOLERANCE)) {}

  void walk(const engine::Node* node, bool root) {
    // The root is a viewport itself, and the flag lets it through; any viewport below it ends the
    // descent there.
    if (!root && dynamic_cast<const engine::Viewport*>(node)) return;
    if (auto* layer = dynamic_cast<const engine::CanvasLayer*>(node); layer && !layer->is_visible())
      return;
    if (auto* item = dynamic_cast<const engine::CanvasItem*>(node)) {
      // Returning here drops the whole subtree, so a visible child of a hidden item is not
      // checked.
      if (!item->is_visible()) return;
      check_item(*item);
    }
    // Asked of every node reached, canvas item or not. The rectangles meet the window
    // untransformed, so a node must give them in viewport pixels.
    if (auto* pieces = dynamic_cast<const engine::ScreenPieces*>(node))
      for (const Rect2& r : pieces->get_screen_piece_rects()) expect_inside(*node, "piece", r);
    for (int i = 0; i < node->get_child_count(); ++i) walk(node->get_child(i), false);
  }

  std::vector<std::string> faults;

 private:
  void fault(const engine::Node& node, const std::string& what) {
    faults.push_back(node.get_path() + ": " + what);
  }
  void expect_inside(const engine::Node& node, const std::string& what, Rect2 r) {
    if (!inside_.encloses(r)) fault(node, what + " at " + describe(r) + " leaves the window");
  }

  void check_item(const engine::CanvasItem& item) {
    const Transform2D to_screen = item.get_global_transform_with_canvas();
    if (auto* c = dynamic_cast<const engine::Control*>(&item)) {
      const bool pressable = dynamic_cast<const engine::Button*>(c) ||
                             dynamic_cast<const engine::SpinBox*>(c) ||
                             dynamic_cast<const engine::LineEdit*>(c);
      if (pressable)
        expect_inside(item, "control",
                      engine::transformed_bounds(to_screen, Rect2(Vector2(), c->get_size())));
    }
    if (auto* area = dynamic_cast<const engine::Area2D*>(&item)) check_area(*area);
    if (auto* label = dynamic_cast<const engine::Label*>(&item)) check_label_cut(*label);
    // A faded-out item has no readable text, but its pressable rectangle has already been checked
    // above: fading does not excuse a control outside the window.
    if (item.get_final_modulate().a > 0.01f) check_texts(item, to_screen);
  }

  void check_area(const engine::Area2D& area) {
    for (int i = 0; i < area.get_child_count(); ++i) {
      auto* shape = dynamic_cast<const engine::CollisionPolygon2D*>(area.get_child(i));
      if (!shape || shape->get_polygon().empty()) continue;
      const Transform2D t = shape->get_global_transform_with_canvas();
      // Starts at the first corner with no size, so that the bounds grow from the polygon and not
      // from the origin; this is why empty polygons are skipped first.
      Rect2 r(t.xform(shape->get_polygon()[0]), Vector2());
      for (Vector2 p : shape->get_polygon()) r = r.expand(t.xform(p));
      // The exact window decides whether the area counts, the widened one whether it fits: in a
      // window 1280 wide, a right edge at 1280.4 passes and one at 1281 is a fault.
      if (window_.intersects(r)) expect_inside(area, "pressable area", r);
    }
  }

  void check_label_cut(const engine::Label& label) {
    if (!label.is_clipping_text() || label.get_text().empty()) return;
    const std::shared_ptr<engine::Font> font = label.get_theme_font();
    if (!font) return;
    const double size = label.get_theme_font_size();
    const std::vector<std::string> lines = label.get_lines();
    for (const std::string& line : lines)
      if (font->get_string_width(line, size) > label.get_size().x + 1.0)
        fault(label, "cuts \"" + line + "\" at its right edge");
    // Half a font height of slack: three lines of 20 with a font height of 18 pass in a label 51
    // high and fail below that.
    if (lines.size() * label.get_line_height() > label.get_size().y + font->get_height(size) * 0.5)
      fault(label, "cuts lines of \"" + label.get_text() + "\" at its bottom");
  }

  void check_texts(const engine::CanvasItem& item, const Transform2D& to_screen) {
    std::vector<DrawnText> drawn;
    Transform2D local;
    for (const DrawCommand& c : item.get_draw_list().commands()) {
      // A set transform replaces the one before it and holds for the commands that follow, so it
      // must be taken up before the filters below skip the command.
      if (c.kind == DrawCommand::Kind::SET_TRANSFORM) local = c.transform;
      if (c.kind != DrawCommand::Kind::STRING || c.color.a <= 0.01f) continue;
      if (c.text.find_first_not_of(" \t\n") == std::string::npos) continue;
      const std::shared_ptr<engine::Font> font = c.font ? c.font : engine::default_ui_font();
      if (!font || c.points.empty()) continue;
      const double width = font->get_string_width(c.text, c.font_size);
      double x = c.points[0].x;
      if (c.max_width > 0 && c.alignment == engine::HorizontalAlignment::CENTER)
        x += (c.max_width - width) / 2;
      if (c.max_width > 0 && c.alignment == engine::HorizontalAlignment::RIGHT)
        x += c.max_width - width;
      const double ascent = font->get_ascent(c.font_size);
      // The point lies on the baseline: y 100 with ascent 12 and descent 4 gives a box from 88 to
      // 104.
      const Rect2 box(x, c.points[0].y - ascent, width, ascent + font->get_descent(c.font_size));
      const Transform2D t = to_screen * local;
      const std::string what = "text \"" + c.text + "\"";
      expect_inside(item, what, engine::transformed_bounds(t, box));
      // The square root of the area factor gives one scale for uneven stretching (2 by 0.5 counts
      // as 1), and the absolute value keeps mirrored items from a negative root.
      const double scale = std::sqrt(std::fabs(t.determinant()));
      drawn.push_back({c.text, engine::transformed_bounds(t, ink_box(*font, c, scale))});
      const double pixels = c.font_size * scale;
      if (pixels < MIN_TEXT_PIXELS)
        fault(item, what + " drawn " + std::to_string(pixels) + " pixels high");
    }
    // Runs after the loop because overlaps can be judged only once all the node's texts are known.
    if (auto* plaques = dynamic_cast<const engine::ScreenPlaques*>(&item))
      for (const std::string& f : plaque_text_faults(plaques->get_screen_plaque_rects(), drawn))
        fault(item, f);
  }

  // Must stay declared before inside_, which is initialised from it.
  const Rect2 window_;
  const Rect2 inside_;
};

}  // namespace

std::vector<std::string> plaque_text_faults(const std::vector<Rect2>& plaques,
                                            const std::vector<DrawnText>& texts) {
  auto on = [&](size_t plaque, size_t text) {
    return plaques[plaque].has_point(texts[text].box.get_center());
  };
  std::vector<std::string> out;
  auto said = [](const DrawnText& t) { return "text \"" + t.text + "\" at " + describe(t.box); };
  for (size_t i = 0; i < texts.size(); ++i) {
    // The smallest plaque under the text is the one it is written on.
    int own = -1;
    // The strict comparison keeps the earlier plaque when areas are equal.
    for (size_t p = 0; p < plaques.size(); ++p)
      if (on(p, i) && (own < 0 || plaques[p].get_area() < plaques[own].get_area())) own = int(p);
    // No overlap is missed by this: a text whose centre is on no plaque cannot share one.
    if (own < 0) continue;
    if (!plaques[own].grow(EDGE_TOLERANCE).encloses(texts[i].box))
      out.push_back(said(texts[i]) + " leaves its plaque at " + describe(plaques[own]));
    // A button's label and its panel's title share the panel: neither may
    // cover the other.
    for (size_t j = i + 1; j < texts.size(); ++j) {
      bool shared = false;
      // Any common plaque counts, not just the smallest one under each text.
      for (size_t p = 0; p < plaques.size() && !shared; ++p) shared = on(p, i) && on(p, j);
      if (!shared) continue;
      // Each box gives up 0.25 a side, so boxes overlapping by 0.4 come apart by 0.1 and pass.
      const Rect2 a = texts[i].box.grow(-EDGE_TOLERANCE / 2);
      const Rect2 b = texts[j].box.grow(-EDGE_TOLERANCE / 2);
      if (a.intersects(b)) out.push_back(said(texts[i]) + " overlaps " + said(texts[j]));
    }
  }
  return out;
}

std::vector<std::string> find_faults(const engine::SceneTree& tree) {
  Walker walker(tree);
  walker.walk(tree.get_root(), true);
  return walker.faults;
}

}  // namespace vellicor::screen_fit
