// The recruit notice's scene: its child controls authored on the 425 x 550
// base (the panel scales them when it enters the tree), and the dev scene
// that shows it for week 0 with a 500-crown purse and the crown display.
#pragma once

#include <memory>

#include "engine/scene/node.h"

namespace vellicor {

class RecruitBoardPanel;

inline constexpr const char* RECRUIT_BOARD_DEV_SCENE = "scenes/dev/recruit_board";

std::unique_ptr<RecruitBoardPanel> build_recruit_board_panel();
std::unique_ptr<engine::Node> build_recruit_board_dev_scene();

}  // namespace vellicor
