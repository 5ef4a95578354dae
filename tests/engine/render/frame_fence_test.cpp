// The frame fence holds the driver to its depth and forgets fences of an
// ended context instead of waiting on them.
#include "engine/render/frame_fence.h"

#include <gtest/gtest.h>

#include "engine/render/render_target.h"
#include "gl_test_support.h"

using namespace vellicor::engine;

namespace {

// A frame with real work in it: a clear of a large target.
void queue_frame(RenderTarget& target) {
  Renderer* r = Renderer::get();
  r->begin(&target, target.get_size(), Color(0.3f, 0.2f, 0.1f, 1));
  r->end();
}

TEST(FrameFence, NeverHoldsMoreFramesThanItsDepth) {
  VELLICOR_REQUIRE_GL();
  auto target = RenderTarget::create(Vector2i(1024, 1024));
  for (int depth : {0, 1, 3}) {
    SCOPED_TRACE(depth);
    FrameFence fence(depth);
    for (int i = 0; i < 10; ++i) {
      queue_frame(*target);
      fence.end_frame();
      EXPECT_LE(fence.pending(), depth);
    }
    fence.finish();
    EXPECT_EQ(fence.pending(), 0);
  }
}

TEST(FrameFence, FencesOfAnEndedContextAreDroppedNotWaitedOn) {
  VELLICOR_REQUIRE_GL();
  FrameFence fence(4);
  {
    auto target = RenderTarget::create(Vector2i(64, 64));
    queue_frame(*target);
    fence.end_frame();
    queue_frame(*target);
    fence.end_frame();
  }
  EXPECT_EQ(fence.pending(), 2);
  GlContext::destroy();
  fence.end_frame();  // no live context: nothing to fence, nothing to wait on
  EXPECT_EQ(fence.pending(), 0);
  VELLICOR_REQUIRE_GL();  // later tests get a fresh context
}

}  // namespace
