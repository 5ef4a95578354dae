// AudioStreamWAV: a sampled sound held in memory as float frames (mono or
// stereo) at its own mix rate, from a WAV file or from raw 16-bit PCM bytes.
//
// WAV files: plain PCM of 8, 16, 24 or 32 bits and 32- or 64-bit float are
// read here; other encodings (ADPCM) are decoded through SDL and report
// is_plain_pcm() false. More than two channels keep the first two. A file
// that is missing or unreadable warns once (per path and reason) and gives
// null, so the caller plays nothing; one whose data chunk claims more than
// the file holds plays what is there and warns once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_stream.h"

namespace vellicor::engine {

class AudioStreamWAV : public AudioStream, public std::enable_shared_from_this<AudioStreamWAV> {
 public:
  // An asset path ("assets/..."), relative to the data root, or an absolute
  // path.
  static std::shared_ptr<AudioStreamWAV> load(const std::string& path);
  // The bytes of a WAV file; `name` is only for the warning.
  static std::shared_ptr<AudioStreamWAV> load_from_bytes(const std::vector<uint8_t>& bytes,
                                                         const std::string& name);
  // Signed 16-bit little-endian mono samples (a trailing odd byte is not a
  // sample). A rate of 0 or less is taken as 44100.
  static std::shared_ptr<AudioStreamWAV> from_pcm16_mono(const std::vector<uint8_t>& bytes,
                                                         int mix_rate);

  std::string get_class_name() const override { return "AudioStreamWAV"; }
  std::shared_ptr<AudioStreamPlayback> instantiate_playback() override;
  // Frames / mix rate.
  double get_length() const override;

  int get_mix_rate() const { return mix_rate_; }
  int get_channel_count() const { return channels_; }
  int64_t get_frame_count() const { return int64_t(samples_.size()) / channels_; }
  // Uncompressed integer or float PCM, as stored in the file.
  bool is_plain_pcm() const { return plain_pcm_; }
  // Bytes of sample data as stored (the file's data chunk; the bytes given).
  int64_t get_data_size_bytes() const { return data_size_bytes_; }
  // Bits per stored sample (0 when decoded from a compressed encoding).
  int get_bits_per_sample() const { return bits_; }
  // Interleaved samples in -1..1.
  const std::vector<float>& get_samples() const { return samples_; }
  // The path it was loaded from ("" when built from bytes).
  const std::string& get_path() const { return path_; }

 private:
  friend class AudioStreamPlaybackWAV;
  AudioStreamWAV() = default;

  std::vector<float> samples_;
  int channels_ = 1;
  int mix_rate_ = 44100;
  int bits_ = 16;
  bool plain_pcm_ = true;
  int64_t data_size_bytes_ = 0;
  std::string path_;
};

}  // namespace vellicor::engine
