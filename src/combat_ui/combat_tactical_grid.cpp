/*
 * Fits a board of whole-pixel square tiles into the stage rectangle, then answers tile and point
 * queries and draws from that one layout. Settings are read when the layout is computed, so
 * columns, rows, padding and head room have to be in place before set_stage_rect, and placements
 * have to be set after it, because they store finished centres. Queries without an answer give the
 * infinite point or (-1, -1) instead of failing. Changes made through the setters queue a redraw;
 * drawing reads the stored state and alters none of it.
 */
#include "combat_ui/combat_tactical_grid.h"

#include <algorithm>
#include <cmath>

#include "combat/combat_encounter_state.h"
#include "combat_ui/combat_stage_host.h"
#include "engine/render/shader_material.h"

namespace vellicor {

using engine::Array;
using engine::Color;
using engine::Dictionary;
using engine::Rect2;
using engine::Variant;
using engine::Vector2;
using engine::Vector2i;

namespace {

// Stands in for a non-finite inner_padding; the same 24 the field starts with.
constexpr double DEFAULT_INNER_PADDING = 24.0;
const Color GRID_BORDER_COLOR{0.1, 0.055, 0.025, 0.74};

// A shrink that would turn the rectangle inside out draws nothing instead.
void fill_shrunk(engine::CanvasItem& item, Rect2 r, double by, Color color) {
  // The inset comes off every side, so a 58 px tile shrunk by 3 fills 52 px, while a 1 px tile
  // shrunk by 0.75 would be -0.5 wide and is skipped.
  Rect2 s = r.grow(-by);
  if (s.size.x > 0.0f && s.size.y > 0.0f) item.draw_rect(s, color, true);
}

void outline_shrunk(engine::CanvasItem& item, Rect2 r, double by, Color color, double width) {
  Rect2 s = r.grow(-by);
  if (s.size.x > 0.0f && s.size.y > 0.0f) item.draw_rect(s, color, false, width);
}

}  // namespace

CombatTacticalGrid::CombatTacticalGrid() : CombatTacticalGrid("TacticalGrid") {}

CombatTacticalGrid::CombatTacticalGrid(std::string name) : engine::Node2D(std::move(name)) {
  // Its inked tiles change only with the highlights.
  set_picture_cached(true);
  // Nothing here moves by itself: the picture changes only when a setter queues a redraw, so
  // per-frame callbacks would be idle work.
  set_process(false);
  set_physics_process(false);
}

// Layout, hit test and drawing go through this getter and its row twin, not the raw fields, so
// they agree on the board size and a clamp to columns - 1 never gets an upper bound below 0.
int64_t CombatTacticalGrid::get_board_columns() const {
  return std::clamp<int64_t>(columns, 1, CombatEncounterState::MAX_TACTICAL_SIDE);
}

int64_t CombatTacticalGrid::get_board_rows() const {
  return std::clamp<int64_t>(rows, 1, CombatEncounterState::MAX_TACTICAL_SIDE);
}

void CombatTacticalGrid::_ready() {
  queue_redraw();
}

// Call it again after changing a size or padding setting: the grid rectangle and tile size are
// worked out only here.
void CombatTacticalGrid::set_stage_rect(Rect2 stage_rect) {
  stage_rect_ = stage_rect;
  recompute_layout();
  queue_redraw();
}

// Takes the largest whole-pixel tile that fits both ways. A 1000 x 400 stage with padding 24
// leaves 952 x 352; 16 columns allow 59.5 and 6 rows 58.67, so tiles are 58 and the board is 928 x
// 348, placed at (36, 26).
void CombatTacticalGrid::recompute_layout() {
  const double scale = std::isfinite(padding_scale) ? std::clamp(padding_scale, 0.0, 1.0) : 1.0;
  const double pad = (std::isfinite(inner_padding) ? inner_padding : DEFAULT_INNER_PADDING) * scale;
  const Rect2 usable = stage_rect_.grow(-pad);
  // Too little room, or a non-finite stage, gives an empty rectangle: _draw then returns at once
  // and the hit test finds no tile. The tile size stays at 1 so that it is never zero.
  if (!is_finite(usable) || usable.size.x <= 1.0f || usable.size.y <= 1.0f) {
    grid_rect_ = Rect2();
    tile_size_ = 1.0;
    return;
  }
  const double cols = double(get_board_columns());
  const double rws = double(get_board_rows());
  // Head room counts as extra rows when the tile is sized, but the board itself does not grow.
  // With 1 tile of it in the example above, 352 / 7 gives tiles of 50, and the centre moves down
  // 25, so the 300 px board spans 75 to 375 and keeps a free tile above.
  const double head = std::isfinite(head_room_tiles) ? std::clamp(head_room_tiles, 0.0, 8.0) : 0.0;
  tile_size_ =
      std::floor(std::max(1.0, std::min(usable.size.x / cols, usable.size.y / (rws + head))));
  const Vector2 size(cols * tile_size_, rws * tile_size_);
  // Centred in what is left once the head room is set aside.
  const Vector2 centre = usable.get_center() + Vector2(0.0, head * tile_size_ * 0.5);
  grid_rect_ = Rect2(centre - size * 0.5, size);
}

bool CombatTacticalGrid::is_tile_on_board(Vector2i tile) const {
  return tile.x >= 0 && tile.y >= 0 && tile.x < get_board_columns() && tile.y < get_board_rows();
}

Vector2 CombatTacticalGrid::get_tile_center(Vector2i tile) const {
  // Off-board tiles get the infinite point, so a caller can test is_finite instead of checking the
  // board first.
  if (!is_tile_on_board(tile)) return CombatStageHost::infinite_point();
  return grid_rect_.position + Vector2((tile.x + 0.5) * tile_size_, (tile.y + 0.5) * tile_size_);
}

Vector2i CombatTacticalGrid::get_tile_at_position(Vector2 point) const {
  // Rejecting outside points first matters, since the clamp below would otherwise pull them onto
  // an edge tile.
  if (!grid_rect_.has_point(point)) return NO_TILE;
  const double ts = std::max(tile_size_, 1.0);
  const double col = std::floor((point.x - grid_rect_.position.x) / ts);
  const double row = std::floor((point.y - grid_rect_.position.y) / ts);
  // Inside the rectangle the clamp only catches rounding at the right and bottom edges, where a
  // division could land on the column or row count itself.
  return Vector2i(int32_t(std::clamp<double>(col, 0.0, double(get_board_columns() - 1))),
                  int32_t(std::clamp<double>(row, 0.0, double(get_board_rows() - 1))));
}

// Rows fan out from the middle and columns alternate between a front and a back pair, moving one
// column towards the other side after every four ids. On a 16 x 6 board index 0 starts at (1, 2)
// for a friend and (14, 2) for an enemy; index 5 has band 1 and gives (5, 5) and (10, 5).
Vector2i CombatTacticalGrid::get_starting_tile(int64_t index, bool friendly) const {
  static constexpr int ROWS_TALL[] = {2, 3, 1, 4, 0, 5};
  static constexpr int ROWS_LOW[] = {1, 2, 0, 3};
  static constexpr int FRIENDLY_COLUMNS[] = {1, 4, 2, 5};
  static constexpr int ENEMY_COLUMN_OFFSETS[] = {2, 5, 3, 6};
  const int64_t cols = get_board_columns();
  const int64_t i = std::max<int64_t>(index, 0);
  const int64_t row = get_board_rows() >= 6 ? ROWS_TALL[i % 6] : ROWS_LOW[i % 4];
  const int64_t band = i / 4;
  const int64_t column =
      friendly ? FRIENDLY_COLUMNS[i % 4] + band : cols - ENEMY_COLUMN_OFFSETS[i % 4] - band;
  // A high index or a narrow board pushes the column past the edge, so it is held to the board.
  return Vector2i(int32_t(std::clamp<int64_t>(column, 0, cols - 1)), int32_t(row));
}

void CombatTacticalGrid::set_combatant_placement_tiles(const Dictionary& placements) {
  placements_.clear();
  for (const auto& [key, value] : placements) {
    if (!value.is_dictionary()) continue;
    const Dictionary entry = value.as_dict();
    const Variant* tile_value = entry.find("tile");
    // The type is checked before the value is read, so a missing tile or one of another type drops
    // the entry instead of being converted.
    if (!tile_value || tile_value->type() != Variant::Type::VECTOR2I) continue;
    const Vector2i tile = tile_value->as_vector2i();
    if (!is_tile_on_board(tile)) continue;
    // The centre is frozen here from the current layout; set the placements again after the stage
    // rectangle changes.
    placements_.set(key.as_string(), Dictionary{{"team", entry.get_string("team")},
                                                {"tile", tile},
                                                {"center", get_tile_center(tile)}});
  }
  queue_redraw();
}

void CombatTacticalGrid::set_combatant_placements(const std::vector<std::string>& friendly_ids,
                                                  const std::vector<std::string>& enemy_ids) {
  placements_.clear();
  auto place = [this](const std::vector<std::string>& ids, bool friendly) {
    for (size_t i = 0; i < ids.size(); ++i) {
      if (ids[i].empty()) continue;
      const Vector2i tile = get_starting_tile(int64_t(i), friendly);
      placements_.set(ids[i], Dictionary{{"team", friendly ? "friendly" : "enemy"},
                                         {"tile", tile},
                                         {"center", get_tile_center(tile)}});
    }
  };
  // Friends go in first, so an id found in both lists ends up with its enemy tile.
  place(friendly_ids, true);
  place(enemy_ids, false);
  queue_redraw();
}

Vector2 CombatTacticalGrid::get_combatant_position(const std::string& combatant_id) const {
  const Variant* entry = placements_.find(combatant_id);
  if (!entry || !entry->is_dictionary()) return CombatStageHost::infinite_point();
  // The stored centre can itself be infinite when a starting tile was off the board, so finding an
  // entry does not prove there is a finite place.
  return entry->as_dict().get_vector2("center", CombatStageHost::infinite_point());
}

void CombatTacticalGrid::set_reachable_tiles(const std::vector<Vector2i>& tiles,
                                             Vector2i selected_tile) {
  reachable_.clear();
  for (Vector2i t : tiles)
    if (is_tile_on_board(t)) reachable_.push_back(t);
  selected_ = selected_tile;
  queue_redraw();
}

void CombatTacticalGrid::clear_movement_highlights() {
  reachable_.clear();
  selected_ = NO_TILE;
  queue_redraw();
}

bool CombatTacticalGrid::is_reachable(Vector2i tile) const {
  // A linear search, run once per tile in every redraw; the list holds at most what
  // set_reachable_tiles let through.
  return std::find(reachable_.begin(), reachable_.end(), tile) != reachable_.end();
}

Rect2 CombatTacticalGrid::tile_rect(int64_t column, int64_t row) const {
  return Rect2(grid_rect_.position + Vector2(column * tile_size_, row * tile_size_),
               Vector2(tile_size_, tile_size_));
}

void CombatTacticalGrid::draw_scrub_marks(int64_t column, int64_t row, Rect2 rect) {
  // The seed depends only on column and row, so a tile keeps its marks through every redraw. Tile
  // (0, 0) gives 3 * 37 + 5 * 19 = 206; 206 mod 7 is 3 and mod 5 is 1, so its first stroke starts
  // at 0.234 of the width and 0.654 of the height. The ranges keep both strokes inside the tile.
  const double s = double((column + 3) * 37 + (row + 5) * 19);
  const double w = rect.size.x;
  const double h = rect.size.y;
  const Vector2 first = rect.position + Vector2(w * (0.18 + std::fmod(s, 7.0) * 0.018),
                                                h * (0.68 - std::fmod(s, 5.0) * 0.026));
  draw_line(first, first + Vector2(w * 0.18, -h * 0.09), tile_art_color, 1.4);
  const Vector2 second = rect.position + Vector2(w * (0.62 + std::fmod(s, 3.0) * 0.038),
                                                 h * (0.32 + std::fmod(s, 6.0) * 0.022));
  draw_line(second, second + Vector2(w * 0.14, h * 0.08), tile_art_color, 1.2);
}

// Layers go from bottom to top: tile fill, scrub marks, highlight fills, grid lines, highlight
// outlines, border. Outlines have their own pass so that the grid lines don't cover them.
void CombatTacticalGrid::_draw() {
  if (!is_visible() || grid_rect_.size.x <= 0.0f || grid_rect_.size.y <= 0.0f) return;
  const int64_t cols = get_board_columns();
  const int64_t rws = get_board_rows();
  for (int64_t row = 0; row < rws; ++row) {
    for (int64_t col = 0; col < cols; ++col) {
      const Rect2 r = tile_rect(col, row);
      // An inset of 0.75 on both neighbours leaves a 1.5 px gap, in which the 1.2 px grid line
      // lies without tinting the fills.
      fill_shrunk(*this, r, 0.75, (col + row) % 2 == 0 ? tile_fill : tile_alt_fill);
      draw_scrub_marks(col, row, r);
      const Vector2i tile{int32_t(col), int32_t(row)};
      if (is_reachable(tile)) fill_shrunk(*this, r, 2.0, reachable_tile_fill);
      if (tile == selected_) fill_shrunk(*this, r, 3.0, selected_tile_fill);
    }
  }
  const Vector2 origin = grid_rect_.position;
  const Vector2 end = grid_rect_.end();
  // Runs to cols inclusive, since n tiles need n + 1 lines; the row loop does the same.
  for (int64_t col = 0; col <= cols; ++col) {
    const float x = float(origin.x + col * tile_size_);
    draw_line(Vector2(x, origin.y), Vector2(x, end.y), grid_line_color, 1.2);
  }
  for (int64_t row = 0; row <= rws; ++row) {
    const float y = float(origin.y + row * tile_size_);
    draw_line(Vector2(origin.x, y), Vector2(end.x, y), grid_line_color, 1.2);
  }
  for (Vector2i t : reachable_)
    outline_shrunk(*this, tile_rect(t.x, t.y), 3.0, reachable_tile_outline, 1.4);
  if (selected_.x >= 0 && selected_.y >= 0)
    outline_shrunk(*this, tile_rect(selected_.x, selected_.y), 4.0, selected_tile_outline, 2.0);
  draw_rect(grid_rect_, GRID_BORDER_COLOR, false, 2.0);
}

// Reports the clamped board size rather than the raw settings. The terrain count is the whole
// board under one name, 96 for 16 x 6, and the shader path stays empty without a material or
// shader.
Dictionary CombatTacticalGrid::get_snapshot() const {
  std::string shader_path;
  if (const auto& material = get_material(); material && material->get_shader())
    shader_path = material->get_shader()->get_path();
  engine::Array reachable;
  for (Vector2i t : reachable_) reachable.push_back(t);
  const int64_t cols = get_board_columns();
  const int64_t rws = get_board_rows();
  return Dictionary{
      {"enabled", is_visible()},
      {"columns", cols},
      {"rows", rws},
      {"rect", grid_rect_},
      {"tile_size", tile_size_},
      {"terrain_types", engine::Array{terrain_type}},
      {"terrain_counts", Dictionary{{terrain_type, cols * rws}}},
      {"placements", placements_},
      {"reachable_tiles", reachable},
      {"selected_tile", selected_},
      {"reachable_tile_fill", reachable_tile_fill},
      {"reachable_tile_outline", reachable_tile_outline},
      {"selected_tile_fill", selected_tile_fill},
      {"selected_tile_outline", selected_tile_outline},
      {"shader_path", shader_path},
  };
}

int64_t CombatTacticalGrid::get_combatant_row(const std::string& combatant_id) const {
  const Vector2 at = get_combatant_position(combatant_id);
  // The row is read back from the stored centre through the current grid rectangle, not from the
  // stored tile. A centre outside it gives (-1, -1), whose y is the same -1 as for no placement.
  return at.is_finite() ? get_tile_at_position(at).y : -1;
}

// Carries the board keys with empty values but no tile size, highlight or shader keys, so readers
// have to allow for their absence.
Dictionary CombatTacticalGrid::disabled_snapshot() {
  return Dictionary{{"enabled", false},
                    {"columns", 0},
                    {"rows", 0},
                    {"rect", Rect2()},
                    {"terrain_types", Array()},
                    {"terrain_counts", Dictionary()},
                    {"placements", Dictionary()}};
}

}  // namespace vellicor
