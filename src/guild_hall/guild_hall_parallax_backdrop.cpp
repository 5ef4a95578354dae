/*
 * Passes the four fixed layer specs to the base backdrop; a caller can choose only the node's
 * name.
 */
#include "guild_hall/guild_hall_parallax_backdrop.h"

#include <iterator>

namespace vellicor {

GuildHallParallaxBackdrop::GuildHallParallaxBackdrop()
    : GuildHallParallaxBackdrop("GuildHallParallaxBackdrop") {}
GuildHallParallaxBackdrop::GuildHallParallaxBackdrop(std::string name)
    : ParallaxLayerBackdrop(std::move(name), {std::begin(LAYERS), std::end(LAYERS)}) {}

}  // namespace vellicor
