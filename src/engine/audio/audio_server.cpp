/*
 * Keeps a list of voices that callers edit and an SDL callback sums into float stereo buffers,
 * with mutex_ guarding the list on both sides. Opening tries the chosen driver and then "dummy",
 * either on the caller's thread or on opener_, which start() and stop() join before they touch the
 * device. A voice stays listed until its playback returns fewer frames than asked, stop_voice()
 * removes it or stop() clears the list.
 */
#include "engine/audio/audio_server.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/audio_stream.h"
#include "engine/core/log.h"
#include "engine/core/os.h"

namespace vellicor::engine {

namespace {
// About 10.7 ms per callback at 48 kHz: short enough for prompt sounds, long
// enough that the lock is rarely contended.
constexpr int DEVICE_FRAMES = 512;
constexpr double MAX_PITCH_SCALE = 16.0;
constexpr double MIN_PITCH_SCALE = 1.0 / 16.0;

// The result feeds the step in mix(), so it must be finite and positive: NaN, 0 and -2 become 1,
// while 40 is held to 16.
double sane_pitch(double p) {
  if (!std::isfinite(p) || p <= 0.0) return 1.0;
  return std::clamp(p, MIN_PITCH_SCALE, MAX_PITCH_SCALE);
}

float sane_volume(double v) {
  if (!std::isfinite(v) || v < 0.0) return 0.0f;
  return float(v);
}
}  // namespace

AudioServer& AudioServer::get() {
  static AudioServer server;
  return server;
}

AudioServer::AudioServer(bool open_device) : open_device_(open_device) {}

AudioServer::~AudioServer() {
  stop();
}

void AudioServer::set_driver(const std::string& name) {
  driver_ = name;
}

bool AudioServer::open_with(const std::string& driver, std::string* error) {
  if (SDL_AudioInit(driver.empty() ? nullptr : driver.c_str()) != 0) {
    if (error) *error = SDL_GetError();
    return false;
  }
  audio_initialised_ = true;
  SDL_AudioSpec want;
  SDL_zero(want);
  want.freq = MIX_RATE;
  want.format = AUDIO_F32SYS;
  want.channels = CHANNELS;
  want.samples = DEVICE_FRAMES;
  want.callback = &AudioServer::callback;
  want.userdata = this;
  SDL_AudioSpec have;
  // No changes allowed: SDL converts our format to the device's.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    if (error) *error = SDL_GetError();
    // Undoes the SDL_AudioInit above, so a failed attempt leaves nothing initialised before
    // open_device() tries "dummy".
    SDL_AudioQuit();
    audio_initialised_ = false;
    return false;
  }
  const char* name = SDL_GetCurrentAudioDriver();
  active_driver_ = name ? name : driver;
  // SDL opens a device paused; the callback begins to run only after this call.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

bool AudioServer::start() {
  finish_opening();
  return open_device();
}

void AudioServer::start_in_background() {
  finish_opening();
  if (!open_device_ || device_) return;
  // What the opening reads is fixed here, on the caller's thread.
  if (driver_.empty() && is_headless()) driver_ = "dummy";
  // The thread stays joinable after its work is done, until finish_opening() joins it. play()
  // relies on that to skip start(), which would block on the join.
  opener_ = std::thread([this] {
    open_device();
    SDL_TLSCleanup();  // the error texts SDL kept for this thread
  });
}

void AudioServer::finish_opening() {
  if (opener_.joinable()) opener_.join();
}

bool AudioServer::open_device() {
  if (!open_device_) return false;
  if (device_) return true;
  std::string driver = driver_.empty() && is_headless() ? "dummy" : driver_;
  std::string error;
  if (open_with(driver, &error)) return true;
  if (driver != "dummy") {
    log_warn_once("audio: no sound device (" + error + "); sounds play silently");
    if (open_with("dummy", &error)) return true;
  }
  log_warn_once("audio: cannot open even the silent device: " + error);
  return false;
}

void AudioServer::stop() {
  finish_opening();
  if (device_) {
    // Closing waits for a running callback, so no mix is under way after it.
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  if (audio_initialised_) {
    SDL_AudioQuit();
    audio_initialised_ = false;
  }
  active_driver_.clear();
  // Taken only after the device is closed: the callback needs mutex_ too, so holding it while SDL
  // waits for that callback could deadlock.
  std::lock_guard lock(mutex_);
  voices_.clear();
}

void AudioServer::callback(void* user, uint8_t* stream, int len) {
  auto* self = static_cast<AudioServer*>(user);
  // SDL gives the length in bytes, and a stereo float frame takes 8: 4096 bytes make 512 frames.
  self->mix(reinterpret_cast<float*>(stream), len / int(sizeof(float) * CHANNELS));
}

AudioServer::VoiceId AudioServer::play(std::shared_ptr<AudioStreamPlayback> playback, double volume,
                                       double pitch_scale) {
  if (!playback) return 0;
  // While the device opens in the background the voice waits in the list.
  if (!opener_.joinable()) start();
  std::lock_guard lock(mutex_);
  // Ids count up from 1 and are not reused after a voice ends, so an old id cannot reach a newer
  // voice and 0 stays free to mean "no voice".
  VoiceId id = next_id_++;
  voices_.push_back({id, std::move(playback), sane_volume(volume), sane_pitch(pitch_scale)});
  return id;
}

void AudioServer::stop_voice(VoiceId id) {
  std::shared_ptr<AudioStreamPlayback> dropped;  // released outside the lock
  std::lock_guard lock(mutex_);
  for (auto it = voices_.begin(); it != voices_.end(); ++it)
    if (it->id == id) {
      dropped = std::move(it->playback);
      voices_.erase(it);
      return;
    }
}

bool AudioServer::is_voice_active(VoiceId id) const {
  std::lock_guard lock(mutex_);
  for (const Voice& v : voices_)
    if (v.id == id) return true;
  return false;
}

void AudioServer::set_voice_volume(VoiceId id, double volume) {
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_)
    if (v.id == id) v.volume = sane_volume(volume);
}

void AudioServer::set_voice_pitch_scale(VoiceId id, double pitch_scale) {
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_)
    if (v.id == id) v.pitch_scale = sane_pitch(pitch_scale);
}

double AudioServer::get_voice_position(VoiceId id) const {
  std::lock_guard lock(mutex_);
  for (const Voice& v : voices_)
    if (v.id == id) return v.playback->get_position();
  return 0.0;
}

int AudioServer::get_active_voice_count() const {
  std::lock_guard lock(mutex_);
  return int(voices_.size());
}

void AudioServer::mix(float* out, int frames) {
  if (frames <= 0) return;
  const size_t samples = size_t(frames) * CHANNELS;
  std::memset(out, 0, samples * sizeof(float));
  {
    std::lock_guard lock(mutex_);
    if (scratch_.size() < samples) scratch_.resize(samples);
    for (size_t i = 0; i < voices_.size();) {
      Voice& v = voices_[i];
      // Needed for each voice: a playback may report frames it did not write, as the generator
      // does while waiting for its first frame, and the previous voice's samples would be heard
      // again.
      std::fill(scratch_.begin(), scratch_.begin() + long(samples), 0.0f);
      // Source frames per output frame: a 44100 Hz source at pitch 1 gives 44100 / 48000 =
      // 0.91875, and at pitch 2 gives 1.8375.
      const double step = v.playback->get_mix_rate() * v.pitch_scale / MIX_RATE;
      const int made = v.playback->mix(scratch_.data(), frames, step);
      for (size_t s = 0; s < size_t(std::max(made, 0)) * CHANNELS; ++s)
        out[s] += scratch_[s] * v.volume;
      // The last partial block has already been added above. Erasing moves the next voice into
      // slot i, so i advances only when the voice stays.
      if (made < frames) {
        // Ended: the game thread sees the voice gone and reports it. The
        // playback is usually still held by its player, so this frees little.
        voices_.erase(voices_.begin() + long(i));
      } else {
        ++i;
      }
    }
  }
  // Clamped once after all voices are summed, since clamping part-way would distort the total: 0.8
  // + 0.8 - 0.5 must give 1.0 only because the full sum is 1.1.
  for (size_t s = 0; s < samples; ++s) out[s] = std::clamp(out[s], -1.0f, 1.0f);
  mixed_frames_ += uint64_t(frames);
}

}  // namespace vellicor::engine
