#include "engine/core/os.h"

namespace vellicor::engine {

namespace {
bool g_headless = false;
}

bool is_headless() {
  return g_headless;
}

void set_headless(bool headless) {
  g_headless = headless;
}

}  // namespace vellicor::engine
