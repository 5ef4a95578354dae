// Both sides of a forgery: Create a Forgery (a secret Society check that
// also decides which passive observers see through it) and the examination
// of a suspect document against the forger's Society DC. Stateless; the
// caller supplies modifiers, DCs and d20 results, and `modifiers` (typed
// modifiers) joins every check.
#pragma once

#include <cstdint>

#include "engine/core/variant.h"

namespace vellicor {

class PF2eForgery {
 public:
  static constexpr const char* CREATE_FORGERY = "create_forgery";
  static constexpr const char* EXAMINE_FORGERY = "examine_forgery";
  static constexpr int64_t DEFAULT_CREATE_FORGERY_DC = 20;
  static constexpr int64_t MAX_SIMILAR_DOCUMENT_BONUS = 4;
  static constexpr const char* SKILL_PERCEPTION = "perception";
  static constexpr const char* SKILL_SOCIETY = "society";

  // Options `similar_document_bonus` (0..4), `has_writing_materials`,
  // `needs_specific_handwriting`, `has_handwriting_sample`,
  // `has_seen_similar_document`, `dc` (20), `duration` ("day_or_week"),
  // `passive_observers` [{name, perception_dc, society_dc}].
  static engine::Dictionary create_forgery(int64_t society_modifier, int64_t die_roll,
                                           const engine::Dictionary& options = {});
  // Options `skill` ("perception" or "society"), `document_is_forgery` (true).
  static engine::Dictionary examine_forgery(int64_t examiner_modifier, int64_t forger_society_dc,
                                            int64_t die_roll,
                                            const engine::Dictionary& options = {});
  // The DC examiners must meet; equals create_forgery's for the same options.
  static int64_t forger_society_dc(int64_t society_modifier,
                                   const engine::Dictionary& options = {});
};

}  // namespace vellicor
