// Process-wide facts of the run that code deep down may ask for, and how
// the process hands memory back to the system.
#pragma once

namespace vellicor::engine {

// True for `--headless` runs (no window, no audio device).
bool is_headless();
void set_headless(bool headless);

// Large blocks (a picture, a window of texels; a software rasteriser keeps
// its textures in the heap too) get mappings of their own from here on, so
// one freed goes back to the system at once instead of leaving a hole in
// the heap that smaller blocks then pin.
void map_large_blocks_apart();

// Hands the pages of freed heap memory back to the system (where the C
// library can): worth it after a large part of the heap was freed at once,
// as a scene change does; it costs a walk of the heap.
void give_back_free_memory();

}  // namespace vellicor::engine
