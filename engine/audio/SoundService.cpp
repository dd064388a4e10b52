/*
 * Keeps a table of sound records, each with a decoded wave, a mixer voice and the stream that
 * feeds that voice. Commands set a record's command and mark it Pending; step then carries it out,
 * first inside the call and later from update, which also moves fades and notices ended streams.
 * The audio side pulls frames through SoundStream::onPassStart and reports the end through
 * onStreamEnd. mutex_ guards the table and the records, while the stream's position, loop and
 * flags are atomics because the audio thread uses them without that lock.
 */
#include <algorithm>
#include <chrono>

#include "engine/audio/CXAudio28.hpp"
#include "engine/audio/codec/Codecs.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/System.hpp"
#include "engine/core/VarnelEngine.hpp"
#include "engine/platform/GameLoop.hpp"

namespace varnel {

// ---- streaming (audio thread) -----------------------------------------------------------------

void SoundStream::onPassStart(uint32_t bytesRequired) {
  // Tops up the voice's queue with about a thirtieth of a second of sound. At 44100 Hz lead is
  // 1470 frames: with 500 queued and nothing required, 970 more are sent, but with more than 735
  // queued the pass is skipped.
  if (ended.load()) return;
  const int64_t rate = wave->sampleRate();
  const int64_t size = static_cast<int64_t>(wave->size());
  int64_t pos = readPos.load(std::memory_order_relaxed);
  int64_t sent = submitted.load(std::memory_order_relaxed);
  // Both counts run from the voice's creation, so their difference is what still waits in the
  // queue. Replacing the voice therefore has to reset submitted too.
  const int64_t queued = sent - static_cast<int64_t>(voice->state().framesPlayed);
  const int64_t lead = rate / 30;
  if (bytesRequired == 0 && queued > lead / 2) return;
  // A frame is four bytes: two 16-bit channels.
  int64_t frames = bytesRequired / 4;
  if (queued < lead) frames = std::max(frames, lead - queued);
  // One pass never queues more than a second of sound.
  frames = std::min(frames, rate);

  const auto submit = [&](int64_t count, bool end) {
    // The counters move only once the voice has accepted the buffer, so refused frames are offered
    // again on a later pass.
    if (!voice->submit({wave->data() + pos, static_cast<uint32_t>(count), end})) return false;
    pos += count;
    sent += count;
    frames -= count;
    return true;
  };
  if (!loop.load(std::memory_order_relaxed)) {
    if (pos < size && frames > 0) {
      const int64_t count = std::min(frames, size - pos);
      // The end flag goes on the buffer that reaches the last frame: with size 10000, pos 9000 and
      // 1470 frames wanted, 1000 are sent and flagged. After that pos equals size and nothing more
      // is submitted.
      submit(count, pos + count == size);
    }
  } else {
    // Loop ranges always hold at least one frame, and a full queue ends the loop, so this
    // never spins.
    const int64_t begin = loopBegin.load(std::memory_order_relaxed);
    const int64_t end = loopEnd.load(std::memory_order_relaxed);
    while (frames > 0) {
      // The wrap is tested before submitting, so pos may rest at end between passes. For a loop of
      // 1000 to 2000, pos 1800 and 1470 frames wanted, the buffers are 200, 1000 and 270 frames,
      // leaving pos at 1270. A sound started before begin plays its lead-in once.
      if (pos >= end) pos = begin;
      if (!submit(std::min(frames, end - pos), false)) break;
    }
  }
  readPos.store(pos, std::memory_order_relaxed);
  submitted.store(sent, std::memory_order_relaxed);
}

void SoundStream::onStreamEnd() {
  // Rewound so that the next play starts from the top. ended is set before started is cleared, so
  // a thread that sees this call's cleared started also sees ended.
  readPos.store(0, std::memory_order_relaxed);
  ended.store(true);
  started.store(false);
}

void SoundStream::onVoiceError() { Log::WriteOnce(LogLevel::Error, u"OnVoiceError", 0); }

// ---- records --------------------------------------------------------------------------------

struct CXAudio28::Record {
  // stream.wave points at this member and the voice holds a pointer to stream, so a record must
  // stay at one address; the table holds it by unique_ptr.
  Wave wave;
  SoundStream stream;
  SourceVoice* voice = nullptr;
  // Kept because stopCompletely needs it to build the replacement voice, and setSpeed uses it as
  // the upper limit.
  float maxRatio = 2.0f;
  bool paused = false;
  SoundCommand command = SoundCommand::Stop;
  // Pending is a command not yet carried out, Fading a fade-out under way, Done a command carried
  // out, and Finished a play whose stream has ended.
  int status = Done;
  double fadeMs = 0;
  // Negative means the stopwatch has not started for the current command.
  double fadeStartMs = -1;
  double fadeFactor = 1;
  double left = 1, right = 1;
  double speed = 1;
  VoiceGroup group = VoiceGroup::Effects;
  std::deque<SourceVoice*> oneShots;
};

namespace {
const Wave& EmptyWave() {
  static const Wave empty;
  return empty;
}

// Begin into 0 .. frames - 1; an end not after the begin means the end of the sound.
std::pair<int64_t, int64_t> ClampLoop(int64_t begin, int64_t end, int64_t frames) {
  // The inner max keeps the clamp's bounds in order when there are no frames. With 1000 frames,
  // (200, 0) gives 200 to 1000 and (1500, 1600) gives 999 to 1000, so a wave that is not empty has
  // at least one frame in its loop.
  begin = std::clamp<int64_t>(begin, 0, std::max<int64_t>(0, frames - 1));
  end = end > begin ? std::min(end, frames) : frames;
  return {begin, end};
}
}  // namespace

CXAudio28::CXAudio28(SoundServiceOptions options) : options_(std::move(options)) {}

CXAudio28::~CXAudio28() {
  // The order matters: first the stepping ends, so no command touches a voice, then the device
  // closes, so it stops rendering the mixer, and only then are the voices destroyed.
  running_.store(false);
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
  GameLoop::StopRepeating(repeat_);
  repeat_ = 0;
  if (device_) device_->close();
  for (auto& [id, r] : table_) {
    for (SourceVoice* v : r->oneShots) mixer_.destroyVoice(v);
    mixer_.destroyVoice(r->voice);
  }
}

// Fades run on real time; in fast mode (automated runs, frames as fast as they can be drawn) on
// the game's own time, 1/60 s per frame, as they would be heard when played.
double CXAudio28::nowMs() const {
  // A clock given in the options wins over both others. In fast mode 60 frames count as 1000 ms
  // however quickly they were drawn.
  if (options_.clockMs) return options_.clockMs();
  if (FastMode()) return System::FrameCount() * 1000.0 / 60.0;
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

namespace {
std::atomic<bool> g_renderedByCaller{false};
}  // namespace

void SetMixerRenderedByCaller(bool byCaller) { g_renderedByCaller.store(byCaller); }

// False does not always mean that the service is unusable: when the device fails to open, the rest
// of the set-up still runs on the null device. Only a missing null sound returns early, before any
// stepping starts.
bool CXAudio28::init() {
  Log::Write(LogLevel::Info,
             String::FromUtf8(std::string("MP3 デコーダーは ") + codec::Mp3DecoderName() + " を使用します。"));
  bool ok = true;
  if (g_renderedByCaller.load()) {
    Log::Write(LogLevel::Info, std::string_view("Audio: no output device, the mixer is rendered by the caller"));
  } else if (options_.openDevice) {
    device_ = CreateSdlAudioDevice();
    std::string error;
    if (device_->open(mixer_, error)) {
      Log::Format(LogLevel::Info, "Audio: SDL2 driver \"{}\", {} Hz stereo, engine mixer", device_->driverName(),
                  Mixer::kOutputRate);
    } else {
      Log::Format(LogLevel::Error, "SDL_OpenAudioDevice : {}", error);
      Log::Write(LogLevel::Error,
                 u"XAudio2: マスターボイスの作成に失敗しました。サウンドデバイスが有効か確認してください。");
      // Without a device, sounds still run their course silently.
      device_ = CreateNullAudioDevice();
      device_->open(mixer_, error);
      ok = false;
    }
  }

  {
    std::lock_guard lock(mutex_);
    if (!table_.contains(0)) {
      // Stored under id 0 directly, since commands from an empty Sound arrive with that id and
      // look up a record like the others.
      auto r = makeRecord(MakeSineWave(440.0, 0.5, 0.5), SoundLoop{}, 2.0);
      if (!r) {
        Log::Write(LogLevel::Error, u"XAudio2: Null Sound の作成に失敗しました。");
        return false;
      }
      table_.emplace(0, std::move(r));
    }
  }

  if (options_.runSoundThread && !GameLoop::ThreadsAvailable()) {
    // No threads (the browser): the steps run on a timer while the game waits for its frame.
    if (repeat_ == 0) repeat_ = GameLoop::Repeat(kStepMs, [this] { update(); });
  } else if (options_.runSoundThread && !thread_.joinable()) {
    running_.store(true);
    thread_ = std::thread([this] { threadMain(); });
  }
  return ok;
}

void CXAudio28::threadMain() {
  while (running_.load()) {
    update();
    // wakeMutex_ is separate from mutex_, so commands are not held up while this thread waits. The
    // predicate lets the destructor cut the wait short.
    std::unique_lock lock(wakeMutex_);
    wake_.wait_for(lock, std::chrono::milliseconds(kStepMs), [this] { return !running_.load(); });
  }
}

void CXAudio28::setMasterVolume(double volume) {
  // The lock keeps the stored value and the mixer's in agreement when two threads set the volume;
  // the getter needs only the atomic.
  std::lock_guard lock(mutex_);
  volume = std::clamp(volume, 0.0, 1.0);
  if (volume == masterVolume_.load()) return;
  masterVolume_.store(volume);
  mixer_.setMasterVolume(static_cast<float>(volume));
}

double CXAudio28::getMasterVolume() const { return masterVolume_.load(); }

// A record with its voice; nullptr when no voice can be made.
std::unique_ptr<CXAudio28::Record> CXAudio28::makeRecord(const Wave& wave, const SoundLoop& loop, double maxSpeed) {
  auto r = std::make_unique<Record>();
  r->wave = wave;
  int64_t begin = loop.beginSample, end = loop.endSample;
  if (loop.beginSec && loop.endSec) {
    // A begin of 0.5 s at 48000 Hz becomes frame 24000.
    begin = static_cast<int64_t>(*loop.beginSec * r->wave.sampleRate());
    end = static_cast<int64_t>(*loop.endSec * r->wave.sampleRate());
  }
  // Clamped even when the loop is disabled, so loopRange reports a range inside the wave.
  const auto [b, e] = ClampLoop(begin, end, static_cast<int64_t>(r->wave.size()));
  r->stream.wave = &r->wave;
  r->stream.loop = loop.enabled;
  r->stream.loopBegin = b;
  r->stream.loopEnd = e;
  r->maxRatio = static_cast<float>(std::clamp(maxSpeed, 1.0 / 1024, 1024.0));
  r->voice = mixer_.createSourceVoice(r->wave.sampleRate(), r->maxRatio, &r->stream);
  if (!r->voice) return nullptr;
  r->stream.voice = r->voice;
  return r;
}

uint32_t CXAudio28::create(const Wave& wave, const SoundLoop& loop, bool, double maxSpeed) {
  if (wave.isEmpty()) {
    Log::Write(LogLevel::Fail, u"XAudio2: 空の Wave から Sound を作成することはできません。");
    return 0;
  }
  // The record is built before the lock is taken, so copying the wave does not hold up other
  // sounds. Ids count upwards and a released one is not handed out again.
  auto r = makeRecord(wave, loop, maxSpeed);
  if (!r) {
    Log::Write(LogLevel::Fail, u"Sound: CreateSourceVoice failed");
    Log::Write(LogLevel::Fail, u"XAudio2: Sound の作成に失敗しました。");
    return 0;
  }
  std::lock_guard lock(mutex_);
  const uint32_t id = nextId_++;
  table_.emplace(id, std::move(r));
  return id;
}

void CXAudio28::release(uint32_t id) {
  // The null sound stays for the life of the service.
  if (id == 0) return;
  std::lock_guard lock(mutex_);
  auto it = table_.find(id);
  if (it == table_.end()) return;
  // Voices go before the record is erased, because they play from its wave and call back into its
  // stream.
  for (SourceVoice* v : it->second->oneShots) mixer_.destroyVoice(v);
  mixer_.destroyVoice(it->second->voice);
  table_.erase(it);
}

// The caller must hold mutex_ and drop the pointer before unlocking, since release may erase the
// record.
CXAudio28::Record* CXAudio28::find(uint32_t id) {
  auto it = table_.find(id);
  return it == table_.end() ? nullptr : it->second.get();
}

// ---- commands and the state machine -----------------------------------------------------------

void CXAudio28::play(uint32_t id, double fadeSec) {
  // A fade of zero or less picks the plain command, so fadeMs is above zero wherever a fade step
  // divides by it.
  command(id, fadeSec > 0 ? SoundCommand::PlayFadeIn : SoundCommand::Play, fadeSec);
}
void CXAudio28::pause(uint32_t id, double fadeSec) {
  command(id, fadeSec > 0 ? SoundCommand::PauseFadeOut : SoundCommand::Pause, fadeSec);
}
void CXAudio28::stop(uint32_t id, double fadeSec) {
  command(id, fadeSec > 0 ? SoundCommand::StopFadeOut : SoundCommand::Stop, fadeSec);
}

void CXAudio28::command(uint32_t id, SoundCommand cmd, double fadeSec) {
  std::lock_guard lock(mutex_);
  Record* r = find(id);
  if (!r) return;
  const auto isPlay = [](SoundCommand c) { return c == SoundCommand::Play || c == SoundCommand::PlayFadeIn; };
  const auto isPause = [](SoundCommand c) { return c == SoundCommand::Pause || c == SoundCommand::PauseFadeOut; };
  // Playing again while playing does not restart; pausing twice does nothing; stops always count.
  // A play whose stream has ended counts as finished even before the sound thread notices.
  if (isPlay(r->command) && r->status == Done && r->stream.ended.load()) r->status = Finished;
  if (isPlay(cmd) && isPlay(r->command) && r->status == Done) return;
  // Both kinds count as a pause, so a plain pause given during a pausing fade leaves that fade
  // running.
  if (isPause(cmd) && isPause(r->command)) return;
  r->command = cmd;
  r->fadeMs = fadeSec * 1000.0;
  r->status = Pending;
  // Clears the stopwatch so the new fade is timed from its own first step.
  r->fadeStartMs = -1;
  // Stepped at once, so a command without a fade has taken effect when the call returns.
  step(*r);
}

void CXAudio28::update() {
  std::lock_guard lock(mutex_);
  for (auto& [id, r] : table_) step(*r);
}

// The fade stopwatch starts at the first step of a command.
double CXAudio28::elapsedMs(Record& r) {
  const double now = nowMs();
  if (r.fadeStartMs < 0) r.fadeStartMs = now;
  return now - r.fadeStartMs;
}

void CXAudio28::setFade(Record& r, double factor) {
  r.fadeFactor = factor;
  // The gain is the square of the factor: halfway through a fade the voice plays at 0.25. This is
  // separate from the channel volumes, so a fade leaves the caller's setting alone.
  if (r.voice) r.voice->setVolume(static_cast<float>(factor * factor));
}

// Must be called with mutex_ held. Pending lets the voice be started, paused or stopped once per
// command; repeated steps then only advance the fade or watch for the end, so extra calls do no
// harm.
void CXAudio28::step(Record& r) {
  switch (r.command) {
    case SoundCommand::Play:
    case SoundCommand::PlayFadeIn: {
      // The first step of a fade-in has 0 ms elapsed and so a factor of 0; 125 ms into a 500 ms
      // fade it is 0.25.
      const double factor = r.command == SoundCommand::Play ? 1.0 : std::min(1.0, elapsedMs(r) / r.fadeMs);
      // Set before the voice starts, or a fade-in would open at the previous volume.
      if (factor != r.fadeFactor) setFade(r, factor);
      if (r.status == Pending) {
        r.status = Done;
        startVoice(r);
      } else if (r.status == Done && r.stream.ended.load()) {
        // Finished is what lets the next play command through, as command ignores a play while the
        // last one is Done.
        r.status = Finished;
      }
      break;
    }
    case SoundCommand::Pause:
      if (r.status == Pending) {
        r.status = Done;
        pauseVoice(r);
      }
      break;
    case SoundCommand::Stop:
      if (r.status == Pending) {
        r.status = Done;
        stopCompletely(r);
      }
      break;
    case SoundCommand::PauseFadeOut:
    case SoundCommand::StopFadeOut:
      if ((r.status == Pending || r.status == Fading) && fadeOut(r)) {
        r.status = Done;
        if (r.command == SoundCommand::PauseFadeOut)
          pauseVoice(r);
        else
          stopCompletely(r);
      }
      break;
  }
}

// One step of a fade-out; true once its time is up. The factor only ever falls, so a fade-out
// that begins during a fade-in waits until it would be quieter.
bool CXAudio28::fadeOut(Record& r) {
  const double ms = elapsedMs(r);
  // If a 1000 ms fade-out begins while a fade-in stands at 0.4, the factor holds at 0.4 for the
  // first 600 ms, then falls to 0 at 1000 ms.
  const double candidate = 1.0 - std::min(1.0, ms / r.fadeMs);
  if (candidate < r.fadeFactor) setFade(r, candidate);
  r.status = Fading;
  return ms >= r.fadeMs;
}

void CXAudio28::startVoice(Record& r) {
  // Already sounding: a play that interrupts a fade-out only restores the volume and carries on
  // from the same place.
  if (r.stream.started.load() && !r.paused) return;
  if (!r.voice) {
    Log::Write(LogLevel::Fail, u"Sound: Start failed");
    r.stream.started.store(false);
    return;
  }
  r.paused = false;
  r.stream.started.store(true);
  // Cleared before the voice starts, because onPassStart supplies nothing while ended is set.
  r.stream.ended.store(false);
  r.voice->start();
}

void CXAudio28::pauseVoice(Record& r) {
  // A sound that was never started, or has run to its end, does not become paused.
  if (!r.stream.started.load()) return;
  if (r.voice) r.voice->stop();
  // started stays true while paused, and the queue and read position are kept, so the next play
  // resumes where the sound left off.
  r.paused = true;
}

// Stop, flush and destroy the voice and start over with a fresh one: position 0, channel
// volumes 1, speed 1.
void CXAudio28::stopCompletely(Record& r) {
  // A sound not yet started, or one that ended by itself, keeps its voice, volumes, speed and any
  // position set for it.
  if (!r.stream.started.load() && !r.paused) return;
  mixer_.destroyVoice(r.voice);
  r.voice = mixer_.createSourceVoice(r.wave.sampleRate(), r.maxRatio, &r.stream);
  if (!r.voice) Log::Write(LogLevel::Fail, u"Sound: CreateSourceVoice failed");
  // The group survives a stop, unlike volumes and speed, so the new voice has to be told of it.
  if (r.voice) r.voice->setGroup(r.group);
  r.stream.voice = r.voice;
  r.stream.readPos.store(0);
  // The new voice counts its played frames from zero, and this count must match it.
  r.stream.submitted.store(0);
  r.stream.started.store(false);
  r.stream.ended.store(false);
  r.paused = false;
  // These mirror the fresh voice. The setters skip a value equal to the stored one, so a stale
  // copy here would make them ignore a real change.
  r.left = r.right = 1;
  r.speed = 1;
  r.fadeFactor = 1;
}

// ---- queries and settings ---------------------------------------------------------------------

bool CXAudio28::isPlaying(uint32_t id) {
  std::lock_guard lock(mutex_);
  Record* r = find(id);
  // Brought up to date first: a fade-out whose time is up has stopped, whether or not the sound
  // thread has stepped since.
  if (r) step(*r);
  // A sound that is fading out still counts as playing until its time is up; a paused one does
  // not.
  return r && r->stream.started.load() && !r->paused;
}

bool CXAudio28::isPaused(uint32_t id) {
  std::lock_guard lock(mutex_);
  const Record* r = find(id);
  return r && r->paused;
}

int64_t CXAudio28::position(uint32_t id) {
  std::lock_guard lock(mutex_);
  const Record* r = find(id);
  if (!r) return 0;
  const SoundStream& s = r->stream;
  const int64_t pos = s.readPos.load();
  // For a sound not started this is where the next play will begin.
  if (!s.started.load() || !r->voice) return pos;
  // The read position less what is queued, folded back into the loop when it wrapped.
  int64_t played = pos - (s.submitted.load() - static_cast<int64_t>(r->voice->state().framesPlayed));
  // After a wrap in a loop of 1000 to 5000, pos 1270 with 470 frames queued gives 800, which lies
  // before the loop; adding its length of 4000 gives 4800, the frame being heard.
  if (s.loop.load() && played < s.loopBegin.load() && pos >= s.loopBegin.load())
    played += s.loopEnd.load() - s.loopBegin.load();
  return std::max<int64_t>(0, played);
}

const Wave& CXAudio28::wave(uint32_t id) {
  std::lock_guard lock(mutex_);
  const Record* r = find(id);
  return r ? r->wave : EmptyWave();
}

bool CXAudio28::isLoop(uint32_t id) {
  std::lock_guard lock(mutex_);
  const Record* r = find(id);
  return r && r->stream.loop.load();
}

std::pair<int64_t, int64_t> CXAudio28::loopRange(uint32_t id) {
  std::lock_guard lock(mutex_);
  const Record* r = find(id);
  return r ? std::pair{r->stream.loopBegin.load(), r->stream.loopEnd.load()} : std::pair<int64_t, int64_t>{0, 0};
}

void CXAudio28::setLoop(uint32_t id, bool enabled, int64_t beginSample, int64_t endSample) {
  std::lock_guard lock(mutex_);
  Record* r = find(id);
  if (!r) return;
  const auto [b, e] = ClampLoop(beginSample, endSample, static_cast<int64_t>(r->wave.size()));
  SoundStream& s = r->stream;
  // An unchanged loop returns here, so setting the same one again does not cut off a playing
  // sound.
  if (enabled == s.loop.load() && b == s.loopBegin.load() && e == s.loopEnd.load()) return;
  // The stream reads the loop while it plays: change it only with the voice gone.
  stopCompletely(*r);
  s.loop = enabled;
  s.loopBegin = b;
  s.loopEnd = e;
}

void CXAudio28::setVolume(uint32_t id, double left, double right) {
  std::lock_guard lock(mutex_);
  Record* r = find(id);
  if (!r) return;
  left = std::clamp(left, 0.0, 1.0);
  right = std::clamp(right, 0.0, 1.0);
  if (left == r->left && right == r->right) return;
  r->left = left;
  r->right = right;
  if (r->voice) r->voice->setChannelVolumes(static_cast<float>(left), static_cast<float>(right));
}

std::pair<double, double> CXAudio28::getVolume(uint32_t id) {
  std::lock_guard lock(mutex_);
  const Record* r = find(id);
  return r ? std::pair{r->left, r->right} : std::pair{0.0, 0.0};
}

void CXAudio28::setSpeed(uint32_t id, double speed) {
  std::lock_guard lock(mutex_);
  Record* r = find(id);
  if (!r) return;
  // With a maximum of 2, a speed of 3 becomes 2, and 0 becomes 1/1024.
  speed = std::clamp(speed, 1.0 / 1024, static_cast<double>(r->maxRatio));
  if (speed == r->speed) return;
  r->speed = speed;
  if (r->voice) r->voice->setFrequencyRatio(static_cast<float>(speed));
}

double CXAudio28::getSpeed(uint32_t id) {
  std::lock_guard lock(mutex_);
  const Record* r = find(id);
  return r ? r->speed : 1.0;
}

void CXAudio28::setPosition(uint32_t id, int64_t frame) {
  std::lock_guard lock(mutex_);
  Record* r = find(id);
  // A paused sound is still started, so its position cannot be moved either.
  if (!r || r->stream.started.load()) return;
  r->stream.readPos = std::clamp<int64_t>(frame, 0, static_cast<int64_t>(r->wave.size()) - 1);
}

bool CXAudio28::playMulti(uint32_t id, double volume, double speed) {
  std::lock_guard lock(mutex_);
  Record* r = find(id);
  if (!r) return false;
  auto& shots = r->oneShots;
  // Finished one-shots are cleared away here, on the next call, or when the sound is released;
  // nothing removes them at the moment they end.
  std::erase_if(shots, [&](SourceVoice* v) {
    if (v->state().buffersQueued != 0) return false;
    mixer_.destroyVoice(v);
    return true;
  });
  if (static_cast<int>(shots.size()) >= kMaxOneShots) {
    // New shots are added at the back, so the front one is the oldest and gives way.
    mixer_.destroyVoice(shots.front());
    shots.pop_front();
  }
  // No stream is attached: the whole wave goes in as a single buffer below, so there is nothing to
  // refill. Pausing or stopping the sound does not reach these voices.
  SourceVoice* v = mixer_.createSourceVoice(r->wave.sampleRate(), static_cast<float>(std::max(speed, 1.0)), nullptr);
  if (!v) {
    Log::Write(LogLevel::Fail, u"Sound: CreateSourceVoice failed");
    return false;
  }
  v->setFrequencyRatio(static_cast<float>(speed));
  v->setGroup(r->group);
  if (!v->submit({r->wave.data(), static_cast<uint32_t>(r->wave.size()), true})) {
    Log::Write(LogLevel::Fail, u"Sound: SubmitSourceBuffer failed");
    mixer_.destroyVoice(v);
    return false;
  }
  v->setChannelVolumes(static_cast<float>(volume), static_cast<float>(volume));
  v->start();
  shots.push_back(v);
  return true;
}

int CXAudio28::oneShotCount(uint32_t id) {
  std::lock_guard lock(mutex_);
  const Record* r = find(id);
  if (!r) return 0;
  // Voices that have played out stay in the list until the next playMulti, so only those with a
  // buffer queued are counted.
  return static_cast<int>(std::count_if(r->oneShots.begin(), r->oneShots.end(),
                                        [](SourceVoice* v) { return v->state().buffersQueued != 0; }));
}

void CXAudio28::setGroup(uint32_t id, VoiceGroup group) {
  std::lock_guard lock(mutex_);
  Record* r = find(id);
  if (!r) return;
  // Remembered for voices made later, by a stop or by playMulti.
  r->group = group;
  if (r->voice) r->voice->setGroup(group);
  for (SourceVoice* v : r->oneShots) v->setGroup(group);
}

float CXAudio28::voiceVolume(uint32_t id) {
  std::lock_guard lock(mutex_);
  const Record* r = find(id);
  return r && r->voice ? r->voice->volume() : 0.0f;
}

std::size_t CXAudio28::soundCount() {
  std::lock_guard lock(mutex_);
  // Includes the null sound, so the count is 1 after a successful start with nothing created.
  return table_.size();
}

// ---- the service ------------------------------------------------------------------------------

namespace {
std::atomic<IVarnelSound*> g_activeOverride{nullptr};
}  // namespace

IVarnelSound* ActiveSoundService() {
  if (auto* s = g_activeOverride.load()) return s;
  return VarnelEngine::GetSound();
}

// The pointer is borrowed, so it must be set back to nullptr before that service is destroyed.
void SetActiveSoundService(IVarnelSound* service) { g_activeOverride.store(service); }

std::unique_ptr<IVarnelSound> CreateSoundService() { return std::make_unique<CXAudio28>(); }

}  // namespace varnel
