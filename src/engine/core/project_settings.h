// Project settings: the scene that opens at launch and the window size.
// The root viewport is the window in pixels with no content scaling; screens
// scale themselves from their own design sizes.
#pragma once

#include <string>

#include "engine/core/math.h"

namespace vellicor::engine {

struct ProjectSettings {
  static constexpr const char* DEFAULT_MAIN_SCENE = "scenes/menu/main_menu";
  std::string main_scene = DEFAULT_MAIN_SCENE;
  Vector2i window_size{1152, 648};
  std::string window_title = "Vellicor";
  int physics_ticks_per_second = 60;
};

// The settings of this process (the app fills them from the command line).
ProjectSettings& project_settings();

}  // namespace vellicor::engine
