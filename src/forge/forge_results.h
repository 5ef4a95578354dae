// Typed forms of the forge model's strike, preview and finish records. The
// forge screen strikes, previews and finishes through them and reads their
// fields; to_dictionary() gives the record the model has always given, key
// for key and in the same order, for the borders only: the screen's public
// calls and signals, its state snapshot, tests and the verify suites.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/variant.h"

namespace vellicor {

// One hammer blow, or the refusal of one.
struct ForgeStrikeResult {
  bool accepted = false;
  std::string message;         // refusals
  std::optional<bool> broken;  // refusals of a finished blade; every accepted blow

  int64_t strike_index = 0;
  engine::Vector2 hit_position;
  engine::Vector2 effective_hit_position;
  int64_t station = 0;
  double power = 0.0;
  std::string impact_class;  // "none", "light", "medium" or "heavy"
  std::string impact_mode;
  std::string blade_orientation;
  bool edge_strike_enabled = false;
  bool symmetry_enabled = false;
  double contact_bias = 0.0;
  double raw_contact_bias = 0.0;
  double plasticity = 0.0;
  std::string heat_state;
  // False for a blow without force: the metal did not move, and the record
  // has no footprint, tip flow or remaining thickness.
  bool contact = false;
  double footprint_radius = 0.0;
  double spread_amount = 0.0;
  double lateral_spread = 0.0;
  double longitudinal_spread = 0.0;
  double tip_flow = 0.0;
  double width_before = 0.0;
  double width_after = 0.0;
  double width_change = 0.0;
  double width_reduction = 0.0;
  double thickness_before = 0.0;
  double thickness_after = 0.0;
  double thickness_change = 0.0;
  double thickness_reduction = 0.0;
  double remaining_thickness_ratio = 0.0;
  double stress_added = 0.0;
  std::vector<std::string> consequences;
  double vertex_displacement = 0.0;
  double material_loss_this_strike = 0.0;
  double integrity_damage = 0.0;
  double structural_integrity_before = 0.0;
  double structural_integrity_after = 0.0;
  bool broke_now = false;
  double heat_after = 0.0;
  std::vector<engine::Vector2> polygon;

  bool has_consequence(const std::string& id) const;
  engine::Dictionary to_dictionary() const;
};

// What a blow would do, computed on a copy of the blade.
struct ForgePreview {
  bool accepted = false;
  std::string message;  // a refusal for a point that is not finite
  int64_t station = 0;
  engine::Vector2 effective_hit_position;
  std::string impact_mode;
  std::string blade_orientation;
  bool edge_strike_enabled = false;
  bool symmetry_enabled = false;
  double contact_bias = 0.0;
  double plasticity = 0.0;
  double power = 0.0;
  double footprint_radius = 0.0;
  double spread_amount = 0.0;
  double lateral_spread = 0.0;
  double longitudinal_spread = 0.0;
  double tip_flow = 0.0;
  double width_change = 0.0;
  double thickness_change = 0.0;
  double exposed_inward = 0.0;
  double supported_inward = 0.0;
  engine::Array sections;  // one station record each
  std::vector<engine::Vector2> polygon;

  engine::Dictionary to_dictionary() const;
};

// The finished blade: its outline, its measures and what it was judged to be.
struct ForgeResult {
  std::vector<engine::Vector2> final_polygon;
  std::vector<engine::Vector2> target_polygon;
  std::string target_profile_id;
  std::string target_profile_name;
  std::string blade_orientation;
  std::string orientation_label;
  bool edge_strike_enabled = false;
  double face_malleability_multiplier = 0.0;
  double edge_malleability_multiplier = 0.0;
  bool symmetry_enabled = false;
  int64_t strike_count = 0;
  int64_t crack_count = 0;
  engine::Array cracks;
  double stress = 0.0;
  double structural_integrity = 0.0;
  std::string integrity_state;
  bool forced_finish = false;
  std::string finish_reason;
  bool broken = false;
  double material_loss = 0.0;
  double current_length = 0.0;
  double current_area = 0.0;
  double average_thickness = 0.0;
  double minimum_thickness = 0.0;
  double material_volume = 0.0;
  double warp = 0.0;
  bool geometry_valid = false;
  engine::Dictionary weapon_analysis;
  std::string weapon_class;
  engine::Dictionary weapon_stats;
  engine::Array traits;

  engine::Dictionary to_dictionary() const;
  // A record from a border (a test, a file) read back; a missing key or one
  // of another type reads as the field's default.
  static ForgeResult from_dictionary(const engine::Dictionary& record);
};

// A reheat, or its refusal on a finished blade.
struct ForgeReheat {
  bool accepted = false;
  double previous_heat = 0.0;
  double heat = 0.0;
  bool overheated = false;
  std::string finish_reason;  // refusals
  std::string message;        // refusals

  engine::Dictionary to_dictionary() const;
};

}  // namespace vellicor
