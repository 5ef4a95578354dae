/*
 * Turns a blade outline into a masked grid of cells, keeps the pour's totals, and packs the
 * readings and the judgement into records. setup builds the grid first and then resets the pour,
 * since the cell arrays and the back end take their size from the mask. Flow limits, bucket
 * lookups and cell pressures come from small const functions that read the current heat, viscosity
 * and geometry, and the pour steps build on them. Two views of the metal are kept: bucket fills
 * and the loss totals decide score and defects, while the cells feed the volumetric record.
 */
#include "casting/molten_pour_state.h"

#include <algorithm>
#include <cmath>

#include "engine/core/text.h"
#include "liquid/liquid_source.h"

namespace vellicor {

using engine::Array;
using engine::clampf;
using engine::Dictionary;
using engine::lerp;
using engine::Vector2;

namespace {

constexpr const char* VOLUMETRIC_MODEL = "liquid_simulator_addon_cell_field";
constexpr const char* SIMULATION_KIND = "cellular_automaton_liquid";

// Relative tolerance of the on-edge test: a point this close to an edge's
// line (scaled by the edge length) counts as lying on it.
constexpr double ON_EDGE_TOLERANCE = 1e-9;

// The cross product is the distance from the edge's line times the edge's length, so it finds
// points on the line. The box test then drops those beyond the ends: for the edge (0,0) to (2,0),
// the point (3,0) has a cross product of 0 but fails there.
bool on_segment(double px, double py, double ax, double ay, double bx, double by) {
  const double ex = bx - ax;
  const double ey = by - ay;
  const double cross = ex * (py - ay) - ey * (px - ax);
  const double len = std::sqrt(ex * ex + ey * ey);
  if (std::fabs(cross) > ON_EDGE_TOLERANCE * std::max(1.0, len)) return false;
  const double eps = ON_EDGE_TOLERANCE * std::max(1.0, len);
  return px >= std::min(ax, bx) - eps && px <= std::max(ax, bx) + eps &&
         py >= std::min(ay, by) - eps && py <= std::max(ay, by) + eps;
}

// Even-odd test over the closed outline; a point on an edge is inside.
bool point_in_outline(const std::vector<Vector2>& outline, Vector2 point) {
  const size_t n = outline.size();
  // Without three points there is no inside, so a state with no usable outline gets a fully closed
  // mask and books poured metal as spilled.
  if (n < 3) return false;
  const double px = point.x;
  const double py = point.y;
  bool inside = false;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const double ax = outline[j].x;
    const double ay = outline[j].y;
    const double bx = outline[i].x;
    const double by = outline[i].y;
    if (on_segment(px, py, ax, ay, bx, by)) return true;
    // Counts an edge only if one end is above the point's height and the other is not, so a vertex
    // shared by two edges is not counted twice and by - ay is never zero in the division below.
    if ((ay > py) != (by > py)) {
      const double x_cross = ax + (py - ay) * (bx - ax) / (by - ay);
      if (px < x_cross) inside = !inside;
    }
  }
  return inside;
}

bool outline_is_finite(const std::vector<Vector2>& outline) {
  return std::all_of(outline.begin(), outline.end(), [](Vector2 p) { return p.is_finite(); });
}

}  // namespace

Dictionary PourFlowSegment::to_dictionary() const {
  Dictionary d;
  d.set("from_world", from_world);
  d.set("to_world", to_world);
  d.set("intensity", intensity);
  d.set("heat", heat);
  d.set("volume", volume);
  return d;
}

MoltenPourState::MoltenPourState() : MoltenPourState(default_mold_server_factory()) {}

// Stores the factory without calling it; the server is made at the first reset after a grid
// exists, so a state that is never set up holds none.
MoltenPourState::MoltenPourState(MoldServerFactory factory) : server_factory_(std::move(factory)) {
  last_flow_multiplier_ = compute_flow_multiplier();
}

MoltenPourState::~MoltenPourState() {
  dispose();
}

// ---------------------------------------------------------------------------
// Set-up, reset and the back end

void MoltenPourState::setup(const BladeMoldProfile* profile) {
  outline_.clear();
  mold_length_ = 1.0;
  if (profile == nullptr) {
    mold_profile.reset();
  } else {
    mold_profile = *profile;
    outline_ = profile->get_full_outline_points();
    // A profile written directly with non-finite points has no usable mold.
    if (!outline_is_finite(outline_)) outline_.clear();
    // mold_length_ divides heights in bucket_of_point, so it is kept finite and at 0.01 or more.
    const double length = profile->compute_stats().length;
    mold_length_ = std::isfinite(length) ? std::max(0.01, length) : 1.0;
  }
  configure_grid();
  reset_pour();
}

void MoltenPourState::configure_grid() {
  columns_ = VOLUME_GRID_COLUMNS;
  rows_ = VOLUME_GRID_ROWS;
  const int count = columns_ * rows_;
  mask_.assign(count, 0);
  // The placeholder bounds keep cell sizes and centers valid; all cells are still closed because
  // the outline has no inside.
  if (outline_.size() < 3) {
    min_x_ = -1.0;
    max_x_ = 1.0;
    min_y_ = 0.0;
    max_y_ = 1.0;
  } else {
    double lo_x = outline_[0].x, hi_x = outline_[0].x;
    double lo_y = outline_[0].y, hi_y = outline_[0].y;
    for (Vector2 p : outline_) {
      lo_x = std::min(lo_x, double(p.x));
      hi_x = std::max(hi_x, double(p.x));
      lo_y = std::min(lo_y, double(p.y));
      hi_y = std::max(hi_y, double(p.y));
    }
    // A width of 4 gets a margin of 0.1 on each side; a width of 1 would get 0.025 and is raised
    // to 0.04.
    const double margin_x = std::max(0.04, 0.025 * (hi_x - lo_x));
    const double margin_y = std::max(0.04, 0.01 * (hi_y - lo_y));
    min_x_ = lo_x - margin_x;
    max_x_ = hi_x + margin_x;
    min_y_ = lo_y - margin_y;
    max_y_ = hi_y + margin_y;
  }
  cell_width_ = std::max(0.001, (max_x_ - min_x_) / columns_);
  cell_height_ = std::max(0.001, (max_y_ - min_y_) / rows_);

  centers_.resize(count);
  neighbors_.resize(count);
  for (int row = 0; row < rows_; ++row) {
    for (int column = 0; column < columns_; ++column) {
      const int index = row * columns_ + column;
      centers_[index] =
          Vector2(min_x_ + (column + 0.5) * cell_width_, min_y_ + (row + 0.5) * cell_height_);
      // A cell is open by its center alone, so a part of the blade narrower than a cell can fall
      // between centers and have no open cell.
      mask_[index] = point_in_outline(outline_, centers_[index]) ? 1 : 0;
      // Row below, same row, row above: the one neighbour order of the pour.
      std::array<int32_t, 8>& nbrs = neighbors_[index];
      // Valid neighbours are packed at the front: a corner cell has three, then five times -1.
      // Masked cells are listed too, so loops over this list must test mask_ themselves.
      nbrs.fill(-1);
      int k = 0;
      for (int dr = -1; dr <= 1; ++dr) {
        for (int dc = -1; dc <= 1; ++dc) {
          if (dr == 0 && dc == 0) continue;
          const int n = cell_of(column + dc, row + dr);
          if (n >= 0) nbrs[k++] = n;
        }
      }
    }
  }
}

void MoltenPourState::reset_pour() {
  // Empties the metal and the counters but keeps the grid, heat, viscosity and material name, so a
  // second pour starts with metal as cool as the last one left it unless configure_material sets
  // it.
  bucket_fills.assign(BUCKET_COUNT, 0.0);
  fill_.assign(mask_.size(), 0.0);
  heat_.assign(mask_.size(), 0.0);
  solid_.assign(mask_.size(), 0);
  choose_back_end();
  pouring = false;
  poured_volume = 0.0;
  spilled_volume = 0.0;
  overfilled_volume = 0.0;
  cold_volume = 0.0;
  splash_loss_volume = 0.0;
  last_splash_loss = 0.0;
  last_flow_volume = 0.0;
  total_flowed_volume = 0.0;
  active_flow_cell_count = 0;
  segments_.clear();
  last_result = "idle";
  last_world_point = Vector2();
  last_path_sample_count = 0;
  last_path_length = 0.0;
  last_flow_multiplier_ = compute_flow_multiplier();
  has_previous_point_ = false;
}

void MoltenPourState::choose_back_end() {
  // A state that was never set up has no field for a server to move.
  if (mask_.empty()) return;
  // A server is made once and reused by later resets. If the factory returns none it is asked
  // again at the next reset, and the own model runs meanwhile.
  if (!server_ && server_factory_) server_ = server_factory_();
  if (server_) server_->configure_mold(columns_, rows_, mask_);
}

void MoltenPourState::dispose() {
  // Makes a second call do nothing, which the destructor relies on after an explicit dispose. From
  // then on the state runs its own model on the last copied fills until a reset asks the factory
  // again.
  if (!server_) return;
  server_->dispose();
  server_.reset();
}

void MoltenPourState::configure_material(const Dictionary& config) {
  // A value that is not a finite number keeps the current one.
  const double new_heat = config.get_float("heat", heat);
  if (std::isfinite(new_heat)) heat = clampf(new_heat, 0.0, 1.0);
  const double new_viscosity = config.get_float("viscosity", viscosity);
  if (std::isfinite(new_viscosity)) viscosity = clampf(new_viscosity, 0.0, 1.0);
  if (const engine::Variant* name = config.find("material_name"); name && !name->is_nil()) {
    material_name = engine::strip(name->stringify());
    if (material_name.empty()) material_name = "iron";
  }
  last_flow_multiplier_ = compute_flow_multiplier();
}

void MoltenPourState::begin_pour() {
  pouring = true;
  last_result = "pouring";
  // Forgets the last point, so the first step samples one spot instead of a path from where the
  // stream was before. Totals and fills are kept, so pouring can stop and resume.
  has_previous_point_ = false;
  last_path_sample_count = 0;
  last_path_length = 0.0;
}

void MoltenPourState::end_pour() {
  pouring = false;
  has_previous_point_ = false;
}

// ---------------------------------------------------------------------------
// Derived quantities

double MoltenPourState::compute_flow_multiplier() const {
  const double h = clampf((heat - MIN_FLOW_HEAT) / (1.0 - MIN_FLOW_HEAT), 0.0, 1.0);
  // Viscosity counts only above the default: 0.2 over it gives 1 - 0.95 * 0.2 = 0.81, and the
  // factor does not fall below 0.25.
  const double v = clampf(1.0 - 0.95 * std::max(0.0, viscosity - DEFAULT_VISCOSITY), 0.25, 1.0);
  return clampf(h * v, 0.0, 1.0);
}

double MoltenPourState::fluidity_at_heat(double local_heat) const {
  const double hf = clampf(
      (local_heat - CELL_SOLID_HEAT_THRESHOLD) / (1.0 - CELL_SOLID_HEAT_THRESHOLD), 0.0, 1.0);
  // Viscosity 0.5 gives 0.56; with heat halfway between the solid threshold and 1, the fluidity is
  // 0.5 * 0.56 = 0.28.
  const double vf = clampf(1.0 - 0.88 * viscosity, 0.04, 1.0);
  return clampf(hf * vf, 0.0, 1.0);
}

double MoltenPourState::global_fluidity() const {
  return fluidity_at_heat(heat);
}

double MoltenPourState::cell_fluidity(int index) const {
  if (!in_field(index)) return 0.0;
  // The metal's heat sets a floor, so a chilled cell is not judged by its own heat alone: a cell
  // at 0.1 with the metal at 0.8 counts as 0.28.
  return fluidity_at_heat(std::max(heat_[index], 0.35 * heat));
}

double MoltenPourState::cell_pressure(int index) const {
  if (!in_field(index)) return 0.0;
  const double f = clampf(fill_[index], 0.0, 1.0);
  if (f <= CELL_FILL_EPSILON) return 0.0;
  // Grows faster than the fill: 0.5 gives 0.5 * 0.95 = 0.475 and a full cell 1.18, each times the
  // fluidity. At equal fill a hotter cell can therefore push into a colder one.
  return f * cell_fluidity(index) * lerp(0.72, 1.18, f);
}

int MoltenPourState::bucket_of_point(Vector2 point) const {
  // Written so that a NaN height lands in bucket 0 instead of reaching the cast.
  double t = double(point.y) / mold_length_;
  t = t > 0.0 ? std::min(t, 0.9999) : 0.0;
  // The cap at 0.9999 puts the tip itself, and heights beyond it, in the last bucket; negative
  // heights fall in bucket 0.
  return engine::clamp(int(std::floor(t * BUCKET_COUNT)), 0, BUCKET_COUNT - 1);
}

bool MoltenPourState::is_point_in_mold(Vector2 point) const {
  return point_in_outline(outline_, point);
}

int MoltenPourState::cell_of_point(Vector2 point) const {
  if (cell_width_ <= 0.0 || cell_height_ <= 0.0 || mask_.empty()) return -1;
  const double x = point.x;
  const double y = point.y;
  // Written so that a NaN coordinate fails and returns -1 before the casts.
  if (!(x >= min_x_ && x <= max_x_ && y >= min_y_ && y <= max_y_)) return -1;
  // An x equal to max_x_ can give column columns_, one past the end, so the clamp pulls it back.
  const int column = engine::clamp(int(std::floor((x - min_x_) / cell_width_)), 0, columns_ - 1);
  const int row = engine::clamp(int(std::floor((y - min_y_) / cell_height_)), 0, rows_ - 1);
  return cell_of(column, row);
}

int MoltenPourState::cell_of(int column, int row) const {
  if (column < 0 || column >= columns_ || row < 0 || row >= rows_) return -1;
  return row * columns_ + column;
}

Vector2 MoltenPourState::cell_center(int index) const {
  return in_field(index) ? centers_[index] : Vector2();
}

engine::Rect2 MoltenPourState::grid_bounds() const {
  return engine::Rect2(min_x_, min_y_, max_x_ - min_x_, max_y_ - min_y_);
}

Vector2 MoltenPourState::cell_size() const {
  return Vector2(cell_width_, cell_height_);
}

// ---------------------------------------------------------------------------
// Records

Dictionary MoltenPourState::get_state() const {
  Dictionary d;
  d.set("pouring", pouring);
  d.set("poured_volume", poured_volume);
  d.set("spilled_volume", spilled_volume);
  d.set("overfilled_volume", overfilled_volume);
  d.set("cold_volume", cold_volume);
  d.set("splash_loss_volume", splash_loss_volume);
  d.set("last_splash_loss", last_splash_loss);
  d.set("heat", heat);
  d.set("viscosity", viscosity);
  d.set("material_name", material_name);
  d.set("flow_multiplier", last_flow_multiplier_);
  d.set("fill_fraction", fill_fraction());
  d.set("coverage_fraction", coverage_fraction());
  d.set("bucket_fills", engine::to_array(bucket_fills));
  d.set("last_result", last_result);
  d.set("last_world_point", last_world_point);
  d.set("last_path_sample_count", last_path_sample_count);
  d.set("last_path_length", last_path_length);
  return d;
}

Dictionary MoltenPourState::get_volumetric_state() const {
  const int count = int(mask_.size());
  int64_t mold_cells = 0, filled_cells = 0, solidified_cells = 0;
  double total_fill = 0.0, hot_fill = 0.0, max_fill = 0.0;
  Array blobs;
  const double blob_base = std::min(cell_width_, cell_height_);
  for (int i = 0; i < count; ++i) {
    if (!mask_[i]) continue;
    ++mold_cells;
    const double f = clampf(fill_[i], 0.0, 1.0);
    total_fill += f;
    if (f <= CELL_RENDER_FILL_EPSILON) continue;
    ++filled_cells;
    max_fill = std::max(max_fill, f);
    if (solid_[i]) {
      ++solidified_cells;
    } else {
      hot_fill += f;
    }
    Dictionary blob;
    blob.set("cell_index", i);
    blob.set("world_position", centers_[i]);
    // A fill of 0.25 gives lerp(0.72, 1.35, 0.5) = 1.035 times the shorter cell side; the square
    // root keeps thin metal from shrinking in step with its fill.
    blob.set("radius", blob_base * lerp(0.72, 1.35, std::sqrt(f)));
    blob.set("fill", f);
    blob.set("heat", heat_[i]);
    blob.set("solidified", solid_[i] != 0);
    blobs.push_back(std::move(blob));
  }

  // Field statistics over the wet cells.
  std::vector<uint8_t> in_flow(count, 0);
  for (const PourFlowSegment& s : segments_) {
    if (in_field(s.from_index)) in_flow[s.from_index] = 1;
    if (in_field(s.to_index)) in_flow[s.to_index] = 1;
  }
  // Uses a separate limit from the blob loop above, so the field statistics and filled_cells need
  // not cover the same cells.
  const auto wet = [&](int i) { return mask_[i] && fill_[i] > CELL_FILL_EPSILON; };
  int64_t frontier = 0, settled = 0;
  double neighbor_total = 0.0, neighbor_weight = 0.0;
  double cx = 0.0, cy = 0.0, centroid_weight = 0.0;
  for (int i = 0; i < count; ++i) {
    if (!wet(i)) continue;
    const double w = clampf(fill_[i], 0.0, 1.0);
    const double pressure = cell_pressure(i);
    bool is_frontier = false;
    bool has_lower = false;
    for (int32_t n : neighbors_[i]) {
      if (n < 0) break;
      if (!mask_[n]) continue;
      // An open empty cell beside it puts a wet cell on the frontier; closed cells were skipped
      // above, so the mold wall does not.
      if (fill_[n] <= CELL_FILL_EPSILON) is_frontier = true;
      // Weighted by the wet cell's own fill: a cell at 0.8 beside 0.5 and one at 0.2 beside 1.0
      // average (0.4 + 0.2) / 1.0 = 0.6.
      neighbor_total += fill_[n] * w;
      neighbor_weight += w;
      if (!solid_[n] && pressure - cell_pressure(n) > FLUID_SETTLED_PRESSURE_DELTA) {
        has_lower = true;
      }
    }
    if (is_frontier) ++frontier;
    // Settled means untouched by the last recorded flow and unable to push: solid, too stiff, or
    // with no neighbour at clearly lower pressure.
    if (!in_flow[i] && (solid_[i] || cell_fluidity(i) <= 0.04 || !has_lower)) ++settled;
    cx += double(centers_[i].x) * w;
    cy += double(centers_[i].y) * w;
    centroid_weight += w;
  }
  double spread = 0.0;
  if (centroid_weight > 0.0) {
    cx /= centroid_weight;
    cy /= centroid_weight;
    for (int i = 0; i < count; ++i) {
      if (!wet(i)) continue;
      const double dx = double(centers_[i].x) - cx;
      const double dy = double(centers_[i].y) - cy;
      spread = std::max(spread, std::sqrt(dx * dx + dy * dy));
    }
  }

  Dictionary backend;
  if (server_) {
    backend = server_->get_backend_summary();
  } else {
    // Names the liquid simulation even while the own model runs.
    backend.set("source_repo", liquid::SOURCE_REPO);
    backend.set("source_url", liquid::SOURCE_URL);
    backend.set("license", liquid::LICENSE);
    backend.set("adapter", MOLTEN_LIQUID_MOLD_SERVER_PATH);
    backend.set("simulation", SIMULATION_KIND);
    backend.set("active_cells", 0);
  }

  Array segments;
  for (const PourFlowSegment& s : segments_) segments.push_back(s.to_dictionary());

  // At least 1, so a mold without open cells reports 0 instead of dividing by zero.
  const double mold_divisor = std::max<double>(1.0, double(mold_cells));
  Dictionary d;
  d.set("model", VOLUMETRIC_MODEL);
  d.set("backend", backend);
  d.set("grid_columns", columns_);
  d.set("grid_rows", rows_);
  d.set("cell_count", count);
  d.set("mold_cell_count", mold_cells);
  d.set("filled_cell_count", filled_cells);
  d.set("solidified_cell_count", solidified_cells);
  d.set("frontier_cell_count", frontier);
  d.set("average_neighbor_fill", neighbor_weight > 0.0 ? neighbor_total / neighbor_weight : 0.0);
  d.set("flow_spread_radius", spread);
  d.set("settled_cell_count", settled);
  d.set("max_cell_fill", max_fill);
  d.set("last_flow_volume", last_flow_volume);
  d.set("total_flowed_volume", total_flowed_volume);
  d.set("active_flow_cell_count", active_flow_cell_count);
  d.set("fluidity", global_fluidity());
  d.set("render_flow_segments", segments);
  d.set("fill_fraction", clampf(total_fill / mold_divisor, 0.0, 1.0));
  d.set("hot_fill_fraction", clampf(hot_fill / mold_divisor, 0.0, 1.0));
  d.set("splash_loss_volume", splash_loss_volume);
  d.set("last_splash_loss", last_splash_loss);
  d.set("render_blobs", blobs);
  return d;
}

Dictionary PourStreamBand::to_dictionary() const {
  Dictionary d;
  d.set("inside_mold", inside_mold);
  d.set("bucket_index", bucket_index);
  d.set("bucket_fill_fraction", bucket_fill_fraction);
  d.set("bucket_state", bucket_state);
  d.set("bucket_y_min", bucket_y_min);
  d.set("bucket_y_max", bucket_y_max);
  d.set("world_point", world_point);
  return d;
}

PourStreamBand MoltenPourState::stream_band(Vector2 world_point) const {
  PourStreamBand band;
  band.world_point = world_point;
  if (!is_point_in_mold(world_point)) return band;
  const int b = bucket_of_point(world_point);
  const double fill = clampf(bucket_fills[b], 0.0, 1.0);
  const double h = bucket_height();
  band.inside_mold = true;
  band.bucket_index = b;
  band.bucket_fill_fraction = fill;
  band.bucket_state = fill >= FULL_BUCKET_THRESHOLD   ? "full"
                      : fill > EMPTY_BUCKET_THRESHOLD ? "filling"
                                                      : "empty";
  // Bucket 2 with a height of 0.1 spans 0.2 to 0.3.
  band.bucket_y_min = b * h;
  band.bucket_y_max = (b + 1) * h;
  return band;
}

// ---------------------------------------------------------------------------
// Judgement

PourTally MoltenPourState::tally() const {
  // Judgement gets just these four figures from the pour: the cell field does not change a score,
  // and splash reaches it through spilled_volume.
  return PourTally{bucket_fills, spilled_volume, overfilled_volume, cold_volume};
}

PourScore MoltenPourState::compute_score() const {
  return pour_judgement::score(tally());
}

std::vector<PourDefect> MoltenPourState::compute_defects() const {
  return pour_judgement::defects(tally());
}

Array MoltenPourState::get_defects() const {
  Array a;
  for (const PourDefect& defect : compute_defects()) a.push_back(defect.to_dictionary());
  return a;
}

Dictionary MoltenPourState::get_summary() const {
  Dictionary d = get_state();
  const PourScore score = compute_score();
  d.set("quality", score.quality);
  d.set("fill_score", score.fill_score);
  d.set("coverage_score", score.coverage_score);
  d.set("cold_penalty", score.cold_penalty);
  d.set("defects", get_defects());
  d.set("volumetric", get_volumetric_state());
  return d;
}

PourResult MoltenPourState::compute_weapon_result(const Dictionary& mold_stats) const {
  return weapon_result(pour_judgement::MoldMeasures::from_stats(mold_stats, mold_length_));
}

PourResult MoltenPourState::compute_weapon_result_for(const MoldStats& mold) const {
  return weapon_result(pour_judgement::MoldMeasures::of(mold.length, mold.max_width, mold.area,
                                                        mold.handling, mold_length_));
}

PourResult MoltenPourState::weapon_result(const pour_judgement::MoldMeasures& mold) const {
  PourResult r;
  // Runs before the assignments below, so the pour's own values stand even in a field that judge
  // also writes.
  pour_judgement::judge(tally(), mold, r);
  r.material_name = material_name;
  // Heat as it is when asked, after the cooling of the pour steps, not the heat the pour began
  // with.
  r.forge_heat = heat;
  r.viscosity = viscosity;
  r.poured_volume = poured_volume;
  r.spilled_volume = spilled_volume;
  r.overfilled_volume = overfilled_volume;
  r.cold_volume = cold_volume;
  r.splash_loss_volume = splash_loss_volume;
  return r;
}

}  // namespace vellicor
