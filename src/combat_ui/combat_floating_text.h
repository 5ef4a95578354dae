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
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/variant.h"

namespace vellicor::engine {
class Label;
class Node;
}  // namespace vellicor::engine

namespace vellicor {

// Where a floating text may stand: inside `keep_inside` for the whole of
// its rise (an empty rectangle: anywhere), its font sizes times `scale`;
// `target_id` names the unit it floats over, whose moves it follows.
struct FloatingTextPlacement {
  engine::Rect2 keep_inside;
  double scale = 1.0;
  std::string target_id;
};

struct CombatFloatingText {
  static constexpr const char* META_FLOATING_TEXT = "combat_floating_text";
  static constexpr const char* ROLE_STATUS = "status";
  // What a text keeps to follow its unit: the unit, its target point when
  // the text was placed, where the text started and how far it has risen.
  static constexpr const char* META_TARGET_ID = "target_id";
  static constexpr const char* META_TARGET_POINT = "target_point";
  static constexpr const char* META_START = "rise_start";
  static constexpr const char* META_RISEN = "risen";
  static constexpr double WIDTH = 240.0;
  static constexpr double HEIGHT = 82.0;

  // The offset from the target point for a role: "damage" (nudge, -44),
  // "outcome" (-nudge, -92), any other (nudge, -70); the nudge is -14 for
  // an even counter and +14 for an odd one, so texts lean in turn.
  static engine::Vector2 role_offset(const std::string& role, int64_t counter);
  using Placement = FloatingTextPlacement;
  // Texts keep their size on tiles of 40 pixels and more, and shrink with
  // smaller tiles down to half, where they still read.
  static double scale_for_tile(double tile_size);
  // Adds "ComicFloatingText<counter>" centred on the target point plus the
  // role offset and starts its animation; null for a text that is blank.
  // A text that would overlap one still floating is stacked above it (or
  // below, where the top of `keep_inside` leaves no room) so each reads.
  static engine::Label* show(engine::Node& parent, int64_t counter, engine::Vector2 target_point,
                             const std::string& text, const std::string& role,
                             const std::string& style, const Placement& placement = {});
  // The band a floating label's letters cover now, in the parent's pixels.
  static engine::Rect2 text_band(const engine::Label& label);
  // How far to move `band` up or down, in steps of its height, so that it
  // meets none of `taken` and stays in `keep_inside` (empty: anywhere) for
  // `rise` pixels more of upward travel; 0 when no place is clear.
  static double stacking_offset(engine::Rect2 band, const std::vector<engine::Rect2>& taken,
                                engine::Rect2 keep_inside, double rise);
  // Moves each text still floating under `parent` with its unit: where
  // `point_of` answers the unit's target point now, the text stands as far
  // from it as it stood from the old one, and rises on from there. Texts
  // of no unit, or of one it has no point for, stay.
  static void follow_targets(
      engine::Node& parent,
      const std::function<std::optional<engine::Vector2>(const std::string&)>& point_of);
  // {text, role, style, font_path, font_size, position} per text label of
  // `parent`, in child order.
  static engine::Array snapshots(const engine::Node& parent);
};

}  // namespace vellicor
