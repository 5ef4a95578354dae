// AudioStreamPlayer: a node that plays one stream (a WAV sample, a
// generator) through the audio server, at a volume in dB and a pitch scale
// (playback speed). `finished` is emitted on the game thread, in the frame
// after the sound ran out; stopping by hand emits nothing. Leaving the tree
// stops it. Without a stream, play() plays nothing.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_server.h"
#include "engine/audio/audio_stream.h"
#include "engine/scene/node.h"

namespace vellicor::engine {

class AudioStreamPlayer : public Node {
 public:
  AudioStreamPlayer();
  explicit AudioStreamPlayer(std::string name);
  ~AudioStreamPlayer() override;
  std::string get_class_name() const override { return "AudioStreamPlayer"; }

  const std::shared_ptr<AudioStream>& get_stream() const { return stream_; }
  // Stops what plays.
  void set_stream(std::shared_ptr<AudioStream> stream);
  // Loads a WAV sample (AudioStreamWAV::load); a missing or unreadable file
  // warns once and leaves the player without a stream. False then.
  bool set_stream_path(const std::string& path);

  double get_volume_db() const { return volume_db_; }
  void set_volume_db(double db);
  // Above 0 (other values are refused with a warning).
  double get_pitch_scale() const { return pitch_scale_; }
  void set_pitch_scale(double scale);
  bool is_autoplay_enabled() const { return autoplay_; }
  // Starts playing when the node is ready.
  void set_autoplay(bool on) { autoplay_ = on; }
  // The mixer bus, kept for callers that name one ("Master"); there is one mix.
  const std::string& get_bus() const { return bus_; }
  void set_bus(const std::string& bus) { bus_ = bus; }

  // Starts from `from_position` seconds (restarts when already playing).
  // Needs the node inside a tree.
  void play(double from_position = 0.0);
  void stop();
  bool is_playing() const { return voice_ != 0; }
  // Seconds into the stream (0 when not playing).
  double get_playback_position() const;
  // The playback of the current (or last) play: a generator's takes pushed
  // frames here. Null before the first play.
  const std::shared_ptr<AudioStreamPlayback>& get_stream_playback() const { return playback_; }

  Signal<> finished;

  void _ready() override;
  void _process(double delta) override;
  void _exit_tree() override;

 private:
  std::shared_ptr<AudioStream> stream_;
  std::shared_ptr<AudioStreamPlayback> playback_;
  AudioServer::VoiceId voice_ = 0;
  double volume_db_ = 0.0;
  double pitch_scale_ = 1.0;
  bool autoplay_ = false;
  std::string bus_ = "Master";
};

}  // namespace vellicor::engine
