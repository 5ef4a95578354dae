/*
 * Simulates molten metal spreading over a masked grid and tracks a heat for each grid position
 * beside the liquid cells. Each pass of simulate_molten_step() takes a snapshot of the amounts,
 * runs the liquid update, compares the result with the snapshot to record flow segments, and then
 * cools the heats. The heat and snapshot arrays are indexed by position id, row times columns plus
 * column, so configure_mold() must size them before liquid is added. The container owns the cells,
 * while the rest of the code works with plain pointers to them.
 */
#include "casting/molten_liquid_mold_server.h"

#include <algorithm>
#include <cmath>

#include "casting/molten_liquid_cell.h"
#include "liquid/liquid_source.h"

namespace vellicor {

using engine::Array;
using engine::clampf;
using engine::Dictionary;
using engine::lerp;
using engine::Vector2;
using engine::Vector2i;
using liquid::LiquidCell;

namespace {

constexpr const char* SIMULATION_KIND = "cellular_automaton_liquid";

// A cell keeps this much in the fall rule and moves only differences above it.
constexpr double FALL_KEEP = 0.045;
// Share of the most flow a cell may pass on in one pass.
constexpr double FALL_FLOW_SHARE = 0.22;
// A corner neighbour weighs 0.55 of a side neighbour with the same difference and capacity.
constexpr double CORNER_WEIGHT = 0.55;
// Applied once per pass, not per second: ten passes leave about 95% of a heat and a hundred about
// 61%, so more passes in a step also cool more.
constexpr double HEAT_KEEP_PER_PASS = 0.995;
// 0.047 - 0.045 comes out a hair above 0.002 in binary; a cell of 0.047 still
// has nothing to move.
constexpr double FALL_ROUNDING = 1e-12;

// The eight neighbours in the fall rule's order: sides, then corners.
constexpr Vector2i FALL_OFFSETS[8] = {Vector2i(-1, 0), Vector2i(1, 0),   Vector2i(0, -1),
                                      Vector2i(0, 1),  Vector2i(-1, -1), Vector2i(1, -1),
                                      Vector2i(-1, 1), Vector2i(1, 1)};

}  // namespace

MoltenLiquidMoldServer::MoltenLiquidMoldServer()
    : container_(std::make_unique<liquid::LiquidCellContainer>()) {
  apply_settings();
}

MoltenLiquidMoldServer::~MoltenLiquidMoldServer() {
  // The cells live in this class's container, which goes before the base.
  dispose();
}

// ---------------------------------------------------------------------------
// Set-up and disposal

void MoltenLiquidMoldServer::apply_settings() {
  settings.quadrant_size = DEFAULT_QUADRANT_SIZE;
  settings.use_tile_map = false;
  settings.move_container = false;
  settings.cell_scene = MOLTEN_LIQUID_CELL_SCENE;
  settings.refresh_interval = REFRESH_INTERVAL;
  settings.settling_tolerance = 0.0008;
  settings.min_cleanup_passes = 2;
  settings.max_iterations = 12;
  // Grows with the mold's height: up to 8 rows give 12, while 20 rows give 24. The grid size must
  // therefore be set before this runs.
  settings.max_falls = std::max<int64_t>(12, grid_rows() + 4);
  settings.max_amount = 1.0;
  settings.min_amount = 0.002;
  // This, min_flow and settling_tolerance are starting values; each step that has time and cells
  // to simulate replaces them from its fluidity.
  settings.max_flow = 0.58;
  settings.min_flow = 0.002;
}

void MoltenLiquidMoldServer::configure_mold(int64_t columns, int64_t rows,
                                            const std::vector<uint8_t>& mask) {
  // A server configured again after dispose gets a fresh container to work in.
  if (!container_) container_ = std::make_unique<liquid::LiquidCellContainer>();
  set_grid_size(columns, rows);
  mask_ = mask;
  // Read back from the grid rather than taken from the arguments, so the arrays match the position
  // ids actually in use.
  const size_t positions = size_t(grid_columns() * grid_rows());
  heat_.assign(positions, 0.0);
  has_heat_.assign(positions, 0);
  snapshot_amount_.assign(positions, 0.0);
  in_snapshot_.assign(positions, 0);
  next_heat_.assign(positions, 0.0);
  next_has_heat_.assign(positions, 0);
  snapshot_ids_.clear();
  apply_settings();
  empty_field();
}

// Removes the liquid but keeps the mask, grid size and settings, so the same mold can be filled
// again.
void MoltenLiquidMoldServer::empty_field() {
  clear_cells();
  if (container_) container_->free_all();
  // Clearing the flags is enough: a number left in heat_ counts only while its flag is set.
  std::fill(has_heat_.begin(), has_heat_.end(), uint8_t(0));
  std::fill(in_snapshot_.begin(), in_snapshot_.end(), uint8_t(0));
  snapshot_ids_.clear();
  segments_.clear();
  last_flow_volume_ = 0.0;
  active_flow_cell_count_ = 0;
  last_pass_count_ = 0;
  stop();
}

// The null container marks the disposed state. A second call does nothing, and create_cell() makes
// no cells until configure_mold() supplies a new container.
void MoltenLiquidMoldServer::dispose() {
  if (!container_) return;
  empty_field();
  container_.reset();
}

// ---------------------------------------------------------------------------
// Operations

bool MoltenLiquidMoldServer::has_heat(int64_t column, int64_t row) const {
  const int64_t id = position_id(column, row);
  return id >= 0 && has_heat_[size_t(id)] != 0;
}

double MoltenLiquidMoldServer::heat_at(int64_t column, int64_t row) const {
  const int64_t id = position_id(column, row);
  return id >= 0 ? heat_of_id(id) : 0.0;
}

double MoltenLiquidMoldServer::add_molten(int64_t column, int64_t row, double amount,
                                          double incoming_heat) {
  // NaN fails the first test; a heat that is not a number has nothing to average.
  if (!(amount > 0.0) || !std::isfinite(incoming_heat) || !is_open(column, row)) return 0.0;
  const LiquidCell* cell = cell_at(column, row);
  // Takes the larger of the current and pending amounts, so liquid already waiting to arrive
  // counts against the room left.
  const double existing = cell ? std::max(cell->amount, cell->next_amount) : 0.0;
  // A cell holding 0.7 that is offered 0.5 takes 0.3; the caller learns from the return value how
  // much was placed.
  const double accepted = std::min(amount, std::max(0.0, 1.0 - existing));
  if (!(accepted > 0.0)) return 0.0;
  // Heat is touched only after the liquid has been taken, so a refused pour leaves it as it was.
  if (!add_liquid(column, row, accepted)) return 0.0;
  const size_t id = size_t(position_id(column, row));
  const double old_heat = has_heat_[id] ? heat_[id] : 0.0;
  // Average weighted by amount: 0.6 at heat 0.5 joined by 0.2 at heat 1.0 gives 0.5 / 0.8 = 0.625.
  // The divisor is above zero because accepted is.
  heat_[id] =
      clampf((old_heat * existing + incoming_heat * accepted) / (existing + accepted), 0.0, 1.0);
  has_heat_[id] = 1;
  return accepted;
}

// Fluid metal gets more passes for the same time. A time of four times the divisor wants ceil(7.4)
// = 8 passes at fluidity 1 and ceil(2.6) = 3 at fluidity 0, before the cap. A fluidity that is not
// finite counts as 0.
int64_t MoltenLiquidMoldServer::passes_for(double delta_seconds, double fluidity) {
  const double f = std::isfinite(fluidity) ? clampf(fluidity, 0.0, 1.0) : 0.0;
  // Clamped while still floating point, so no time can overflow the count.
  const double wanted =
      std::ceil(delta_seconds / std::max(0.001, REFRESH_INTERVAL) * lerp(0.65, 1.85, f));
  // Also catches NaN and negative times, which give one pass.
  if (!(wanted > 1.0)) return 1;
  return int64_t(std::min(wanted, double(MAX_PASSES_PER_STEP)));
}

void MoltenLiquidMoldServer::simulate_molten_step(double delta_seconds, double fluidity) {
  // The flow records are cleared before the early return, so a step with no time or no cells
  // reports no flow instead of the previous step's.
  segments_.clear();
  last_flow_volume_ = 0.0;
  active_flow_cell_count_ = 0;
  last_pass_count_ = 0;
  if (!(delta_seconds > 0.0) || cells().empty()) return;

  const double f = std::isfinite(fluidity) ? clampf(fluidity, 0.0, 1.0) : 0.0;
  // Low fluidity narrows the flow and raises the least flow and the tolerance. At 0.5 the three
  // values are 0.3775, 0.007 and 0.0154.
  settings.max_flow = lerp(0.035, 0.72, f);
  settings.min_flow = lerp(0.012, 0.002, f);
  settings.settling_tolerance = lerp(0.03, 0.0008, f);

  const int64_t passes = passes_for(delta_seconds, f);
  for (int64_t pass = 0; pass < passes; ++pass) {
    // Must come before the update, since record_flow_segments() finds flow by comparing amounts
    // with this copy.
    take_snapshot();
    reset_counters();
    const bool changed = update_pass();
    refresh_all();
    record_flow_segments();
    // Comes after the segments, which read the heats before this pass's cooling and may raise some
    // of them.
    update_heat();
    ++last_pass_count_;
    // The pass that finds nothing to change is still recorded, cooled and counted before the loop
    // ends early.
    if (!changed) {
      stop();
      break;
    }
  }
}

void MoltenLiquidMoldServer::read_cell_snapshots(std::vector<MoldCellSnapshot>& out) const {
  out.clear();
  for (const LiquidCell* cell : cells()) {
    if (!(cell->amount > MIN_RENDER_AMOUNT)) continue;
    out.push_back({int32_t(cell->column), int32_t(cell->row), clampf(cell->amount, 0.0, 1.0),
                   clampf(heat_of_id(cell->id), 0.0, 1.0), true});
  }
}

void MoltenLiquidMoldServer::read_last_flow_segments(std::vector<MoldFlowRecord>& out) const {
  out.clear();
  for (const Segment& s : segments_) {
    out.push_back({s.from_cell, s.to_cell, s.intensity, s.heat, true, s.volume});
  }
}

Array MoltenLiquidMoldServer::get_cell_snapshots() const {
  std::vector<MoldCellSnapshot> snapshots;
  read_cell_snapshots(snapshots);
  Array out;
  for (const MoldCellSnapshot& s : snapshots) {
    out.push_back(
        Dictionary({{"column", s.column}, {"row", s.row}, {"amount", s.amount}, {"heat", s.heat}}));
  }
  return out;
}

Array MoltenLiquidMoldServer::get_last_flow_segments() const {
  Array out;
  for (const Segment& s : segments_) {
    out.push_back(Dictionary({{"from_cell", s.from_cell},
                              {"to_cell", s.to_cell},
                              {"intensity", s.intensity},
                              {"heat", s.heat},
                              {"volume", s.volume}}));
  }
  return out;
}

void MoltenLiquidMoldServer::set_cell_heat(int64_t column, int64_t row, double heat) {
  const int64_t id = position_id(column, row);
  // Changes a heat but never creates one: a position without heat is left alone. NaN is turned
  // away here because clamping would not remove it, while an infinite heat clamps to 0 or 1.
  if (id < 0 || !has_heat_[size_t(id)] || std::isnan(heat)) return;
  heat_[size_t(id)] = clampf(heat, 0.0, 1.0);
}

Dictionary MoltenLiquidMoldServer::get_backend_summary() const {
  Dictionary d;
  d.set("source_repo", liquid::SOURCE_REPO);
  d.set("source_url", liquid::SOURCE_URL);
  d.set("license", liquid::LICENSE);
  d.set("adapter", SERVER_PATH);
  d.set("server", liquid::SERVER_CLASS);
  d.set("liquid", liquid::CELL_CLASS);
  d.set("simulation", SIMULATION_KIND);
  d.set("grid_columns", grid_columns());
  d.set("grid_rows", grid_rows());
  d.set("active_cells", int64_t(cells().size()));
  return d;
}

// ---------------------------------------------------------------------------
// Hooks

LiquidCell* MoltenLiquidMoldServer::create_cell(int64_t column, int64_t row, double amount) {
  if (!container_) return nullptr;
  // What instancing the cell scene gives: a molten cell with its sprite child.
  auto cell = std::make_unique<MoltenLiquidCell>();
  cell->scene_path = settings.cell_scene;
  // Must be in place before configure(), whose scale correction depends on the sprite.
  if (!cell->sprite) cell->sprite = make_molten_cell_sprite();
  cell->configure(column, row, amount, this);
  cell->created.emit(this);
  // The container takes ownership; the pointer it returns is the one used from here on.
  LiquidCell* raw = container_->adopt(std::move(cell));
  refresh_cell(*raw);
  return raw;
}

bool MoltenLiquidMoldServer::is_position_empty(int64_t column, int64_t row, Vector2i /*offset*/,
                                               bool /*one_way*/) const {
  // The offset and the one-way flag play no part; the answer depends on the position alone.
  return is_open(column, row);
}

void MoltenLiquidMoldServer::refresh_sprite(LiquidCell& cell) {
  if (!cell.sprite) return;
  const double fill = clampf(cell.amount, 0.0, 1.0);
  cell.position = Vector2(double(cell.column), double(cell.row));
  cell.sprite->opacity = fill;
  cell.sprite->position = Vector2();
  // Keeps the scale above zero for an empty cell, which the opacity of 0 already hides. A
  // half-full cell is drawn at half size and half opacity.
  const double s = std::max(0.001, fill);
  cell.sprite->scale = cell.scale_correction() * Vector2(s, s);
}

// Spreads liquid to emptier open neighbours in all eight directions, so despite the name there is
// no preferred way down. It reads and writes next_amount on both sides, so transfers made earlier
// in the same pass count.
void MoltenLiquidMoldServer::apply_fall(LiquidCell& cell, std::vector<LiquidCell*>& created) {
  const double least = settings.min_amount;
  const double source = cell.next_amount;
  if (source <= least) return;

  candidates_.clear();
  double total_weight = 0.0;
  for (int k = 0; k < 8; ++k) {
    const int64_t column = cell.column + FALL_OFFSETS[k].x;
    const int64_t row = cell.row + FALL_OFFSETS[k].y;
    const int64_t id = position_id(column, row);
    if (id < 0 || size_t(id) >= mask_.size() || !mask_[size_t(id)]) continue;
    LiquidCell* there = cell_by_id(id);
    const double amount = there ? there->next_amount : 0.0;
    const double difference = source - amount;
    const double capacity = std::max(0.0, 1.0 - amount);
    if (difference <= FALL_KEEP || capacity <= least) continue;
    // A neighbour draws more the emptier it is, through both factors. For a source of 0.8, an
    // empty side cell weighs 0.8 and an empty corner cell 0.44.
    const double weight = difference * capacity * (k < 4 ? 1.0 : CORNER_WEIGHT);
    candidates_.push_back({column, row, there, capacity, weight});
    total_weight += weight;
  }
  if (candidates_.empty() || !(total_weight > 0.0)) return;

  // With max_flow at 0.58 a source of 0.8 may move min(0.755, 0.1276) = 0.1276. Between one empty
  // side and one empty corner that splits into about 0.082 and 0.045.
  const double movable =
      std::min(std::max(0.0, source - FALL_KEEP), settings.max_flow * FALL_FLOW_SHARE);
  if (movable <= least + FALL_ROUNDING) return;

  const double source_heat = heat_of_id(cell.id);
  double moved = 0.0;
  for (const Candidate& c : candidates_) {
    // The last term keeps the transfers from adding up to more than movable.
    const double transfer =
        std::min({c.capacity, movable * c.weight / total_weight, movable - moved});
    // A share this small stays in the source and is not handed to the other neighbours.
    if (transfer <= least) continue;
    LiquidCell* target = c.cell;
    if (target == nullptr) target = spawn_cell(c.column, c.row, created);
    if (target == nullptr) continue;
    target->next_amount += transfer;
    cell.next_amount -= transfer;
    const size_t id = size_t(target->id);
    // The hotter of the two heats wins, unlike the average in add_molten(), so spreading does not
    // cool the metal.
    heat_[id] = std::max(has_heat_[id] ? heat_[id] : 0.0, source_heat);
    has_heat_[id] = 1;
    ++counters().fall;
    moved += transfer;
    if (moved >= movable - least) break;
  }
}

// ---------------------------------------------------------------------------
// Per-pass bookkeeping

void MoltenLiquidMoldServer::take_snapshot() {
  // Resets only the flags the last snapshot set, so the cost follows the number of cells and not
  // the grid size.
  for (int64_t id : snapshot_ids_) in_snapshot_[size_t(id)] = 0;
  snapshot_ids_.clear();
  for (const LiquidCell* cell : cells()) {
    snapshot_amount_[size_t(cell->id)] = cell->amount;
    in_snapshot_[size_t(cell->id)] = 1;
    snapshot_ids_.push_back(cell->id);
  }
}

void MoltenLiquidMoldServer::record_flow_segments() {
  const int64_t columns = grid_columns();
  const int64_t rows = grid_rows();
  for (const LiquidCell* cell : cells()) {
    const size_t id = size_t(cell->id);
    // A cell that appeared during the pass counts as having held nothing.
    const double before = in_snapshot_[id] ? snapshot_amount_[id] : 0.0;
    const double increase = cell->amount - before;
    if (increase <= MIN_RENDER_AMOUNT) continue;

    // The source: the neighbour that lost the most since the snapshot.
    int64_t best = -1;
    double best_loss = 0.0;
    for (int64_t dr = -1; dr <= 1; ++dr) {
      const int64_t r = cell->row + dr;
      if (r < 0 || r >= rows) continue;
      for (int64_t dc = -1; dc <= 1; ++dc) {
        const int64_t c = cell->column + dc;
        if ((dr == 0 && dc == 0) || c < 0 || c >= columns) continue;
        const int64_t n = r * columns + c;
        if (!in_snapshot_[size_t(n)]) continue;
        const LiquidCell* now = cell_by_id(n);
        // A neighbour whose cell has vanished counts as having lost all it held.
        const double loss = snapshot_amount_[size_t(n)] - (now ? now->amount : 0.0);
        // The strict comparison keeps the first neighbour in row order on a tie and leaves best at
        // -1 when none lost anything; such a gain gets no segment.
        if (loss > best_loss) {
          best_loss = loss;
          best = n;
        }
      }
    }
    if (best < 0) continue;

    double heat = heat_of_id(cell->id);
    if (cell_by_id(best) != nullptr) heat = std::max(heat, heat_of_id(best));
    heat_[id] = std::max(heat_of_id(cell->id), heat);
    has_heat_[id] = 1;
    // A gain of 0.05 beside a loss of 0.08 records a volume of 0.05 and an intensity of 0.12 +
    // 0.06 = 0.18.
    const double volume = std::min(increase, best_loss);
    segments_.push_back({Vector2i(int(best % columns), int(best / columns)),
                         Vector2i(int(cell->column), int(cell->row)),
                         clampf(2.4 * volume + 1.2 * increase, 0.08, 1.0), clampf(heat, 0.0, 1.0),
                         std::max(0.0, volume)});
    last_flow_volume_ += std::max(0.0, volume);
  }
  // Segments pile up over all passes of a step, so a cell that gains in three passes counts three
  // times.
  active_flow_cell_count_ = int64_t(segments_.size());
}

void MoltenLiquidMoldServer::update_heat() {
  // Built over the live cells from the heats before this update; heats of
  // cells that vanished are dropped.
  const int64_t columns = grid_columns();
  const int64_t rows = grid_rows();
  std::fill(next_has_heat_.begin(), next_has_heat_.end(), uint8_t(0));
  for (const LiquidCell* cell : cells()) {
    double heat = heat_of_id(cell->id);
    // A cell without heat takes the mean of its neighbouring cells, cold ones included: heats of
    // 0.9, 0.6 and 0 give 0.5, stored as 0.4975 after cooling.
    if (heat <= 0.0) {
      double sum = 0.0;
      int64_t count = 0;
      for (int64_t dr = -1; dr <= 1; ++dr) {
        const int64_t r = cell->row + dr;
        if (r < 0 || r >= rows) continue;
        for (int64_t dc = -1; dc <= 1; ++dc) {
          const int64_t c = cell->column + dc;
          if ((dr == 0 && dc == 0) || c < 0 || c >= columns) continue;
          const int64_t n = r * columns + c;
          if (cell_by_id(n) == nullptr) continue;
          ++count;
          sum += heat_of_id(n);
        }
      }
      heat = count > 0 ? sum / double(count) : 0.0;
    }
    next_heat_[size_t(cell->id)] = clampf(heat * HEAT_KEEP_PER_PASS, 0.0, 1.0);
    next_has_heat_[size_t(cell->id)] = 1;
  }
  // Writing to a second array and swapping keeps the result independent of the order in which
  // cells are visited.
  heat_.swap(next_heat_);
  has_heat_.swap(next_has_heat_);
}

}  // namespace vellicor
