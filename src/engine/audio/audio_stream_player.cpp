/*
 * Holds one voice of the audio server for a scene node. play() makes a fresh playback from the
 * stream, hands it to AudioServer and keeps the returned id in voice_, where 0 means nothing
 * plays. The volume and pitch setters store their value for the next play() and also pass it to a
 * live voice. _process asks the server whether the voice is still active and so notices a sound
 * that ended by itself.
 */
#include "engine/audio/audio_stream_player.h"

#include <cmath>

#include "engine/audio/audio_levels.h"
#include "engine/audio/audio_stream_wav.h"
#include "engine/core/log.h"

namespace vellicor::engine {

AudioStreamPlayer::AudioStreamPlayer() : AudioStreamPlayer("AudioStreamPlayer") {}

AudioStreamPlayer::AudioStreamPlayer(std::string name) : Node(std::move(name)) {}

AudioStreamPlayer::~AudioStreamPlayer() {
  if (voice_) AudioServer::get().stop_voice(voice_);
}

void AudioStreamPlayer::set_stream(std::shared_ptr<AudioStream> stream) {
  stop();
  stream_ = std::move(stream);
}

bool AudioStreamPlayer::set_stream_path(const std::string& path) {
  std::shared_ptr<AudioStreamWAV> wav = AudioStreamWAV::load(path);
  set_stream(wav);
  return wav != nullptr;
}

void AudioStreamPlayer::set_volume_db(double db) {
  if (std::isnan(db)) {
    log_warn("AudioStreamPlayer.set_volume_db: not a number");
    return;
  }
  volume_db_ = db;
  if (voice_) AudioServer::get().set_voice_volume(voice_, db_to_linear(db));
}

void AudioStreamPlayer::set_pitch_scale(double scale) {
  // Written as a negated comparison so that NaN, which compares false with everything, is refused
  // too.
  if (!(scale > 0.0) || !std::isfinite(scale)) {
    log_warn("AudioStreamPlayer.set_pitch_scale: the scale must be above 0");
    return;
  }
  pitch_scale_ = scale;
  if (voice_) AudioServer::get().set_voice_pitch_scale(voice_, scale);
}

void AudioStreamPlayer::play(double from_position) {
  stop();
  if (!stream_) return;
  if (!is_inside_tree()) {
    log_warn_once("AudioStreamPlayer.play: " + get_name() + " is not inside a tree");
    return;
  }
  playback_ = stream_->instantiate_playback();
  if (!playback_) return;
  // Seeks before the server gets the playback, so mixing starts at the right place. Zero, negative
  // and non-finite positions start from the beginning.
  if (from_position > 0.0 && std::isfinite(from_position)) playback_->seek(from_position);
  voice_ = AudioServer::get().play(playback_, db_to_linear(volume_db_), pitch_scale_);
}

void AudioStreamPlayer::stop() {
  if (!voice_) return;
  AudioServer::get().stop_voice(voice_);
  voice_ = 0;
}

double AudioStreamPlayer::get_playback_position() const {
  return voice_ ? AudioServer::get().get_voice_position(voice_) : 0.0;
}

void AudioStreamPlayer::_ready() {
  if (autoplay_ && !voice_) play();
}

void AudioStreamPlayer::_process(double delta) {
  (void)delta;
  if (voice_ && !AudioServer::get().is_voice_active(voice_)) {
    // Cleared before the signal: a listener that calls play() then keeps its new voice id instead
    // of having it wiped here.
    voice_ = 0;
    finished.emit();
  }
}

void AudioStreamPlayer::_exit_tree() {
  stop();
}

}  // namespace vellicor::engine
