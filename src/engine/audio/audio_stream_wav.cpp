#include "engine/audio/audio_stream_wav.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"

namespace vellicor::engine {

namespace {

constexpr uint16_t TAG_PCM = 1;
constexpr uint16_t TAG_FLOAT = 3;
constexpr uint16_t TAG_EXTENSIBLE = 0xFFFE;

uint32_t le32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t le16(const uint8_t* p) {
  return uint16_t(p[0] | p[1] << 8);
}

struct Chunks {
  const uint8_t* fmt = nullptr;
  uint32_t fmt_size = 0;
  const uint8_t* data = nullptr;
  uint32_t data_size = 0;
  uint32_t data_claimed = 0;  // what the data chunk's header says it holds
};

// Walks the RIFF chunks; a data chunk that claims more than the file holds
// is cut to what is there (files written by interrupted recorders, or cut
// short by a copy), and the caller says so.
bool find_chunks(const std::vector<uint8_t>& b, Chunks& c, std::string& why) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
      std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    why = "not a RIFF WAVE file";
    return false;
  }
  size_t at = 12;
  while (at + 8 <= b.size()) {
    const uint8_t* h = b.data() + at;
    uint32_t size = le32(h + 4);
    size_t avail = b.size() - (at + 8);
    if (std::memcmp(h, "fmt ", 4) == 0) {
      if (size > avail) break;
      c.fmt = h + 8;
      c.fmt_size = size;
    } else if (std::memcmp(h, "data", 4) == 0) {
      c.data = h + 8;
      c.data_size = uint32_t(std::min<size_t>(size, avail));
      c.data_claimed = size;
    }
    if (size > avail) break;
    at += 8 + size + (size & 1);  // chunks are padded to even sizes
  }
  if (!c.fmt || c.fmt_size < 16) {
    why = "no format chunk";
    return false;
  }
  if (!c.data) {
    why = "no data chunk";
    return false;
  }
  return true;
}

// A float sample may hold any value; past full scale (or past float's own
// range, where the narrowing gives inf and the mix NaN) it is held to it.
float full_scale(double v) {
  return std::isfinite(v) ? float(std::clamp(v, -1.0, 1.0)) : 0.0f;
}

float sample_at(const uint8_t* p, int bits, bool is_float) {
  if (is_float) {
    if (bits == 32) {
      float f;
      std::memcpy(&f, p, 4);
      return full_scale(f);
    }
    double d;
    std::memcpy(&d, p, 8);
    return full_scale(d);
  }
  switch (bits) {
    case 8:
      return (float(p[0]) - 128.0f) / 128.0f;  // 8-bit WAV is unsigned
    case 16:
      return float(int16_t(le16(p))) / 32768.0f;
    case 24: {
      int32_t v = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24);
      return float(v / 256) / 8388608.0f;
    }
    default:
      return float(double(int32_t(le32(p))) / 2147483648.0);
  }
}

void put_le32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

// The file as SDL should see it: the format chunk and the data chunk with
// the length it really has. SDL allocates what the data chunk claims before
// reading, so a few bytes claiming 4 GiB would ask for 4 GiB.
std::vector<uint8_t> trimmed_wave(const Chunks& c) {
  std::vector<uint8_t> b;
  const uint32_t fmt_padded = c.fmt_size + (c.fmt_size & 1);
  b.reserve(size_t(20) + fmt_padded + 8 + c.data_size);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  put_le32(b, 4 + 8 + fmt_padded + 8 + c.data_size);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put_le32(b, c.fmt_size);
  b.insert(b.end(), c.fmt, c.fmt + c.fmt_size);
  if (c.fmt_size & 1) b.push_back(0);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  put_le32(b, c.data_size);
  b.insert(b.end(), c.data, c.data + c.data_size);
  return b;
}

// Decodes what SDL knows beyond plain PCM (MS and IMA ADPCM, A-law, mu-law)
// into 16-bit samples.
bool decode_with_sdl(const Chunks& c, std::vector<float>& out, int& channels, int& rate,
                     std::string& why) {
  const std::vector<uint8_t> bytes = trimmed_wave(c);
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  if (!rw) {
    why = SDL_GetError();
    return false;
  }
  SDL_AudioSpec spec;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV_RW(rw, 1, &spec, &buf, &len)) {
    why = std::string("cannot decode: ") + SDL_GetError();
    return false;
  }
  bool ok = spec.format == AUDIO_S16LSB && spec.channels > 0;
  if (ok) {
    int src_channels = spec.channels;
    channels = std::min(src_channels, 2);
    rate = spec.freq;
    size_t frames = len / (2u * unsigned(src_channels));
    out.resize(frames * size_t(channels));
    for (size_t f = 0; f < frames; ++f)
      for (int ch = 0; ch < channels; ++ch)
        out[f * size_t(channels) + size_t(ch)] =
            float(int16_t(le16(buf + (f * size_t(src_channels) + size_t(ch)) * 2))) / 32768.0f;
  } else {
    why = "unsupported decoded sample format";
  }
  SDL_FreeWAV(buf);
  return ok;
}

}  // namespace

std::shared_ptr<AudioStreamWAV> AudioStreamWAV::load(const std::string& path) {
  std::string file = !path.empty() && path[0] == '/' ? path : data_path(path);
  BytesFile f = read_bytes_file(file);
  if (!f.ok) {
    log_warn_once("audio: cannot read WAV " + path + ": " + f.error);
    return nullptr;
  }
  auto s = load_from_bytes(f.bytes, path);
  if (s) s->path_ = path;
  return s;
}

std::shared_ptr<AudioStreamWAV> AudioStreamWAV::load_from_bytes(const std::vector<uint8_t>& bytes,
                                                                const std::string& name) {
  Chunks c;
  std::string why;
  auto fail = [&]() -> std::shared_ptr<AudioStreamWAV> {
    log_warn_once("audio: cannot read WAV " + name + ": " + why);
    return nullptr;
  };
  if (!find_chunks(bytes, c, why)) return fail();
  if (c.data_claimed > c.data_size) {
    // Once: the sound still plays, only shorter than its header says.
    log_warn_once("audio: WAV " + name +
                  " ends inside its data: " + std::to_string(c.data_claimed) + " bytes claimed, " +
                  std::to_string(c.data_size) + " there; playing what is there");
  }
  uint16_t tag = le16(c.fmt);
  const int channels = le16(c.fmt + 2);
  const int rate = int(le32(c.fmt + 4));
  const int bits = le16(c.fmt + 14);
  if (tag == TAG_EXTENSIBLE && c.fmt_size >= 26) tag = le16(c.fmt + 24);  // the sub-format

  std::shared_ptr<AudioStreamWAV> s(new AudioStreamWAV());
  s->data_size_bytes_ = c.data_size;
  if (tag == TAG_PCM || tag == TAG_FLOAT) {
    const bool is_float = tag == TAG_FLOAT;
    const bool bits_ok = is_float ? (bits == 32 || bits == 64)
                                  : (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    if (!bits_ok || channels < 1 || rate <= 0) {
      why = "unsupported format (" + std::to_string(channels) + " channels, " +
            std::to_string(bits) + " bits, " + std::to_string(rate) + " Hz)";
      return fail();
    }
    const size_t bytes_per_sample = size_t(bits / 8);
    const size_t frame_bytes = bytes_per_sample * size_t(channels);
    const size_t frames = c.data_size / frame_bytes;
    s->channels_ = std::min(channels, 2);
    s->mix_rate_ = rate;
    s->bits_ = bits;
    s->plain_pcm_ = true;
    s->samples_.resize(frames * size_t(s->channels_));
    for (size_t f = 0; f < frames; ++f)
      for (int ch = 0; ch < s->channels_; ++ch)
        s->samples_[f * size_t(s->channels_) + size_t(ch)] =
            sample_at(c.data + f * frame_bytes + size_t(ch) * bytes_per_sample, bits, is_float);
    return s;
  }
  int dec_channels = 1, dec_rate = 0;
  if (!decode_with_sdl(c, s->samples_, dec_channels, dec_rate, why) || dec_rate <= 0) return fail();
  s->channels_ = dec_channels;
  s->mix_rate_ = dec_rate;
  s->bits_ = 0;
  s->plain_pcm_ = false;
  return s;
}

std::shared_ptr<AudioStreamWAV> AudioStreamWAV::from_pcm16_mono(const std::vector<uint8_t>& bytes,
                                                                int mix_rate) {
  std::shared_ptr<AudioStreamWAV> s(new AudioStreamWAV());
  s->channels_ = 1;
  s->mix_rate_ = mix_rate > 0 ? mix_rate : 44100;
  s->bits_ = 16;
  s->plain_pcm_ = true;
  s->data_size_bytes_ = int64_t(bytes.size());
  s->samples_.resize(bytes.size() / 2);
  for (size_t i = 0; i < s->samples_.size(); ++i)
    s->samples_[i] = float(int16_t(le16(bytes.data() + 2 * i))) / 32768.0f;
  return s;
}

double AudioStreamWAV::get_length() const {
  return mix_rate_ > 0 ? double(get_frame_count()) / mix_rate_ : 0.0;
}

// Reads the shared samples with linear interpolation; holds the stream so
// it outlives a player that lets go while the voice still plays.
class AudioStreamPlaybackWAV : public AudioStreamPlayback {
 public:
  explicit AudioStreamPlaybackWAV(std::shared_ptr<const AudioStreamWAV> s)
      : stream_(std::move(s)) {}
  double get_mix_rate() const override { return stream_->mix_rate_; }
  void seek(double seconds) override {
    position_ = std::clamp(seconds * stream_->mix_rate_, 0.0, double(stream_->get_frame_count()));
  }
  double get_position() const override { return position_ / stream_->mix_rate_; }
  int mix(float* out, int frames, double step) override {
    const std::vector<float>& s = stream_->samples_;
    const int ch = stream_->channels_;
    const int64_t n = stream_->get_frame_count();
    int made = 0;
    for (; made < frames; ++made) {
      int64_t i = int64_t(position_);
      if (i >= n) break;
      float t = float(position_ - double(i));
      int64_t j = std::min(i + 1, n - 1);
      float l = s[size_t(i * ch)] + (s[size_t(j * ch)] - s[size_t(i * ch)]) * t;
      float r = l;
      if (ch == 2) r = s[size_t(i * 2 + 1)] + (s[size_t(j * 2 + 1)] - s[size_t(i * 2 + 1)]) * t;
      out[2 * made] = l;
      out[2 * made + 1] = r;
      position_ += step;
    }
    return made;
  }

 private:
  std::shared_ptr<const AudioStreamWAV> stream_;
  double position_ = 0.0;  // in source frames
};

std::shared_ptr<AudioStreamPlayback> AudioStreamWAV::instantiate_playback() {
  return std::make_shared<AudioStreamPlaybackWAV>(shared_from_this());
}

}  // namespace vellicor::engine
