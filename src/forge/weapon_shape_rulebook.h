// The shared vocabulary of the weapon shape analyzer and its readers: the
// weapon class ids in their fixed order (which decides ties), the trait ids
// and the measurement keys. Constants only; no state.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace vellicor {

class WeaponShapeRulebook {
 public:
  static constexpr const char* CLASS_LONGSWORD = "longsword";
  static constexpr const char* CLASS_DAGGER = "dagger";
  static constexpr const char* CLASS_NEEDLE = "needle";
  static constexpr const char* CLASS_CLEAVER = "cleaver";
  static constexpr const char* CLASS_SABER = "saber";
  static constexpr const char* CLASS_GREATSWORD = "greatsword";
  static constexpr const char* CLASS_SPEARHEAD = "spearhead";
  static constexpr const char* CLASS_AXEISH = "axeish";
  static constexpr const char* CLASS_NOVELTY = "novelty";

  static constexpr const char* TRAIT_BALANCED = "balanced";
  static constexpr const char* TRAIT_POINTY = "pointy";
  static constexpr const char* TRAIT_FRAGILE = "fragile";
  static constexpr const char* TRAIT_HEAVY = "heavy";
  static constexpr const char* TRAIT_TOP_HEAVY = "top_heavy";
  static constexpr const char* TRAIT_ASYMMETRIC = "asymmetric";
  static constexpr const char* TRAIT_UNSTABLE = "unstable";
  static constexpr const char* TRAIT_NOVELTY = "novelty";

  static constexpr int CLASS_COUNT = 9;
  // The order that decides ties: an earlier class wins an equal score.
  static constexpr std::array<const char*, CLASS_COUNT> CLASS_IDS = {
      CLASS_LONGSWORD,  CLASS_DAGGER,    CLASS_NEEDLE, CLASS_CLEAVER, CLASS_SABER,
      CLASS_GREATSWORD, CLASS_SPEARHEAD, CLASS_AXEISH, CLASS_NOVELTY};

  static constexpr int MEASUREMENT_COUNT = 17;
  static constexpr std::array<const char*, MEASUREMENT_COUNT> MEASUREMENT_KEYS = {
      "length",        "max_width",  "area",       "edge_length",    "length_to_width_ratio",
      "tip_width",     "base_width", "avg_width",  "center_of_mass", "balance_point",
      "taper",         "pointiness", "jaggedness", "symmetry_score", "top_heaviness",
      "neck_thinness", "curve_bias"};

  static std::vector<std::string> weapon_class_ids() {
    return std::vector<std::string>(CLASS_IDS.begin(), CLASS_IDS.end());
  }
};

}  // namespace vellicor
