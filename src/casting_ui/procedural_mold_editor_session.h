// What the mold editor's parts share of its state: the tool, the crafting
// step, the message line, the picked anchor and the finished copy. The root
// owns it; the input, pour and draw parts read and write it.
#pragma once

#include <optional>
#include <string>

#include "casting/blade_mold_profile.h"
#include "casting/pour_result.h"

namespace vellicor {

inline constexpr const char* MOLD_TOOL_MOVE = "move";
inline constexpr const char* MOLD_TOOL_ADD = "add";
inline constexpr const char* MOLD_TOOL_DELETE = "delete";
inline constexpr const char* MOLD_TOOL_POUR = "pour";
inline constexpr const char* MOLD_STEP_MOLD = "mold";
inline constexpr const char* MOLD_STEP_POUR_PREP = "pour_prep";
inline constexpr const char* MOLD_STEP_POUR = "pour";
inline constexpr const char* MOLD_STEP_RESULT = "result";
inline constexpr const char* MOLD_STEP_COOLING_PENDING = "cooling_pending";

struct MoldEditorSession {
  std::string tool = MOLD_TOOL_MOVE;
  // The step as last set; the shown step also reads the tool and the cauldron.
  std::string step = MOLD_STEP_MOLD;
  std::string message = "Ready.";
  int selected_index = -1;
  bool dragging = false;
  bool finished = false;
  std::optional<BladeMoldProfile> finished_copy;
  // The poured blade sent to cooling.
  std::optional<PourResult> accepted_result;

  // An edit or a new pour drops the finished copy and the accepted blade.
  void unfinish() {
    finished = false;
    finished_copy.reset();
    accepted_result.reset();
    if (step == MOLD_STEP_COOLING_PENDING) step = MOLD_STEP_MOLD;
  }
};

}  // namespace vellicor
