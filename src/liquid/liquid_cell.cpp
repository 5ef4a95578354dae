/*
 * Sets a cell's place, amounts and mark scale, and keeps the container's ownership of cells. An
 * adopted cell stores its container and its vector slot, so free_cell can verify and remove it
 * without a search; slot and vector must change together.
 */
#include "liquid/liquid_cell.h"

#include "liquid/liquid_server.h"

namespace vellicor::liquid {

void LiquidCell::configure(int64_t new_column, int64_t new_row, double new_amount,
                           LiquidServer* server) {
  column = new_column;
  row = new_row;
  amount = new_amount;
  next_amount = new_amount;
  const double unit = server ? server->settings.quadrant_size : 1.0;
  id = server ? server->position_id(column, row) : -1;
  position = engine::Vector2(double(column) * unit, double(row) * unit);
  scale_correction_ = engine::Vector2(1.0f, 1.0f);
  if (sprite && sprite->texture_size.x > 0.0f && sprite->texture_size.y > 0.0f) {
    scale_correction_ =
        engine::Vector2(unit / sprite->texture_size.x, unit / sprite->texture_size.y);
  }
}

LiquidCell* LiquidCellContainer::adopt(std::unique_ptr<LiquidCell> cell) {
  if (!cell) return nullptr;
  LiquidCell* raw = cell.get();
  raw->parent_ = this;
  raw->slot_ = cells_.size();
  cells_.push_back(std::move(cell));
  // Called last, so an override already sees its parent and a stored cell.
  raw->enter_tree();
  return raw;
}

bool LiquidCellContainer::free_cell(LiquidCell* cell) {
  // The cell's own fields are read here, so the pointer must still refer to a living cell.
  if (cell == nullptr || cell->parent_ != this || cell->slot_ >= cells_.size() ||
      cells_[cell->slot_].get() != cell) {
    return false;
  }
  // Swap-remove keeps freeing constant-time; slots are not an order anyone reads.
  const size_t slot = cell->slot_;
  // Freeing A from A, B, C leaves C, B, and C's slot becomes 0. The last cell needs no swap.
  if (slot + 1 != cells_.size()) {
    std::swap(cells_[slot], cells_.back());
    cells_[slot]->slot_ = slot;
  }
  cells_.pop_back();
  return true;
}

}  // namespace vellicor::liquid
