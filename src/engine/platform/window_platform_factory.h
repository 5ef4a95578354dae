// Where the windowed platform is made: an SDL window with the GL context and
// the canvas renderer (sdl_window.h). Null, with `error` saying why, when no
// window can be opened here (no display).
#pragma once

#include <memory>
#include <string>

#include "engine/platform/platform.h"

namespace vellicor::engine {

std::unique_ptr<Platform> create_window_platform(const PlatformOptions& options,
                                                 std::string* error = nullptr);

}  // namespace vellicor::engine
