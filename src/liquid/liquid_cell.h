// One cell of a cellular liquid grid, the fill mark that follows its amount,
// and the container that owns cells for a server. Pure data and arithmetic:
// the model keeps numbers only, and whoever presents a field reads them.
//
// Grid conventions: column grows to the right, row grows downward (gravity
// pulls toward larger rows); a cell's node sits at (column, row) scaled by the
// server's grid unit. Amounts are in cells: 1.0 fills one cell.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/signal.h"

namespace vellicor::liquid {

class LiquidServer;
class LiquidCellContainer;

// A cell's fill mark: a named square of a known side whose opacity, offset
// and scale the server sets from the amount, relative to the cell's place.
struct LiquidSprite {
  std::string name;
  engine::Vector2 texture_size{1.0f, 1.0f};  // the mark's own size, in its own units
  double opacity = 1.0;
  engine::Vector2 position;
  engine::Vector2 scale{1.0f, 1.0f};
};

class LiquidCell {
 public:
  virtual ~LiquidCell() = default;

  int64_t column = 0;
  int64_t row = 0;
  int64_t id = -1;  // the server's position id
  double amount = 0.0;
  double next_amount = 0.0;  // built during an update pass, made current at its end
  engine::Vector2 position;  // the cell node's position in its container
  std::unique_ptr<LiquidSprite> sprite;
  // The scene the cell was made from, empty for a plain cell.
  std::string scene_path;
  // Consecutive passes the cell has ended at or below the server's least amount.
  int64_t dry_passes = 0;

  // Fired once by the server that made the cell.
  engine::Signal<LiquidServer*> created;

  // Places the cell on the grid with its amount; `server` supplies the grid unit.
  virtual void configure(int64_t column, int64_t row, double amount, LiquidServer* server);
  // The cell has joined a container.
  virtual void enter_tree() {}

  // Scales the fill mark's size to one grid unit (the uniform 1 when there is no mark).
  engine::Vector2 scale_correction() const { return scale_correction_; }
  // The container that owns the cell; null until one adopts it.
  LiquidCellContainer* parent() const { return parent_; }

 protected:
  engine::Vector2 scale_correction_{1.0f, 1.0f};

 private:
  friend class LiquidCellContainer;
  LiquidCellContainer* parent_ = nullptr;
  size_t slot_ = 0;
};

// Owns the cells of one server. Freeing the container frees its cells.
class LiquidCellContainer {
 public:
  engine::Vector2 position;

  LiquidCellContainer() = default;
  LiquidCellContainer(const LiquidCellContainer&) = delete;
  LiquidCellContainer& operator=(const LiquidCellContainer&) = delete;

  // Takes the cell and tells it it has joined (enter_tree).
  LiquidCell* adopt(std::unique_ptr<LiquidCell> cell);
  // Detaches and frees one cell; false when the container does not hold it.
  bool free_cell(LiquidCell* cell);
  void free_all() { cells_.clear(); }
  int64_t size() const { return int64_t(cells_.size()); }

 private:
  std::vector<std::unique_ptr<LiquidCell>> cells_;
};

}  // namespace vellicor::liquid
