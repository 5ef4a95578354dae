// CombatSceneLauncher: turns the combat button's request into a change of
// the whole scene tree to the combat scene, at the next idle moment, so the
// press that asked for it finishes first.
#pragma once

#include <string>

#include "engine/scene/node.h"

namespace vellicor {

class CombatSceneLauncher : public engine::Node {
 public:
  CombatSceneLauncher();
  explicit CombatSceneLauncher(std::string name);
  std::string get_class_name() const override { return "CombatSceneLauncher"; }

  // The parchment combat button, relative to the launcher.
  std::string combat_button_path;

  // An empty path changes nothing. The tree reports an unknown path itself.
  void open_combat_scene(const std::string& scene_path);

  void _ready() override;
};

}  // namespace vellicor
