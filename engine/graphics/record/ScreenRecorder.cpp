/*
 * Runs one recording at a time on a worker thread. The game takes a buffer, fills it and submits
 * it; the worker pops it, encodes it and returns it to the spare list for the next frame. The
 * mutex guards the queue, spares, statistics and stop state, while `active_` is an atomic that
 * lets the game check cheaply. A recording ends through `stop` or an encoder failure, and the
 * thread is joined by `wait`, which a new start also calls first.
 */
#include "engine/graphics/record/ScreenRecorder.hpp"

#include <cstdio>
#include <ctime>
#include <filesystem>

#include "engine/core/Log.hpp"
#include "engine/platform/GameLoop.hpp"
#include "engine/platform/Os.hpp"

namespace varnel {

std::string CaptureTimeStamp(std::chrono::system_clock::time_point when) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  // time_t holds whole seconds, so the milliseconds come from the time point itself: 5042 ms after
  // the epoch gives second 5 and "042".
  const auto sinceEpoch = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
  // to_time_t rounds toward the past for the times this game can see (after 1970).
  const int millis = int(sinceEpoch % 1000);
  const std::tm local = os::LocalTime(seconds);
  char name[64];
  std::snprintf(name, sizeof(name), "%04d%02d%02d-%02d%02d%02d-%03d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, millis);
  return name;
}

namespace {

const char* reasonText(RecordingStop reason) {
  switch (reason) {
    case RecordingStop::Key:
      return "Ctrl+PrintScreen";
    case RecordingStop::Resize:
      return "ウィンドウサイズの変更";
    case RecordingStop::Shutdown:
      return "プログラムの終了";
  }
  return "";
}

}  // namespace

// A capacity of 0 would leave no room for any frame, so it is raised to 1.
ScreenRecorder::ScreenRecorder(VideoEncoderFactory factory, std::size_t queueFrames)
    : factory_(std::move(factory)), capacity_(queueFrames ? queueFrames : 1) {}

// Stop comes first, as the worker otherwise sleeps on an empty queue and the join never returns.
ScreenRecorder::~ScreenRecorder() {
  stop(RecordingStop::Shutdown);
  wait();
}

bool ScreenRecorder::start(const std::string& path, const VideoFormat& format) {
  // A start during a recording succeeds but changes nothing: the first path and format stay in
  // force.
  if (active_) return true;
  if (!GameLoop::ThreadsAvailable()) {
    // The encoder works on a thread of its own; without threads (the browser) nothing is recorded.
    Log::Format(LogLevel::Fail, "画面の録画を開始できません。({})",
                std::string("このビルドでは画面の録画を利用できません（スレッドがありません）。"));
    return false;
  }
  // The previous recording may still be finishing its file.
  wait();
  const std::filesystem::path file(path);
  if (file.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // The folder itself is tested, not `ec`, so one that already exists passes.
    if (!std::filesystem::is_directory(file.parent_path())) {
      Log::Format(LogLevel::Fail, "画面の録画を開始できません。フォルダ \"{}\" を作成できませんでした。({})",
                  file.parent_path().string(), ec ? ec.message() : std::string("not a folder"));
      return false;
    }
  }
  format_ = format;
  path_ = path;
  {
    std::lock_guard lock(mutex_);
    queue_.clear();
    // Buffers of another size are of no use to this recording.
    if (!spare_.empty() && spare_.front().size() != frameBytes()) spare_.clear();
    // Still true from the previous recording; left so, the worker would quit at once and `submit`
    // refuse every frame.
    stopping_ = false;
    stats_ = {};
  }
  // Set before the thread starts: a worker that fails at once clears it, and setting it afterwards
  // would undo that.
  active_ = true;
  worker_ = std::thread([this, path, format] { run(path, format); });
  return true;
}

void ScreenRecorder::stop(RecordingStop reason) {
  {
    std::lock_guard lock(mutex_);
    // The first reason wins, and a worker that gave up has already set `stopping_`.
    if (!worker_.joinable() || stopping_) return;
    stopping_ = true;
    reason_ = reason;
  }
  active_ = false;
  wake_.notify_one();
}

void ScreenRecorder::wait() {
  if (worker_.joinable()) worker_.join();
}

std::vector<uint8_t> ScreenRecorder::takeBuffer() {
  std::vector<uint8_t> buffer;
  {
    std::lock_guard lock(mutex_);
    if (!spare_.empty()) {
      buffer = std::move(spare_.back());
      spare_.pop_back();
    }
  }
  // A recycled buffer already has this size and keeps its old pixels, so the caller must fill all
  // of it.
  buffer.resize(frameBytes());
  return buffer;
}

bool ScreenRecorder::submit(std::vector<uint8_t> pixels) {
  if (!active_ || pixels.size() != frameBytes()) return false;
  bool queued = false, firstDrop = false;
  {
    std::unique_lock lock(mutex_);
    // `stopping_` is part of the condition so that a failing encoder releases a waiting game
    // thread.
    if (waitWhenFull_) room_.wait(lock, [this] { return queue_.size() < capacity_ || stopping_; });
    if (stopping_) return false;
    ++stats_.submitted;
    if (queue_.size() >= capacity_) {
      // True for the first drop of a recording only, so the warning is logged once, after the lock
      // is released.
      firstDrop = stats_.dropped++ == 0;
      spare_.push_back(std::move(pixels));
    } else {
      queue_.push_back(std::move(pixels));
      queued = true;
    }
  }
  if (!queued) {
    if (firstDrop)
      Log::Write(LogLevel::Warning, String(u"録画のエンコードが追いつかないため、フレームを落としています。"));
    return false;
  }
  wake_.notify_one();
  return true;
}

RecordingStats ScreenRecorder::stats() const {
  std::lock_guard lock(mutex_);
  return stats_;
}

// The encoder is created and opened here, so a slow start does not hold up the game.
void ScreenRecorder::run(std::string path, VideoFormat format) {
  std::unique_ptr<IVideoEncoder> encoder = factory_ ? factory_() : nullptr;
  std::string error = encoder ? "" : "動画エンコーダがありません。";
  if (!encoder || !encoder->open(path, format, error)) {
    Log::Format(LogLevel::Fail, "画面の録画を開始できません。({})", error);
    active_ = false;
    finish();
    return;
  }
  Log::Format(LogLevel::Info, "画面の録画を開始しました: \"{}\" ({}x{}, {} fps, {})", path, format.width, format.height,
              format.fps, encoder->codecName());
  bool failed = false;
  for (;;) {
    std::vector<uint8_t> frame;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return !queue_.empty() || stopping_; });
      // Reached empty only when stopping. With three frames queued at the stop, three more passes
      // encode them before the loop ends.
      if (queue_.empty()) break;
      frame = std::move(queue_.front());
      queue_.pop_front();
    }
    // The slot is free before encoding begins, and encoding runs without the lock, so `submit` is
    // not held up by it.
    room_.notify_one();
    if (!encoder->write(frame.data(), error)) {
      // What is in the file so far is kept and finished; the game stops handing over frames.
      Log::Format(LogLevel::Fail, "録画のエンコードに失敗しました。({})", error);
      failed = true;
      active_ = false;
      finish();
      break;
    }
    std::lock_guard lock(mutex_);
    ++stats_.written;
    spare_.push_back(std::move(frame));
  }
  if (!encoder->close(error))
    Log::Format(LogLevel::Fail, "録画ファイル \"{}\" を閉じられませんでした。({})", path, error);
  // `stats` takes the mutex itself, so it must be called before the lock below.
  const RecordingStats done = stats();
  const char* why = "エンコードの失敗";
  if (!failed) {
    std::lock_guard lock(mutex_);
    why = reasonText(reason_);
  }
  Log::Format(LogLevel::Info, "画面の録画を終了しました: \"{}\" ({} フレーム, 落としたフレーム {}, {})", path,
              done.written, done.dropped, why);
}

// The worker gives up on the file: frames still queued go back to the spare buffers, and a later
// stop finds nothing left to do.
void ScreenRecorder::finish() {
  // Frames returned here count as submitted but neither written nor dropped, so after a failure
  // the totals need not add up.
  std::lock_guard lock(mutex_);
  stopping_ = true;
  for (auto& frame : queue_) spare_.push_back(std::move(frame));
  queue_.clear();
  room_.notify_all();
}

}  // namespace varnel
