// Offscreen GL for tests, and golden-image comparison with a tolerance.
// Set VELLICOR_UPDATE_GOLDENS=1 to write missing or changed goldens.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/log.h"
#include "engine/image/image.h"
#include "engine/render/gl_context.h"
#include "engine/render/renderer.h"

namespace vellicor::engine::testing {

// Skips the test (with the reason) only when no offscreen context can be made.
#define VELLICOR_REQUIRE_GL()                                   \
  do {                                                          \
    std::string gl_error_;                                      \
    if (!::vellicor::engine::GlContext::ensure(&gl_error_) ||   \
        !::vellicor::engine::Renderer::get())                   \
      GTEST_SKIP() << "no offscreen GL context: " << gl_error_; \
  } while (0)

// A suite that keeps its goldens elsewhere defines this before the include.
#ifndef VELLICOR_GOLDEN_DIR
#define VELLICOR_GOLDEN_DIR "tests/engine/render/golden"
#endif

inline std::string golden_path(const std::string& name) {
  return std::string(VELLICOR_SOURCE_DIR) + "/" VELLICOR_GOLDEN_DIR "/" + name + ".png";
}

struct ImageDiff {
  int differing = 0;  // pixels with a channel off by more than the tolerance
  int max_delta = 0;
};

inline ImageDiff diff_images(const Image& a, const Image& b, int tolerance) {
  ImageDiff d;
  if (a.get_size() != b.get_size()) {
    d.differing = 1 << 30;
    return d;
  }
  const auto& pa = a.get_data();
  const auto& pb = b.get_data();
  for (size_t i = 0; i < pa.size(); i += 4) {
    int m = 0;
    for (int c = 0; c < 4; ++c) m = std::max(m, std::abs(int(pa[i + c]) - int(pb[i + c])));
    d.max_delta = std::max(d.max_delta, m);
    if (m > tolerance) ++d.differing;
  }
  return d;
}

// Compares with the golden: at most `max_share` of the pixels may differ by
// more than `tolerance` in any channel.
inline void expect_matches_golden(const Image& actual, const std::string& name, int tolerance = 24,
                                  double max_share = 0.003) {
  std::string path = golden_path(name);
  const char* update = std::getenv("VELLICOR_UPDATE_GOLDENS");
  ImageResult golden = load_image_file(path);
  if (update && *update == '1') {
    if (!golden.ok || diff_images(actual, golden.image, tolerance).differing >
                          int(max_share * actual.get_width() * actual.get_height())) {
      ASSERT_TRUE(actual.save_png(path).ok) << path;
      std::printf("updated golden %s\n", path.c_str());
    }
    return;
  }
  ASSERT_TRUE(golden.ok) << "missing golden " << path << " (run with VELLICOR_UPDATE_GOLDENS=1)";
  ImageDiff d = diff_images(actual, golden.image, tolerance);
  int allowed = int(max_share * actual.get_width() * actual.get_height());
  if (d.differing > allowed) {
    std::string out = "/tmp/vellicor_actual_" + name + ".png";
    (void)actual.save_png(out);
    ADD_FAILURE() << name << ": " << d.differing << " pixels differ (allowed " << allowed
                  << ", max delta " << d.max_delta << "); actual written to " << out;
  }
}

}  // namespace vellicor::engine::testing
