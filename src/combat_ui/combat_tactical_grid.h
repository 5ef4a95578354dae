// The tactical grid drawn on the battle stage: tinted square tiles with
// scrub marks and ink lines, the reachable tiles of a pending move and the
// chosen destination. It maps between tiles and stage points and keeps where
// each combatant stands, so the lineups can put their marks on tile centres.
// It draws no units and knows no rules.
//
// Tiles are (column, row), column 0 at the left, row 0 at the top; (-1, -1)
// is no tile. Points are in the node's coordinates, which the battle
// backdrop's children share; a point with both coordinates infinite means
// "no place".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/canvas/node_2d.h"
#include "engine/core/variant.h"

namespace vellicor {

class CombatTacticalGrid : public engine::Node2D {
 public:
  static constexpr const char* TERRAIN_SCRUB = "scrub";
  static constexpr engine::Vector2i NO_TILE{-1, -1};

  CombatTacticalGrid();
  explicit CombatTacticalGrid(std::string name);
  std::string get_class_name() const override { return "CombatTacticalGrid"; }

  // --- settings (read and write directly; redraw or lay out after a change) ---
  int64_t columns = 16;
  int64_t rows = 6;
  // Inset of the board inside the stage rectangle on every side.
  double inner_padding = 24.0;
  // What the host's layout shrinks the padding by in a short window (0..1;
  // 1 keeps it as set).
  double padding_scale = 1.0;
  // Room kept above the top row, in tiles, for the figures standing there
  // (their heads reach above their tile); the board sits below it.
  double head_room_tiles = 0.0;
  // Only names the board in the snapshot: every tile bears scrub marks.
  std::string terrain_type = TERRAIN_SCRUB;
  engine::Color tile_fill{0.5, 0.37, 0.18, 0.34};
  engine::Color tile_alt_fill{0.56, 0.42, 0.21, 0.28};
  engine::Color grid_line_color{0.14, 0.08, 0.04, 0.62};
  engine::Color tile_art_color{0.2, 0.12, 0.06, 0.24};
  engine::Color reachable_tile_fill{0.92, 0.74, 0.36, 0.34};
  engine::Color reachable_tile_outline{0.22, 0.12, 0.05, 0.3};
  engine::Color selected_tile_fill{1.0, 0.84, 0.36, 0.34};
  engine::Color selected_tile_outline{0.18, 0.09, 0.03, 0.52};

  // `columns` and `rows` as the board uses them: 1 ... MAX_TACTICAL_SIDE of
  // the encounter model, so a bad setting neither inverts a clamp nor makes
  // one redraw loop for ages.
  int64_t get_board_columns() const;
  int64_t get_board_rows() const;

  // Lays the board out in the rectangle and redraws. A rectangle that is not
  // finite lays out as the empty grid. Placements keep the centres they got
  // when they were set.
  void set_stage_rect(engine::Rect2 stage_rect);
  engine::Rect2 get_stage_rect() const { return stage_rect_; }
  engine::Rect2 get_grid_rect() const { return grid_rect_; }
  double get_tile_size() const { return tile_size_; }

  // Replaces every placement from id -> {"team", "tile"} (the encounter
  // model's placements). Entries that are not records, whose tile is not a
  // cell, or whose tile is off the board are dropped.
  void set_combatant_placement_tiles(const engine::Dictionary& placements);
  // Replaces every placement with starting tiles by index; empty ids are
  // skipped but use up their index.
  void set_combatant_placements(const std::vector<std::string>& friendly_ids,
                                const std::vector<std::string>& enemy_ids);
  // The placement's centre, or the infinite point.
  engine::Vector2 get_combatant_position(const std::string& combatant_id) const;
  // The board row of the placement, -1 without one.
  int64_t get_combatant_row(const std::string& combatant_id) const;

  // Keeps the tiles on the board; the selected tile is stored as given.
  void set_reachable_tiles(const std::vector<engine::Vector2i>& tiles,
                           engine::Vector2i selected_tile = NO_TILE);
  void clear_movement_highlights();
  const std::vector<engine::Vector2i>& get_reachable_tiles() const { return reachable_; }
  engine::Vector2i get_selected_tile() const { return selected_; }

  bool is_tile_on_board(engine::Vector2i tile) const;
  // The centre of a tile on the board, else the infinite point.
  engine::Vector2 get_tile_center(engine::Vector2i tile) const;
  // The tile under a point of the grid rectangle (left and top edges belong
  // to it, right and bottom edges do not), else (-1, -1).
  engine::Vector2i get_tile_at_position(engine::Vector2 point) const;
  // The starting tile of a friendly or enemy id of index i; its row is not
  // clamped, so on a low board it may lie off the board.
  engine::Vector2i get_starting_tile(int64_t index, bool friendly) const;

  engine::Dictionary get_snapshot() const;
  // What a battle without a grid reports in the snapshot's place.
  static engine::Dictionary disabled_snapshot();

  void _ready() override;
  void _draw() override;

 private:
  void recompute_layout();
  engine::Rect2 tile_rect(int64_t column, int64_t row) const;
  void draw_scrub_marks(int64_t column, int64_t row, engine::Rect2 rect);
  bool is_reachable(engine::Vector2i tile) const;

  engine::Rect2 stage_rect_;
  engine::Rect2 grid_rect_;
  double tile_size_ = 1.0;
  // id -> {"team", "tile", "center"}, in the order they were set.
  engine::Dictionary placements_;
  std::vector<engine::Vector2i> reachable_;
  engine::Vector2i selected_ = NO_TILE;
};

}  // namespace vellicor
