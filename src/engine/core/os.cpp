#include "engine/core/os.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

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

void map_large_blocks_apart() {
#if defined(__GLIBC__)
  // Both fixed: the C library's own move up together as it frees large
  // blocks, and from then on it places blocks that size in the heap and
  // leaves up to twice that free at the heap's top, all of it resident.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  mallopt(M_TRIM_THRESHOLD, 1 << 20);
#endif
}

void give_back_free_memory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace vellicor::engine
