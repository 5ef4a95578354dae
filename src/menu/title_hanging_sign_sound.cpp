// The title sign's rope creaks: recordings when they are there, else four
// creaks generated at start; one burst whenever the board moves hard enough
// and the last pause has run out.
#include <algorithm>
#include <cmath>

#include "engine/audio/audio_stream_player.h"
#include "engine/audio/audio_stream_wav.h"
#include "engine/core/os.h"
#include "menu/title_hanging_sign.h"
#include "menu/title_rope_creak.h"

namespace vellicor {

using engine::AudioStreamWAV;

namespace {

// Players start at this volume; step_rope_sound sets the real one just before it plays.
constexpr double SILENT_DB = -80.0;

// Samples of a recording at `mix_rate`: by its length, and for plain PCM
// at least by its data size (a short header length must not shorten it).
int64_t recording_sample_count(const AudioStreamWAV& wav, int mix_rate) {
  // The length in seconds times the rate, so 0.5 s at 44100 gives 22050 samples. The data size is
  // halved because the count takes two bytes to a sample.
  auto by_length = int64_t(engine::round_half_away(wav.get_length() * mix_rate));
  if (wav.is_plain_pcm()) by_length = std::max(by_length, wav.get_data_size_bytes() / 2);
  return by_length;
}

}  // namespace

// Runs once; the flag at the end turns later calls into no-ops. It fills the stream list from
// recordings or, failing that, from generated creaks, then makes two players for step_rope_sound
// to take in turn.
void TitleHangingSign::build_rope_sounds() {
  if (rope_sound_players_built_) return;
  rope_sound_streams_.clear();
  rope_sound_using_asset_streams_ = false;
  rope_sound_stream_sample_count_ = 0;
  for (const char* path : ROPE_CREAK_STREAM_PATHS) {
    // A missing or broken file warns once inside load and is skipped.
    std::shared_ptr<AudioStreamWAV> wav = AudioStreamWAV::load(path);
    if (!wav) continue;
    rope_sound_stream_sample_count_ = std::max(rope_sound_stream_sample_count_,
                                               recording_sample_count(*wav, rope_sound_mix_rate));
    rope_sound_streams_.push_back(wav);
  }
  rope_sound_using_asset_streams_ = !rope_sound_streams_.empty();
  // One loaded recording is enough to skip the generator; the two kinds are never mixed.
  if (!rope_sound_using_asset_streams_) {
    // The streams must carry the rate the generator really used, not the setting: a setting of
    // 11025 is generated at 22050, and labelled 11025 it would play at half speed.
    const int rate = rope_creak_generation_rate(rope_sound_mix_rate);
    for (int v = 0; v < ROPE_CREAK_VARIANT_COUNT; ++v) {
      std::vector<uint8_t> pcm = generate_rope_creak_pcm16(v, rope_sound_mix_rate, rope_sound_seed);
      rope_sound_stream_sample_count_ =
          std::max(rope_sound_stream_sample_count_, int64_t(pcm.size() / 2));
      rope_sound_streams_.push_back(AudioStreamWAV::from_pcm16_mono(pcm, rate));
    }
  }
  for (int i = 0; i < 2; ++i) {
    auto* player = create_child<engine::AudioStreamPlayer>("RopeCreakPlayer" + std::to_string(i));
    player->set_bus("Master");
    player->set_volume_db(SILENT_DB);
    // The list cannot be empty here, as the fallback adds four streams, so the modulo is defined;
    // with a single recording both players share it.
    player->set_stream(rope_sound_streams_[size_t(i) % rope_sound_streams_.size()]);
    rope_sound_players_[size_t(i)].reset(player);
  }
  rope_sound_players_built_ = true;
}

// Stops and detaches the players before the list lets go of the streams. The built flag stays set,
// so a later build does nothing, and bursts are then counted but not played.
void TitleHangingSign::release_rope_sounds() {
  for (auto& ref : rope_sound_players_) {
    if (engine::AudioStreamPlayer* p = ref.get()) {
      p->stop();
      p->set_stream(nullptr);
    }
  }
  rope_sound_streams_.clear();
}

void TitleHangingSign::step_rope_sound(double dt) {
  // The pause runs down even while the sound is disabled.
  rope_sound_cooldown_ = std::max(0.0, rope_sound_cooldown_ - dt);
  if (!rope_sound_enabled || rope_sound_cooldown_ > 0.0) return;
  double intensity = rope_creak_intensity(velocity_, angular_velocity_, offset_, max_drag_distance);
  // Too gentle a movement starts no pause, so the very next step tests again.
  if (intensity < rope_sound_min_intensity) return;
  // A misordered pair of bounds must not make clamp's behaviour undefined.
  const double lo = rope_sound_min_intensity;
  const double hi = std::max(rope_sound_min_intensity, rope_sound_max_intensity);
  const double level = engine::clampf(intensity, lo, hi);
  // Counted before the audio checks, so the reported state moves on in the same way on a headless
  // run.
  ++rope_sound_burst_count_;
  last_rope_sound_intensity_ = level;
  rope_sound_cooldown_ = rope_creak_cooldown(level);

  if (engine::is_headless() || rope_sound_streams_.empty()) return;
  // Alternating between two players lets the previous creak ring out; the stop below cuts off only
  // the one before it.
  engine::AudioStreamPlayer* player =
      rope_sound_players_[size_t(engine::posmod(rope_sound_player_index_, 2))].get();
  if (!player) return;
  // The count is already at 1 for the first burst, so with four streams the order is 1, 2, 3, 0.
  const auto& stream = rope_sound_streams_[size_t(
      engine::posmod(rope_sound_burst_count_, int64_t(rope_sound_streams_.size())))];
  double variation = rope_creak_variation(rope_sound_burst_count_, rope_sound_seed);
  ++rope_sound_player_index_;
  player->stop();
  player->set_stream(stream);
  player->set_pitch_scale(rope_creak_pitch(variation, level));
  player->set_volume_db(rope_creak_volume_db(rope_sound_volume, level));
  player->play();
}

engine::Dictionary TitleHangingSign::get_rope_sound_state() const {
  engine::Dictionary d;
  d.set("enabled", rope_sound_enabled);
  d.set("stream_format", rope_sound_using_asset_streams_ ? "asset_wav" : "procedural_wav");
  d.set("uses_asset_stream", rope_sound_using_asset_streams_);
  d.set("source",
        rope_sound_using_asset_streams_ ? ROPE_CREAK_SOURCE : ROPE_CREAK_PROCEDURAL_SOURCE);
  int players = 0;
  // Counts the references that still point at a player, so the number drops if one is gone.
  for (const auto& ref : rope_sound_players_) players += ref ? 1 : 0;
  d.set("player_count", int64_t(players));
  d.set("mix_rate", int64_t(rope_sound_mix_rate));
  d.set("stream_sample_count", rope_sound_stream_sample_count_);
  d.set("burst_count", rope_sound_burst_count_);
  d.set("last_intensity", last_rope_sound_intensity_);
  d.set("cooldown", rope_sound_cooldown_);
  return d;
}

}  // namespace vellicor
