/*
 * Turns a list of action ids into a grid of square buttons, draws them, and reports presses and
 * hovers by action id. The id list drives the rest: its length sets the button count, the panel
 * size and the rects, and a button index is looked up in it when a signal goes out. The inert and
 * busy flags stand between the base bar's button signals and this bar's action signals, and also
 * set how faded the bar looks. _ready connects the two sets of signals and loads the icons.
 */
#include "combat_ui/combat_action_bar.h"

#include <algorithm>

#include "engine/core/math.h"
#include "engine/core/text.h"
#include "engine/image/image.h"
#include "engine/render/resource_loader.h"
#include "engine/render/texture.h"

namespace vellicor {

using engine::Color;
using engine::Rect2;
using engine::Vector2;

namespace {

// The texts of one action as pointers to string literals, so a row owns nothing;
// get_action_description copies them into strings.
struct ActionRow {
  const char* id;
  const char* title;
  const char* cost;
  const char* target;
  const char* body;
};

// Searched from the top by id. An action without a row still works, with a title made from its id.
const ActionRow ACTION_DESCRIPTIONS[] = {
    {"stride", "Stride", "1 Action", "Movement",
     "Move across the tactical grid up to your Speed. This movement can draw reactions from foes "
     "with the right ability."},
    {"step", "Step", "1 Action", "Adjacent tile",
     "Move carefully 5 feet to a nearby tile. This movement avoids movement reactions."},
    {"strike", "Strike", "1 Action", "One enemy",
     "Make a weapon attack against a target. Follow-up attacks this turn become harder to land."},
    {"demoralize", "Demoralize", "1 Action", "One enemy",
     "Rattle a foe with a threat or display. A strong result leaves them frightened and easier to "
     "pressure."},
    {"trip", "Trip", "1 Action", "One enemy",
     "Hook, sweep, or shove a target off balance. Success knocks them prone for the next "
     "follow-up."},
};

// Stride and step have no picture here and are drawn as sketches. An entry added here is loaded
// and drawn without further changes.
const std::map<std::string, std::string> ACTION_ICON_PATHS = {
    {"strike", "assets/generated/combat/actions/action_strike.png"},
    {"demoralize", "assets/generated/combat/actions/action_demoralize.png"},
    {"trip", "assets/generated/combat/actions/action_trip.png"},
};

// The alpha is set at each use in draw_action_cell.
const Color CELL_INK(0.1, 0.065, 0.035);
// How far an inert bar fades, and a busy one.
constexpr double INERT_ALPHA = 0.4;
constexpr double BUSY_ALPHA = 0.6;
const Color SKETCH_INK(0.15, 0.1, 0.06, 0.48);
const Color SKETCH_DARK(0.08, 0.05, 0.03);
constexpr double SKETCH_DARK_LIGHT_ALPHA = 0.58;
constexpr double SKETCH_DARK_HEAVY_ALPHA = 0.62;

// Columns and rows of the grid for n buttons (0 columns for none).
struct Grid {
  int columns = 0;
  int rows = 0;
};

// Fills columns first: 3 buttons give 3 columns and 1 row, 7 give 5 columns and (7 + 4) / 5 = 2
// rows. Zero must return early, or the row count would divide by 0 columns.
Grid grid_for(int n) {
  if (n <= 0) return {};
  Grid g;
  g.columns = std::min(n, CombatActionBar::ACTION_GRID_MAX_COLUMNS);
  g.rows = (n + g.columns - 1) / g.columns;
  return g;
}

// There is one gap fewer than cells: 5 cells take 5 * 52 + 4 * 14 = 316.
double grid_extent(int cells) {
  return cells * CombatActionBar::ACTION_BUTTON_SIZE +
         (cells - 1) * CombatActionBar::ACTION_BUTTON_GAP;
}

}  // namespace

CombatActionBar::CombatActionBar() : CombatActionBar("CombatActionBar") {}

// The base bar gets its size and gap from the same constants get_button_rects lays out with, so
// the two agree.
CombatActionBar::CombatActionBar(std::string name) : ParchmentButtonBar(std::move(name)) {
  set_button_size(ACTION_BUTTON_SIZE);
  set_button_gap(ACTION_BUTTON_GAP);
  apply_action_ids({std::begin(DEFAULT_ACTION_IDS), std::end(DEFAULT_ACTION_IDS)});
}

void CombatActionBar::set_action_ids(const engine::Array& action_ids) {
  std::vector<std::string> ids;
  for (int64_t i = 0; i < action_ids.size(); ++i) ids.push_back(action_ids[i].stringify());
  apply_action_ids(std::move(ids));
}

void CombatActionBar::set_action_ids(const std::vector<std::string>& action_ids) {
  apply_action_ids(action_ids);
}

// Both setters and the constructor end here. Ids are stripped before the empty check, so an entry
// of blanks is dropped and later buttons move up one index.
void CombatActionBar::apply_action_ids(std::vector<std::string> ids) {
  action_ids_.clear();
  for (const std::string& raw : ids) {
    std::string id = engine::strip(raw);
    if (!id.empty()) action_ids_.push_back(std::move(id));
  }
  // Counted from the filtered list, not from ids, or there would be buttons without an action.
  set_button_count(int(action_ids_.size()));
  set_panel_size(action_grid_panel_size(int(action_ids_.size())));
  // A state index past the new list would name no button.
  const int n = int(action_ids_.size());
  if (_hovered_button_index >= n) _hovered_button_index = -1;
  if (_pressed_button_index >= n) _pressed_button_index = -1;
  queue_redraw();
}

// Index -1, which stands for no button, gives "", so a hover index can be passed in unchecked.
std::string CombatActionBar::action_id_for_button(int button_index) const {
  if (button_index < 0 || button_index >= int(action_ids_.size())) return "";
  return action_ids_[size_t(button_index)];
}

std::string CombatActionBar::get_hovered_action_id() const {
  return action_id_for_button(get_hovered_button_index());
}

ActionDescription CombatActionBar::get_action_description(const std::string& action_id) {
  ActionDescription d;
  if (action_id.empty()) return d;
  d.action_id = action_id;
  for (const ActionRow& row : ACTION_DESCRIPTIONS) {
    if (action_id != row.id) continue;
    d.title = row.title;
    d.cost = row.cost;
    d.target = row.target;
    d.body = row.body;
    return d;
  }
  // Cost, target and body stay empty for an action without a row.
  d.title = engine::capitalize_words(action_id);
  return d;
}

std::map<std::string, std::string> CombatActionBar::get_action_icon_paths() {
  return ACTION_ICON_PATHS;
}

bool CombatActionBar::has_action_icon(const std::string& action_id) const {
  return action_icons_.count(action_id) > 0;
}

// One row of 5 needs 316 + 40 = 356 across and 52 + 32 = 84 down. Three buttons need 184 + 40 =
// 224, which is under the minimum, so the panel stays 236 wide.
Vector2 CombatActionBar::action_grid_panel_size(int count) {
  const Grid g = grid_for(count);
  if (g.columns == 0) return ACTION_GRID_MIN_PANEL_SIZE;
  return Vector2(std::max(double(ACTION_GRID_MIN_PANEL_SIZE.x),
                          grid_extent(g.columns) + 2 * ACTION_GRID_PADDING.x),
                 std::max(double(ACTION_GRID_MIN_PANEL_SIZE.y),
                          grid_extent(g.rows) + 2 * ACTION_GRID_PADDING.y));
}

// The rects come row by row in the order of the ids, so a rect's place in the vector is its button
// index; _draw relies on that.
std::vector<Rect2> CombatActionBar::get_button_rects() {
  const int n = int(action_ids_.size());
  const Vector2 size = action_grid_panel_size(n);
  // Restores the grid's own size if the panel was resized elsewhere, because the rects below are
  // worked out from it.
  if (get_panel_size() != size) set_panel_size(size);
  const Grid g = grid_for(n);
  std::vector<Rect2> rects;
  if (g.columns == 0) return rects;
  rects.reserve(size_t(n));
  const double step = ACTION_BUTTON_SIZE + ACTION_BUTTON_GAP;
  // Centres the rows, then moves them down by 10: one row in a panel 84 high starts at (84 - 52) /
  // 2 + 10 = 26.
  const double top = (size.y - grid_extent(g.rows)) / 2 + ACTION_GRID_VERTICAL_OFFSET;
  for (int r = 0; r < g.rows; ++r) {
    // For 7 buttons row 0 holds min(5, 7) = 5 and row 1 holds min(5, 7 - 5) = 2.
    const int in_row = std::min(g.columns, n - r * g.columns);
    for (int c = 0; c < in_row; ++c)
      rects.emplace_back(ACTION_GRID_PADDING.x + c * step, top + r * step, ACTION_BUTTON_SIZE,
                         ACTION_BUTTON_SIZE);
  }
  return rects;
}

void CombatActionBar::_ready() {
  ParchmentButtonBar::_ready();
  load_action_icons();
  // The checks keep a repeated _ready from adding a second connection.
  if (!button_pressed.is_connected(this, &CombatActionBar::on_button_pressed))
    button_pressed.connect(this, &CombatActionBar::on_button_pressed);
  if (!button_hovered.is_connected(this, &CombatActionBar::on_button_hovered))
    button_hovered.connect(this, &CombatActionBar::on_button_hovered);
}

void CombatActionBar::load_action_icons() {
  // The pictures are optional content: a missing or undecodable file leaves
  // the action with its drawn sketch, without a message.
  for (const auto& [id, path] : ACTION_ICON_PATHS) {
    // Icons already loaded are kept, so another call reads just those still missing.
    if (action_icons_.count(id) || !engine::ResourceLoader::exists(path)) continue;
    engine::ImageResult loaded = engine::load_image_file(engine::ResourceLoader::resolve(path));
    if (!loaded.ok || loaded.image.get_width() < 1 || loaded.image.get_height() < 1) continue;
    auto texture = engine::ImageTexture::create_from_image(loaded.image);
    texture->set_path(path);
    action_icons_[id] = texture;
  }
  queue_redraw();
}

// Hover and press are cleared in both directions, so a bar that wakes lights no button until the
// pointer is tracked again.
void CombatActionBar::set_inert(bool inert) {
  if (inert == inert_) return;
  inert_ = inert;
  const bool was_hovered = _hovered_button_index >= 0;
  _hovered_button_index = -1;
  _pressed_button_index = -1;
  apply_rest_look();
  // Sent from here because on_button_hovered stays silent once inert_ is set; without it a
  // listener would go on showing the last action.
  if (inert && was_hovered) action_hovered.emit("");
}

// Unlike set_inert this keeps the hover, since a busy bar still describes its actions; just the
// press is dropped.
void CombatActionBar::set_busy(bool busy) {
  if (busy == busy_) return;
  busy_ = busy;
  _pressed_button_index = -1;
  apply_rest_look();
}

void CombatActionBar::apply_rest_look() {
  // Inert is tested first, so a bar that is both shows 0.4. If inert ends while busy lasts, it
  // goes to 0.6, not to full strength.
  set_modulate(Color(1, 1, 1, inert_ ? INERT_ALPHA : busy_ ? BUSY_ALPHA : 1.0));
  queue_redraw();
}

void CombatActionBar::_unhandled_input(const engine::InputEvent& event) {
  // A busy bar takes this path too; its presses are stopped later, in on_button_pressed.
  if (!inert_) return ParchmentButtonBar::_unhandled_input(event);
  // Resting, the bar tracks no hover and presses nothing, but still holds a
  // press on a button so that it reaches nothing behind the bar.
  Vector2 at, local;
  if (classify_parchment_pointer(event, at) != ParchmentPointer::PRESS) return;
  // screen_point_to_local fills in local, so it has to run before the button test. A press that
  // hits no button is left unconsumed.
  if (screen_point_to_local(at, local) && button_index_at(local) >= 0) consume_input_event();
}

void CombatActionBar::on_button_pressed(int button_index) {
  // A press while busy is held, not queued: the player sees the bar wake
  // when the dice have shown their faces and presses again.
  if (inert_ || busy_) {
    // Clears the mark so that the cell is not drawn as pressed for a request that was refused.
    _pressed_button_index = -1;
    queue_redraw();
    return;
  }
  const std::string id = action_id_for_button(button_index);
  if (!id.empty()) action_requested.emit(id);
}

void CombatActionBar::on_button_hovered(int button_index) {
  if (inert_) return;
  // Index -1 goes out as "", which tells listeners that no button is hovered.
  action_hovered.emit(action_id_for_button(button_index));
}

void CombatActionBar::_draw() {
  const std::vector<Rect2> rects = get_button_rects();
  for (size_t i = 0; i < rects.size(); ++i) {
    // The cell comes first so that its wash lies under the icon.
    draw_action_cell(rects[i], int(i));
    draw_action_icon(rects[i], action_id_for_button(int(i)));
  }
}

// Resting values are the default and a state raises them. A button can be pressed and hovered at
// once; pressed is tested first so that its stronger look wins.
void CombatActionBar::draw_action_cell(Rect2 rect, int button_index) {
  double ink_alpha = 0.3, wash_alpha = 0.0, border = 1.5;
  if (inert_) {
    // Resting: the pointer lights nothing.
  } else if (button_index == _pressed_button_index) {
    ink_alpha = 0.44, wash_alpha = 0.16, border = 2.5;
  } else if (button_index == _hovered_button_index) {
    ink_alpha = 0.38, wash_alpha = 0.09, border = 2.0;
  }
  // A resting cell has a wash of 0 and gets no fill, just its border and rules.
  if (wash_alpha > 0) draw_rect(rect, CELL_INK.with_alpha(wash_alpha));
  draw_rect(rect, CELL_INK.with_alpha(ink_alpha), false, border, true);
  const Color rule = CELL_INK.with_alpha(0.12);
  const Vector2 p = rect.position, e = rect.end();
  // Two faint rules 11 in from top and bottom; in a cell of 52 they lie 30 apart.
  draw_line(Vector2(p.x + 7, p.y + 11), Vector2(e.x - 7, p.y + 11), rule, 1.0);
  draw_line(Vector2(p.x + 7, e.y - 11), Vector2(e.x - 7, e.y - 11), rule, 1.0);
}

void CombatActionBar::draw_action_icon(Rect2 rect, const std::string& action_id) {
  const Vector2 centre = rect.get_center();
  auto it = action_icons_.find(action_id);
  if (it != action_icons_.end()) {
    // A picture of 44 in a cell of 52 leaves a margin of 4 on each side.
    const double half = ACTION_ICON_DRAW_SIZE / 2;
    draw_texture_rect(
        it->second,
        Rect2(centre.x - half, centre.y - half, ACTION_ICON_DRAW_SIZE, ACTION_ICON_DRAW_SIZE),
        false, Color(1, 1, 1, ACTION_ICON_FADE_ALPHA));
    return;
  }
  // The result is ignored: an id with neither picture nor sketch leaves an empty cell.
  draw_action_sketch(centre, action_id);
}

// Points are offsets from the cell's centre with y growing downwards, so at(13, -15) lies up and
// to the right. Later strokes cover earlier ones.
bool CombatActionBar::draw_action_sketch(Vector2 c, const std::string& action_id) {
  auto at = [c](double x, double y) { return Vector2(c.x + x, c.y + y); };
  auto line = [&](Vector2 a, Vector2 b, Color color, double width) {
    draw_line(a, b, color, width, true);
  };
  auto arc = [&](Vector2 centre, double radius, double from, double to, int points, Color color,
                 double width) { draw_arc(centre, radius, from, to, points, color, width, true); };
  const Color dark_light = SKETCH_DARK.with_alpha(SKETCH_DARK_LIGHT_ALPHA);
  const Color dark_heavy = SKETCH_DARK.with_alpha(SKETCH_DARK_HEAVY_ALPHA);
  const double tau = engine::TAU, pi = engine::PI;
  if (action_id == "strike") {
    // A blade with its guard.
    line(at(-12, 13), at(13, -15), dark_light, 6);
    // Follows the same path as the 6 wide dark stroke below it, so 1.5 of that stroke shows on
    // either side as an edge.
    line(at(-12, 13), at(13, -15), SKETCH_INK, 3);
    line(at(-15, 3), at(-4, 14), SKETCH_INK, 3);
  } else if (action_id == "stride") {
    // Two footprints and an arrow.
    arc(at(-10, -2), 7, 0.2, tau - 0.9, 14, dark_light, 2.4);
    // Like the first footprint, this ring is left open by 0.2 + 0.9 = 1.1 radians.
    arc(at(9, 8), 7, 0.2, tau - 0.9, 14, SKETCH_INK, 2.4);
    line(at(-2, -8), at(12, -14), SKETCH_INK, 2.2);
    line(at(12, -14), at(8, -6), SKETCH_INK, 2.2);
  } else if (action_id == "step") {
    // One footprint and a short arrow.
    arc(at(-7, 5), 7, 0.15, tau - 0.85, 14, dark_light, 2.4);
    line(at(4, 7), at(15, -5), SKETCH_INK, 2.4);
    line(at(15, -5), at(8, -5), SKETCH_INK, 2.4);
    line(at(15, -5), at(15, 2), SKETCH_INK, 2.4);
  } else if (action_id == "demoralize") {
    // A shout.
    arc(at(-7, 2), 8, -0.8, 0.8, 10, SKETCH_INK, 3);
    // Shares its centre with the arc of radius 8, so the two look like waves spreading from one
    // point.
    arc(at(-7, 2), 14, -0.65, 0.65, 10, SKETCH_INK, 2);
    draw_circle(at(-15, 2), 4, dark_heavy, true, -1.0, true);
    line(at(-1, -10), at(11, -16), SKETCH_INK, 2.2);
    line(at(2, 0), at(17, 0), SKETCH_INK, 2.2);
    line(at(-1, 10), at(11, 16), SKETCH_INK, 2.2);
  } else if (action_id == "trip") {
    // A leg swept over the ground.
    line(at(-17, 12), at(17, 12), dark_heavy, 4);
    line(at(-11, -11), at(4, 9), SKETCH_INK, 4);
    line(at(4, 9), at(18, 2), SKETCH_INK, 4);
    arc(at(-1, 7), 16, pi + 0.15, tau - 0.1, 16, SKETCH_INK, 2.3);
  } else {
    return false;
  }
  return true;
}

}  // namespace vellicor
