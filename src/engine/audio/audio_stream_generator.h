// AudioStreamGenerator: a stream whose frames the game pushes while it
// plays (generated tones, synthesised effects). Its playback keeps a ring
// of `buffer_length` seconds at `mix_rate`; the game thread pushes stereo
// frames into it and the audio thread takes them out, lock-free (one
// producer, one consumer). When the ring runs dry the voice plays silence
// and counts a skip; it never ends by itself.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_stream.h"
#include "engine/core/math.h"

namespace vellicor::engine {

class AudioStreamGenerator : public AudioStream {
 public:
  static constexpr int64_t MAX_BUFFER_FRAMES = int64_t(1) << 22;  // 87 s at 48 kHz
  std::string get_class_name() const override { return "AudioStreamGenerator"; }
  // Hz; a value below 1 reads as 1.
  double get_mix_rate() const { return mix_rate_; }
  void set_mix_rate(double hz);
  // Seconds of frames the ring holds; at least one frame's worth, and at
  // most MAX_BUFFER_FRAMES (a mistaken length must not ask for gigabytes).
  double get_buffer_length() const { return buffer_length_; }
  void set_buffer_length(double seconds);
  std::shared_ptr<AudioStreamPlayback> instantiate_playback() override;

 private:
  double mix_rate_ = 44100.0;
  double buffer_length_ = 0.5;
};

class AudioStreamGeneratorPlayback : public AudioStreamPlayback {
 public:
  AudioStreamGeneratorPlayback(double mix_rate, int64_t capacity_frames);

  // Game thread ---------------------------------------------------------------
  // Frames that can be pushed now (the ring's free space).
  int64_t get_frames_available() const;
  bool can_push_buffer(int64_t frames) const { return frames <= get_frames_available(); }
  // False (nothing pushed) when the ring is full.
  bool push_frame(Vector2 frame);
  // All or nothing: false, and nothing pushed, when they do not all fit.
  bool push_buffer(const std::vector<Vector2>& frames);
  // Drops what is queued (only while the voice is not playing).
  void clear_buffer();
  // Times the audio thread found the ring empty while it played.
  int64_t get_skips() const { return skips_.load(); }
  int64_t get_capacity() const { return capacity_; }

  // Audio thread ----------------------------------------------------------------
  int mix(float* out, int frames, double step) override;
  double get_mix_rate() const override { return mix_rate_; }
  double get_position() const override { return consumed_.load() / mix_rate_; }

 private:
  bool pop(Vector2& frame);

  const double mix_rate_;
  const int64_t capacity_;
  std::vector<Vector2> ring_;
  std::atomic<uint64_t> write_{0};  // frames pushed, ever
  std::atomic<uint64_t> read_{0};   // frames taken, ever
  std::atomic<int64_t> skips_{0};
  std::atomic<uint64_t> consumed_{0};  // source frames stepped over
  // Audio thread only: the two frames being interpolated between.
  Vector2 prev_, next_;
  double frac_ = 0.0;
  bool primed_ = false;
  bool starving_ = false;
};

}  // namespace vellicor::engine
