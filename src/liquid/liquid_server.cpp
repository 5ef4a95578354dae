#include "liquid/liquid_server.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace vellicor::liquid {

using engine::Vector2i;

namespace {

// A grid larger than this is refused: its position index would not fit.
constexpr int64_t MAX_GRID_POSITIONS = int64_t(1) << 24;
// Timed refreshes one advance() may run; a long stall drops the rest.
constexpr double MAX_REFRESHES_PER_ADVANCE = 16.0;
constexpr double MIN_REFRESH_INTERVAL = 0.001;

}  // namespace

LiquidServer::LiquidServer() = default;

// Cells a subclass placed in containers of its own must be freed by the
// subclass (see clear_cells); the server's own tile map frees its cells here.
LiquidServer::~LiquidServer() = default;

// ---------------------------------------------------------------------------
// Grid and cells

void LiquidServer::set_grid_size(int64_t columns, int64_t rows) {
  clear_cells();
  columns_ = std::max<int64_t>(0, columns);
  rows_ = std::max<int64_t>(0, rows);
  if (columns_ > 0 && rows_ > MAX_GRID_POSITIONS / columns_) {
    engine::log_warn("LiquidServer: refused a grid of " + std::to_string(columns_) + " x " +
                     std::to_string(rows_) + " positions");
    columns_ = 0;
    rows_ = 0;
  }
  index_.assign(size_t(columns_ * rows_), nullptr);
}

double LiquidServer::total_amount() const {
  double total = 0.0;
  for (const LiquidCell* cell : live_) total += cell->amount;
  return total;
}

LiquidCell* LiquidServer::register_cell(LiquidCell* cell) {
  if (cell == nullptr) return nullptr;
  const int64_t id = position_id(cell->column, cell->row);
  if (cell->parent() == nullptr || id < 0 || index_[size_t(id)] != nullptr) {
    // A creation hook that made a cell nobody owns, off the grid or on top of
    // another: drop it rather than index two cells at one position.
    if (cell->parent()) cell->parent()->free_cell(cell);
    engine::log_warn_once("LiquidServer: dropped a cell its creation hook could not place");
    return nullptr;
  }
  cell->id = id;
  index_[size_t(id)] = cell;
  return cell;
}

LiquidCell* LiquidServer::spawn_cell(int64_t column, int64_t row,
                                     std::vector<LiquidCell*>& created) {
  LiquidCell* cell = register_cell(create_cell(column, row, 0.0));
  if (cell) created.push_back(cell);
  return cell;
}

bool LiquidServer::add_liquid(int64_t column, int64_t row, double amount) {
  if (!(amount > 0.0) || !std::isfinite(amount)) return false;
  if (!is_position_empty(column, row, Vector2i(0, 0), false)) return false;
  if (LiquidCell* cell = cell_at(column, row)) {
    cell->amount += amount;
    cell->next_amount += amount;
  } else {
    LiquidCell* made = register_cell(create_cell(column, row, amount));
    if (made == nullptr) return false;
    live_.push_back(made);
  }
  start();
  return true;
}

void LiquidServer::forget_cell(LiquidCell* cell) {
  if (cell->id >= 0 && cell->id < int64_t(index_.size()) && index_[size_t(cell->id)] == cell) {
    index_[size_t(cell->id)] = nullptr;
  }
}

void LiquidServer::clear_cells() {
  for (LiquidCell* cell : live_) {
    forget_cell(cell);
    if (cell->parent()) cell->parent()->free_cell(cell);
  }
  live_.clear();
  std::fill(index_.begin(), index_.end(), nullptr);
  counters_ = {};
  stop();
}

// ---------------------------------------------------------------------------
// Passes and timed stepping

bool LiquidServer::update_pass() {
  for (LiquidCell* cell : live_) cell->next_amount = cell->amount;
  created_scratch_.clear();
  // Cells made during the pass join the list at its end, so each pass runs
  // the rules over the cells that lived when it began.
  const size_t count = live_.size();
  for (size_t i = 0; i < count; ++i) {
    LiquidCell& cell = *live_[i];
    apply_fall(cell, created_scratch_);
    apply_decompression(cell, created_scratch_);
    apply_leveling(cell, created_scratch_);
  }
  bool changed = !created_scratch_.empty();
  live_.insert(live_.end(), created_scratch_.begin(), created_scratch_.end());
  for (LiquidCell* cell : live_) {
    if (std::fabs(cell->next_amount - cell->amount) > settings.settling_tolerance) changed = true;
    cell->amount = cell->next_amount;
  }
  clean_up_dry_cells(changed);
  return changed;
}

void LiquidServer::clean_up_dry_cells(bool& changed) {
  static constexpr Vector2i SIDES[4] = {Vector2i(0, -1), Vector2i(-1, 0), Vector2i(1, 0),
                                        Vector2i(0, 1)};
  bool removed_any = false;
  for (LiquidCell*& cell : live_) {
    if (cell->amount > settings.min_amount) {
      cell->dry_passes = 0;
      continue;
    }
    if (++cell->dry_passes < settings.min_cleanup_passes) continue;
    // The remainder goes to the fullest live side neighbour; with none the
    // cell stays, so cleaning up never loses liquid.
    LiquidCell* heir = nullptr;
    if (cell->amount != 0.0) {
      for (Vector2i side : SIDES) {
        LiquidCell* n = cell_at(cell->column + side.x, cell->row + side.y);
        if (n && (heir == nullptr || n->amount > heir->amount)) heir = n;
      }
      if (heir == nullptr) continue;
      heir->amount += cell->amount;
      heir->next_amount = heir->amount;
    }
    forget_cell(cell);
    if (cell->parent()) cell->parent()->free_cell(cell);
    cell = nullptr;
    removed_any = true;
  }
  if (removed_any) {
    live_.erase(std::remove(live_.begin(), live_.end(), nullptr), live_.end());
    changed = true;
  }
}

void LiquidServer::refresh_all() {
  for (LiquidCell* cell : live_) refresh_sprite(*cell);
}

void LiquidServer::advance(double delta_seconds) {
  if (!running_ || !(delta_seconds > 0.0) || !std::isfinite(delta_seconds)) return;
  const double interval = std::max(MIN_REFRESH_INTERVAL, settings.refresh_interval);
  timer_ += delta_seconds;
  // Counted in floating point first, so a long stall cannot overflow the count.
  const double due = std::min(std::floor(timer_ / interval), MAX_REFRESHES_PER_ADVANCE);
  timer_ = due >= MAX_REFRESHES_PER_ADVANCE ? 0.0 : timer_ - due * interval;
  for (int64_t tick = 0; tick < int64_t(due) && running_; ++tick) {
    for (int64_t pass = 0; pass < settings.max_iterations; ++pass) {
      if (!update_pass()) {
        stop();
        break;
      }
    }
    refresh_all();
  }
}

// ---------------------------------------------------------------------------
// Hooks: the plain grid's own behaviour

LiquidCell* LiquidServer::create_cell(int64_t column, int64_t row, double amount) {
  auto cell = std::make_unique<LiquidCell>();
  cell->scene_path = settings.cell_scene;
  cell->configure(column, row, amount, this);
  cell->created.emit(this);
  LiquidCell* raw = tile_map_.adopt(std::move(cell));
  refresh_sprite(*raw);
  return raw;
}

bool LiquidServer::is_position_empty(int64_t column, int64_t row, Vector2i /*offset*/,
                                     bool /*one_way*/) const {
  return position_id(column, row) >= 0;
}

void LiquidServer::refresh_sprite(LiquidCell& cell) {
  if (!cell.sprite) return;
  // Water stands on the cell's floor: the sprite's height shows the amount.
  const double unit = settings.quadrant_size;
  const double fill = engine::clampf(cell.amount / std::max(1e-9, settings.max_amount), 0.0, 1.0);
  cell.position = engine::Vector2(double(cell.column) * unit, double(cell.row) * unit);
  cell.sprite->opacity = 1.0;
  cell.sprite->position = engine::Vector2(0.0, unit * (1.0 - fill));
  cell.sprite->scale = cell.scale_correction() * engine::Vector2(1.0, fill);
}

bool LiquidServer::move_next(LiquidCell& from, int64_t column, int64_t row, double amount,
                             std::vector<LiquidCell*>& created) {
  LiquidCell* to = cell_at(column, row);
  if (to == nullptr) to = spawn_cell(column, row, created);
  if (to == nullptr) return false;
  from.next_amount -= amount;
  to->next_amount += amount;
  return true;
}

void LiquidServer::apply_fall(LiquidCell& cell, std::vector<LiquidCell*>& created) {
  if (counters_.fall >= settings.max_falls) return;
  if (cell.next_amount <= settings.min_amount) return;
  const int64_t column = cell.column;
  const int64_t row = cell.row + 1;
  if (!is_position_empty(column, row, Vector2i(0, 1), true)) return;
  const double room = settings.max_amount - next_amount_at(column, row);
  const double flow = std::min(cell.next_amount, room);
  if (flow <= settings.min_flow) return;
  if (move_next(cell, column, row, flow, created)) ++counters_.fall;
}

// ---------------------------------------------------------------------------
// Rules

void LiquidServer::apply_decompression(LiquidCell& cell, std::vector<LiquidCell*>& created) {
  double excess = cell.next_amount - settings.max_amount;
  if (excess <= settings.min_flow) return;
  // Pressure pushes up first, then aside.
  static constexpr Vector2i OUTLETS[3] = {Vector2i(0, -1), Vector2i(-1, 0), Vector2i(1, 0)};
  for (Vector2i out : OUTLETS) {
    const int64_t column = cell.column + out.x;
    const int64_t row = cell.row + out.y;
    if (!is_position_empty(column, row, out, false)) continue;
    const double room = std::max(0.0, settings.max_amount - next_amount_at(column, row));
    const double flow = std::min({excess, room, settings.max_flow});
    if (flow <= settings.min_flow) continue;
    if (!move_next(cell, column, row, flow, created)) continue;
    ++counters_.decompression;
    excess -= flow;
    if (excess <= settings.min_flow) break;
  }
}

void LiquidServer::apply_leveling(LiquidCell& cell, std::vector<LiquidCell*>& created) {
  if (cell.next_amount <= settings.min_amount) return;
  // Only liquid resting on something spreads sideways: the position below
  // is closed or already full.
  const bool open_below = is_position_empty(cell.column, cell.row + 1, Vector2i(0, 1), true);
  if (open_below && next_amount_at(cell.column, cell.row + 1) <
                        settings.max_amount - settings.settling_tolerance) {
    return;
  }
  for (int64_t dx : {int64_t(-1), int64_t(1)}) {
    const int64_t column = cell.column + dx;
    if (!is_position_empty(column, cell.row, Vector2i(int(dx), 0), false)) continue;
    const double neighbour = next_amount_at(column, cell.row);
    const double difference = cell.next_amount - neighbour;
    if (difference <= settings.settling_tolerance) continue;
    // A quarter each way, so both sides together never take more than half.
    const double flow = std::min(
        {difference / 4.0, settings.max_flow, std::max(0.0, settings.max_amount - neighbour)});
    if (flow <= settings.min_flow) continue;
    if (!move_next(cell, column, cell.row, flow, created)) continue;
    if (dx < 0) {
      ++counters_.left;
    } else {
      ++counters_.right;
    }
  }
}

}  // namespace vellicor::liquid
