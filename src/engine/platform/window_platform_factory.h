// Seam for the windowed platform. The SDL window with its GL context lives
// with the renderer; this factory is where it is made. Until a window
// platform exists it answers null and the app runs headless with a warning.
#pragma once

#include <memory>

#include "engine/platform/platform.h"

namespace vellicor::engine {

std::unique_ptr<Platform> create_window_platform(const PlatformOptions& options);

}  // namespace vellicor::engine
