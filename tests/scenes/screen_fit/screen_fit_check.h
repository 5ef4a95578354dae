// What a player needs of a screen in any window, checked on the live tree
// after it has run: every control a player presses and every text the screen
// draws lies inside the viewport, no text is drawn too small to be a word,
// and no label cuts its own text. It walks the tree's visible canvas items (not the
// insides of sub-viewports, which draw into pictures):
//
//   - buttons, spin boxes and line edits: their rectangle;
//   - areas (Area2D) with collision polygons: a polygon partly inside the
//     window must be wholly inside (one wholly outside is a part of a
//     picture the window does not show, with nothing to press);
//   - nodes offering ScreenPieces: each piece's rectangle;
//   - text draw commands, under their item's transform: the text's box and
//     its size on screen;
//   - labels that clip: every line within the label;
//   - nodes offering ScreenPlaques: the ink of each text the node draws on
//     one of its plaques lies inside that plaque and clear of the ink of
//     the plaque's other texts.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/scene_tree.h"

namespace vellicor::screen_fit {

// Text drawn smaller than this many screen pixels is a smudge, not a word.
inline constexpr double MIN_TEXT_PIXELS = 6.0;
// Rounding a layout may leave at the window's edge.
inline constexpr double EDGE_TOLERANCE = 0.5;

// One line per fault, naming the node and where it stands; empty when the
// screen fits.
std::vector<std::string> find_faults(const engine::SceneTree& tree);

// A text as drawn: what it says and the box its glyphs' ink covers, in
// viewport pixels (a line's box from the font's ascent to its descent holds
// space no stroke reaches: two lines set close read apart while their line
// boxes meet).
struct DrawnText {
  std::string text;
  engine::Rect2 box;
};

// The plaque faults of one node's texts, one line each: a text is written
// on the smallest plaque that holds the centre of its box and must lie
// wholly inside it; no two texts whose centres share a plaque may overlap
// (boxes that meet within EDGE_TOLERANCE are clear), so a button's label is
// held clear of its panel's title too. Texts on no plaque are not judged.
std::vector<std::string> plaque_text_faults(const std::vector<engine::Rect2>& plaques,
                                            const std::vector<DrawnText>& texts);

}  // namespace vellicor::screen_fit
