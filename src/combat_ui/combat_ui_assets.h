// Asset paths of the combat screens' shaders. Each is content: when the file
// is missing the loader warns once and the node that wanted it draws plain.
#pragma once

namespace vellicor {

// Paints a parchment health bar from its hit points, colours and wear.
inline constexpr const char* COMBAT_HEALTH_BAR_SHADER = "shaders/combat_parchment_health_bar";
// Paper from base, fibre and stain colours and a seed (terrain off here).
inline constexpr const char* COMBAT_PARCHMENT_SHADER = "shaders/procedural_parchment";
// The inked parchment look of the unit marks.
inline constexpr const char* COMBAT_MARK_SHADER = "shaders/parchment_ui_mark";
// One sheet of 192 x 192 cells holding every blob animation.
inline constexpr const char* COMBAT_BLOB_SHEET = "assets/generated/characters/blob/blob_sheet.png";
// The impact frame of a critical hit, read from the screen behind the overlay.
inline constexpr const char* COMBAT_IMPACT_SHADER = "shaders/combat_impact_frame";

}  // namespace vellicor
