/*
 * Draws the route, key, boss marker, padlocks, room names and player over the dungeon view, in
 * screen coordinates. Each frame _process() compares a snapshot of the view's state with the one
 * last drawn and asks for a redraw only when they differ. _draw() takes the new snapshot into
 * drawn_, and the drawing methods use its transform and window size. They also share marked_,
 * which the key, boss and lock drawing fills and the label drawing reads, so labels must come
 * after both.
 */
#include "dungeon_ui/dungeon_view_marks.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "dungeon/dungeon_view_rules.h"
#include "dungeon_ui/dungeon_view_palette.h"
#include "dungeon_ui/post_apoc_dungeon_view.h"
#include "engine/render/font.h"
#include "engine/render/font_finder.h"
#include "engine/scene/viewport.h"

namespace vellicor {

using engine::Color;
using engine::Rect2;
using engine::Vector2;
using engine::Vector2i;
namespace rules = dungeon_view;

namespace {

constexpr double TAU = 2 * std::numbers::pi;
// World sizes, as the view's own drawing has them.
constexpr double NAME_SIZE = 14, THREAT_SIZE = 10, THREAT_DROP = 17;
constexpr double LABEL_BOX_WIDTH = 148;
// The -74 is half of LABEL_BOX_WIDTH, which puts the box's middle on the anchor point; the two
// must change together.
constexpr Vector2 LABEL_OFFSET(-74, -18);
constexpr double PLAYER_RADIUS = 10;
constexpr int LABEL_RIM = 3;
constexpr Color LABEL_RIM_COLOR(0.067, 0.082, 0.075, 0.85);
// The route overlay's world width and its alpha.
constexpr double ROUTE_WIDTH = 4, ROUTE_ALPHA = 0.28;

// Adds half of a 32-pixel cell, so the result is the centre only while CELL_SIZE is 32: cell (2,
// 3) then gives (80, 112).
Vector2 cell_center(Vector2i cell) {
  return Vector2(double(cell.x) * rules::CELL_SIZE + 16.0,
                 double(cell.y) * rules::CELL_SIZE + 16.0);
}
Color with_alpha(Color c, double a) {
  c.a = float(a);
  return c;
}

}  // namespace

DungeonViewMarks::DungeonViewMarks() : DungeonViewMarks("DungeonViewMarks") {}
DungeonViewMarks::DungeonViewMarks(std::string name) : Node2D(std::move(name)) {}

// Searches all ancestors, because the marks sit under a canvas layer and not directly under the
// view. Gives null outside a view, which callers check for.
PostApocDungeonView* DungeonViewMarks::get_view() const {
  for (engine::Node* n = get_parent(); n; n = n->get_parent())
    if (auto* view = dynamic_cast<PostApocDungeonView*>(n)) return view;
  return nullptr;
}

double DungeonViewMarks::get_mark_scale() const {
  const PostApocDungeonView* view = get_view();
  const double zoom = view ? view->get_global_transform_with_canvas().get_scale().x : 1.0;
  // Marks grow with the zoom, but once it falls below MIN_MARK_SCALE they hold their size while
  // the map goes on shrinking.
  return std::max(zoom, MIN_MARK_SCALE);
}

// Collects the state whose change calls for a redraw. Anything new that the drawing depends on has
// to be added here, or a change in it will not show until something else triggers a redraw.
// Without a view the default key is returned.
DungeonViewMarks::Key DungeonViewMarks::current_key() const {
  Key k;
  const PostApocDungeonView* view = get_view();
  if (!view) return k;
  k.to_screen = view->get_global_transform_with_canvas();
  if (const engine::Viewport* v = get_viewport()) k.window = v->get_visible_rect().size;
  k.hud = view->get_hud_screen_rect();
  k.has_layout = view->get_layout() != nullptr;
  // A layout is told apart by its seed; has_layout separates having none from a layout whose seed
  // is itself -1.
  k.seed = k.has_layout ? view->get_layout()->seed : -1;
  k.player = view->get_player_cell();
  k.has_key = view->has_access_key();
  k.labels = view->show_room_labels;
  k.route = view->show_route_overlay;
  k.marker = view->enable_player_marker;
  return k;
}

void DungeonViewMarks::_ready() {
  set_process(true);
}

void DungeonViewMarks::_process(double) {
  if (!(current_key() == drawn_)) queue_redraw();
}

void DungeonViewMarks::_draw() {
  // Comes before the early return, so that with no layout the snapshots still match and _process()
  // does not ask for a redraw every frame. The helpers below read drawn_ as well.
  drawn_ = current_key();
  // Cleared before the early return too, so marks of a layout that has gone do not linger in the
  // lists.
  placed_.clear();
  locks_.clear();
  marked_.clear();
  const PostApocDungeonView* view = get_view();
  if (!view || !view->get_layout()) return;
  const double scale = get_mark_scale();
  // Later calls paint over earlier ones: the route lies at the bottom and the player on top.
  if (view->show_route_overlay) draw_route(*view);
  draw_key_and_boss(*view, scale);
  draw_locks(*view, scale);
  if (view->show_room_labels) draw_room_labels(*view, scale);
  if (view->enable_player_marker) draw_player(*view, scale);
}

// Each connection's cells, centre to centre, at the zoom's width but never
// thinner than a line the eye finds.
void DungeonViewMarks::draw_route(const PostApocDungeonView& view) {
  const double zoom = view.get_global_transform_with_canvas().get_scale().x;
  const double width = std::max(ROUTE_WIDTH * zoom, MIN_ROUTE_PIXELS);
  const bool has_key = view.has_access_key();
  std::vector<Vector2> points;
  for (const DungeonConnection& connection : view.get_layout()->connections) {
    if (connection.path.size() < 2) continue;
    points.clear();
    for (Vector2i cell : connection.path)
      points.push_back(drawn_.to_screen.xform(cell_center(cell)));
    // Loop is tested first, so a locked loop keeps the loop colour. Other locked connections
    // change to the ordinary route colour once the key is held.
    const Color color = connection.loop                 ? rules::COLOR_ROUTE_LOOP
                        : connection.locked && !has_key ? rules::COLOR_LOCKED
                                                        : rules::COLOR_ROUTE;
    draw_polyline(points, with_alpha(color, ROUTE_ALPHA), width, true);
  }
}

// The access key, until it is taken, and the boss room's marker, at the
// marks' scale about their cells' centres.
void DungeonViewMarks::draw_key_and_boss(const PostApocDungeonView& view, double scale) {
  const Rect2 window(Vector2(), drawn_.window);
  for (const DungeonMarker& marker : view.get_layout()->markers) {
    const bool key = marker.kind == "key" && !view.has_access_key();
    if (!key && marker.kind != "boss_spawn") continue;
    const Vector2 q = drawn_.to_screen.xform(cell_center(marker.cell));
    // The margin is wider than either mark's reach, so one half across the window's edge is still
    // drawn. Marks further out are skipped before they enter marked_ and do not push labels about.
    if (!window.grow(24 * scale).has_point(q)) continue;
    // The rectangles cover what is drawn below. The key runs from the bow's left edge at -4 - 6 =
    // -10 to the shaft's end at 12; the boss ring reaches 15 plus half its line width of 2, which
    // is 16.
    marked_.push_back(key ? Rect2(q + Vector2(-10, -6) * scale, Vector2(22, 12) * scale)
                          : Rect2(q - Vector2(16, 16) * scale, Vector2(32, 32) * scale));
    if (key) {
      const Vector2 bow = q - Vector2(4, 0) * scale;
      draw_circle(bow, 6 * scale, with_alpha(rules::COLOR_KEY, 0.92));
      // The small dark disc over the larger one makes the hole in the key's bow.
      draw_circle(bow, 2.5 * scale, dungeon_view::hex_rgb(0x302917));
      draw_line(q + Vector2(2, 0) * scale, q + Vector2(12, 0) * scale, rules::COLOR_KEY, 4 * scale);
      draw_line(q + Vector2(8, 0) * scale, q + Vector2(8, 5) * scale, rules::COLOR_KEY, 3 * scale);
    } else {
      draw_circle(q, 11 * scale, with_alpha(rules::COLOR_BOSS, 0.86));
      draw_arc(q, 15 * scale, 0, TAU, 20, rules::COLOR_BOSS, 2 * scale);
    }
  }
}

// Names centred over the left edge of each room's centre cell, as the view
// sets them in world pixels, with the threat line below.
void DungeonViewMarks::draw_room_labels(const PostApocDungeonView& view, double scale) {
  const std::shared_ptr<engine::Font> font = engine::default_ui_font();
  if (!font) return;
  Rect2 free_area(Vector2(), drawn_.window);
  // Labels may use only the strip below the head-up display. If the display is taller than the
  // window, the strip's height is held at 0 and no label fits.
  if (drawn_.hud.size.y > 0) {
    const double top = drawn_.hud.end().y;
    free_area = Rect2(0, top, drawn_.window.x, std::max(0.0, double(drawn_.window.y) - top));
  }
  const double name_size = NAME_SIZE * scale, threat_size = THREAT_SIZE * scale;
  const double box = LABEL_BOX_WIDTH * scale;
  for (const DungeonRoom& room : view.get_layout()->rooms) {
    const Vector2 cell(room.center_cell.x * rules::CELL_SIZE,
                       room.center_cell.y * rules::CELL_SIZE);
    const Vector2 at = drawn_.to_screen.xform(cell) + LABEL_OFFSET * scale;
    const std::string name =
        room.display_name.empty() ? PostApocDungeonView::UNKNOWN_ROOM_NAME : room.display_name;
    const std::string threat =
        room.threat_tier > 0 ? "THREAT " + std::to_string(room.threat_tier) : std::string();
    const double centre = at.x + box / 2;
    // Overlap is tested with the measured width of the wider line, not with the box, so short
    // names can stand closer together.
    double width = font->get_string_width(name, name_size);
    double bottom = at.y + font->get_descent(name_size);
    if (!threat.empty()) {
      width = std::max(width, font->get_string_width(threat, threat_size));
      bottom = at.y + THREAT_DROP * scale + font->get_descent(threat_size);
    }
    const double top = at.y - font->get_ascent(name_size);
    Rect2 rect(centre - width / 2, top, width, bottom - top);
    // A label over the key, the boss's marker or a padlock stands above it
    // instead.
    Vector2 baseline = at;
    for (const Rect2& mark : marked_) {
      if (!rect.grow(LABEL_GAP).intersects(mark)) continue;
      // Moves the label's bottom to LABEL_GAP above the mark's top: with the bottom at 100 and the
      // mark's top at 90, it rises by 10 plus the gap. The rectangle and the baseline move by the
      // same amount, so the tests below match where the text is drawn.
      const double lift = rect.end().y + LABEL_GAP - mark.position.y;
      rect.position.y -= lift;
      baseline.y -= lift;
    }
    // Tested after the lifting, which may have pushed the label under the display. A label that
    // does not fit whole is dropped, not clipped.
    if (!free_area.encloses(rect)) continue;
    // Rooms earlier in the layout's list win a contested spot, and a dropped label takes up no
    // space.
    const bool crowded = std::any_of(placed_.begin(), placed_.end(), [&](const PlacedLabel& p) {
      return p.rect.grow(LABEL_GAP).intersects(rect);
    });
    if (crowded) continue;
    placed_.push_back({room.id, rect, name_size});
    // A dark rim keeps the ink readable over the stone art.
    draw_string(font, baseline, name, engine::HorizontalAlignment::CENTER, box, name_size,
                rules::COLOR_TEXT, LABEL_RIM, LABEL_RIM_COLOR);
    if (!threat.empty())
      draw_string(font, baseline + Vector2(0, THREAT_DROP * scale), threat,
                  engine::HorizontalAlignment::CENTER, box, threat_size, rules::COLOR_TEXT_DIM,
                  LABEL_RIM, LABEL_RIM_COLOR);
  }
}

// A padlock over every door still sealed, so a lock reads apart from an
// open door at any zoom; drawn before the labels, which keep clear of it.
void DungeonViewMarks::draw_locks(const PostApocDungeonView& view, double scale) {
  const DungeonLayout& layout = *view.get_layout();
  const Color iron = dungeon_view::hex_rgb(0x2a211a);
  const Rect2 window(Vector2(), drawn_.window);
  for (const DungeonConnection& connection : layout.connections) {
    // Each end is asked for its own door, so one connection can show two padlocks.
    for (rules::ConnectionEnd end : {rules::ConnectionEnd::FROM, rules::ConnectionEnd::TO}) {
      const std::optional<rules::DoorDrawing> door =
          rules::connection_door(layout, connection, end, view.has_access_key());
      if (!door || !door->locked) continue;
      const Vector2 c = drawn_.to_screen.xform(door->rect.get_center());
      if (!window.grow(24 * scale).has_point(c)) continue;
      locks_.push_back(c);
      // Bounds of the padlock with its rim. The body, grown by 1.2, spans -8.2 to 8.2 across and
      // ends at 8 + 1.2 = 9.2; the shackle's top is -3 - 4.5 - 1.6 = -9.1, which makes the height
      // 18.3.
      marked_.push_back(Rect2(c + Vector2(-8.2, -9.1) * scale, Vector2(16.4, 18.3) * scale));
      const Rect2 body(c + Vector2(-7, -3) * scale, Vector2(14, 11) * scale);
      // With y pointing down, the angles from pi to TAU trace the upper half circle. The body is
      // drawn afterwards and covers the shackle's feet.
      draw_arc(c + Vector2(0, -3) * scale, 4.5 * scale, std::numbers::pi, TAU, 12, iron,
               3.2 * scale, true);
      draw_rect(body.grow(1.2 * scale), iron);
      draw_rect(body, rules::COLOR_LOCKED);
      draw_circle(c + Vector2(0, 1.6) * scale, 1.6 * scale, iron);
      draw_line(c + Vector2(0, 2) * scale, c + Vector2(0, 5.5) * scale, iron, 1.4 * scale);
    }
  }
}

// The player is not entered in marked_, so labels do not move aside for it; it is simply drawn
// over them.
void DungeonViewMarks::draw_player(const PostApocDungeonView& view, double scale) {
  const Vector2i cell = view.get_player_cell();
  const Vector2 p = drawn_.to_screen.xform(cell_center(cell));
  draw_circle(p + Vector2(3, 4) * scale, 12 * scale, Color::from_hex("00000066"));
  draw_circle(p, PLAYER_RADIUS * scale, rules::COLOR_PLAYER);
  draw_arc(p, 13 * scale, 0, TAU, 24, dungeon_view::hex_rgb(0xfff7c0), 2 * scale);
  // Read when drawn: the tick turns only between redraws.
  const double angle = 0.002 * double(view.msec_clock());
  draw_line(p, p + Vector2(std::cos(angle), std::sin(angle)) * (7.0 * scale),
            dungeon_view::hex_rgb(0x4f4221), 2 * scale);
}

}  // namespace vellicor
