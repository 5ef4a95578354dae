// AudioServer: mixes the playing voices into one 48 kHz stereo stream on
// SDL's audio thread. The game thread starts, stops and adjusts voices; the
// audio callback takes the same short lock for the few milliseconds one
// device buffer takes to mix, so the game loop itself stays single-threaded.
//
// The device: SDL's default driver, or the "dummy" one (no sound, but the
// callback runs at the real rate, so sounds play out and finish) in
// headless runs and when no real device opens. A server made with
// `open_device` false never opens one; tests mix it by calling mix().
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vellicor::engine {

class AudioStreamPlayback;

class AudioServer {
 public:
  static constexpr int MIX_RATE = 48000;
  static constexpr int CHANNELS = 2;
  using VoiceId = uint64_t;

  // The process's server (device opened on the first voice).
  static AudioServer& get();

  explicit AudioServer(bool open_device = true);
  ~AudioServer();
  AudioServer(const AudioServer&) = delete;
  AudioServer& operator=(const AudioServer&) = delete;

  // "" lets SDL choose; "dummy" plays silently in real time. Applies to the
  // next start(). Headless runs default to "dummy".
  void set_driver(const std::string& name);
  const std::string& get_driver() const { return driver_; }
  // Opens the device (nothing when open already, or without a device). A
  // driver that does not open falls back to "dummy" with one warning.
  bool start();
  // Opens the device as start() would, on a thread of its own, and returns
  // at once: a sound system can take a good part of a second to answer (or
  // to be given up on), which a window's first frame need not wait for.
  // Voices played meanwhile wait silently and start when the device does;
  // start(), stop() and the destructor wait for the opening to end.
  void start_in_background();
  // Closes the device; voices are dropped.
  void stop();
  bool is_started() const { return device_.load() != 0; }
  // The driver in use, "" while stopped.
  std::string get_active_driver() const { return active_driver_; }

  // Starts a voice (0 when `playback` is null). Volume is a linear gain;
  // pitch scales the playback speed.
  VoiceId play(std::shared_ptr<AudioStreamPlayback> playback, double volume, double pitch_scale);
  void stop_voice(VoiceId id);
  // False once the voice ended by itself or was stopped.
  bool is_voice_active(VoiceId id) const;
  void set_voice_volume(VoiceId id, double volume);
  void set_voice_pitch_scale(VoiceId id, double pitch_scale);
  // Seconds into the voice's sound.
  double get_voice_position(VoiceId id) const;
  int get_active_voice_count() const;

  // Mixes `frames` interleaved stereo frames into `out` (overwritten). The
  // device callback calls this; so do tests of a server without a device.
  void mix(float* out, int frames);
  // Frames mixed since the server was made.
  uint64_t get_mixed_frames() const { return mixed_frames_.load(); }

 private:
  struct Voice {
    VoiceId id;
    std::shared_ptr<AudioStreamPlayback> playback;
    float volume;
    double pitch_scale;
  };
  static void callback(void* user, uint8_t* stream, int len);
  bool open_with(const std::string& driver, std::string* error);
  bool open_device();
  void finish_opening();

  const bool open_device_;
  std::string driver_;
  std::string active_driver_;
  std::atomic<uint32_t> device_{0};
  bool audio_initialised_ = false;
  // The background opening, joined before anything else touches the device.
  std::thread opener_;

  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  std::vector<float> scratch_;
  VoiceId next_id_ = 1;
  std::atomic<uint64_t> mixed_frames_{0};
};

}  // namespace vellicor::engine
