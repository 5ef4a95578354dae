// RecruitCandidate: one weekly recruit offered for hire, and OwnedAdventurer:
// one the guild has hired. Both are built from data records of snake_case
// keys where a missing or wrongly typed key takes its default; levels are at
// least 1, costs and salaries at least 0, class ids lower-cased.
// to_dictionary gives the same keys back in declared order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/variant.h"

namespace vellicor {

class RecruitCandidate {
 public:
  std::string id;
  int64_t week_index = 0;
  std::string display_name;
  std::string class_id;
  // Travels under the key "class_name".
  std::string class_display_name;
  int64_t level = 1;
  int64_t hire_cost = 0;
  int64_t weekly_salary = 0;
  // Attribute key -> modifier (a plain integer).
  engine::Dictionary attributes;
  std::string quirk;
  int64_t portrait_seed = 0;
  std::string portrait_image_path;
  bool hired = false;

  static RecruitCandidate from_dictionary(const engine::Dictionary& record);
  engine::Dictionary to_dictionary() const;
  void mark_hired() { hired = true; }
};

class OwnedAdventurer {
 public:
  std::string source_recruit_id;
  std::string display_name;
  std::string class_id;
  std::string class_display_name;
  int64_t level = 1;
  int64_t xp = 0;
  int64_t weekly_salary = 0;
  engine::Dictionary attributes;
  std::string quirk;
  int64_t portrait_seed = 0;
  std::string portrait_image_path;
  bool disgruntled = false;
  bool available = true;

  static OwnedAdventurer from_dictionary(const engine::Dictionary& record);
  static OwnedAdventurer from_candidate(const RecruitCandidate& candidate);
  engine::Dictionary to_dictionary() const;
  void mark_paid() {
    disgruntled = false;
    available = true;
  }
  void mark_unpaid() {
    disgruntled = true;
    available = false;
  }
};

// "power_attack" -> "Power Attack": the shown name of a class id.
std::string class_display_name_for(const std::string& class_id);

}  // namespace vellicor
