// The seam between the pour state and an external liquid simulation that can
// move the pour's cell field. A mold server confines the liquid to the mold
// mask, keeps a heat per cell and reports each step's flow; the pour state
// creates one through a factory, owns it alone and drives it by these calls.
// A factory that returns none leaves the pour state on its own flow model.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/variant.h"

namespace vellicor {

// One live cell of the server above the reporting floor.
struct MoldCellSnapshot {
  int32_t column = 0;
  int32_t row = 0;
  double amount = 0.0;
  double heat = 0.0;
  // False where the server keeps no heat for the cell; the reader then uses the metal's heat.
  bool has_heat = true;
};

// One flow of the server's last step, from the source cell to the receiving cell.
struct MoldFlowRecord {
  engine::Vector2i from_cell;
  engine::Vector2i to_cell;
  double intensity = 0.0;
  double heat = 0.0;
  bool has_heat = true;
  double volume = 0.0;
};

class MoltenMoldServer {
 public:
  virtual ~MoltenMoldServer() = default;

  // Sets the grid and its row-major mask and empties the field.
  virtual void configure_mold(int64_t columns, int64_t rows, const std::vector<uint8_t>& mask) = 0;
  // The amount accepted at an open position.
  virtual double add_molten(int64_t column, int64_t row, double amount, double incoming_heat) = 0;
  virtual void simulate_molten_step(double delta_seconds, double fluidity) = 0;
  // Typed reads for the pour state; they replace `out`'s contents.
  virtual void read_cell_snapshots(std::vector<MoldCellSnapshot>& out) const = 0;
  virtual void read_last_flow_segments(std::vector<MoldFlowRecord>& out) const = 0;
  virtual double get_last_flow_volume() const = 0;
  virtual int64_t get_active_flow_cell_count() const = 0;
  virtual void set_cell_heat(int64_t column, int64_t row, double heat) = 0;
  virtual engine::Dictionary get_backend_summary() const = 0;
  // Empties the field and releases what the server holds; the owner frees it right after.
  virtual void dispose() = 0;
};

using MoldServerFactory = std::function<std::unique_ptr<MoltenMoldServer>()>;

// The factory a new pour state uses: a server when a liquid simulation is
// linked into the game, none otherwise.
MoldServerFactory default_mold_server_factory();
// Always none: pins a pour state to its own flow model.
MoldServerFactory no_mold_server_factory();

}  // namespace vellicor
