/*
 * Reads a proficiency rank from a record value, and turns a rank and a level into a bonus.
 */
#include "rules/pf2e_proficiency.h"

#include "rules/pf2e_record_values.h"

namespace vellicor {

int64_t PF2eProficiency::bonus(int64_t rank, int64_t level) {
  // Clamped first so that adding up to 8 cannot overflow. A negative level is not raised to 0:
  // trained at level -1 gives 1.
  level = rules::clamp_number(level);
  switch (rank) {
    case TRAINED:
      return level + 2;
    case EXPERT:
      return level + 4;
    case MASTER:
      return level + 6;
    case LEGENDARY:
      return level + 8;
    default:
      return 0;
  }
}

int64_t PF2eProficiency::rank_from_value(const engine::Variant& value, bool trim_text) {
  // The range of ranks is not checked here: 7 stays 7, and bonus then gives 0 for it.
  if (value.is_int()) return rules::clamp_number(value.as_int());
  const std::string* s = value.string_ptr();
  if (!s) return UNTRAINED;
  std::string_view word = trim_text ? rules::trim_view(*s) : std::string_view(*s);
  if (rules::equals_ignore_case(word, "trained")) return TRAINED;
  if (rules::equals_ignore_case(word, "expert")) return EXPERT;
  if (rules::equals_ignore_case(word, "master")) return MASTER;
  if (rules::equals_ignore_case(word, "legendary")) return LEGENDARY;
  return UNTRAINED;
}

}  // namespace vellicor
