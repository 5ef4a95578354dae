// A cellular-automaton liquid simulation on a bounded grid. The server owns
// the live cells and advances them in update passes; each pass runs three
// rules on every live cell in list order: fall (down into open room), then
// decompress (an over-full cell pushes its excess up or aside), then level
// left and right (liquid resting on a floor spreads sideways). Rules move
// next amounts only, so a pass moves liquid and never makes or loses any;
// cleaning up a dried-out cell hands its remainder to a neighbour.
//
// Subclasses adapt it through four hooks: cell creation, the fall rule, the
// sprite refresh and the emptiness test of a position.
//
// Index: settings and counters; the server's operations; the hooks; the rules.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "liquid/liquid_cell.h"

namespace vellicor::liquid {

// What the server's numbers mean; every amount is in cells.
struct LiquidSettings {
  // Grid unit per cell: a cell's node sits at (column, row) times this.
  double quadrant_size = 16.0;
  // Keep new cells in the server's own container (a tile layer of its
  // cells); a subclass that gives cells a container of its own clears it.
  bool use_tile_map = true;
  // Let the server shift its container so cell (0, 0) stays at the origin of
  // the grid's first open row; presentation only.
  bool move_container = true;
  // Scene a subclass instantiates for a new cell; empty for plain cells.
  std::string cell_scene;
  // Seconds between the server's own timed passes (see advance()).
  double refresh_interval = 0.05;
  // A pass whose largest change of a cell's amount stays within this has
  // settled; leveling also ignores differences this small.
  double settling_tolerance = 0.001;
  // Passes a cell must end at or below the least amount before it is cleaned up.
  int64_t min_cleanup_passes = 2;
  // Most update passes one timed refresh runs.
  int64_t max_iterations = 8;
  // Most moves the default fall rule makes in one pass; the rest wait.
  int64_t max_falls = 16;
  // Room of one cell; liquid beyond it is compressed and decompression pushes it out.
  double max_amount = 1.0;
  // At or below this a cell gives nothing and is dry.
  double min_amount = 0.005;
  // Most a cell passes to one neighbour in one move of leveling or decompression.
  double max_flow = 0.5;
  // A move of this much or less is not made.
  double min_flow = 0.005;
};

// Moves counted by the rules during the current pass.
struct LiquidFlowCounters {
  int64_t fall = 0;
  int64_t decompression = 0;
  int64_t left = 0;
  int64_t right = 0;
};

class LiquidServer {
 public:
  LiquidSettings settings;

  LiquidServer();
  virtual ~LiquidServer();
  LiquidServer(const LiquidServer&) = delete;
  LiquidServer& operator=(const LiquidServer&) = delete;

  // Sets the grid (negative sizes become 0) and empties the field.
  void set_grid_size(int64_t columns, int64_t rows);
  int64_t grid_columns() const { return columns_; }
  int64_t grid_rows() const { return rows_; }
  // The key of a position, whether or not a cell lives there; -1 outside the grid.
  int64_t position_id(int64_t column, int64_t row) const {
    if (column < 0 || column >= columns_ || row < 0 || row >= rows_) return -1;
    return row * columns_ + column;
  }

  // Adds liquid at a position, creating the cell there through the creation
  // hook when none lives there. Refuses (false) a closed position, an amount
  // that is not a positive finite number, or a failed creation.
  bool add_liquid(int64_t column, int64_t row, double amount);
  // The live cell at a position or by position id; null when none lives there.
  LiquidCell* cell_at(int64_t column, int64_t row) const {
    const int64_t id = position_id(column, row);
    return id < 0 ? nullptr : index_[size_t(id)];
  }
  LiquidCell* cell_by_id(int64_t id) const {
    return id >= 0 && id < int64_t(index_.size()) ? index_[size_t(id)] : nullptr;
  }
  // Live cells in creation order.
  const std::vector<LiquidCell*>& cells() const { return live_; }
  // Sum of the live cells' amounts.
  double total_amount() const;

  LiquidFlowCounters& counters() { return counters_; }
  const LiquidFlowCounters& counters() const { return counters_; }
  void reset_counters() { counters_ = {}; }

  // One update pass over every live cell; true when anything changed beyond
  // the settling tolerance or a cell was added or cleaned up.
  bool update_pass();
  void refresh_all();
  void refresh_cell(LiquidCell& cell) { refresh_sprite(cell); }

  // Timed stepping: while running, every refresh interval of `delta_seconds`
  // runs passes (at most max_iterations, until one changes nothing) and
  // refreshes the cells. Adding liquid starts it; a settled pass stops it.
  void advance(double delta_seconds);
  void start() { running_ = true; }
  void stop() {
    running_ = false;
    timer_ = 0.0;
  }
  bool is_running() const { return running_; }

  // Frees every live cell; the grid stays.
  void clear_cells();

 protected:
  // Hook: makes the cell for a position and places it in a container that
  // owns it; null when no cell can be made. The server indexes it.
  virtual LiquidCell* create_cell(int64_t column, int64_t row, double amount);
  // Hook: moves liquid out of `cell` by gravity. Cells made during the pass
  // go to `created` (see spawn_cell).
  virtual void apply_fall(LiquidCell& cell, std::vector<LiquidCell*>& created);
  // Hook: shows the cell's amount on its sprite.
  virtual void refresh_sprite(LiquidCell& cell);
  // Hook: may liquid enter the position? `offset` is the direction of the
  // move and `one_way` asks for a position entered only from above; the plain
  // grid has no one-way positions and opens every position inside it.
  virtual bool is_position_empty(int64_t column, int64_t row, engine::Vector2i offset,
                                 bool one_way) const;

  // The two rules that are not hooks.
  void apply_decompression(LiquidCell& cell, std::vector<LiquidCell*>& created);
  void apply_leveling(LiquidCell& cell, std::vector<LiquidCell*>& created);

  // Makes a cell with amount 0 during a pass through the creation hook, indexes it
  // and lists it in `created`; null when none can be made.
  LiquidCell* spawn_cell(int64_t column, int64_t row, std::vector<LiquidCell*>& created);
  // Next amount of the cell at a position, 0 where none lives.
  double next_amount_at(int64_t column, int64_t row) const {
    const LiquidCell* cell = cell_at(column, row);
    return cell ? cell->next_amount : 0.0;
  }

  LiquidCellContainer& own_container() { return tile_map_; }

 private:
  LiquidCell* register_cell(LiquidCell* cell);
  // Moves `amount` of next amount from `from` to the position, making a cell there if needed.
  bool move_next(LiquidCell& from, int64_t column, int64_t row, double amount,
                 std::vector<LiquidCell*>& created);
  void clean_up_dry_cells(bool& changed);
  void forget_cell(LiquidCell* cell);

  int64_t columns_ = 0;
  int64_t rows_ = 0;
  std::vector<LiquidCell*> live_;
  std::vector<LiquidCell*> index_;  // by position id
  std::vector<LiquidCell*> created_scratch_;
  LiquidCellContainer tile_map_;
  LiquidFlowCounters counters_;
  bool running_ = false;
  double timer_ = 0.0;
};

}  // namespace vellicor::liquid
