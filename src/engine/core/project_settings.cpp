/*
 * Keeps one mutable settings object, built from its defaults on first call.
 */
#include "engine/core/project_settings.h"

namespace vellicor::engine {

ProjectSettings& project_settings() {
  static ProjectSettings settings;
  return settings;
}

}  // namespace vellicor::engine
