// The title sign's rope creaks: how hard the board moves (its intensity),
// the pause and sound choice of one burst, and the four creak sounds the
// sign generates for itself when no recording is found. Pure arithmetic,
// no nodes, so the sounds can be checked byte for byte.
//
// Units: seconds, pixels, radians; samples are signed 16-bit, mono, little
// endian.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace vellicor {

// The recordings, tried in this order.
inline constexpr const char* ROPE_CREAK_STREAM_PATHS[] = {
    "assets/generated/main_menu/audio/title_rope_tension_creak_01.wav",
    "assets/generated/main_menu/audio/title_rope_tension_creak_02.wav",
    "assets/generated/main_menu/audio/title_rope_tension_creak_03.wav",
    "assets/generated/main_menu/audio/title_rope_tension_creak_04.wav",
    "assets/generated/main_menu/audio/title_rope_tension_creak_05.wav",
    "assets/generated/main_menu/audio/title_rope_tension_creak_06.wav",
};
// The credit line of the recordings (they are synthesised with the content).
inline constexpr const char* ROPE_CREAK_SOURCE =
    "Rope tension creaks synthesised for Vellicor by its content generator (CC0)";
inline constexpr const char* ROPE_CREAK_PROCEDURAL_SOURCE = "procedural fallback";
inline constexpr int ROPE_CREAK_VARIANT_COUNT = 4;
// Generated creaks never go below this rate, whatever the setting says.
inline constexpr int ROPE_CREAK_MIN_MIX_RATE = 22050;

// The rate the generator uses for a mix rate setting.
int rope_creak_generation_rate(int mix_rate);
// Samples of generated variant `variant` (0 to 3) at `mix_rate`.
int rope_creak_sample_count(int variant, int mix_rate);
// Variant `variant` as 16-bit PCM bytes (two per sample, low byte first).
std::vector<uint8_t> generate_rope_creak_pcm16(int variant, int mix_rate, int64_t seed);

// How hard the board moves, 0 to 1: mostly its speed, then its turning,
// a little its distance from rest.
double rope_creak_intensity(engine::Vector2 velocity, double angular_velocity,
                            engine::Vector2 offset, double max_drag_distance);
// The pause after a burst of intensity `intensity` (already clamped).
double rope_creak_cooldown(double intensity);
// The pitch variation of burst number `burst_count` (counted from 1), 0..1.
double rope_creak_variation(int64_t burst_count, int64_t seed);
// Playback speed and loudness of a burst.
double rope_creak_pitch(double variation, double intensity);
double rope_creak_volume_db(double volume, double intensity);

}  // namespace vellicor
