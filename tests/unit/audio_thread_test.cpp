// The sound service as the game runs it: a live output device (SDL's dummy driver), the sound
// thread stepping fades, the audio thread streaming, commands from the test's thread. Waits have
// generous deadlines; nothing here measures speed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "audio_helpers.hpp"
#include "engine/audio/CXAudio28.hpp"
#include "engine/platform/Os.hpp"

using namespace varnel;
using audiotest::LogRecorder;
using audiotest::MakeWave;

namespace {
// Polls on the calling thread, sleeping 5 ms between checks. The condition gets one last check
// after the deadline, so a change that lands during the final sleep still counts, and with zero
// seconds it is still tried once.
bool WaitFor(const std::function<bool()>& condition, double seconds = 5.0) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return condition();
}

struct LiveSound {
  LiveSound() {
    ok = service.init();
    SetActiveSoundService(&service);
  }
  // The destructor body runs before the members are destroyed, so the global pointer is cleared
  // while the service still exists. Sounds declared after LiveSound in a test are destroyed before
  // this runs.
  ~LiveSound() { SetActiveSoundService(nullptr); }
  CXAudio28 service;
  bool ok = false;
};
}  // namespace

TEST(SoundLive, FadesStreamsAndEndsOnTheirOwnThreads) {
  // SDL picks its audio driver when its audio starts, so the variable has to be set before
  // LiveSound is constructed.
  varnel::os::SetEnvironment("SDL_AUDIODRIVER", "dummy", false);
  LogRecorder log;
  LiveSound live;
  ASSERT_TRUE(live.ok);
  EXPECT_TRUE(log.contains("MP3 デコーダーは libmpg123 を使用します。"));

  Sound music(MakeWave(44100, [](std::size_t i) { return static_cast<int>(i % 200) * 50; }));
  music.setLoop(true);
  music.play(0.1);
  EXPECT_TRUE(WaitFor([&] { return live.service.voiceVolume(music.id()) == 1.0f; }))
      << "the sound thread finished the fade";
  // The order of these two waits matters: a freshly started sound is already below 20000, so the
  // count must first pass 30000 before a low value can prove a restart.
  EXPECT_TRUE(WaitFor([&] { return music.samplesPlayed() > 30000; }));
  EXPECT_TRUE(WaitFor([&] { return music.samplesPlayed() < 20000; })) << "the loop went round";
  EXPECT_TRUE(music.isPlaying());

  Sound blip(MakeWave(2205, [](std::size_t) { return 1000; }));
  blip.play();
  // Asks for 25 one-shots, pitches 1.0 to 1.96, to press against the limit of 20.
  for (int i = 0; i < 25; ++i) blip.playMulti(0.2, 1.0 + 0.04 * i);
  EXPECT_LE(live.service.oneShotCount(blip.id()), 20);
  EXPECT_TRUE(WaitFor([&] { return !blip.isPlaying() && live.service.oneShotCount(blip.id()) == 0; }))
      << "a 50 ms sound and its one-shots end by themselves";

  music.stop(0.1);
  EXPECT_TRUE(WaitFor([&] { return !music.isPlaying(); }));
  EXPECT_EQ(music.samplesPlayed(), 0);
  EXPECT_EQ(live.service.mixer().stats().underruns, 0u);
}

TEST(SoundLive, WithoutADeviceStartUpFailsButSoundsStillRunTheirCourse) {
  varnel::os::SetEnvironment("SDL_AUDIODRIVER", "no-such-driver", true);
  LogRecorder log;
  LiveSound live;
  // Puts the dummy driver back once start-up has been tried, so later tests in this process don't
  // inherit the bad name.
  varnel::os::SetEnvironment("SDL_AUDIODRIVER", "dummy", true);
  EXPECT_FALSE(live.ok);
  EXPECT_TRUE(log.contains("XAudio2: マスターボイスの作成に失敗しました。サウンドデバイスが有効か確認してください。"));
  Sound s(MakeWave(2205, [](std::size_t) { return 1000; }));
  s.play();
  EXPECT_TRUE(s.isPlaying());
  EXPECT_TRUE(WaitFor([&] { return !s.isPlaying(); }));
}
