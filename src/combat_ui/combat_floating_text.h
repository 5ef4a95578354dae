// The comic floating combat texts ("Hit!", "Crit!", "14", "Prone"): a text
// label added to the battle's root, styled by its role and words, that
// grows, rises and fades for 0.84 s and then frees itself. Each label
// carries the metadata "combat_floating_text" true, "role" and "style", by
// which the snapshots find them.
//
// Positions are the root's coordinates (the canvas), y downward.
//
// Sources: combat_floating_text.cpp.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/math.h"
#include "engine/core/variant.h"

namespace vellicor::engine {
class Label;
class Node;
}  // namespace vellicor::engine

namespace vellicor {

struct CombatFloatingText {
  static constexpr const char* META_FLOATING_TEXT = "combat_floating_text";
  static constexpr const char* ROLE_STATUS = "status";
  static constexpr double WIDTH = 240.0;
  static constexpr double HEIGHT = 82.0;

  // The offset from the target point for a role: "damage" (nudge, -44),
  // "outcome" (-nudge, -92), any other (nudge, -70); the nudge is -14 for
  // an even counter and +14 for an odd one, so texts lean in turn.
  static engine::Vector2 role_offset(const std::string& role, int64_t counter);
  // Adds "ComicFloatingText<counter>" centred on the target point plus the
  // role offset and starts its animation; null for a text that is blank.
  static engine::Label* show(engine::Node& parent, int64_t counter, engine::Vector2 target_point,
                             const std::string& text, const std::string& role,
                             const std::string& style);
  // {text, role, style, font_path, font_size, position} per text label of
  // `parent`, in child order.
  static engine::Array snapshots(const engine::Node& parent);
};

}  // namespace vellicor
