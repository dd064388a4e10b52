// The sound service's commands, fades, loops and one-shots, checked sample by sample on the
// offline mixer with a clock the test moves.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "audio_helpers.hpp"
#include "engine/audio/Sound.hpp"

using namespace varnel;
using audiotest::LogRecorder;
using audiotest::MakeWave;
using audiotest::OfflineSound;

namespace {
// Well below the 16-bit limit of 32767, so a constant sound at full volume is not clipped and
// expected values are plain products.
constexpr int kLevel = 10000;
// Three seconds, longer than the audio rendered in the tests that use it, so a sound does not run
// out in the middle of a fade.
Wave Constant(std::size_t frames = 44100 * 3) {
  return MakeWave(frames, [](std::size_t) { return kLevel; });
}
// Frame i holds i, so the output tells where playback is.
Wave Ramp(std::size_t frames = 30000) {
  // MakeWave casts to 16 bits, so a frame's value equals its index only up to 32767. The default
  // length stays below that; a test with a longer ramp must read only frames within it.
  return MakeWave(frames, [](std::size_t i) { return static_cast<int>(i); });
}
}  // namespace

TEST(SoundFades, PlayFadeInFollowsTheSquareOfTheFraction) {
  OfflineSound out;
  Sound s(Constant());
  s.play(1.0);
  // The volume is the square of the elapsed fraction: at 250 ms of 1000 it is 0.25 * 0.25 =
  // 0.0625. Past the end it stays at 1.
  const struct {
    double atMs;
    double volume;
  } steps[] = {{0, 0.0}, {100, 0.01}, {250, 0.0625}, {500, 0.25}, {750, 0.5625}, {1000, 1.0}, {1300, 1.0}};
  for (const auto& st : steps) {
    out.clockMs = st.atMs;
    // The clock is set first and update then steps the fade to it, so the render that follows
    // plays at the volume of this moment.
    out.service.update();
    EXPECT_FLOAT_EQ(out.service.voiceVolume(s.id()), static_cast<float>(st.volume)) << st.atMs;
    EXPECT_EQ(out.render(100)[0], std::lround(kLevel * static_cast<float>(st.volume))) << st.atMs;
  }
  EXPECT_TRUE(s.isPlaying());
}

TEST(SoundFades, StopFadeOutFollowsTheSquareOfTheRemainderThenRewinds) {
  OfflineSound out;
  Sound s(Constant());
  s.play();
  out.render(1000);
  // The fade out counts from the moment of stop, not from that of play, so the times below are
  // offsets from 2000 ms.
  out.clockMs = 2000;
  s.stop(0.5);
  // The remaining fraction is squared: 125 ms into 500 leaves 0.75, which gives 0.5625.
  const struct {
    double afterMs;
    double volume;
  } steps[] = {{0, 1.0}, {125, 0.5625}, {250, 0.25}, {375, 0.0625}};
  for (const auto& st : steps) {
    out.clockMs = 2000 + st.afterMs;
    out.service.update();
    EXPECT_EQ(out.render(100)[0], std::lround(kLevel * static_cast<float>(st.volume))) << st.afterMs;
    EXPECT_TRUE(s.isPlaying()) << st.afterMs;
  }
  out.clockMs = 2500;
  out.service.update();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(s.samplesPlayed(), 0);
  EXPECT_EQ(out.render(100)[0], 0);
  s.play();
  EXPECT_EQ(out.render(100)[0], kLevel) << "a new play is at full volume";
}

TEST(SoundFades, PauseFadeOutKeepsThePlace) {
  OfflineSound out;
  Sound s(Ramp());
  s.play();
  out.render(1000);
  s.pause(0.2);
  out.advance(100);
  // Halfway through the fade half of it remains, so frame 1000 plays at 0.25 and gives 250.
  EXPECT_EQ(out.render(1)[0], std::lround(1000 * 0.25f));
  out.advance(100);
  EXPECT_TRUE(s.isPaused());
  EXPECT_FALSE(s.isPlaying());
  // The ten silent frames are not taken from the sound. Only one frame was played during the fade,
  // so play goes on with 1001, again at full volume.
  EXPECT_EQ(out.render(10)[0], 0);
  s.play();
  EXPECT_EQ(out.render(1)[0], 1001) << "resumes where the pause left it";
}

TEST(SoundCommands, PlayWhilePlayingDoesNotRestart) {
  OfflineSound out;
  Sound s(Ramp());
  s.play();
  EXPECT_EQ(out.render(1000)[2 * 999], 999);
  s.play();
  // Stepping the service gives a restart the chance to show, if the second play had asked for one.
  out.advance(20);
  EXPECT_EQ(out.render(1)[0], 1000);
}

TEST(SoundCommands, PlayAfterTheEndStartsFromTheBeginning) {
  OfflineSound out;
  Sound s(Ramp(3000));
  s.play();
  const auto first = out.render(4000);
  EXPECT_EQ(first[2 * 2999], 2999);
  EXPECT_EQ(first[2 * 3000], 0);
  EXPECT_FALSE(s.isPlaying());
  // The position is back at 0 once the sound has run out, with no stop call, so the next play
  // begins at frame 0.
  EXPECT_EQ(s.samplesPlayed(), 0);
  s.play();
  const auto again = out.render(100);
  EXPECT_EQ(again[2 * 50], 50);
  EXPECT_TRUE(s.isPlaying());
}

TEST(SoundCommands, StopResetsChannelVolumesAndSpeed) {
  OfflineSound out;
  Sound s(Constant());
  s.setVolume(0.3);
  s.setSpeed(1.5);
  s.play();
  EXPECT_EQ(out.render(10)[0], 3000);
  s.stop();
  EXPECT_EQ(s.getVolumeLR(), (std::pair{1.0, 1.0}));
  EXPECT_EQ(s.getSpeed(), 1.0);
  s.play();
  EXPECT_EQ(out.render(10)[0], kLevel);
  // The same value as before the stop. If the reset left 0.3 remembered somewhere as already
  // applied, this call would be passed over and the output would stay at 10000.
  s.setVolume(0.3);
  EXPECT_EQ(out.render(10)[0], 3000) << "setting the volume again applies it again";
}

TEST(SoundCommands, ChannelVolumesAreClampedAndSeparate) {
  OfflineSound out;
  Sound s(Constant());
  // Each channel is limited to 0 to 1 by itself: 1.7 becomes 1 and -0.5 becomes 0.
  s.setVolume(1.7, -0.5);
  EXPECT_EQ(s.getVolumeLR(), (std::pair{1.0, 0.0}));
  s.setVolume(0.5, 0.25);
  s.play();
  const auto o = out.render(10);
  EXPECT_EQ(o[0], 5000);
  EXPECT_EQ(o[1], 2500);
}

TEST(SoundCommands, MasterVolumeScalesEverythingAndIsClamped) {
  OfflineSound out;
  Sound s(Constant());
  s.play();
  MasterVolume::Set(0.5);
  EXPECT_EQ(out.render(10)[0], 5000);
  MasterVolume::Set(3.0);
  EXPECT_EQ(MasterVolume::Get(), 1.0);
  EXPECT_EQ(out.render(10)[0], kLevel);
}

TEST(SoundCreation, NullSoundIsA440HzTone) {
  OfflineSound out;
  LogRecorder log;
  const Sound empty(Wave{});
  EXPECT_TRUE(empty.isEmpty());
  EXPECT_TRUE(log.contains("XAudio2: 空の Wave から Sound を作成することはできません。"));

  const Sound null;
  EXPECT_DOUBLE_EQ(null.lengthSec(), 0.5);
  null.play();
  // 200 frames are about two periods of 440 Hz, compared sample by sample with a sine at half of
  // full scale.
  const auto o = out.render(200);
  for (int k = 0; k < 200; ++k)
    ASSERT_EQ(o[2 * k], std::lround(std::sin(2 * std::numbers::pi * 440 * k / 44100.0) * 0.5 * 32767)) << k;
}

TEST(SoundCreation, AWaveWithoutDataGivesTheNullSound) {
  OfflineSound out;
  LogRecorder log;
  const Sound s(audiotest::Reader(audiotest::MakeWav({.data = {}, .withData = false})));
  // Id 0 is the null sound, so a failed decode still leaves a handle that takes commands.
  EXPECT_EQ(s.id(), 0u);
  EXPECT_TRUE(log.contains("data チャンクが見つかりません。"));
  EXPECT_DOUBLE_EQ(s.lengthSec(), 0.5) << "commands act on the null sound";
}

TEST(SoundCreation, LastHandleReleasesTheRecord) {
  OfflineSound out;
  // The service may hold records of its own, so the counts are taken relative to this one.
  const std::size_t before = out.service.soundCount();
  {
    Sound a(Constant(100));
    Sound b = a;
    EXPECT_EQ(out.service.soundCount(), before + 1);
    // Releasing one handle leaves the record to the other. It goes only when b is destroyed at the
    // end of the block.
    a.release();
    EXPECT_EQ(out.service.soundCount(), before + 1);
  }
  EXPECT_EQ(out.service.soundCount(), before);
}

// ---- loops ----------------------------------------------------------------------------------

TEST(SoundLoops, AWholePeriodSineLoopsWithoutADiscontinuity) {
  OfflineSound out;
  // 441 Hz at 44,100 Hz: 100 frames a period, ten periods.
  const Wave sine = MakeSineWave(441, 0.8, 1000.0 / 44100);
  ASSERT_EQ(sine.size(), 1000u);
  Sound s(sine);
  s.setLoop(true);
  s.play();
  for (int pass = 0; pass < 4; ++pass) {
    // 2205 is no multiple of 1000, so each pass begins at another place in the loop, the second at
    // frame 205. The four passes cross the seam eight times.
    const auto o = out.render(2205);
    for (int k = 0; k < 2205; ++k) ASSERT_EQ(o[2 * k], sine[(pass * 2205 + k) % 1000].left) << pass << " " << k;
  }
  EXPECT_TRUE(s.isPlaying());
}

TEST(SoundLoops, AResampledLoopStaysSmoothAcrossTheSeam) {
  OfflineSound out;
  // At 22,050 Hz each source frame spans two output frames; the seam is interpolated too.
  const Wave sine = MakeSineWave(220.5, 0.8, 1000.0 / 22050, 22050);
  ASSERT_EQ(sine.size(), 1000u);
  Sound s(sine);
  s.setLoop(true);
  s.play();
  const auto o = out.render(8000);
  int worst = 0;
  // Neighbouring left samples are compared over 4000 source frames, which include three seams. A
  // jump at one of them would exceed the steepest step of the sine itself.
  for (int k = 1; k < 8000; ++k) worst = std::max(worst, std::abs(o[2 * k] - o[2 * k - 2]));
  // A full-scale 220.5 Hz sine moves at most 2π · 220.5 / 44100 · 0.8 · 32767 ≈ 823 per frame.
  EXPECT_LE(worst, 830);
}

TEST(SoundLoops, LoopsRunFromTheStartThroughTheRange) {
  OfflineSound out;
  Sound s(Ramp(1000));
  // The loop bounds are given in seconds and kept as frames, with the end not included.
  s.setLoop(true, 200.0 / 44100, 600.0 / 44100);
  EXPECT_EQ(s.loopRange(), (std::pair<int64_t, int64_t>{200, 600}));
  s.play();
  const auto o = out.render(1600);
  for (int k = 0; k < 1600; ++k) {
    // The first run starts at frame 0 and not at the loop's begin. After frame 599 the 400 frames
    // from 200 repeat, so output 600 and output 1000 both hold 200.
    const int expected = k < 600 ? k : 200 + (k - 600) % 400;
    ASSERT_EQ(o[2 * k], expected) << k;
  }
}

TEST(SoundLoops, RangesAreClampedAndAnEndNotAfterTheBeginMeansTheEnd) {
  OfflineSound out;
  Sound s(Ramp(1000));
  const double r = 44100;
  // An end of 0, or one before the begin as in 500 and 200, stands for the end of the sound. A
  // begin of 2 s would be frame 88200 and is cut to 999, so at least one frame is left to loop.
  const struct {
    double begin, end;
    std::pair<int64_t, int64_t> frames;
  } cases[] = {
      {0, 0, {0, 1000}},       {300 / r, 0, {300, 1000}}, {500 / r, 200 / r, {500, 1000}},
      {-5, 400 / r, {0, 400}}, {2.0, 0, {999, 1000}},     {100 / r, 5.0, {100, 1000}},
  };
  for (const auto& c : cases) {
    s.setLoop(true, c.begin, c.end);
    EXPECT_EQ(s.loopRange(), c.frames) << c.begin << " " << c.end;
  }
}

// A loop of one frame needs a buffer per frame; the queue's limit keeps the stream from spinning
// (the loop then plays with gaps, which no real loop is short enough to meet).
TEST(SoundLoops, ALoopOfOneFrameStillMakesProgress) {
  OfflineSound out;
  Sound s(Ramp(1000));
  s.setLoop(true, 2.0, 0);  // begin clamped to the last frame
  EXPECT_EQ(s.loopRange(), (std::pair<int64_t, int64_t>{999, 1000}));
  s.play();
  const auto o = out.render(5000);
  EXPECT_EQ(o[2 * 999], 999);
  int looped = 0;
  for (int k = 1000; k < 5000; ++k) {
    ASSERT_TRUE(o[2 * k] == 999 || o[2 * k] == 0) << k;
    looped += o[2 * k] == 999;
  }
  // Zeros are accepted as gaps, so this count is what fails if the stream stalls after its first
  // run.
  EXPECT_GT(looped, 200);
  EXPECT_TRUE(s.isPlaying());
}

TEST(SoundLoops, ChangingTheLoopStopsAPlayingSoundAndSameValuesDoNot) {
  OfflineSound out;
  Sound s(Ramp());
  s.setLoop(true, 0, 0.5);
  s.play();
  out.render(500);
  s.setLoop(true, 0, 0.5);
  EXPECT_TRUE(s.isPlaying());
  // A new range stops the sound and rewinds it, whereas the same values above leave it running.
  // The end of 0.25 s is frame 11025.
  s.setLoop(true, 0, 0.25);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(s.samplesPlayed(), 0);
  EXPECT_EQ(s.loopRange(), (std::pair<int64_t, int64_t>{0, 11025}));
}

// ---- one-shots --------------------------------------------------------------------------------

TEST(SoundOneShots, TwentyFiveQuickCallsKeepTwentyVoices) {
  OfflineSound out;
  Sound s(MakeWave(44100, [](std::size_t) { return 1000; }));
  const int before = out.service.mixer().liveVoices();
  // Only 250 frames are rendered in all, far fewer than the 44100 of the sound, so no one-shot
  // ends by itself and the limit alone brings 25 down to 20. The calls beyond it still return
  // true.
  for (int i = 0; i < 25; ++i) {
    EXPECT_TRUE(s.playMulti(0.3));
    out.render(10);
  }
  EXPECT_EQ(out.service.oneShotCount(s.id()), 20);
  EXPECT_EQ(out.service.mixer().liveVoices(), before + 20);
  EXPECT_EQ(out.render(1)[0], 6000) << "twenty voices at 0.3";
  EXPECT_FALSE(s.isPlaying()) << "one-shots leave the sound's own voice alone";
}

TEST(SoundOneShots, FinishedOneShotsAreRemovedAndSpeedResamples) {
  OfflineSound out;
  Sound s(Ramp(1000));
  // At double speed the 1000 frames last 500 outputs: output 100 holds frame 200, and by 550 the
  // one-shot is over and removed.
  ASSERT_TRUE(s.playMulti(1.0, 2.0));
  const auto o = out.render(600);
  EXPECT_EQ(o[2 * 100], 200);
  EXPECT_EQ(o[2 * 550], 0);
  EXPECT_EQ(out.service.oneShotCount(s.id()), 0);
}

// The player's volumes sit on top of fades and sound volumes: a fade keeps its shape, scaled.
TEST(PlayerVolumes, GroupGainScalesAFadeWithoutChangingItsShape) {
  OfflineSound out;
  Sound music(Constant());
  music.setGroup(VoiceGroup::Music);
  music.setVolume(0.5);
  // This sound is given no group and still follows the Effects volume below, so that is the group
  // a new sound has.
  Sound effect(Constant());
  PlayerVolume::Set(VoiceGroup::Music, 0.3);
  PlayerVolume::Set(VoiceGroup::Effects, 0.0);
  // The volume is held as a float, so the expected value is the float 0.3f and not the double 0.3.
  EXPECT_DOUBLE_EQ(PlayerVolume::Get(VoiceGroup::Music), 0.3f);
  music.play(1.0);
  effect.play();
  for (const double ms : {0.0, 250.0, 500.0, 1000.0}) {
    out.clockMs = ms;
    out.service.update();
    const double fade = (ms / 1000) * (ms / 1000);
    // At 500 ms this is 10000 * 0.5 * 0.25 * 0.3 = 375. The margin of 1 covers float rounding.
    EXPECT_NEAR(out.render(100)[0], kLevel * 0.5 * fade * 0.3, 1.0) << ms << " ms: music only, effects at 0";
  }
  PlayerVolume::Set(VoiceGroup::Effects, 1.0);
  EXPECT_NEAR(out.render(100)[0], kLevel * (0.5 * 0.3 + 1.0), 1.0);
  // Out-of-range values are clamped.
  PlayerVolume::Set(VoiceGroup::Music, 7.0);
  EXPECT_DOUBLE_EQ(PlayerVolume::Get(VoiceGroup::Music), 1.0);
  PlayerVolume::Set(VoiceGroup::Music, -1.0);
  EXPECT_DOUBLE_EQ(PlayerVolume::Get(VoiceGroup::Music), 0.0);
}

// The group stays with the sound through a stop (which makes a fresh voice) and its one-shots.
TEST(PlayerVolumes, TheGroupSurvivesAStopAndCoversOneShots) {
  OfflineSound out;
  Sound music(Constant());
  music.setGroup(VoiceGroup::Music);
  PlayerVolume::Set(VoiceGroup::Music, 0.0);
  music.play();
  music.stop();
  music.play();
  EXPECT_EQ(out.render(100)[0], 0);
  // The sound's own voice is stopped first, so only the one-shot can be heard in what follows.
  music.stop();
  ASSERT_TRUE(music.playMulti(1.0));
  EXPECT_EQ(out.render(100)[0], 0) << "a one-shot of a music sound follows the music's volume";
  // The group volume also reaches a one-shot that is already playing, which goes from silence to
  // full level.
  PlayerVolume::Set(VoiceGroup::Music, 1.0);
  EXPECT_EQ(out.render(100)[0], kLevel);
}

// Mute silences the output at once while the sounds, and their fades, go on in time: unmuted,
// a sound is where it would have been.
TEST(PlayerVolumes, MuteDuringAFadeKeepsTimeAndTheFadeGoesOn) {
  OfflineSound out;
  Sound s(Ramp(44100 * 2));
  s.play(1.0);
  out.clockMs = 0;
  out.service.update();
  out.render(441);
  PlayerVolume::SetMuted(true);
  EXPECT_TRUE(PlayerVolume::Muted());
  // Levels are read before and after the muted stretch, so the checks compare what was added in
  // between.
  const auto before = out.service.mixer().levels();
  const auto silent = out.render(441);
  for (int16_t v : silent) ASSERT_EQ(v, 0);
  out.clockMs = 500;
  out.service.update();
  // 441 + 441 + 441 * 48 makes 22050 frames so far, so the ramp has not yet passed the 16-bit
  // limit and the next sample still tells the position.
  out.render(441 * 48);
  const auto after = out.service.mixer().levels();
  EXPECT_EQ(after.output, before.output) << "nothing heard while muted";
  EXPECT_GT(after.groups[0], before.groups[0]) << "the effects' share is still measured";
  PlayerVolume::SetMuted(false);
  // 441 * 50 frames have played; the fade stands at 0.5, so the voice plays at 0.25.
  const auto heard = out.render(1);
  // Frame 22050 at a volume of 0.25 gives about 5512. A sound held back by the mute would be at
  // frame 441 and give about 110.
  EXPECT_NEAR(heard[0], 441 * 50 * 0.25, 2.0);
  EXPECT_EQ(s.samplesPlayed(), 441 * 50 + 1);
}
