// Screen recording: frames read back on the game thread pass through a bounded queue to a worker
// thread that encodes them into a video file, so the game never waits for the encoder. The encoder
// itself is a backend (engine/graphics/record/ffmpeg); this part owns the thread, the queue, the
// buffers and the rules for when a recording ends.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace varnel {

// What a recording is made of: RGBA8 frames of one size at a constant rate.
struct VideoFormat {
  int width = 0;
  int height = 0;
  int fps = 60;
  // GL hands rows bottom first; the encoder turns them upright.
  bool bottomUp = false;
};

class IVideoEncoder {
 public:
  virtual ~IVideoEncoder() = default;
  // Creates the file; false with `error` saying why (no encoder, the file cannot be written).
  virtual bool open(const std::string& path, const VideoFormat& format, std::string& error) = 0;
  // Encodes the next frame: width * height * 4 bytes, one frame period after the previous one.
  virtual bool write(const uint8_t* rgba, std::string& error) = 0;
  // Drains the encoder and finishes the file so that it plays, also after a failed write.
  virtual bool close(std::string& error) = 0;
  // The codec in use, for the log.
  virtual std::string codecName() const = 0;
};

using VideoEncoderFactory = std::function<std::unique_ptr<IVideoEncoder>()>;

// The platform's encoder: H.264 in MP4 when libavcodec has one, MPEG-4 Part 2 otherwise.
std::unique_ptr<IVideoEncoder> CreateVideoEncoder();
// What CreateVideoEncoder falls back to, always MPEG-4 Part 2 in MP4.
std::unique_ptr<IVideoEncoder> CreateFallbackVideoEncoder();

// "yyyyMMdd-HHmmss-SSS" in local time: the stem of screenshot and recording file names.
std::string CaptureTimeStamp(std::chrono::system_clock::time_point when);

// Why a recording ended; the log says it.
enum class RecordingStop { Key, Resize, Shutdown };

struct RecordingStats {
  uint64_t submitted = 0;  // frames handed over by the game thread, dropped ones included
  uint64_t written = 0;    // frames the encoder took
  uint64_t dropped = 0;    // frames refused because the queue was full
};

class ScreenRecorder {
 public:
  // A quarter of a second at 60 Hz: enough to ride out a slow encoder frame or two, small
  // enough that a lagging encoder costs frames rather than memory.
  static constexpr std::size_t kDefaultQueueFrames = 16;

  explicit ScreenRecorder(VideoEncoderFactory factory = CreateVideoEncoder,
                          std::size_t queueFrames = kDefaultQueueFrames);
  // Stops as at program end and waits until the file is finished.
  ~ScreenRecorder();
  ScreenRecorder(const ScreenRecorder&) = delete;
  ScreenRecorder& operator=(const ScreenRecorder&) = delete;

  // Starts recording into `path` (its folder is made here; a folder that cannot be made refuses
  // the start with a logged message). The file is opened by the worker, which logs the start or
  // why it failed; a failed recording ends by itself.
  bool start(const std::string& path, const VideoFormat& format);
  // Ends the recording: frames already queued are still encoded, then the worker finishes the
  // file. Returns at once; does nothing when no recording runs.
  void stop(RecordingStop reason);
  // Waits until the last recording's file is finished.
  void wait();

  // True from `start` to `stop`, unless the worker gave up on the file.
  bool recording() const { return active_.load(); }
  const VideoFormat& format() const { return format_; }
  std::size_t frameBytes() const { return std::size_t(format_.width) * std::size_t(format_.height) * 4; }
  const std::string& path() const { return path_; }

  // Game thread: a buffer of frameBytes() for the next frame, recycled from earlier frames.
  std::vector<uint8_t> takeBuffer();
  // Queues a filled buffer for the encoder; false when the frame is dropped (queue full) or no
  // recording runs.
  bool submit(std::vector<uint8_t> pixels);
  // Automated runs without frame pacing outrun any encoder; there a full queue makes `submit`
  // wait for room instead, so that every frame is kept. A player's game never waits.
  void setWaitWhenFull(bool wait) { waitWhenFull_ = wait; }
  // Of the running recording, or of the last one.
  RecordingStats stats() const;

 private:
  void run(std::string path, VideoFormat format);
  void finish();

  VideoEncoderFactory factory_;
  std::size_t capacity_;
  VideoFormat format_;
  std::string path_;
  std::thread worker_;
  std::atomic<bool> active_{false};

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable room_;
  bool waitWhenFull_ = false;
  std::deque<std::vector<uint8_t>> queue_;
  std::vector<std::vector<uint8_t>> spare_;
  bool stopping_ = false;
  RecordingStop reason_ = RecordingStop::Key;
  RecordingStats stats_;
};

}  // namespace varnel
