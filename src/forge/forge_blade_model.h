// The blade being hammered on the anvil, headless: 33 stations along the
// blade, each with a position, two edges, a thickness, residual stress and
// hammer work, beside a target shape taken from the mold. Heat, strike
// orientation and symmetric shaping are its working state; a seeded generator
// of its own makes every blow repeatable.
//
// Blade space: x runs along the blade from the guard line (x = 0, the base)
// to the tip; y runs across it, the upper edge at the smaller y. A mold point
// (half width, height) is the blade point (height, +-half width).
//
// Sources, by concept: forge_blade_model.cpp (data, measures, configure,
// state), forge_blade_heat.cpp (heat, orientation, symmetry),
// forge_blade_geometry.cpp (upkeep, volume fit, integrity ceiling),
// forge_impact_kernels.cpp (face and edge flow), forge_blade_strike.cpp
// (hammer blow, cracks, damage), forge_blade_finish.cpp (preview, finish).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/rng.h"
#include "engine/core/variant.h"
#include "forge/forge_results.h"
#include "forge/forge_source.h"

namespace vellicor {

class BladeMoldProfile;

// One station of the blade (or the blade sampled between two stations):
// where its edges stand, how thick it is against its target and its cast
// thickness, and the stress, work and crack it carries. The fields of the
// section records (get_section_samples, sample_section), typed.
struct ForgeSection {
  int64_t index = 0;
  double fraction = 0.0;  // along the blade, 0 at the base, 1 at the tip
  double x = 0.0;
  double upper = 0.0;
  double lower = 0.0;
  double thickness = 0.0;
  double target_thickness = 0.0;
  double initial_thickness = 0.0;
  double thickness_ratio = 1.0;            // thickness / target thickness
  double remaining_thickness_ratio = 1.0;  // thickness / cast thickness
  double stress = 0.0;
  double work = 0.0;
  double crack_severity = 0.0;
};

struct ForgeCrack {
  int64_t station = 0;
  bool upper = true;  // the edge it runs in from
  engine::Vector2 position;
  double severity = 0.0;
  double angle = 0.0;

  engine::Dictionary to_dictionary() const;
};

class ForgeBladeModel {
 public:
  static constexpr int STATION_COUNT = 33;
  static constexpr double MIN_HALF_WIDTH = 0.025;
  static constexpr double MIN_STATION_GAP = 0.035;
  static constexpr double MIN_THICKNESS = 0.1;
  static constexpr double MAX_THICKNESS = 1.4;
  static constexpr double TARGET_BASE_THICKNESS = 0.68;
  static constexpr double TARGET_TIP_THICKNESS = 0.24;
  static constexpr double INITIAL_BILLET_THICKNESS = 1.04;
  static constexpr double IMPACT_RADIUS_MIN = 1.35;
  static constexpr double IMPACT_RADIUS_MAX = 4.6;
  static constexpr double IMPACT_THICKNESS_REDUCTION = 0.115;
  static constexpr double EDGE_IMPACT_RADIUS_MIN = 1.1;
  static constexpr double EDGE_IMPACT_RADIUS_MAX = 3.8;
  static constexpr double EDGE_WIDTH_COMPRESSION = 0.18;
  static constexpr double FACE_MALLEABILITY_MULTIPLIER = ForgeSource::DEFAULT_FACE_MALLEABILITY;
  static constexpr double EDGE_MALLEABILITY_MULTIPLIER = ForgeSource::DEFAULT_EDGE_MALLEABILITY;
  static constexpr double EDGE_SUPPORTED_SIDE_MOVEMENT = 0.1;
  static constexpr double EDGE_TIP_SUPPORTED_SIDE_MOVEMENT = 0.3;
  static constexpr double SYMMETRIC_FACE_SHARE = 0.5;
  static constexpr double SYMMETRIC_EDGE_SHARE = 0.5;
  static constexpr int MATERIAL_AREA_FIT_PASSES = 12;
  static constexpr double MATERIAL_AREA_RELATIVE_TOLERANCE = 0.0005;
  static constexpr double IDEAL_HEAT_LOW = 0.42;
  static constexpr double IDEAL_HEAT_HIGH = 0.84;
  static constexpr double HOT_DAMAGE_THRESHOLD = 0.9;
  static constexpr double COLD_DAMAGE_THRESHOLD = 0.24;
  static constexpr double BASE_COOLING_RATE = 0.01;
  static constexpr double OVERHEAT_COOLING_RATE = 0.035;
  static constexpr double STRIKE_HEAT_LOSS_BASE = 0.014;
  static constexpr double STRIKE_HEAT_LOSS_POWER = 0.032;
  static constexpr double EDGE_TIP_START_FRACTION = 0.68;
  static constexpr double EDGE_TIP_COMPRESSION_BOOST = 1.42;
  static constexpr double EDGE_TIP_DRAW_BOOST = 1.38;
  static constexpr int64_t DEFAULT_SEED = 20260624;
  static constexpr double BREAK_INTEGRITY_THRESHOLD =
      ForgeSource::DEFAULT_BREAK_INTEGRITY_THRESHOLD;
  static constexpr double EPSILON = 0.00001;

  static constexpr const char* ORIENTATION_FLAT = "flat";
  static constexpr const char* ORIENTATION_UPPER_EDGE = "upper_edge";
  static constexpr const char* ORIENTATION_LOWER_EDGE = "lower_edge";
  static constexpr const char* LEGACY_ORIENTATION_FLAT_A = "flat_a";
  static constexpr const char* LEGACY_ORIENTATION_FLAT_B = "flat_b";
  static constexpr const char* IMPACT_MODE_FACE = "face";
  static constexpr const char* IMPACT_MODE_EDGE = "edge";
  static std::vector<std::string> blade_orientations() { return {"flat", "upper_edge"}; }

  // The operations the verification suite and the fuzz audit drive are
  // virtual, so that their own tests can hand them a model that breaks a rule.
  ForgeBladeModel() = default;
  ForgeBladeModel(const ForgeBladeModel&) = default;
  ForgeBladeModel(ForgeBladeModel&&) = default;
  ForgeBladeModel& operator=(const ForgeBladeModel&) = default;
  ForgeBladeModel& operator=(ForgeBladeModel&&) = default;
  virtual ~ForgeBladeModel() = default;

  // Configure and state (forge_blade_model.cpp). A null profile gives the
  // default longsword target.
  void configure(const BladeMoldProfile* profile, const ForgeSource& source,
                 int64_t seed = DEFAULT_SEED);
  // The same from a source record (ForgeSource::from_record).
  virtual void configure(const BladeMoldProfile* profile,
                         const engine::Dictionary& source_result = {}, int64_t seed = DEFAULT_SEED);
  virtual engine::Dictionary get_state() const;
  bool is_configured() const { return station_x_.size() == size_t(STATION_COUNT); }

  // Outlines: 33 upper-edge points base to tip, then 33 lower-edge points tip to base.
  virtual std::vector<engine::Vector2> get_polygon() const;
  virtual std::vector<engine::Vector2> get_target_polygon() const;
  virtual engine::Array get_sweet_spots() const { return {}; }
  // Each position on the current edge of its station.
  virtual engine::Array get_cracks() const;
  std::vector<ForgeCrack> crack_list() const { return cracks_; }
  // The cracks as get_cracks gives them, typed.
  std::vector<ForgeCrack> current_cracks() const;
  int64_t crack_count() const { return int64_t(cracks_.size()); }
  int64_t strike_count() const { return strike_count_; }
  virtual engine::Dictionary sample_section(double fraction) const;
  virtual engine::Array get_section_samples() const;
  // The same, typed: the blade between stations at a length fraction
  // (clamped to 0..1; zeros before configuration), and every station.
  ForgeSection section_at(double fraction) const;
  std::vector<ForgeSection> sections() const;
  bool contains_point(engine::Vector2 point, double tolerance = 0.0) const;
  virtual double get_material_loss() const { return material_loss_fraction_; }

  // Heat, orientation, symmetry (forge_blade_heat.cpp).
  virtual double get_heat() const { return heat_; }
  virtual void set_heat(double value);
  ForgeReheat heat_up(double amount = 0.28);
  virtual engine::Dictionary reheat(double amount = 0.28);  // the same as a record
  virtual void advance_time(double delta);
  virtual std::string get_blade_orientation() const {
    return edge_strikes_ ? "upper_edge" : "flat";
  }
  std::string orientation_label() const { return edge_strikes_ ? "Edge Strike" : "Flat Strike"; }
  virtual bool is_edge_strike_enabled() const { return edge_strikes_; }
  virtual bool set_edge_strike_enabled(bool enabled);
  virtual bool toggle_edge_strike_mode();
  virtual bool set_blade_orientation(const std::string& orientation);
  virtual std::string cycle_blade_orientation(int direction = 1);
  virtual bool is_symmetry_enabled() const { return symmetry_enabled_; }
  virtual bool set_symmetry_enabled(bool enabled);
  bool is_finished() const { return finished_; }
  bool is_broken() const { return broken_; }

  // Blows (forge_blade_strike.cpp, forge_blade_finish.cpp), typed.
  ForgeStrikeResult strike(engine::Vector2 hit_position, double power);
  ForgePreview preview_strike(engine::Vector2 hit_position, double power) const;
  ForgeResult finish();
  // The same as records.
  virtual engine::Dictionary apply_strike(engine::Vector2 hit_position, double power);
  virtual engine::Dictionary get_strike_preview(engine::Vector2 hit_position, double power) const {
    return preview_strike(hit_position, power).to_dictionary();
  }
  virtual engine::Dictionary finish_forging() { return finish().to_dictionary(); }

  // Shared with the screens and suites that read the model's vocabulary.
  static double forgeability(double heat);
  static std::string heat_state_name(double heat);
  // "flat" or "upper_edge" for a known name (legacy names included), else "".
  static std::string normalize_orientation(const std::string& name);

  // Derived measures (forge_blade_model.cpp).
  double current_length() const;
  double target_length() const;
  double planform_area() const;
  double material_volume() const;
  double max_half_width() const;
  double warp() const;
  double edge_roughness() const;
  bool geometry_valid() const;
  double structural_integrity() const { return structural_integrity_; }
  double break_integrity_threshold() const { return break_integrity_threshold_; }
  double stress_peak() const;
  // The mean over the stations of thickness / target thickness.
  double average_thickness_ratio() const;
  double physical_integrity_ceiling() const;
  std::string integrity_state_name() const {
    return integrity_state_for(structural_integrity_, break_integrity_threshold_, broken_);
  }
  static std::string integrity_state_for(double integrity, double break_threshold, bool broken);

 private:
  // Where and how a blow lands; shared by the strike and its preview.
  struct BlowSetup {
    int station = 0;
    double power = 0.0;
    double raw_contact_bias = 0.0;
    double contact_bias = 0.0;
    engine::Vector2 effective_hit_position;
    double plasticity = 1.0;
    bool edge = false;
  };

  // forge_blade_model.cpp
  void build_target(const BladeMoldProfile* profile);
  void build_billet(const ForgeSource& source);
  void apply_source_defects(const ForgeSource& source);
  void sync_crack_positions();
  double crack_severity_at_station(int station) const;
  double average_stress() const;
  double target_max_half_width() const;
  engine::Array polygon_array() const;
  ForgeSection station_section(int i, float x, float upper, float lower, float thickness) const;
  engine::Dictionary station_record(int i, float x, float upper, float lower,
                                    float thickness) const;

  // forge_blade_geometry.cpp
  void enforce_geometry();
  void enforce_planform_symmetry();
  void fit_material_volume(double desired_volume, int center_station, double correction_radius,
                           bool preserve_planform_width);
  void fit_global_material_volume(double desired_volume);

  // forge_blade_strike.cpp
  BlowSetup set_up_blow(engine::Vector2 hit_position, double power) const;
  int nearest_station(engine::Vector2 point) const;
  void update_repeat_work(int station);
  void apply_heat_effects(int station, double power, double plasticity, double bias, double heat,
                          std::vector<std::string>& consequences);
  void apply_work_hardening(int station, double power, double plasticity,
                            std::vector<std::string>& consequences);
  void spread(std::vector<float>& values, int station, double amount, double radius);
  double strike_material_loss_fraction(double power, double plasticity, double heat,
                                       double remaining_ratio) const;
  void maybe_create_crack(int station, engine::Vector2 hit, double power, double bias,
                          double remaining_ratio, double heat,
                          std::vector<std::string>& consequences);

  std::vector<float> target_x_, target_upper_, target_lower_;
  std::vector<float> station_x_, upper_, lower_;
  std::vector<float> station_stress_, station_work_;
  std::vector<float> target_thickness_, initial_thickness_, thickness_;
  std::vector<ForgeCrack> cracks_;
  engine::Rng rng_;
  std::string profile_id_ = "longsword_basic";
  std::string profile_name_ = "Longsword";
  double heat_ = ForgeSource::DEFAULT_HEAT;
  double initial_length_ = 0.0;
  double initial_max_half_width_ = 0.0;
  double material_area_ = 0.0;
  double initial_material_volume_ = 0.0;
  double material_volume_ = 0.0;
  double material_loss_fraction_ = 0.0;
  double target_area_ = 0.0;
  int64_t strike_count_ = 0;
  int last_hit_station_ = -100;
  int repeat_hit_count_ = 0;
  double structural_integrity_ = 1.0;
  std::string finish_reason_;
  bool finished_ = false;
  bool broken_ = false;
  double break_integrity_threshold_ = BREAK_INTEGRITY_THRESHOLD;
  bool edge_strikes_ = false;  // edge strikes, else flat ones
  bool symmetry_enabled_ = true;
  double face_malleability_multiplier_ = FACE_MALLEABILITY_MULTIPLIER;
  double edge_malleability_multiplier_ = EDGE_MALLEABILITY_MULTIPLIER;
  // Kept typed; its record is built once, when a record is first asked for.
  std::optional<ForgeStrikeResult> last_strike_;
  mutable std::optional<engine::Dictionary> last_strike_record_;
};

// Makes the unconfigured models that the verification suite and the fuzz
// audit drive; the registered runs pass make_forge_blade_model.
using ForgeBladeModelFactory = std::function<std::unique_ptr<ForgeBladeModel>()>;
inline std::unique_ptr<ForgeBladeModel> make_forge_blade_model() {
  return std::make_unique<ForgeBladeModel>();
}

}  // namespace vellicor
