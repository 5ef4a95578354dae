/*
 * Hands the five layer specs to the parallax base class; the default constructor uses the class
 * name as node name.
 */
#include "menu/quorvan_ritual_parallax_backdrop.h"

#include <iterator>

namespace vellicor {

QuorvanRitualParallaxBackdrop::QuorvanRitualParallaxBackdrop()
    : QuorvanRitualParallaxBackdrop("QuorvanRitualParallaxBackdrop") {}
QuorvanRitualParallaxBackdrop::QuorvanRitualParallaxBackdrop(std::string name)
    : ParallaxLayerBackdrop(std::move(name), {std::begin(LAYERS), std::end(LAYERS)}) {}

}  // namespace vellicor
