// The 3D pass: draws the 3D nodes of a viewport (usually a SubViewport whose
// texture a 2D node shows) through its current camera, before the
// viewport's canvases, as the canvas renderer's scene pass.
//
// Per frame and viewport: clear colour and depth (a transparent viewport
// clears to alpha 0); draw the opaque surfaces with depth test and write;
// then the blended ones (alpha blending or depth test off), sorted back to
// front by the view depth of their bounds' centre, without depth writes.
// Lighting is per pixel and adds up in linear terms: colours (albedo,
// vertex colours, emission, light colours) are read as sRGB, turned linear,
// lit, and written back as sRGB. Every lit surface gets AMBIENT_LIGHT
// (linear) of its base colour, plus each visible DirectionalLight3D (up to
// MAX_LIGHTS) at colour × energy × cos(incidence).
// A viewport without any camera draws no 3D.
#pragma once

#include <functional>

#include "engine/core/math.h"

namespace vellicor::engine {

class Node;
class Node3D;
class Viewport;
class RenderTarget;

inline constexpr double AMBIENT_LIGHT = 0.1;
inline constexpr int MAX_LIGHTS = 4;

// Every Node3D below `root` in tree order, not entering nested viewports
// nor nodes queued for freeing.
void for_each_node_3d(Node& root, const std::function<void(Node3D&)>& fn);

// Draws the viewport's 3D scene into `target` (null: the window). False,
// drawing nothing, when there are no 3D nodes, no camera or no GL.
bool render_scene_3d(Viewport& viewport, RenderTarget* target, Color clear);

// Hands render_scene_3d to the canvas renderer (done by every Node3D).
void install_3d_scene_pass();

}  // namespace vellicor::engine
