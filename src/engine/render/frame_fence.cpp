#include "engine/render/frame_fence.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/render/gl_context.h"

namespace vellicor::engine {

FrameFence::FrameFence(int frames_in_flight) : frames_in_flight_(std::max(0, frames_in_flight)) {}

FrameFence::~FrameFence() {
  drop_stale();
  for (Fence& f : fences_) glDeleteSync(static_cast<GLsync>(f.sync));
}

void FrameFence::drop_stale() {
  const uint64_t live = GlContext::live_generation();
  std::erase_if(fences_, [live](const Fence& f) { return f.generation != live; });
}

void FrameFence::wait_oldest() {
  GLsync sync = static_cast<GLsync>(fences_.front().sync);
  // Flushing on the first wait hands the driver the fence itself; without
  // it the wait could outlast a queue that was never submitted.
  GLbitfield flags = GL_SYNC_FLUSH_COMMANDS_BIT;
  while (glClientWaitSync(sync, flags, 1000000000ull) == GL_TIMEOUT_EXPIRED) flags = 0;
  glDeleteSync(sync);
  fences_.pop_front();
}

void FrameFence::end_frame() {
  drop_stale();
  const uint64_t live = GlContext::live_generation();
  if (live == 0) return;
  if (GLsync sync = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0))
    fences_.push_back(Fence{sync, live});
  while (int(fences_.size()) > frames_in_flight_) wait_oldest();
}

void FrameFence::finish() {
  drop_stale();
  while (!fences_.empty()) wait_oldest();
}

}  // namespace vellicor::engine
