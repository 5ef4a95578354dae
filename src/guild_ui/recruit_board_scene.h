// The recruit notice's scene: its child controls authored on the 425 x 550
// base (the panel scales them when it enters the tree), and the dev scene
// that shows it for week 0 with a 500-crown purse and the crown display.
// Wherever the notice opens it stands in the middle of the window, scaled
// down as a whole (its drawn proportions kept) where the window is smaller.
#pragma once

#include <memory>

#include "engine/core/math.h"
#include "engine/scene/node.h"

namespace vellicor {

class RecruitBoardPanel;

inline constexpr const char* RECRUIT_BOARD_DEV_SCENE = "scenes/dev/recruit_board";

std::unique_ptr<RecruitBoardPanel> build_recruit_board_panel();
std::unique_ptr<engine::Node> build_recruit_board_dev_scene();

// Window pixels the notice keeps clear of the window's edges.
inline constexpr double RECRUIT_NOTICE_MARGIN = 8;
// Scales the notice to fit a `window` of that many pixels (never above its
// own size) and centres it there, across and, where there is room, down.
// True when its place or scale changed (its scrim then needs drawing again).
bool place_recruit_notice(RecruitBoardPanel& panel, engine::Vector2 window);

}  // namespace vellicor
