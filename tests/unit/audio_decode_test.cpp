// Format detection and decoding into Wave: the WAVE layouts and their failure messages, and the
// game's own MP3 and WAVE files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "audio_helpers.hpp"
#include "engine/audio/Wave.hpp"
#include "engine/io/BinaryReader.hpp"

using namespace varnel;
using audiotest::Bytes;
using audiotest::LogRecorder;
using audiotest::MakeWav;
using audiotest::Reader;
using audiotest::WavSpec;

TEST(AudioFormat, IsDetectedFromTheFirstBytesWithoutConsumingThem) {
  Bytes asf = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
  // An Ogg page header with one segment takes 28 bytes, so the first packet starts at offset 28.
  // Opus puts its name right there, while Vorbis has a packet type byte first and its name at 29.
  Bytes opus(48, 0);
  std::memcpy(opus.data(), "OggS", 4);
  std::memcpy(opus.data() + 28, "OpusHead", 8);
  Bytes vorbis(48, 0);
  std::memcpy(vorbis.data(), "OggS", 4);
  std::memcpy(vorbis.data() + 29, "vorbis", 6);
  // An MP3 is recognised by a frame header or by an ID3 tag in front of it. For ftyp files the
  // brand after the box name decides: M4A and isom count as AAC, qt does not.
  const struct {
    Bytes head;
    AudioFormat format;
  } cases[] = {
      {MakeWav({}), AudioFormat::WAVE},
      {opus, AudioFormat::Opus},
      {vorbis, AudioFormat::Ogg},
      {{0xFF, 0xFB, 0x90, 0x64}, AudioFormat::MP3},
      {{'I', 'D', '3', 4, 0}, AudioFormat::MP3},
      {{0, 0, 0, 0x20, 'f', 't', 'y', 'p', 'M', '4', 'A', ' '}, AudioFormat::AAC},
      {{0, 0, 0, 0x20, 'f', 't', 'y', 'p', 'i', 's', 'o', 'm'}, AudioFormat::AAC},
      {{0, 0, 0, 0x20, 'f', 't', 'y', 'p', 'q', 't', ' ', ' '}, AudioFormat::Unknown},
      {asf, AudioFormat::WMA},
      {{'h', 'e', 'l', 'l', 'o'}, AudioFormat::Unknown},
  };
  for (const auto& c : cases) {
    auto r = Reader(c.head);
    EXPECT_EQ(DetectAudioFormat(*r), c.format) << static_cast<int>(c.format);
    // DecodeWave is later given the same reader and has to find the header, so detection must
    // leave the position at the start.
    EXPECT_EQ(r->position(), 0);
  }
}

TEST(WaveDecoding, ConvertsEveryLayoutToStereo16) {
  // Put copies each float as it lies in memory, which on a little-endian machine is the byte order
  // WAVE files use.
  const auto f32 = [](std::initializer_list<float> v) {
    Bytes b;
    for (float x : v) audiotest::Put(b, &x, 4);
    return b;
  };
  // 8-bit samples become (v - 128) * 256, so 255 reaches 32512 and not 32767. The 24-bit bytes 99
  // 34 12 form 0x123499, of which 0x1234 is kept. Floats are scaled by 32767 and cut towards zero:
  // 0.5 gives 16383.5 and so 16383. The chunk before fmt has an odd length of 5, so skipping it
  // must also step over its padding byte.
  const struct {
    const char* what;
    WavSpec spec;
    std::vector<WaveSample> frames;
  } cases[] = {
      {"8-bit mono of 128 is silence", {1, 1, 22050, 8, {128, 128, 128}}, {{0, 0}, {0, 0}, {0, 0}}},
      {"8-bit mono extremes", {1, 1, 22050, 8, {0, 255}}, {{-32768, -32768}, {32512, 32512}}},
      {"16-bit stereo as is", {1, 2, 44100, 16, {0x34, 0x12, 0xFF, 0xFF}}, {{0x1234, -1}}},
      {"16-bit mono doubled", {1, 1, 44100, 16, {0x00, 0x80}}, {{-32768, -32768}}},
      {"24-bit keeps the top 16 bits", {1, 2, 48000, 24, {0x99, 0x34, 0x12, 0x01, 0x00, 0x80}}, {{0x1234, -32768}}},
      {"32-bit float scaled and truncated", {3, 2, 44100, 32, f32({0.5f, -1.0f})}, {{16383, -32767}}},
      {"32-bit float clipped", {3, 1, 44100, 32, f32({2.0f})}, {{32767, 32767}}},
      {"a chunk before fmt is skipped", {1, 1, 8000, 8, {128}, true}, {{0, 0}}},
  };
  for (const auto& c : cases) {
    const Wave w = DecodeWave(Reader(MakeWav(c.spec)));
    // The sizes must match before the loop indexes both sequences with the same i.
    ASSERT_EQ(w.size(), c.frames.size()) << c.what;
    EXPECT_EQ(w.sampleRate(), c.spec.rate) << c.what;
    for (std::size_t i = 0; i < w.size(); ++i) EXPECT_EQ(w[i], c.frames[i]) << c.what << " frame " << i;
  }
}

TEST(WaveDecoding, ClampsRatesIntoTheSupportedRange) {
  // A rate outside 4000 to 192000 is moved to the nearer limit and does not make the decoding
  // fail.
  EXPECT_EQ(DecodeWave(Reader(MakeWav({1, 1, 1000, 8, {128}}))).sampleRate(), 4000u);
  EXPECT_EQ(DecodeWave(Reader(MakeWav({1, 1, 400000, 8, {128}}))).sampleRate(), 192000u);
}

TEST(WaveDecoding, FailuresLogTheirMessagesAndGiveNothing) {
  Bytes notRiff = MakeWav({});
  // Offset 8 holds the form type, after the RIFF id and the four-byte size. The file is still
  // RIFF, only no longer of type WAVE.
  std::memcpy(notRiff.data() + 8, "AVI ", 4);
  // Fields left out of a designated initialiser keep the defaults of WavSpec, 16-bit stereo PCM at
  // 44100 Hz, so each such case has only the named chunk missing. The listed messages must appear,
  // but other entries may stand beside them.
  const struct {
    const char* what;
    Bytes file;
    std::vector<std::string> messages;
  } cases[] = {
      {"no RIFF/WAVE header", notRiff, {"RIFF/WAVE ヘッダを持っていません。"}},
      {"no fmt chunk", MakeWav({.data = {1, 2, 3, 4}, .withFmt = false}), {"fmt チャンクが見つかりません。"}},
      {"no data chunk", MakeWav({.data = {}, .withData = false}), {"data チャンクが見つかりません。"}},
      {"three channels",
       MakeWav({1, 3, 44100, 16, Bytes(6)}),
       {"対応していない WAVE ファイルの形式です。", "Format ID: 1, Channels: 3, bitsWidth: 16"}},
      {"12-bit samples",
       MakeWav({1, 1, 44100, 12, Bytes(4)}),
       {"対応していない WAVE ファイルの形式です。", "Format ID: 1, Channels: 1, bitsWidth: 12"}},
      {"ADPCM", MakeWav({2, 2, 44100, 4, Bytes(4)}), {"Format ID: 2, Channels: 2, bitsWidth: 4"}},
  };
  for (const auto& c : cases) {
    // Each case has its own recorder. Several cases expect the same text, and an entry from an
    // earlier one would otherwise satisfy a later one.
    LogRecorder log;
    EXPECT_TRUE(DecodeWave(Reader(c.file)).isEmpty()) << c.what;
    for (const auto& m : c.messages) EXPECT_TRUE(log.contains(m)) << c.what << ": " << m;
  }
}

TEST(WaveDecoding, RefusesFormatsWithoutADecoderHere) {
  LogRecorder log;
  // The first twelve bytes are those the detection test reports as AAC, so the format is
  // recognised and still refused. A null reader and an empty one also give an empty wave.
  EXPECT_TRUE(DecodeWave(Reader({0, 0, 0, 0x20, 'f', 't', 'y', 'p', 'M', '4', 'A', ' ', 0, 0, 0, 0})).isEmpty());
  EXPECT_TRUE(log.contains("対応していないオーディオファイルの形式です。"));
  EXPECT_TRUE(DecodeWave(ReaderPtr{}).isEmpty());
  EXPECT_TRUE(DecodeWave(std::make_shared<ByteArray>()).isEmpty());
}

namespace {
std::filesystem::path SoundFile(const char* relative) {
  return std::filesystem::path(LANTERNFALL_SOURCE_DIR) / "assets/EngAssets/sound" / relative;
}
Wave DecodeFile(const std::filesystem::path& p) {
  return DecodeWave(std::make_shared<BinaryReader>(String::FromUtf8(p.string())));
}
}  // namespace

TEST(WaveDecoding, DecodesTheGamesMp3AndWaveFiles) {
  const char* files[] = {"original/original/tsuki.mp3", "original/original/kaze.wav",
                         "se_old_pack00/paper01.wav",   "freeSound/game01/game01/button01b.mp3",
                         "pocketsound/soundlogo38.mp3", "se_old_pack00/puu40.wav"};
  for (const char* f : files) {
    // GTEST_SKIP returns from the whole test, so the first file that is absent also leaves the
    // later ones unchecked.
    if (!std::filesystem::exists(SoundFile(f))) GTEST_SKIP() << "game sounds not generated yet: " << f;
    const Wave w = DecodeFile(SoundFile(f));
    EXPECT_FALSE(w.isEmpty()) << f;
    EXPECT_GT(w.lengthSec(), 0.05) << f;
    int64_t energy = 0;
    // The sum is 64 bits wide, and abs works on the sample promoted to int, so even -32768 has a
    // valid absolute value. Every 97th frame is enough to tell sound from silence.
    for (std::size_t i = 0; i < w.size(); i += 97) energy += std::abs(w[i].left);
    EXPECT_GT(energy, 0) << f << " decodes to silence";
  }
}

// The music is written so that its last 0.01 s repeats its first 0.01 s. Only a decoder that
// drops the encoder's delay and padding lines those two up, so this checks gapless decoding.
TEST(WaveDecoding, Mp3DecodingIsGapless) {
  const auto path = SoundFile("original/original/tsuki.mp3");
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "game music not generated yet";
  const Wave w = DecodeFile(path);
  // The tail of 441 frames is 0.01 s only at this rate, so the rate is checked before anything is
  // compared.
  ASSERT_EQ(w.sampleRate(), 44100u);
  const std::size_t n = w.size(), tail = 441;
  double diff = 0, level = 0;
  for (std::size_t i = 0; i < tail; ++i) {
    diff += std::abs(w[n - tail + i].left - w[i].left);
    level += std::abs(w[i].left);
  }
  // Near silence the relative limit below would mean little, so the opening must average above 50.
  // The limit itself leaves room for lossy coding: at an average level of 1000 the two ends may
  // differ by just under 350 a frame.
  ASSERT_GT(level / tail, 50.0) << "the music starts with sound";
  EXPECT_LT(diff, level * 0.35) << "the last 10 ms do not repeat the first: an encoder gap is left in";
  // The credits music is written exactly 41 s long; encoder delay and padding would lengthen it.
  const auto credits = SoundFile("original/original/r.mp3");
  if (std::filesystem::exists(credits)) {
    // That is 1808100 frames, not a multiple of the 1152 in an MP3 frame, so the exact length can
    // only come out if padding is cut off.
    EXPECT_EQ(DecodeFile(credits).size(), 41u * 44100);
  }
}

// Small fixtures made with oggenc and opusenc from a 0.1 s, 1 kHz mono sine at half scale.
TEST(WaveDecoding, DecodesOggVorbisAndOpus) {
  // Both tones last 0.1 s. Opus decodes at 48000 Hz whatever the source rate was, hence 4800
  // frames against 4410.
  const struct {
    const char* file;
    AudioFormat format;
    uint32_t rate;
    std::size_t frames;
  } cases[] = {{"tone_1khz_mono.ogg", AudioFormat::Ogg, 44100, 4410},
               {"tone_1khz_mono.opus", AudioFormat::Opus, 48000, 4800}};
  for (const auto& c : cases) {
    const auto path = std::filesystem::path(LANTERNFALL_SOURCE_DIR) / "tests/data/audio" / c.file;
    auto reader = std::make_shared<BinaryReader>(String::FromUtf8(path.string()));
    ASSERT_TRUE(reader->isOpen()) << c.file;
    EXPECT_EQ(DetectAudioFormat(*reader), c.format) << c.file;
#if !LANTERNFALL_EXTRA_CODECS
    // A build without these decoders recognises the file, says so in the log and gives silence.
    LogRecorder log;
    EXPECT_EQ(DecodeWave(reader).size(), 0u) << c.file;
    EXPECT_TRUE(log.contains("no decoder for this format in this build")) << c.file;
    continue;
#endif
    const Wave w = DecodeWave(reader);
    EXPECT_EQ(w.sampleRate(), c.rate) << c.file;
    EXPECT_EQ(w.size(), c.frames) << c.file;
    int crossings = 0, peak = 0;
    for (std::size_t i = 1; i < w.size(); ++i) {
      // 0.1 s of 1 kHz is 100 periods with two sign changes each, so about 200; the margin allows
      // for coding noise near zero. Half scale likewise puts the peak near 16384.
      crossings += (w[i - 1].left < 0) != (w[i].left < 0);
      peak = std::max(peak, std::abs(static_cast<int>(w[i].left)));
      ASSERT_EQ(w[i].left, w[i].right) << c.file << ": mono in both channels";
    }
    EXPECT_NEAR(crossings, 200, 12) << c.file << ": a 1 kHz tone";
    EXPECT_NEAR(peak, 16384, 3000) << c.file;
  }
}
