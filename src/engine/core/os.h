// Process-wide facts of the run that code deep down may ask for.
#pragma once

namespace vellicor::engine {

// True for `--headless` runs (no window, no audio device).
bool is_headless();
void set_headless(bool headless);

}  // namespace vellicor::engine
