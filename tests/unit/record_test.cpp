// Screen recording: the file name stamp, the bounded queue that drops frames instead of waiting,
// when a recording ends and what the log says, on a scripted encoder; then the FFmpeg encoder
// itself, read back by ffprobe and ffmpeg.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/graphics/record/ScreenRecorder.hpp"
#include "io_helpers.hpp"

using namespace varnel;
using iotest::ScratchDir;

namespace {

// Log entries from any thread (the worker logs too).
class LogCapture {
 public:
  LogCapture() {
    // The observer runs on whichever thread logs, so the lock covers each append as well as the
    // reads below.
    Log::SetObserver([this](LogLevel, const String& text) {
      std::lock_guard lock(mutex_);
      entries_.push_back(text.toUtf8());
    });
  }
  // The tests declare the capture before the recorder, so the recorder is destroyed first and its
  // worker has finished by the time the observer is cleared.
  ~LogCapture() { Log::SetObserver(nullptr); }
  int count(const std::string& part) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    // An entry counts once however often it contains the text, so the result is a number of log
    // lines.
    for (const auto& e : entries_) n += e.find(part) != std::string::npos;
    return n;
  }
  std::string all() const {
    std::lock_guard lock(mutex_);
    std::string out;
    for (const auto& e : entries_) out += e + "\n";
    return out;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> entries_;
};

// What the scripted encoder saw, shared with the test after the encoder is gone.
struct EncoderLog {
  // Guards the fields while the worker runs. The tests read them without it only after wait() or
  // the recorder's destruction, when the worker no longer writes.
  std::mutex mutex;
  std::condition_variable changed;
  bool openReleased = true;  // open waits until this is true
  bool openFails = false;
  // At -1 no write fails, because the number of frames written is not negative.
  int failWriteAt = -1;     // the write (0-based) that fails
  std::vector<int> frames;  // first byte of each frame written
  int opens = 0, closes = 0;
  VideoFormat format;

  void releaseOpen() {
    std::lock_guard lock(mutex);
    openReleased = true;
    changed.notify_all();
  }
};

class ScriptedEncoder final : public IVideoEncoder {
 public:
  explicit ScriptedEncoder(std::shared_ptr<EncoderLog> log) : log_(std::move(log)) {}
  bool open(const std::string&, const VideoFormat& format, std::string& error) override {
    std::unique_lock lock(log_->mutex);
    // Holding open back keeps the worker from taking frames, which lets a test fill the queue to
    // an exact level. The condition is checked before sleeping, so a release that came first is
    // not missed.
    log_->changed.wait(lock, [&] { return log_->openReleased; });
    // Failed attempts count too, so zero opens means the encoder was not reached at all.
    ++log_->opens;
    log_->format = format;
    if (log_->openFails) error = "no encoder here";
    return !log_->openFails;
  }
  bool write(const uint8_t* rgba, std::string& error) override {
    std::lock_guard lock(log_->mutex);
    // The number of frames stored so far is the 0-based index of this write. With failWriteAt at
    // 2, marks 0 and 1 are stored and the third write fails.
    if (int(log_->frames.size()) == log_->failWriteAt) {
      error = "disk full";
      return false;
    }
    log_->frames.push_back(rgba[0]);
    return true;
  }
  bool close(std::string&) override {
    std::lock_guard lock(log_->mutex);
    ++log_->closes;
    return true;
  }
  std::string codecName() const override { return "scripted"; }

 private:
  std::shared_ptr<EncoderLog> log_;
};

VideoEncoderFactory scripted(const std::shared_ptr<EncoderLog>& log) {
  // Each recording gets a new encoder, but all of them write to the same log, so frames and counts
  // add up over several recordings.
  return [log] { return std::make_unique<ScriptedEncoder>(log); };
}

constexpr VideoFormat kSmall{8, 4, 60, false};

bool submitFrame(ScreenRecorder& recorder, int mark) {
  // The buffer passes from the recorder to the test and back by move. The tests also call this
  // after a recording has ended, so takeBuffer must still give at least one byte then.
  std::vector<uint8_t> pixels = recorder.takeBuffer();
  pixels[0] = uint8_t(mark);
  return recorder.submit(std::move(pixels));
}

}  // namespace

TEST(ScreenRecorder, TimeStampIsLocalTimeToTheMillisecond) {
  std::tm local{};
  local.tm_year = 2026 - 1900;
  local.tm_mon = 11;
  local.tm_mday = 25;
  local.tm_hour = 9;
  local.tm_min = 5;
  local.tm_sec = 7;
  // A negative value lets mktime work out daylight saving time for that date, so the local hour
  // stays 9 in any time zone.
  local.tm_isdst = -1;
  const auto when = std::chrono::system_clock::from_time_t(std::mktime(&local)) + std::chrono::milliseconds(42);
  EXPECT_EQ(CaptureTimeStamp(when), "20261225-090507-042");
  // 42 + 958 = 1000 milliseconds, which must carry into the seconds: 07 becomes 08 and the
  // milliseconds return to 000.
  EXPECT_EQ(CaptureTimeStamp(when + std::chrono::milliseconds(958)), "20261225-090508-000");
}

TEST(ScreenRecorder, FullQueueDropsFramesAndKeepsTheOrderOfTheOthers) {
  ScratchDir dir;
  LogCapture log;
  auto encoder = std::make_shared<EncoderLog>();
  encoder->openReleased = false;  // the worker is stuck opening: nothing leaves the queue
  ScreenRecorder recorder(scripted(encoder), 4);
  ASSERT_TRUE(recorder.start((dir / "Screenshot/a.mp4").string(), kSmall));
  EXPECT_TRUE(recorder.recording());
  // Width 8 times height 4 times 4 bytes per pixel is 128. This buffer is not submitted, so it
  // does not show up in the statistics below.
  EXPECT_EQ(recorder.takeBuffer().size(), 8u * 4u * 4u);
  int accepted = 0;
  for (int i = 0; i < 10; ++i) accepted += submitFrame(recorder, i);
  // Four places take marks 0 to 3, and marks 4 to 9 are refused. The submitted count includes the
  // refused frames: 4 + 6 = 10.
  EXPECT_EQ(accepted, 4);
  EXPECT_EQ(recorder.stats().submitted, 10u);
  EXPECT_EQ(recorder.stats().dropped, 6u);

  // The release has to come before wait(), which would otherwise wait for a worker stuck in open.
  // The four queued frames are still written after the stop.
  encoder->releaseOpen();
  recorder.stop(RecordingStop::Key);
  EXPECT_FALSE(recorder.recording());
  EXPECT_FALSE(submitFrame(recorder, 99));  // after the stop nothing is taken
  recorder.wait();
  EXPECT_EQ(encoder->frames, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(recorder.stats().written, 4u);
  EXPECT_EQ(encoder->closes, 1);
  // Six dropped frames give a single warning, so a slow encoder does not flood the log.
  EXPECT_EQ(log.count("フレームを落としています"), 1) << log.all();
  // The closing line still says 6: the frame offered after the stop was refused without counting
  // as dropped.
  EXPECT_EQ(log.count("(4 フレーム, 落としたフレーム 6, Ctrl+PrintScreen)"), 1) << log.all();
}

TEST(ScreenRecorder, WithoutFramePacingAFullQueueWaitsAndKeepsEveryFrame) {
  ScratchDir dir;
  auto encoder = std::make_shared<EncoderLog>();
  encoder->openReleased = false;
  ScreenRecorder recorder(scripted(encoder), 2);
  recorder.setWaitWhenFull(true);
  ASSERT_TRUE(recorder.start((dir / "a.mp4").string(), kSmall));
  std::atomic<int> accepted{0};
  // A full queue blocks the submitting thread, so frames come from a second thread while this one
  // stays free to release the encoder.
  std::thread game([&] {
    for (int i = 0; i < 6; ++i) accepted += submitFrame(recorder, i);
  });
  // Polls for up to five seconds until both places are filled. The extra 50 milliseconds
  // afterwards give a wrongly accepted third frame time to show.
  for (int i = 0; i < 500 && accepted.load() < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(accepted.load(), 2);  // the third waits for room
  encoder->releaseOpen();
  // All six submissions must be finished before the stop, since a stopped recording takes no more
  // frames.
  game.join();
  recorder.stop(RecordingStop::Key);
  recorder.wait();
  EXPECT_EQ(accepted.load(), 6);
  EXPECT_EQ(recorder.stats().dropped, 0u);
  EXPECT_EQ(encoder->frames, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST(ScreenRecorder, EachStopFinishesTheFileOnceWithItsReason) {
  ScratchDir dir;
  LogCapture log;
  // The log is created outside the inner block so that it can be read after the recorder and its
  // encoders are gone.
  auto encoder = std::make_shared<EncoderLog>();
  {
    ScreenRecorder recorder(scripted(encoder));
    recorder.stop(RecordingStop::Key);  // nothing runs: nothing happens
    recorder.wait();
    EXPECT_EQ(encoder->opens, 0);

    ASSERT_TRUE(recorder.start((dir / "a.mp4").string(), kSmall));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(submitFrame(recorder, i));
    recorder.stop(RecordingStop::Resize);
    recorder.stop(RecordingStop::Key);  // already stopping: the first reason stands
    recorder.wait();
    EXPECT_EQ(encoder->closes, 1);
    EXPECT_EQ(log.count("(3 フレーム, 落としたフレーム 0, ウィンドウサイズの変更)"), 1) << log.all();

    // A new start makes a new recording; the program's end stops it.
    ASSERT_TRUE(recorder.start((dir / "b.mp4").string(), VideoFormat{6, 2, 30, true}));
    // No stop follows. Leaving the block destroys the recorder, which must still write this frame,
    // close the encoder and log the program's end as the reason.
    EXPECT_TRUE(submitFrame(recorder, 7));
  }
  EXPECT_EQ(encoder->opens, 2);
  EXPECT_EQ(encoder->closes, 2);
  // Both recordings share the log, so mark 7 of the second follows the three marks of the first.
  EXPECT_EQ(encoder->frames, (std::vector<int>{0, 1, 2, 7}));
  EXPECT_EQ(encoder->format.width, 6);
  EXPECT_EQ(encoder->format.fps, 30);
  EXPECT_TRUE(encoder->format.bottomUp);
  EXPECT_EQ(log.count("画面の録画を開始しました"), 2) << log.all();
  EXPECT_EQ(log.count("(1 フレーム, 落としたフレーム 0, プログラムの終了)"), 1) << log.all();
}

TEST(ScreenRecorder, AnEncoderThatCannotOpenEndsTheRecordingAndTheNextStartWorks) {
  ScratchDir dir;
  LogCapture log;
  auto encoder = std::make_shared<EncoderLog>();
  encoder->openFails = true;
  ScreenRecorder recorder(scripted(encoder));
  // The start succeeds although the encoder will fail, because the encoder is opened later on the
  // worker. A caller learns of the failure from recording() and the log.
  ASSERT_TRUE(recorder.start((dir / "a.mp4").string(), kSmall));
  recorder.wait();  // the worker gives up by itself
  EXPECT_FALSE(recorder.recording());
  EXPECT_FALSE(submitFrame(recorder, 1));
  EXPECT_EQ(log.count("画面の録画を開始できません。(no encoder here)"), 1) << log.all();
  // A recording that did not open gets the failure line alone, without a closing line.
  EXPECT_EQ(log.count("画面の録画を終了しました"), 0) << log.all();

  // Changing the flag without the lock is fine here, as wait() has returned and no worker runs.
  encoder->openFails = false;
  ASSERT_TRUE(recorder.start((dir / "b.mp4").string(), kSmall));
  EXPECT_TRUE(recorder.recording());
  EXPECT_TRUE(submitFrame(recorder, 2));
  recorder.stop(RecordingStop::Key);
  recorder.wait();
  EXPECT_EQ(encoder->frames, (std::vector<int>{2}));
}

TEST(ScreenRecorder, AFailedWriteKeepsWhatWasWrittenAndEndsTheRecording) {
  ScratchDir dir;
  LogCapture log;
  auto encoder = std::make_shared<EncoderLog>();
  encoder->failWriteAt = 2;
  ScreenRecorder recorder(scripted(encoder));
  ASSERT_TRUE(recorder.start((dir / "a.mp4").string(), kSmall));
  // The results are ignored because they depend on timing: the worker may reach the failing third
  // write before the loop ends, and later frames are then refused.
  for (int i = 0; i < 5; ++i) submitFrame(recorder, i);
  recorder.wait();  // ends without a stop
  EXPECT_FALSE(recorder.recording());
  EXPECT_EQ(encoder->frames, (std::vector<int>{0, 1}));
  EXPECT_EQ(encoder->closes, 1);
  EXPECT_EQ(log.count("録画のエンコードに失敗しました。(disk full)"), 1) << log.all();
  // The count covers the two frames that were stored. Neither the failed frame nor those refused
  // or left over after it count as dropped.
  EXPECT_EQ(log.count("(2 フレーム, 落としたフレーム 0, エンコードの失敗)"), 1) << log.all();
}

TEST(ScreenRecorder, AFolderThatCannotBeMadeRefusesTheStart) {
  ScratchDir dir;
  LogCapture log;
  std::FILE* blocker = std::fopen((dir / "Screenshot").string().c_str(), "w");  // a file where the folder goes
  ASSERT_NE(blocker, nullptr);
  std::fclose(blocker);
  auto encoder = std::make_shared<EncoderLog>();
  ScreenRecorder recorder(scripted(encoder));
  // The folder is made within start itself, so this failure comes back as false at once, unlike a
  // failing encoder. No worker gets as far as opening one.
  EXPECT_FALSE(recorder.start((dir / "Screenshot/a.mp4").string(), kSmall));
  EXPECT_FALSE(recorder.recording());
  recorder.wait();
  EXPECT_EQ(encoder->opens, 0);
  EXPECT_EQ(log.count("画面の録画を開始できません。フォルダ"), 1) << log.all();
}

TEST(ScreenRecorder, BuffersAreRecycled) {
  ScratchDir dir;
  auto encoder = std::make_shared<EncoderLog>();
  ScreenRecorder recorder(scripted(encoder));
  ASSERT_TRUE(recorder.start((dir / "a.mp4").string(), kSmall));
  std::vector<uint8_t> first = recorder.takeBuffer();
  // Moving a vector keeps its memory, so the address identifies the buffer through submit, the
  // queue and the next recording.
  const uint8_t* memory = first.data();
  ASSERT_TRUE(recorder.submit(std::move(first)));
  recorder.stop(RecordingStop::Key);
  // The worker must be done with the frame before its buffer can be handed out again. The second
  // recording uses the same format, so the buffer fits without growing.
  recorder.wait();
  ASSERT_TRUE(recorder.start((dir / "b.mp4").string(), kSmall));
  EXPECT_EQ(recorder.takeBuffer().data(), memory);
}

// ---- the FFmpeg encoder ----------------------------------------------------------------------

namespace {

std::string run(const std::string& command) {
  std::string out;
  if (std::FILE* p = popen(command.c_str(), "r")) {
    char chunk[4096];
    // Reads until fread returns nothing and appends by length, so output longer than one chunk is
    // kept whole. If the command cannot be started, the result is an empty string.
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof(chunk), p)) > 0;) out.append(chunk, n);
    pclose(p);
  }
  return out;
}

bool haveFFprobe() { return !run("command -v ffprobe && command -v ffmpeg").empty(); }

// Frames of `format` whose upper half is red and lower half blue as stored (bottom-up rows put
// blue on top of the picture).
std::vector<uint8_t> halves(const VideoFormat& format) {
  std::vector<uint8_t> rgba(std::size_t(format.width) * format.height * 4);
  for (int y = 0; y < format.height; ++y)
    for (int x = 0; x < format.width; ++x) {
      uint8_t* p = &rgba[(std::size_t(y) * format.width + x) * 4];
      // For 49 rows the split is at 49 / 2 = 24: rows 0 to 23 are red and rows 24 to 48 are blue.
      const bool firstHalf = y < format.height / 2;
      p[0] = firstHalf ? 220 : 20;
      p[1] = 20;
      p[2] = firstHalf ? 20 : 220;
      p[3] = 255;
    }
  return rgba;
}

// Writes 30 frames through `encoder` and checks what ffprobe and ffmpeg read back.
void checkEncoder(std::unique_ptr<IVideoEncoder> encoder, const std::string& codec) {
  ScratchDir dir;
  const std::string file = (dir / "clip.mp4").string();
  const VideoFormat format{65, 49, 60, true};  // odd sizes lose their last column and row
  const std::vector<uint8_t> frame = halves(format);
  std::string error;
  // A failed assertion leaves only this helper, not the calling test. That is enough here, since
  // the callers do nothing afterwards.
  ASSERT_TRUE(encoder->open(file, format, error)) << error;
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(encoder->write(frame.data(), error)) << error;
  ASSERT_TRUE(encoder->close(error)) << error;
  const std::string facts =
      run("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
          "stream=codec_name,width,height,nb_read_frames,r_frame_rate -of csv=p=0 '" +
          file + "'");
  // The size is rounded down to even numbers, 65 x 49 to 64 x 48. The 30 is counted by decoding
  // the clip, so frames still held in the encoder at close must have been flushed.
  EXPECT_EQ(facts, codec + ",64,48,60/1,30\n");
  // The first pixel of the decoded picture: blue, since the rows were stored bottom first.
  const std::string pixel =
      run("ffmpeg -v error -i '" + file + "' -frames:v 1 -vf crop=2:2:2:2 -f rawvideo -pix_fmt rgb24 - | od -An -tu1");
  int r = -1, g = -1, b = -1;
  ASSERT_EQ(std::sscanf(pixel.c_str(), "%d %d %d", &r, &g, &b), 3) << pixel;
  // The crop takes a 2 x 2 patch two pixels in from the corner. Lossy coding shifts the colours a
  // little, hence the margin of 24; red and blue differ by 200 in both channels, so a flipped
  // picture still fails.
  EXPECT_NEAR(r, 20, 24);
  EXPECT_NEAR(b, 220, 24);
}

}  // namespace

TEST(FFmpegVideoEncoder, H264InMp4ThatFfprobeReadsFrameForFrame) {
  if (!haveFFprobe()) GTEST_SKIP() << "ffprobe and ffmpeg are not installed";
  checkEncoder(CreateVideoEncoder(), "h264");
}

TEST(FFmpegVideoEncoder, TheMpeg4FallbackToo) {
  if (!haveFFprobe()) GTEST_SKIP() << "ffprobe and ffmpeg are not installed";
  // The fallback is created directly, so it is tested even on machines where the H.264 encoder
  // works.
  checkEncoder(CreateFallbackVideoEncoder(), "mpeg4");
}

TEST(FFmpegVideoEncoder, AnUnwritableFileIsRefusedWithItsName) {
  ScratchDir dir;
  // The encoder is not expected to create the missing folder; the recorder does that in its start.
  const std::string file = (dir / "missing/clip.mp4").string();
  std::string error;
  auto encoder = CreateVideoEncoder();
  EXPECT_FALSE(encoder->open(file, VideoFormat{16, 16, 60, false}, error));
  EXPECT_NE(error.find(file), std::string::npos) << error;
  // Closing after a failed open must succeed, so callers can close without tracking whether the
  // open worked.
  EXPECT_TRUE(encoder->close(error));
}
