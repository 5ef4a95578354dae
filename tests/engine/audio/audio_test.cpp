// Audio: WAV and PCM resources, the mixer (offline, no device) and players
// on SDL's dummy device, where sounds play out in real time without sound.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <thread>

#include "engine/audio/audio_levels.h"
#include "engine/audio/audio_server.h"
#include "engine/audio/audio_stream_generator.h"
#include "engine/audio/audio_stream_player.h"
#include "engine/audio/audio_stream_wav.h"
#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "test_support/scratch_folder.h"

using namespace vellicor::engine;

namespace {

void put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}

// A WAV file around `data`; `claimed_data` (when set) is the data size the
// header claims.
std::vector<uint8_t> wav_bytes(uint16_t tag, int channels, int rate, int bits,
                               const std::vector<uint8_t>& data, int64_t claimed_data = -1) {
  std::vector<uint8_t> b;
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  put32(b, uint32_t(36 + data.size()));
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put32(b, 16);
  put16(b, tag);
  put16(b, uint16_t(channels));
  put32(b, uint32_t(rate));
  put32(b, uint32_t(rate * channels * bits / 8));
  put16(b, uint16_t(channels * bits / 8));
  put16(b, uint16_t(bits));
  // An unknown chunk before the data is skipped.
  b.insert(b.end(), {'L', 'I', 'S', 'T'});
  put32(b, 3);
  b.insert(b.end(), {1, 2, 3, 0});
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  put32(b, uint32_t(claimed_data >= 0 ? claimed_data : int64_t(data.size())));
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

std::vector<uint8_t> pcm16(const std::vector<int16_t>& samples) {
  std::vector<uint8_t> b;
  for (int16_t s : samples) put16(b, uint16_t(s));
  return b;
}

std::string write_temp(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::string path = (vellicor::test_support::scratch_folder() / name).string();
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return path;
}

// Mixes `frames` frames of an offline server.
std::vector<float> mix(AudioServer& s, int frames) {
  std::vector<float> out(size_t(frames) * 2);
  s.mix(out.data(), frames);
  return out;
}

template <typename Pred>
bool step_until(SceneTree& tree, Pred done, double seconds) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < until) {
    tree.step(1.0 / 60.0);
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(4));
  }
  return false;
}

// A 0.1 s mono tone at 24 kHz, written to a temporary file.
std::string tone_wav(const std::string& name) {
  std::vector<int16_t> tone(2400);
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = int16_t(8000 * std::sin(i * 0.1));
  return write_temp(name, wav_bytes(1, 1, 24000, 16, pcm16(tone)));
}

AudioServer& dummy_server() {
  AudioServer& s = AudioServer::get();
  s.set_driver("dummy");
  return s;
}

}  // namespace

TEST(AudioLevels, DecibelsAndLinearGain) {
  struct Case {
    double linear, db;
  };
  for (Case c : {Case{1.0, 0.0}, Case{0.5, -6.0206}, Case{2.0, 6.0206}, Case{0.1, -20.0},
                 Case{0.001, -60.0}}) {
    EXPECT_NEAR(linear_to_db(c.linear), c.db, 1e-3) << c.linear;
    EXPECT_NEAR(db_to_linear(c.db), c.linear, 1e-4 * c.linear) << c.db;
  }
  EXPECT_TRUE(std::isinf(linear_to_db(0.0)) && linear_to_db(0.0) < 0);
  EXPECT_TRUE(std::isinf(linear_to_db(-1.0)) && linear_to_db(-1.0) < 0);
  EXPECT_EQ(db_to_linear(linear_to_db(0.0)), 0.0);
  EXPECT_NEAR(db_to_linear(-80.0), 1e-4, 1e-9);
}

TEST(AudioStreamWAV, Pcm16MonoFromBytes) {
  std::vector<int16_t> samples(4800);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t(i % 2 ? -16384 : 32767);
  std::vector<uint8_t> bytes = pcm16(samples);
  auto s = AudioStreamWAV::from_pcm16_mono(bytes, 24000);
  EXPECT_DOUBLE_EQ(s->get_length(), 0.2);
  EXPECT_EQ(s->get_frame_count(), 4800);
  EXPECT_EQ(s->get_data_size_bytes(), 9600);
  EXPECT_TRUE(s->is_plain_pcm());
  EXPECT_EQ(s->get_channel_count(), 1);
  EXPECT_NEAR(s->get_samples()[0], 32767 / 32768.0, 1e-6);
  EXPECT_FLOAT_EQ(s->get_samples()[1], -0.5f);

  // An odd trailing byte is not a sample; a bad rate reads as 44100.
  bytes.push_back(7);
  auto odd = AudioStreamWAV::from_pcm16_mono(bytes, 0);
  EXPECT_EQ(odd->get_frame_count(), 4800);
  EXPECT_EQ(odd->get_data_size_bytes(), 9601);
  EXPECT_EQ(odd->get_mix_rate(), 44100);
  EXPECT_EQ(AudioStreamWAV::from_pcm16_mono({}, 22050)->get_length(), 0.0);
}

TEST(AudioStreamWAV, ReadsPlainPcmFormats) {
  std::vector<uint8_t> s16 = pcm16({0, 16384, -16384, 32767, 100, -100});  // 3 stereo frames
  std::vector<uint8_t> u8 = {128, 255, 0, 192};
  std::vector<uint8_t> s24 = {0x00, 0x00, 0x40, 0x00, 0x00, 0xC0};  // 0.5, -0.5
  std::vector<uint8_t> f32(8);
  float fv[2] = {0.25f, -1.0f};
  std::memcpy(f32.data(), fv, 8);
  // Float samples past full scale, and doubles past float's range, are held
  // to the sample range rather than mixing as inf (and then NaN).
  std::vector<uint8_t> f64(16), f32_loud(8);
  double dv[2] = {1e300, -4.0};
  std::memcpy(f64.data(), dv, 16);
  float lv[2] = {3.0f, -0.5f};
  std::memcpy(f32_loud.data(), lv, 8);
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    int channels, rate;
    int64_t frames;
    float first, second;
  };
  const Case cases[] = {
      {"16-bit stereo", wav_bytes(1, 2, 48000, 16, s16), 2, 48000, 3, 0.0f, 0.5f},
      {"8-bit mono", wav_bytes(1, 1, 8000, 8, u8), 1, 8000, 4, 0.0f, 127 / 128.0f},
      {"24-bit mono", wav_bytes(1, 1, 44100, 24, s24), 1, 44100, 2, 0.5f, -0.5f},
      {"float mono", wav_bytes(3, 1, 22050, 32, f32), 1, 22050, 2, 0.25f, -1.0f},
      {"64-bit float past float's range", wav_bytes(3, 1, 22050, 64, f64), 1, 22050, 2, 1.0f,
       -1.0f},
      {"float past full scale", wav_bytes(3, 1, 22050, 32, f32_loud), 1, 22050, 2, 1.0f, -0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto w = AudioStreamWAV::load_from_bytes(c.file, c.name);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->is_plain_pcm());
    EXPECT_EQ(w->get_channel_count(), c.channels);
    EXPECT_EQ(w->get_mix_rate(), c.rate);
    EXPECT_EQ(w->get_frame_count(), c.frames);
    EXPECT_DOUBLE_EQ(w->get_length(), double(c.frames) / c.rate);
    EXPECT_NEAR(w->get_samples()[0], c.first, 1e-6);
    EXPECT_NEAR(w->get_samples()[1], c.second, 1e-6);
  }
  // A data chunk that claims more than the file holds keeps what is there,
  // and says so once however often the file is read.
  const int before = log_warning_count();
  for (int i = 0; i < 2; ++i) {
    auto cut =
        AudioStreamWAV::load_from_bytes(wav_bytes(1, 1, 1000, 16, pcm16({1, 2, 3}), 6000), "cut");
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->get_frame_count(), 3);
    EXPECT_EQ(cut->get_data_size_bytes(), 6);
  }
  EXPECT_EQ(log_warning_count(), before + 1);
  // A whole file says nothing.
  ASSERT_TRUE(AudioStreamWAV::load_from_bytes(wav_bytes(1, 1, 1000, 16, pcm16({1, 2})), "whole"));
  EXPECT_EQ(log_warning_count(), before + 1);
}

namespace {

// The largest block SDL asks for while alive; blocks past a limit are
// refused, so a test of a request that must not happen never makes it.
struct SdlRequests {
  static inline size_t largest = 0;
  static constexpr size_t LIMIT = size_t(64) << 20;
  static inline SDL_malloc_func malloc_fn;
  static inline SDL_calloc_func calloc_fn;
  static inline SDL_realloc_func realloc_fn;
  static inline SDL_free_func free_fn;
  SdlRequests() {
    SDL_GetMemoryFunctions(&malloc_fn, &calloc_fn, &realloc_fn, &free_fn);
    largest = 0;
    SDL_SetMemoryFunctions(
        [](size_t n) { return note(n) ? malloc_fn(n) : nullptr; },
        [](size_t k, size_t n) { return note(k * n) ? calloc_fn(k, n) : nullptr; },
        [](void* p, size_t n) { return note(n) ? realloc_fn(p, n) : nullptr; }, free_fn);
  }
  ~SdlRequests() { SDL_SetMemoryFunctions(malloc_fn, calloc_fn, realloc_fn, free_fn); }
  static bool note(size_t n) {
    largest = std::max(largest, n);
    return n <= LIMIT;
  }
};

// A mono 8 kHz file of 8-bit companded samples (A-law 6, mu-law 7) with an
// 18-byte format chunk, its headers claiming `claimed_data` bytes of data.
std::vector<uint8_t> companded_wav(uint16_t tag, const std::vector<uint8_t>& data,
                                   uint32_t claimed_data) {
  std::vector<uint8_t> b;
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  put32(b, 38 + claimed_data);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put32(b, 18);
  put16(b, tag);
  put16(b, 1);
  put32(b, 8000);
  put32(b, 8000);
  put16(b, 1);
  put16(b, 8);
  put16(b, 0);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  put32(b, claimed_data);
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

}  // namespace

TEST(AudioStreamWAV, CompressedDataIsDecodedFromWhatTheFileHolds) {
  // mu-law and A-law bytes of silence, full scale up and full scale down.
  const std::vector<uint8_t> mu_law = {0xFF, 0x80, 0x00};
  const std::vector<uint8_t> a_law = {0xD5, 0xAA, 0x2A};
  struct Case {
    const char* name;
    uint16_t tag;
    const std::vector<uint8_t>& data;
    uint32_t claimed;
  };
  // A data chunk claiming 4 GiB once had SDL allocate all of it for 3 bytes.
  const Case cases[] = {{"mu-law", 7, mu_law, 3},
                        {"mu-law claiming 4 GiB", 7, mu_law, 0xFD000000},
                        {"A-law claiming 4 GiB", 6, a_law, 0xFD000000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<AudioStreamWAV> w;
    {
      SdlRequests requests;
      w = AudioStreamWAV::load_from_bytes(companded_wav(c.tag, c.data, c.claimed), c.name);
      EXPECT_LT(SdlRequests::largest, size_t(1) << 20);
    }
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->is_plain_pcm());
    EXPECT_EQ(w->get_mix_rate(), 8000);
    ASSERT_EQ(w->get_frame_count(), 3);
    EXPECT_NEAR(w->get_samples()[0], 0.0f, 0.01f);
    EXPECT_GT(w->get_samples()[1], 0.95f);
    EXPECT_LT(w->get_samples()[2], -0.95f);
  }
}

TEST(AudioStreamWAV, MissingOrBrokenFilesWarnOnceAndGiveNothing) {
  const int before = log_warning_count();
  EXPECT_FALSE(AudioStreamWAV::load("assets/no_such_dir/missing.wav"));
  EXPECT_FALSE(AudioStreamWAV::load("assets/no_such_dir/missing.wav"));
  EXPECT_EQ(log_warning_count(), before + 1);

  std::string junk = write_temp("junk.wav", {'n', 'o', 'p', 'e'});
  EXPECT_FALSE(AudioStreamWAV::load(junk));
  std::vector<uint8_t> no_data = wav_bytes(1, 1, 8000, 16, {});
  no_data.resize(no_data.size() - 8);  // drops the data chunk header
  EXPECT_FALSE(AudioStreamWAV::load_from_bytes(no_data, "no data"));
  EXPECT_FALSE(AudioStreamWAV::load_from_bytes(wav_bytes(1, 1, 8000, 12, pcm16({1})), "12-bit"));
  EXPECT_FALSE(AudioStreamWAV::load_from_bytes(wav_bytes(1, 0, 8000, 16, pcm16({1})), "0 ch"));
  EXPECT_FALSE(AudioStreamWAV::load_from_bytes(wav_bytes(0x55, 1, 8000, 16, pcm16({1})), "mp3"));
  EXPECT_EQ(log_warning_count(), before + 6);

  // A player given the missing file has no stream and plays nothing.
  SceneTree tree;
  auto* p = tree.get_root()->create_child<AudioStreamPlayer>();
  EXPECT_FALSE(p->set_stream_path("assets/no_such_dir/missing.wav"));
  p->play();
  EXPECT_FALSE(p->is_playing());
  EXPECT_EQ(log_warning_count(), before + 6);
}

TEST(AudioServerMix, VolumePitchAndRateConversion) {
  AudioServer s(false);
  std::vector<int16_t> ramp(100, 16384);  // 0.5 constant
  auto wav = AudioStreamWAV::from_pcm16_mono(pcm16(ramp), AudioServer::MIX_RATE);

  auto id = s.play(wav->instantiate_playback(), 0.5, 1.0);
  std::vector<float> out = mix(s, 60);
  EXPECT_FLOAT_EQ(out[0], 0.25f);  // both channels of a mono sound
  EXPECT_FLOAT_EQ(out[1], 0.25f);
  EXPECT_TRUE(s.is_voice_active(id));
  out = mix(s, 60);  // 40 frames left: the voice ends inside this buffer
  EXPECT_FLOAT_EQ(out[2 * 39], 0.25f);
  EXPECT_FLOAT_EQ(out[2 * 40], 0.0f);
  EXPECT_FALSE(s.is_voice_active(id));

  // Pitch 2 plays the 100 frames in 50; a 24 kHz sound takes twice as long.
  struct Case {
    int rate;
    double pitch;
    int expected_frames;
  };
  for (Case c : {Case{48000, 2.0, 50}, Case{24000, 1.0, 200}, Case{24000, 2.0, 100}}) {
    auto w = AudioStreamWAV::from_pcm16_mono(pcm16(ramp), c.rate);
    auto v = s.play(w->instantiate_playback(), 1.0, c.pitch);
    int frames = 0;
    while (s.is_voice_active(v) && frames < 1000) {
      mix(s, 1);
      ++frames;
    }
    EXPECT_EQ(frames, c.expected_frames + 1) << c.rate << " Hz at pitch " << c.pitch;
  }

  // Two voices add up, and the sum is clipped to full scale.
  s.play(wav->instantiate_playback(), 1.0, 1.0);
  s.play(wav->instantiate_playback(), 1.0, 1.0);
  s.play(wav->instantiate_playback(), 1.0, 1.0);
  EXPECT_EQ(s.get_active_voice_count(), 3);
  EXPECT_FLOAT_EQ(mix(s, 1)[0], 1.0f);
  s.play(nullptr, 1.0, 1.0);
  EXPECT_EQ(s.get_active_voice_count(), 3);
}

TEST(AudioServerMix, GeneratorTakesPushedFramesAndReportsFreeSpace) {
  AudioServer s(false);
  AudioStreamGenerator gen;
  gen.set_mix_rate(AudioServer::MIX_RATE);
  gen.set_buffer_length(0.001);  // 48 frames
  auto pb = std::static_pointer_cast<AudioStreamGeneratorPlayback>(gen.instantiate_playback());
  EXPECT_EQ(pb->get_capacity(), 48);
  EXPECT_EQ(pb->get_frames_available(), 48);
  for (int i = 0; i < 40; ++i) ASSERT_TRUE(pb->push_frame(Vector2(i / 100.0, -i / 100.0)));
  EXPECT_EQ(pb->get_frames_available(), 8);
  EXPECT_FALSE(pb->push_buffer(std::vector<Vector2>(9)));  // all or nothing
  EXPECT_EQ(pb->get_frames_available(), 8);
  EXPECT_TRUE(pb->push_buffer(std::vector<Vector2>(8, Vector2(0.5, 0.5))));
  EXPECT_FALSE(pb->push_frame(Vector2()));

  s.play(pb, 1.0, 1.0);
  std::vector<float> out = mix(s, 30);
  for (int i = 0; i < 30; ++i) {
    EXPECT_NEAR(out[2 * i], i / 100.0, 1e-6);
    EXPECT_NEAR(out[2 * i + 1], -i / 100.0, 1e-6);
  }
  EXPECT_GE(pb->get_frames_available(), 30);
  EXPECT_EQ(pb->get_skips(), 0);
  // Running dry is silence, counted, and the voice goes on.
  out = mix(s, 40);
  EXPECT_FLOAT_EQ(out[2 * 39], 0.0f);
  EXPECT_EQ(pb->get_skips(), 1);
  EXPECT_EQ(s.get_active_voice_count(), 1);

  // The bell's case: rate × length frames always fit a fresh buffer.
  AudioStreamGenerator bell;
  bell.set_mix_rate(22050);
  bell.set_buffer_length(0.48);
  auto bp = std::static_pointer_cast<AudioStreamGeneratorPlayback>(bell.instantiate_playback());
  EXPECT_TRUE(bp->can_push_buffer(int64_t(22050 * 0.48)));

  // A mistaken length gets a bounded ring, not an allocation that fails.
  bell.set_buffer_length(1e12);
  auto huge = std::static_pointer_cast<AudioStreamGeneratorPlayback>(bell.instantiate_playback());
  EXPECT_EQ(huge->get_capacity(), AudioStreamGenerator::MAX_BUFFER_FRAMES);
}

TEST(AudioDummyDevice, PushedFramesAreConsumed) {
  AudioServer& server = dummy_server();
  SceneTree tree;
  auto* p = tree.get_root()->create_child<AudioStreamPlayer>("Bell");
  auto gen = std::make_shared<AudioStreamGenerator>();
  gen->set_mix_rate(22050);
  gen->set_buffer_length(0.2);
  p->set_stream(gen);
  p->set_volume_db(-7.0);
  p->play();
  ASSERT_TRUE(p->is_playing());
  EXPECT_EQ(server.get_active_driver(), "dummy");
  auto pb = std::dynamic_pointer_cast<AudioStreamGeneratorPlayback>(p->get_stream_playback());
  ASSERT_TRUE(pb);
  const int64_t n = int64_t(22050 * 0.2);
  std::vector<Vector2> frames(static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i) frames[size_t(i)] = Vector2::from_angle(i * 0.3) * 0.2;
  ASSERT_TRUE(pb->push_buffer(frames));
  const int64_t full = pb->get_frames_available();
  EXPECT_TRUE(step_until(
      tree, [&] { return pb->get_frames_available() > full + 1000; }, 5.0));
  EXPECT_TRUE(p->is_playing());  // a generator never ends by itself
  p->stop();
  EXPECT_FALSE(p->is_playing());
}

TEST(AudioDummyDevice, AVoicePlayedWhileTheDeviceOpensInTheBackgroundPlaysOut) {
  AudioServer& server = dummy_server();
  server.stop();
  std::string path = tone_wav("background_tone.wav");
  SceneTree tree;
  auto* p = tree.get_root()->create_child<AudioStreamPlayer>("Creak");
  ASSERT_TRUE(p->set_stream_path(path));
  int finished = 0;
  p->finished.connect(p, [&] { ++finished; });
  server.start_in_background();
  server.start_in_background();  // already opening: the same opening
  p->play();                     // does not wait for the device
  ASSERT_TRUE(p->is_playing());
  EXPECT_TRUE(step_until(
      tree, [&] { return finished > 0; }, 5.0));
  EXPECT_TRUE(server.is_started());
  EXPECT_EQ(server.get_active_driver(), "dummy");
  // Stopping waits for the opening; a later voice opens the device again.
  server.start_in_background();
  server.stop();
  EXPECT_FALSE(server.is_started());
  p->play();
  EXPECT_TRUE(server.is_started());
  server.stop();
}

TEST(AudioDummyDevice, WavPlaysAndFinishes) {
  AudioServer& server = dummy_server();
  std::string path = tone_wav("tone.wav");

  SceneTree tree;
  auto* p = tree.get_root()->create_child<AudioStreamPlayer>("Creak");
  ASSERT_TRUE(p->set_stream_path(path));
  auto wav = std::dynamic_pointer_cast<AudioStreamWAV>(p->get_stream());
  ASSERT_TRUE(wav);
  EXPECT_DOUBLE_EQ(wav->get_length(), 0.1);
  EXPECT_EQ(wav->get_data_size_bytes(), 4800);
  EXPECT_TRUE(wav->is_plain_pcm());

  int finished = 0;
  p->finished.connect(p, [&] { ++finished; });
  p->set_pitch_scale(2.0);  // 0.05 s
  p->play();
  ASSERT_TRUE(p->is_playing());
  EXPECT_TRUE(step_until(
      tree, [&] { return finished > 0; }, 5.0));
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(p->is_playing());
  EXPECT_GT(server.get_mixed_frames(), 0u);

  // Stopping by hand, and leaving the tree, emit nothing.
  p->play();
  p->stop();
  tree.step(1.0 / 60.0);
  p->play();
  tree.get_root()->free_child(p);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(server.get_active_voice_count(), 0);
  server.stop();
  EXPECT_FALSE(server.is_started());
}
