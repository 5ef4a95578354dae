// The liquid simulation adapted to a blade mold: liquid is confined to the
// mold mask, the fall rule spreads to all eight neighbours (the mold lies
// flat), every position keeps a heat, and each step reports its flow as
// segments. The pour state creates one, owns it alone, drives it by explicit
// calls and never shows it; the screens draw from the state's copy-back.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "casting/molten_mold_server.h"
#include "liquid/liquid_server.h"

namespace vellicor {

class MoltenLiquidMoldServer : public liquid::LiquidServer, public MoltenMoldServer {
 public:
  static constexpr double DEFAULT_QUADRANT_SIZE = 1.0;
  // Least amount a cell must exceed to be reported or to count as having received flow.
  static constexpr double MIN_RENDER_AMOUNT = 0.004;
  static constexpr const char* SERVER_PATH = "scripts/crafting/molten_liquid_mold_server";
  static constexpr double REFRESH_INTERVAL = 0.045;
  static constexpr int64_t MAX_PASSES_PER_STEP = 14;

  MoltenLiquidMoldServer();
  ~MoltenLiquidMoldServer() override;

  // The seam (see molten_mold_server.h).
  void configure_mold(int64_t columns, int64_t rows, const std::vector<uint8_t>& mask) override;
  double add_molten(int64_t column, int64_t row, double amount, double incoming_heat) override;
  void simulate_molten_step(double delta_seconds, double fluidity) override;
  void read_cell_snapshots(std::vector<MoldCellSnapshot>& out) const override;
  void read_last_flow_segments(std::vector<MoldFlowRecord>& out) const override;
  double get_last_flow_volume() const override { return last_flow_volume_; }
  int64_t get_active_flow_cell_count() const override { return active_flow_cell_count_; }
  void set_cell_heat(int64_t column, int64_t row, double heat) override;
  engine::Dictionary get_backend_summary() const override;
  void dispose() override;

  // The same reads as records: {column, row, amount, heat} and
  // {from_cell, to_cell, intensity, heat, volume}.
  engine::Array get_cell_snapshots() const;
  engine::Array get_last_flow_segments() const;

  // Passes one step of this time runs at this fluidity, 1 to 14.
  static int64_t passes_for(double delta_seconds, double fluidity);
  int64_t last_pass_count() const { return last_pass_count_; }
  bool is_open(int64_t column, int64_t row) const {
    const int64_t id = position_id(column, row);
    return id >= 0 && size_t(id) < mask_.size() && mask_[size_t(id)] != 0;
  }
  bool has_heat(int64_t column, int64_t row) const;
  double heat_at(int64_t column, int64_t row) const;  // 0 without heat
  bool is_disposed() const { return container_ == nullptr; }
  const liquid::LiquidCellContainer* container() const { return container_.get(); }

 protected:
  liquid::LiquidCell* create_cell(int64_t column, int64_t row, double amount) override;
  void apply_fall(liquid::LiquidCell& cell, std::vector<liquid::LiquidCell*>& created) override;
  void refresh_sprite(liquid::LiquidCell& cell) override;
  bool is_position_empty(int64_t column, int64_t row, engine::Vector2i offset,
                         bool one_way) const override;

 private:
  // The grid comes only from configure_mold, which sizes the heat with it.
  using liquid::LiquidServer::set_grid_size;

  struct Segment {
    engine::Vector2i from_cell;
    engine::Vector2i to_cell;
    double intensity = 0.0;
    double heat = 0.0;
    double volume = 0.0;
  };

  void apply_settings();
  void empty_field();
  void take_snapshot();
  void record_flow_segments();
  void update_heat();
  double heat_of_id(int64_t id) const { return has_heat_[size_t(id)] ? heat_[size_t(id)] : 0.0; }

  std::unique_ptr<liquid::LiquidCellContainer> container_;
  std::vector<uint8_t> mask_;
  // Heat by position id; a position without an entry has no heat.
  std::vector<double> heat_;
  std::vector<uint8_t> has_heat_;
  std::vector<Segment> segments_;
  double last_flow_volume_ = 0.0;
  int64_t active_flow_cell_count_ = 0;
  int64_t last_pass_count_ = 0;

  // Per-pass scratch, by position id.
  std::vector<double> snapshot_amount_;
  std::vector<uint8_t> in_snapshot_;
  std::vector<int64_t> snapshot_ids_;
  std::vector<double> next_heat_;
  std::vector<uint8_t> next_has_heat_;
  // Fall-rule candidates of the cell being moved.
  struct Candidate {
    int64_t column = 0;
    int64_t row = 0;
    liquid::LiquidCell* cell = nullptr;  // null: no cell lives there yet
    double capacity = 0.0;
    double weight = 0.0;
  };
  std::vector<Candidate> candidates_;
};

}  // namespace vellicor
