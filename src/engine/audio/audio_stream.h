// AudioStream: a sound resource (a sample, a generated stream) that the
// audio server plays through AudioStreamPlayback objects, one per playing
// voice.
//
// Threads: a playback is created on the game thread and then mixed on the
// audio thread, always under the server's lock; a playback that also takes
// data from the game thread (the generator) does so lock-free.
#pragma once

#include <memory>
#include <string>

namespace vellicor::engine {

class AudioStreamPlayback {
 public:
  virtual ~AudioStreamPlayback() = default;
  // Writes up to `frames` interleaved stereo frames at the server's rate
  // into `out` (adding nothing else), stepping `step` source frames per
  // output frame. Returns the frames written; fewer than asked means the
  // sound has ended.
  virtual int mix(float* out, int frames, double step) = 0;
  // Frames per second of the source.
  virtual double get_mix_rate() const = 0;
  // Moves to `seconds` from the start (where the stream allows it).
  virtual void seek(double seconds) { (void)seconds; }
  // Seconds played so far.
  virtual double get_position() const { return 0.0; }
};

class AudioStream {
 public:
  virtual ~AudioStream() = default;
  virtual std::string get_class_name() const = 0;
  // A fresh playback from the start.
  virtual std::shared_ptr<AudioStreamPlayback> instantiate_playback() = 0;
  // Seconds; 0 for a stream without an end.
  virtual double get_length() const { return 0.0; }
};

}  // namespace vellicor::engine
