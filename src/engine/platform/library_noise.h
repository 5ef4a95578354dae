// The libraries' own error chatter, kept off the user's terminal. Without a
// sound card, ALSA's library prints a line for each step of its failed
// search for a device before the game's own one warning that sounds play
// silently; that one warning is all a player needs.
#pragma once

namespace vellicor::engine {

// Routes ALSA's library errors nowhere, when the library is on this machine
// (SDL opens the same one at run time, so no build dependency is added).
// Call before the audio device opens; harmless where there is no ALSA.
void quiet_sound_library_errors();

}  // namespace vellicor::engine
