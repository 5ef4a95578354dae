/*
 * Passes frames from a pushing thread to the mixing thread through a ring indexed by two
 * ever-growing counters, write_ and read_. Their difference is the fill level and their remainder
 * by the capacity is the slot. Each side stores its own counter with release order after touching
 * the slots, and the other side loads it with acquire. mix() pops frames as its fractional
 * position passes them and interpolates between the latest two.
 */
#include "engine/audio/audio_stream_generator.h"

#include <algorithm>
#include <cmath>

namespace vellicor::engine {

void AudioStreamGenerator::set_mix_rate(double hz) {
  mix_rate_ = std::isfinite(hz) ? std::max(1.0, hz) : 44100.0;
}

void AudioStreamGenerator::set_buffer_length(double seconds) {
  buffer_length_ = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.5;
}

std::shared_ptr<AudioStreamPlayback> AudioStreamGenerator::instantiate_playback() {
  // Rounded up, so pushing rate × length frames (rounded down) always fits.
  const double frames = std::ceil(mix_rate_ * buffer_length_ - 1e-9);
  // Compared as a double first, so a huge length never reaches the integer cast. The defaults give
  // 44100 × 0.5 = 22050 frames.
  const int64_t capacity = frames >= double(MAX_BUFFER_FRAMES)
                               ? MAX_BUFFER_FRAMES
                               : std::max<int64_t>(1, int64_t(frames));
  return std::make_shared<AudioStreamGeneratorPlayback>(mix_rate_, capacity);
}

AudioStreamGeneratorPlayback::AudioStreamGeneratorPlayback(double mix_rate, int64_t capacity_frames)
    : mix_rate_(mix_rate), capacity_(std::max<int64_t>(1, capacity_frames)) {
  ring_.resize(size_t(capacity_));
}

// For the pushing thread the answer can be out of date only on the low side, as the consumer can
// only free more slots meanwhile.
int64_t AudioStreamGeneratorPlayback::get_frames_available() const {
  uint64_t used = write_.load(std::memory_order_acquire) - read_.load(std::memory_order_acquire);
  return capacity_ - int64_t(used);
}

bool AudioStreamGeneratorPlayback::push_frame(Vector2 frame) {
  uint64_t w = write_.load(std::memory_order_relaxed);
  if (int64_t(w - read_.load(std::memory_order_acquire)) >= capacity_) return false;
  ring_[size_t(w % uint64_t(capacity_))] = frame;
  write_.store(w + 1, std::memory_order_release);
  return true;
}

bool AudioStreamGeneratorPlayback::push_buffer(const std::vector<Vector2>& frames) {
  if (int64_t(frames.size()) > get_frames_available()) return false;
  uint64_t w = write_.load(std::memory_order_relaxed);
  for (Vector2 f : frames) ring_[size_t(w++ % uint64_t(capacity_))] = f;
  // One store publishes the whole block, so the audio thread never sees part of it.
  write_.store(w, std::memory_order_release);
  return true;
}

void AudioStreamGeneratorPlayback::clear_buffer() {
  // Moves the counter that pop() also stores, hence the need for a voice that is not playing.
  read_.store(write_.load(std::memory_order_acquire), std::memory_order_release);
}

bool AudioStreamGeneratorPlayback::pop(Vector2& frame) {
  uint64_t r = read_.load(std::memory_order_relaxed);
  if (r == write_.load(std::memory_order_acquire)) return false;
  frame = ring_[size_t(r % uint64_t(capacity_))];
  read_.store(r + 1, std::memory_order_release);
  return true;
}

int AudioStreamGeneratorPlayback::mix(float* out, int frames, double step) {
  if (!primed_) {
    // Start from silence into the first pushed frame, so the first sample
    // is heard at its value rather than skipped by interpolation.
    prev_ = Vector2();
    primed_ = pop(next_);
    if (!primed_) return frames;  // silence until the first frame arrives
    // Makes the loop step at once: with A and B queued, prev_ becomes A, next_ becomes B and the
    // first output is exactly A.
    frac_ = 1.0;
  }
  for (int i = 0; i < frames; ++i) {
    // A step above 1 may pass several source frames for one output frame.
    while (frac_ >= 1.0) {
      frac_ -= 1.0;
      prev_ = next_;
      if (!pop(next_)) {
        next_ = Vector2();
        // Counts one skip per dry spell, not one per missing frame.
        if (!starving_) skips_.fetch_add(1);
        starving_ = true;
      } else {
        starving_ = false;
      }
      consumed_.fetch_add(1, std::memory_order_relaxed);
    }
    out[2 * i] = prev_.x + (next_.x - prev_.x) * float(frac_);
    out[2 * i + 1] = prev_.y + (next_.y - prev_.y) * float(frac_);
    frac_ += step;
  }
  // Always the full count, even when starved, so the server keeps the voice listed.
  return frames;
}

}  // namespace vellicor::engine
