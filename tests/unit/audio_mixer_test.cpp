// The voice mixer on its own, rendered with no device: exact gains, resampling, buffer seams,
// end-of-stream and underrun reports.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "audio_helpers.hpp"
#include "engine/audio/Mixer.hpp"

using namespace varnel;
using audiotest::MakeWave;

namespace {
// Plain counters are enough, as no sound thread runs here and the test calls render itself.
struct CountingCallback final : VoiceCallback {
  void onPassStart(uint32_t bytes) override {
    ++passes;
    lastBytes = bytes;
  }
  void onStreamEnd() override { ++ends; }
  void onVoiceError() override { ++errors; }
  int passes = 0, ends = 0, errors = 0;
  uint32_t lastBytes = 0;
};

// The output is interleaved, so frame i has its left sample at 2 * i and its right one at 2 * i +
// 1.
std::vector<int16_t> Render(Mixer& m, uint32_t frames) {
  std::vector<int16_t> out(2 * frames);
  m.render(out.data(), frames);
  return out;
}
}  // namespace

TEST(Mixer, AppliesVoiceChannelAndMasterVolumesExactly) {
  Mixer mixer;
  const Wave w = MakeWave(1000, [](std::size_t) { return 8000; });
  CountingCallback cb;
  SourceVoice* v = mixer.createSourceVoice(44100, 2.0f, &cb);
  ASSERT_NE(v, nullptr);
  // The third field marks the last buffer of a stream. With true, running out is a normal end and
  // calls onStreamEnd; with false it counts as an underrun, as a later test shows.
  ASSERT_TRUE(v->submit({w.data(), 1000, true}));
  v->setVolume(0.5f);
  v->setChannelVolumes(1.0f, 0.25f);
  mixer.setMasterVolume(0.5f);
  v->start();
  // The gains multiply: left is 8000 * 0.5 * 1.0 * 0.5 = 2000, right is 8000 * 0.5 * 0.25 * 0.5 =
  // 500.
  const auto out = Render(mixer, 600);
  for (int i = 0; i < 600; ++i) {
    ASSERT_EQ(out[2 * i], 2000) << i;
    ASSERT_EQ(out[2 * i + 1], 500) << i;
  }
  EXPECT_EQ(v->state().framesPlayed, 600u);
  // At least two passes for 600 frames means that one render call is worked through in smaller
  // blocks.
  EXPECT_GE(cb.passes, 2);
  EXPECT_EQ(cb.ends, 0);

  // 400 of the 1000 frames are left, so index 399 is the last with sound and the rest of the block
  // must be zero.
  const auto rest = Render(mixer, 600);
  EXPECT_EQ(rest[2 * 399], 2000);
  EXPECT_EQ(rest[2 * 400], 0) << "silence after the end";
  EXPECT_EQ(cb.ends, 1);
  EXPECT_EQ(v->state().buffersQueued, 0u);
  EXPECT_EQ(mixer.stats().underruns, 0u) << "an ended stream is not an underrun";
}

TEST(Mixer, ResamplesByRateAndFrequencyRatio) {
  // Frame i holds 100 * i, so linear interpolation gives exact values.
  const Wave w = MakeWave(200, [](std::size_t i) { return 100 * static_cast<int>(i); });
  // The step is rate * ratio / 44100, for example 44100 * 1.5 / 44100 = 1.5. At the largest step,
  // 40 outputs reach only source frame 78 of 200, so the end of the wave plays no part.
  const struct {
    uint32_t rate;
    float ratio;
    double sourcePerOutput;
  } cases[] = {{22050, 1.0f, 0.5}, {44100, 2.0f, 2.0}, {11025, 1.0f, 0.25}, {44100, 1.5f, 1.5}};
  for (const auto& c : cases) {
    // A mixer for each case keeps the voices of earlier cases out of the sum.
    Mixer mixer;
    SourceVoice* v = mixer.createSourceVoice(c.rate, 2.0f, nullptr);
    ASSERT_TRUE(v->submit({w.data(), 200, true}));
    v->setFrequencyRatio(c.ratio);
    v->start();
    const auto out = Render(mixer, 40);
    for (int k = 0; k < 40; ++k) EXPECT_EQ(out[2 * k], std::lround(100 * k * c.sourcePerOutput)) << c.rate << " " << k;
  }
}

TEST(Mixer, InterpolatesAcrossBufferSeams) {
  const Wave w = MakeWave(100, [](std::size_t i) { return 100 * static_cast<int>(i); });
  Mixer mixer;
  SourceVoice* v = mixer.createSourceVoice(22050, 1.0f, nullptr);
  // The same memory as two buffers: frames 0..49 then 50..99.
  ASSERT_TRUE(v->submit({w.data(), 50, false}));
  ASSERT_TRUE(v->submit({w.data() + 50, 50, true}));
  v->start();
  const auto out = Render(mixer, 150);
  for (int k = 0; k < 198 / 2; ++k) EXPECT_EQ(out[2 * k], 50 * k) << k;
}

TEST(Mixer, CountsUnderrunsOfStreamsThatRunDry) {
  const Wave w = MakeWave(100, [](std::size_t) { return 1000; });
  Mixer mixer;
  SourceVoice* v = mixer.createSourceVoice(44100, 1.0f, nullptr);
  // The buffer is not marked as the last, so the voice still expects data when its 100 frames are
  // used up. The remaining 341 silent frames count as one underrun, not one each.
  ASSERT_TRUE(v->submit({w.data(), 100, false}));
  v->start();
  Render(mixer, 441);
  EXPECT_EQ(mixer.stats().underruns, 1u);
}

TEST(Mixer, StoppedVoicesHoldTheirPlaceAndFlushDropsTheQueue) {
  const Wave w = MakeWave(1000, [](std::size_t i) { return static_cast<int>(i); });
  Mixer mixer;
  SourceVoice* v = mixer.createSourceVoice(44100, 1.0f, nullptr);
  ASSERT_TRUE(v->submit({w.data(), 1000, true}));
  v->start();
  Render(mixer, 100);
  v->stop();
  // These ten silent frames do not move the voice, so it goes on at 100 and not at 110.
  EXPECT_EQ(Render(mixer, 10)[0], 0);
  v->start();
  EXPECT_EQ(Render(mixer, 10)[0], 100);
  v->flush();
  EXPECT_EQ(v->state().buffersQueued, 0u);
  v->start();
  EXPECT_EQ(Render(mixer, 10)[0], 0);
}

TEST(Mixer, VoicePoolAndQueueHaveHardLimits) {
  Mixer mixer;
  std::vector<SourceVoice*> voices;
  for (int i = 0; i < Mixer::kMaxVoices; ++i) voices.push_back(mixer.createSourceVoice(44100, 1.0f, nullptr));
  EXPECT_EQ(mixer.createSourceVoice(44100, 1.0f, nullptr), nullptr);
  // The pointer in voices[7] is dead from here on; the queue check below uses voices[0], which is
  // still alive.
  mixer.destroyVoice(voices[7]);
  EXPECT_NE(mixer.createSourceVoice(44100, 1.0f, nullptr), nullptr);

  const Wave w = MakeWave(10, [](std::size_t) { return 1; });
  SourceVoice* v = voices[0];
  // The voice is never started, so nothing drains the queue and the limit is met exactly.
  for (uint32_t i = 0; i < SourceVoice::kQueueCapacity; ++i) ASSERT_TRUE(v->submit({w.data(), 10, false}));
  EXPECT_FALSE(v->submit({w.data(), 10, false}));
}
