#include <memory>

#include "scenes/all_scenes.h"

namespace vellicor {

void register_dev_scenes(engine::SceneRegistry& registry) {
  // A scene with nothing in it: the smallest thing a run can open.
  registry.add("scenes/dev/empty", [] { return std::make_unique<engine::Node>("Empty"); });
}

}  // namespace vellicor
