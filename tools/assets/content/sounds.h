// Synthesised sounds: the title sign's rope creaks. A creak is stick-slip
// friction: a train of clicks at a wandering rate, each ringing a few wooden
// resonances, under a swell-and-fade envelope.
#pragma once

#include <cstdint>
#include <vector>

namespace vellicor::content {

inline constexpr int ROPE_CREAK_SAMPLE_RATE = 24000;
inline constexpr const char* ROPE_CREAK_ATTRIBUTION =
    "Rope creaks synthesised by the Vellicor content generator (tools/assets), same licence as the "
    "game";

std::vector<float> synthesize_rope_creak(uint64_t seed, int sample_rate);

}  // namespace vellicor::content
