// Turning a decoded SDL surface into our Image: shared by every decoder of
// the image module, never seen outside it.
#pragma once

#include <string>

#include "engine/image/image.h"

struct SDL_Surface;

namespace vellicor::engine {

// Takes the surface (it is freed here, whatever the outcome); `what` names
// the source in the refusal text.
ImageResult image_from_sdl_surface(SDL_Surface* surface, const std::string& what);

}  // namespace vellicor::engine
