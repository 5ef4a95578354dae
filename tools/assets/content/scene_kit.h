// Pieces the backdrops share: the finishing grain, gradients, a vignette
// and the tavern's and hall's timber (wall planks, floor boards).
#pragma once

#include "ink_canvas.h"

namespace vellicor::content {

Image finish(InkCanvas& c, uint64_t seed, double grain = 1.0);
void vertical_gradient(InkCanvas& c, double y0, double y1, Color top, Color bottom);
void edge_vignette(InkCanvas& c, double strength);
void plank_wall(InkCanvas& c, double x0, double y0, double x1, double y1, Color wood, double plank);
// Boards running toward a vanishing point above the centre.
void floor_boards(InkCanvas& c, double y0, double y1, Color wood);

}  // namespace vellicor::content
