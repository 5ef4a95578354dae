// GL program helpers shared by the renderer and shaders (private to render/).
#pragma once

#include <string>

namespace vellicor::engine {

// The vertex stage every canvas program uses: target pixels (y down) in,
// v_uv, v_color and v_pos out.
const char* canvas_vertex_source();
// Compiles and links a canvas program; 0 and `log` on failure.
unsigned link_canvas_program(const std::string& fragment_source, std::string* log);

}  // namespace vellicor::engine
