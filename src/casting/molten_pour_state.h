// One pour of molten metal into a blade mold. Two accounts of the metal are
// kept side by side: 18 fill buckets along the mold's length, which alone are
// judged (score, defects, PourResult), and a 25 x 56 cell field over the
// mold's bounding box, which carries the visible metal (spread, local heat,
// solidified cells). A mold server, when a factory supplies one, moves the
// cell field; otherwise the state's own pressure-flow model does.
//
// Units: fills, heat, viscosity and fluidity are 0..1; volumes are bucket
// units (1.0 fills one bucket, 18.0 the mold); quality is 0..100. Positions
// are mold units: x across the blade (centre line x = 0), y along it from
// the guard line (y = 0) to the tip. Cells are row-major, row 0 at the guard.
//
// Index: molten_pour_state.cpp holds set-up, the back end, derived values
// and the records; molten_pour_flow.cpp the pour steps, deposits, flow and
// cooling; the judgement is in pour_result.h.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "casting/blade_mold_profile.h"
#include "casting/molten_mold_server.h"
#include "casting/pour_result.h"
#include "engine/core/math.h"
#include "engine/core/variant.h"

namespace vellicor {

// One transfer of the last fluid step, between two cell centres.
struct PourFlowSegment {
  int32_t from_index = -1;
  int32_t to_index = -1;
  engine::Vector2 from_world;
  engine::Vector2 to_world;
  double intensity = 0.0;
  double heat = 0.0;
  double volume = 0.0;

  engine::Dictionary to_dictionary() const;
};

// The fill band (bucket) a stream lands in, or a spill outside the mold.
struct PourStreamBand {
  bool inside_mold = false;
  int64_t bucket_index = -1;
  double bucket_fill_fraction = 0.0;   // 0..1
  std::string bucket_state = "spill";  // "empty", "filling" or "full" inside the mold
  double bucket_y_min = 0.0;           // the band's span along the blade
  double bucket_y_max = 0.0;
  engine::Vector2 world_point;

  engine::Dictionary to_dictionary() const;
};

class MoltenPourState {
 public:
  static constexpr int BUCKET_COUNT = 18;
  static constexpr double POUR_RATE_PER_SECOND = 1.8;
  static constexpr double COVERED_BUCKET_THRESHOLD = pour_judgement::COVERED_BUCKET_THRESHOLD;
  static constexpr double DEFAULT_HEAT = 1.0;
  static constexpr double DEFAULT_VISCOSITY = 0.35;
  static constexpr double MIN_FLOW_HEAT = 0.2;
  static constexpr double COLD_LOSS_THRESHOLD = pour_judgement::COLD_LOSS_THRESHOLD;
  static constexpr double COOLING_RATE_PER_SECOND = 0.035;
  static constexpr double FULL_BUCKET_THRESHOLD = 0.96;
  static constexpr double EMPTY_BUCKET_THRESHOLD = 0.01;
  static constexpr double PATH_SAMPLE_BUCKET_FRACTION = 0.75;
  static constexpr int VOLUME_GRID_COLUMNS = 25;
  static constexpr int VOLUME_GRID_ROWS = 56;
  static constexpr double CELL_FILL_EPSILON = 0.015;
  static constexpr double CELL_RENDER_FILL_EPSILON = 0.001;
  static constexpr double CELL_SOLID_HEAT_THRESHOLD = 0.18;
  static constexpr double CELL_COOLING_RATE_PER_SECOND = 0.075;
  static constexpr int CELL_FLOW_RELAXATION_PASSES = 2;
  static constexpr int CELL_INITIAL_SPREAD_RADIUS = 1;
  static constexpr double FLUID_PRESSURE_FLOW_RATE_PER_SECOND = 0.42;
  static constexpr double FLUID_PRESSURE_THRESHOLD = 0.018;
  static constexpr double FLUID_MIN_TRANSFER = 0.0008;
  static constexpr double FLUID_SOURCE_RESERVE = 0.035;
  static constexpr double FLUID_SETTLED_PRESSURE_DELTA = 0.035;
  static constexpr double SPLASH_SPEED_THRESHOLD = 18.0;
  static constexpr double MAX_SPLASH_LOSS_FRACTION = 0.55;
  static constexpr double SPLASH_RESULT_EPSILON = 0.0005;
  static constexpr double VALVE_SLOW_OPEN_THRESHOLD = 0.22;
  static constexpr double VALVE_SPLASH_OPEN_THRESHOLD = 0.72;
  static constexpr double VALVE_MAX_FLOW_MULTIPLIER = 1.45;
  static constexpr double VALVE_CHAIN_SPEED_SPLASH_THRESHOLD = 0.7;
  static constexpr double VALVE_COLD_LOSS_PER_SECOND = 0.16;
  static constexpr const char* MOLTEN_LIQUID_MOLD_SERVER_PATH =
      "scripts/crafting/molten_liquid_mold_server";
  // An aim that moves absurdly far in one step still samples a bounded path.
  static constexpr int64_t MAX_PATH_SAMPLES = 4096;

  // Public fields: the screens read them and write none.
  std::optional<BladeMoldProfile> mold_profile;
  std::vector<double> bucket_fills = std::vector<double>(BUCKET_COUNT, 0.0);
  bool pouring = false;
  double poured_volume = 0.0;
  double spilled_volume = 0.0;
  double overfilled_volume = 0.0;
  double cold_volume = 0.0;
  double splash_loss_volume = 0.0;
  double last_splash_loss = 0.0;
  double last_flow_volume = 0.0;
  double total_flowed_volume = 0.0;
  int64_t active_flow_cell_count = 0;
  double heat = DEFAULT_HEAT;
  double viscosity = DEFAULT_VISCOSITY;
  std::string material_name = "iron";
  std::string last_result = "idle";
  engine::Vector2 last_world_point;
  int64_t last_path_sample_count = 0;
  double last_path_length = 0.0;

  // The back end comes from the process default unless a factory is given.
  MoltenPourState();
  explicit MoltenPourState(MoldServerFactory factory);
  ~MoltenPourState();
  MoltenPourState(const MoltenPourState&) = delete;
  MoltenPourState& operator=(const MoltenPourState&) = delete;

  // Binds a profile (null for none), rebuilds the grid and mask, resets the pour.
  void setup(const BladeMoldProfile* profile);
  void setup(const BladeMoldProfile& profile) { setup(&profile); }
  // Empties buckets and cells and every volume; heat, viscosity and material stay.
  void reset_pour();
  // Optional keys heat, viscosity, material_name.
  void configure_material(const engine::Dictionary& config);
  void begin_pour();
  void end_pour();
  // Releases the mold server; a second call does nothing.
  void dispose();

  // Pour steps: act only within an open pour, with a positive time and finite inputs.
  void pour_at_world(engine::Vector2 world_point, double delta_seconds);
  void pour_from_inlet(engine::Vector2 world_point, double delta_seconds, double valve_open,
                       double chain_speed = 0.0);
  void simulate_fluid_step(double delta_seconds);
  void cool(double delta_seconds);

  // Fresh records; they change nothing.
  engine::Dictionary get_state() const;
  engine::Dictionary get_volumetric_state() const;
  engine::Dictionary get_stream_target(engine::Vector2 world_point) const {
    return stream_band(world_point).to_dictionary();
  }
  PourStreamBand stream_band(engine::Vector2 world_point) const;

  engine::Dictionary get_score() const { return compute_score().to_dictionary(); }
  engine::Array get_defects() const;
  // The state record with the score's quality and parts ("quality",
  // "fill_score", "coverage_score", "cold_penalty"), "defects" and
  // "volumetric" added: what the pouring screens report of their pour.
  engine::Dictionary get_summary() const;
  engine::Dictionary get_weapon_result(const engine::Dictionary& mold_stats = {}) const {
    return compute_weapon_result(mold_stats).to_dictionary();
  }
  PourScore compute_score() const;
  std::vector<PourDefect> compute_defects() const;
  PourResult compute_weapon_result(const engine::Dictionary& mold_stats = {}) const;
  // The same judgement from the mold's typed stats.
  PourResult compute_weapon_result_for(const MoldStats& mold) const;

  // Derived quantities.
  double compute_flow_multiplier() const;
  double flow_multiplier() const { return last_flow_multiplier_; }
  double global_fluidity() const;
  double fill_fraction() const { return pour_judgement::fill_fraction(bucket_fills); }
  double coverage_fraction() const { return pour_judgement::coverage_fraction(bucket_fills); }
  int bucket_of_point(engine::Vector2 point) const;
  double mold_length() const { return mold_length_; }
  double bucket_height() const { return mold_length_ / BUCKET_COUNT; }
  bool is_point_in_mold(engine::Vector2 point) const;
  bool has_mold_server() const { return server_ != nullptr; }

  // The cell field, read-only. Indices are row * 25 + column; -1 means none.
  int64_t cell_count() const { return int64_t(mask_.size()); }
  int cell_of_point(engine::Vector2 point) const;
  int cell_of(int column, int row) const;
  bool is_mold_cell(int index) const { return in_field(index) && mask_[index] != 0; }
  double cell_fill(int index) const { return in_field(index) ? fill_[index] : 0.0; }
  double cell_heat(int index) const { return in_field(index) ? heat_[index] : 0.0; }
  bool cell_solidified(int index) const { return in_field(index) && solid_[index] != 0; }
  engine::Vector2 cell_center(int index) const;
  double cell_fluidity(int index) const;
  double cell_pressure(int index) const;
  const std::vector<PourFlowSegment>& flow_segments() const { return segments_; }
  engine::Rect2 grid_bounds() const;
  engine::Vector2 cell_size() const;

 private:
  struct Sample {
    engine::Vector2 point;
    double share = 0.0;
  };
  // What one pour step's deposits ran into.
  struct StepFlags {
    bool spilled = false;
    bool overfilled = false;
  };
  struct PlannedTransfer {
    int32_t from = 0;
    int32_t to = 0;
    double amount = 0.0;
  };

  bool in_field(int index) const { return index >= 0 && index < int(mask_.size()); }
  void configure_grid();
  void choose_back_end();
  PourTally tally() const;
  PourResult weapon_result(const pour_judgement::MoldMeasures& mold) const;
  double fluidity_at_heat(double local_heat) const;

  // Flow (molten_pour_flow.cpp).
  void sample_path(engine::Vector2 world_point);
  void deposit_sample(engine::Vector2 point, double share, StepFlags& flags);
  double deposit_into_cells(engine::Vector2 point, double amount, double metal_heat);
  double add_to_cell(int index, double amount, double incoming_heat);
  void relax_cells();
  void own_fluid_step(double delta_seconds);
  void copy_back_from_server();
  void set_step_outcome(double splash_loss, double cold_loss, double requested,
                        const StepFlags& flags);
  void finish_pour_step(engine::Vector2 world_point, double delta_seconds);
  // Books the splash of a step and what reaches the mold; true when too little
  // is left to flow, in which case the step has been finished here.
  bool book_splash(double& volume, double splash, engine::Vector2 world_point,
                   double delta_seconds);

  MoldServerFactory server_factory_;
  std::unique_ptr<MoltenMoldServer> server_;

  std::vector<engine::Vector2> outline_;
  double mold_length_ = 1.0;
  double last_flow_multiplier_ = 1.0;
  bool has_previous_point_ = false;

  int columns_ = VOLUME_GRID_COLUMNS;
  int rows_ = VOLUME_GRID_ROWS;
  double min_x_ = -1.0;
  double max_x_ = 1.0;
  double min_y_ = 0.0;
  double max_y_ = 1.0;
  double cell_width_ = 1.0;
  double cell_height_ = 1.0;

  // The cell field: four parallel arrays, empty until the first set-up.
  std::vector<uint8_t> mask_;
  std::vector<double> fill_;
  std::vector<double> heat_;
  std::vector<uint8_t> solid_;
  std::vector<engine::Vector2> centers_;
  // The in-grid 8-neighbourhood of each cell in its fixed order, -1 padded.
  std::vector<std::array<int32_t, 8>> neighbors_;
  std::vector<PourFlowSegment> segments_;

  // Scratch reused across steps so a step allocates nothing.
  std::vector<Sample> samples_;
  std::vector<double> pressure_scratch_;
  std::vector<double> change_scratch_;
  std::vector<PlannedTransfer> plan_scratch_;
  std::vector<uint8_t> flag_scratch_;
  std::vector<MoldCellSnapshot> snapshot_scratch_;
  std::vector<MoldFlowRecord> flow_record_scratch_;
};

}  // namespace vellicor
