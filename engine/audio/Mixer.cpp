/*
 * Plays queued 16-bit buffers through a fixed pool of voices and mixes them to stereo. submit
 * fills a voice's ring and popFrame drains it on the audio thread; mixVoice resamples the frames
 * into one accumulator per group, and renderPass applies the gains, clamps and adds up the levels.
 * A slot goes from Free through Claimed, Live and Dying back to Free, which hands a voice over
 * without a lock. destroyVoice and flush first take the voice out of play, then wait on passSeq_
 * before they touch what a pass may be using.
 */
#include "engine/audio/Mixer.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace varnel {

namespace {
constexpr float kMinRatio = 1.0f / 1024.0f;
constexpr float kMaxRatio = 1024.0f;
}  // namespace

// ---- voices ---------------------------------------------------------------------------------

bool SourceVoice::submit(const AudioBuffer& buffer) {
  if (!buffer.data || buffer.frames == 0) {
    if (callback_) callback_->onVoiceError();
    return false;
  }
  const uint32_t tail = tail_.load(std::memory_order_relaxed);
  // Head and tail run freely and are reduced only when indexing. Their unsigned difference stays
  // right across the wrap: a tail of 3 and a head of 4,294,967,295 give 4 queued buffers.
  if (tail - head_.load(std::memory_order_acquire) >= kQueueCapacity) return false;
  ring_[tail % kQueueCapacity] = buffer;
  framesSubmitted_.fetch_add(buffer.frames, std::memory_order_relaxed);
  tail_.store(tail + 1, std::memory_order_release);
  return true;
}

VoiceState SourceVoice::state() const {
  return {framesPlayed_.load(std::memory_order_acquire),
          tail_.load(std::memory_order_acquire) - head_.load(std::memory_order_acquire)};
}

void SourceVoice::flush() {
  stop();
  mixer_->waitForPass();
  // No pass touches a stopped voice any more, so the audio thread's state is ours to reset.
  head_.store(tail_.load(std::memory_order_relaxed), std::memory_order_release);
  offset_ = 0;
  frac_ = 0;
  hasCurrent_ = false;
  lastWasEnd_ = false;
  // An empty queue is expected after a flush, so it does not count as an underrun until another
  // frame has been popped.
  drained_ = true;
}

void SourceVoice::setChannelVolumes(float left, float right) {
  left_.store(left, std::memory_order_relaxed);
  right_.store(right, std::memory_order_relaxed);
}

void SourceVoice::setFrequencyRatio(float ratio) {
  // createSourceVoice keeps maxRatio_ at or above kMinRatio, as std::clamp needs its bounds in
  // order.
  ratio_.store(std::clamp(ratio, kMinRatio, maxRatio_), std::memory_order_relaxed);
}

void SourceVoice::reset() {
  running_.store(false);
  volume_.store(1.0f);
  left_.store(1.0f);
  right_.store(1.0f);
  ratio_.store(1.0f);
  group_.store(0);
  head_.store(0);
  tail_.store(0);
  framesSubmitted_.store(0);
  framesPlayed_.store(0);
  offset_ = 0;
  played_ = 0;
  curLeft_ = curRight_ = 0;
  frac_ = 0;
  hasCurrent_ = false;
  lastWasEnd_ = false;
  drained_ = true;
  starved_ = false;
}

// The next frame of the queue becomes the current one. At an empty queue, a stream that ended
// reports its end once; one that did not has starved.
bool SourceVoice::popFrame(float& left, float& right) {
  const uint32_t head = head_.load(std::memory_order_relaxed);
  if (head == tail_.load(std::memory_order_acquire)) {
    if (lastWasEnd_) {
      lastWasEnd_ = false;
      drained_ = true;
      // Publishes the full count before the callback, so code run from onStreamEnd sees the last
      // frame as played.
      framesPlayed_.store(played_, std::memory_order_release);
      if (callback_) callback_->onStreamEnd();
    } else if (!drained_) {
      // drained_ stays false, so later passes that still find nothing count as underruns too.
      starved_ = true;
    }
    return false;
  }
  const AudioBuffer& b = ring_[head % kQueueCapacity];
  left = b.data[offset_].left;
  right = b.data[offset_].right;
  ++played_;
  drained_ = false;
  if (++offset_ == b.frames) {
    lastWasEnd_ = b.endOfStream;
    offset_ = 0;
    // The slot is given up last, after b has been read, because submit may overwrite it once head
    // moves.
    head_.store(head + 1, std::memory_order_release);
  }
  return true;
}

// ---- the mixer ------------------------------------------------------------------------------

Mixer::Mixer() {
  for (auto& v : voices_) v.mixer_ = this;
}

SourceVoice* Mixer::createSourceVoice(uint32_t sampleRate, float maxFrequencyRatio, VoiceCallback* callback) {
  for (auto& v : voices_) {
    // A failed exchange overwrites expected, so it is set anew for each voice.
    int expected = SourceVoice::Free;
    if (!v.slot_.compare_exchange_strong(expected, SourceVoice::Claimed, std::memory_order_acquire)) continue;
    v.reset();
    v.sampleRate_ = std::clamp(sampleRate, Wave::kMinRate, Wave::kMaxRate);
    v.maxRatio_ = std::clamp(maxFrequencyRatio, kMinRatio, kMaxRatio);
    v.callback_ = callback;
    // Publishes the fields set above; until then a pass skips the voice, as it mixes Live slots
    // alone.
    v.slot_.store(SourceVoice::Live, std::memory_order_release);
    return &v;
  }
  return nullptr;
}

void Mixer::destroyVoice(SourceVoice* voice) {
  if (!voice) return;
  // This store, the wait's read and the pass's own increment and slot check are all sequentially
  // consistent: either the wait sees the pass running or the pass sees Dying.
  voice->slot_.store(SourceVoice::Dying);
  waitForPass();
  voice->callback_ = nullptr;
  voice->running_.store(false);
  voice->slot_.store(SourceVoice::Free, std::memory_order_release);
}

int Mixer::liveVoices() const {
  int n = 0;
  for (const auto& v : voices_) n += v.slot_.load(std::memory_order_relaxed) == SourceVoice::Live;
  return n;
}

// An even number means that no pass is running. An odd one, say 7, is waited out until it changes;
// another pass may be running by then, but it began after the caller's change and sees it.
void Mixer::waitForPass() const {
  const uint64_t seq = passSeq_.load();
  if ((seq & 1) == 0) return;
  while (passSeq_.load() == seq) std::this_thread::yield();
}

void Mixer::render(int16_t* out, uint32_t frames) {
  const auto t0 = std::chrono::steady_clock::now();
  const uint32_t total = frames;
  // A request for 1,000 frames becomes passes of 441, 441 and 118.
  while (frames > 0) {
    const uint32_t n = std::min(frames, kPassFrames);
    renderPass(out, n);
    out += 2 * n;
    frames -= n;
  }
  const int64_t ns =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0).count();
  renders_.fetch_add(1, std::memory_order_relaxed);
  totalNs_.fetch_add(ns, std::memory_order_relaxed);
  if (ns > worstNs_.load(std::memory_order_relaxed)) {
    worstNs_.store(ns, std::memory_order_relaxed);
    worstFrames_.store(total, std::memory_order_relaxed);
  }
}

void Mixer::setGroupGain(VoiceGroup group, float gain) {
  groupGain_[static_cast<int>(group)].store(std::clamp(gain, 0.0f, 1.0f), std::memory_order_relaxed);
}

float Mixer::groupGain(VoiceGroup group) const {
  return groupGain_[static_cast<int>(group)].load(std::memory_order_relaxed);
}

MixerLevels Mixer::levels() const {
  MixerLevels l;
  // Read first, pairing with the release in renderPass: the sums then cover at least these frames,
  // and perhaps part of a pass in progress.
  l.frames = levelFrames_.load(std::memory_order_acquire);
  l.output = levelOutput_.load(std::memory_order_relaxed);
  for (int g = 0; g < kVoiceGroups; ++g) l.groups[g] = levelGroups_[g].load(std::memory_order_relaxed);
  return l;
}

void Mixer::renderPass(int16_t* out, uint32_t frames) {
  passSeq_.fetch_add(1);
  for (auto& a : accum_) std::fill_n(a.begin(), 2 * frames, 0.0f);
  for (auto& v : voices_) {
    if (v.slot_.load() != SourceVoice::Live || !v.running_.load()) continue;
    mixVoice(v, frames, accum_[v.group_.load(std::memory_order_relaxed) == 1 ? 1 : 0].data());
  }
  const float master = masterVolume();
  const float effects = groupGain(VoiceGroup::Effects) * master;
  const float music = groupGain(VoiceGroup::Music) * master;
  const bool silent = muted();
  double sumOut = 0, sumEffects = 0, sumMusic = 0;
  for (uint32_t i = 0; i < 2 * frames; ++i) {
    const float e = accum_[0][i] * effects;
    const float m = accum_[1][i] * music;
    sumEffects += double(e) * e;
    sumMusic += double(m) * m;
    // Sums beyond 16 bits are clipped, so 20,000 + 20,000 gives 32,767, and the output level
    // counts the clipped value.
    const long s = silent ? 0L : std::clamp(std::lrint(e + m), -32768L, 32767L);
    sumOut += double(s) * s;
    out[i] = static_cast<int16_t>(s);
  }
  // A separate load and store lose nothing with a single writer.
  levelOutput_.store(levelOutput_.load(std::memory_order_relaxed) + sumOut, std::memory_order_relaxed);
  levelGroups_[0].store(levelGroups_[0].load(std::memory_order_relaxed) + sumEffects, std::memory_order_relaxed);
  levelGroups_[1].store(levelGroups_[1].load(std::memory_order_relaxed) + sumMusic, std::memory_order_relaxed);
  levelFrames_.fetch_add(frames, std::memory_order_release);
  passSeq_.fetch_add(1);
}

void Mixer::mixVoice(SourceVoice& v, uint32_t frames, float* accum) {
  // Source frames advanced per output frame: a 22,050 Hz voice moves 0.5 at ratio 1 and 1.0 at
  // ratio 2.
  const double step = static_cast<double>(v.sampleRate_) / kOutputRate * v.ratio_.load(std::memory_order_relaxed);
  if (v.callback_) {
    // Frames this pass reads: the current one, the span it advances over and one to interpolate.
    const auto needed = static_cast<int64_t>(v.frac_ + frames * step) + 2;
    const int64_t queued = static_cast<int64_t>(v.framesSubmitted_.load(std::memory_order_relaxed) - v.played_);
    // For a new voice at step 1 with 43 frames queued, a full pass needs 441 + 2 = 443, so the
    // callback is asked for 400 frames of 4 bytes, or 1,600.
    v.callback_->onPassStart(static_cast<uint32_t>(std::max<int64_t>(0, needed - queued) * 4));
  }
  const float volume = v.volume_.load(std::memory_order_relaxed);
  const float gainL = volume * v.left_.load(std::memory_order_relaxed);
  const float gainR = volume * v.right_.load(std::memory_order_relaxed);
  v.starved_ = false;
  for (uint32_t i = 0; i < frames; ++i) {
    if (!v.hasCurrent_) {
      if (!v.popFrame(v.curLeft_, v.curRight_)) break;
      v.hasCurrent_ = true;
    }
    float l = v.curLeft_, r = v.curRight_;
    // popFrame has already moved offset_ on, so it indexes the frame after the current one. At
    // frac_ 0.5, samples 100 and 200 give 150; with nothing queued the current frame is held.
    if (v.frac_ > 0 && v.head_.load(std::memory_order_relaxed) != v.tail_.load(std::memory_order_acquire)) {
      const WaveSample& next =
          v.ring_[v.head_.load(std::memory_order_relaxed) % SourceVoice::kQueueCapacity].data[v.offset_];
      const auto f = static_cast<float>(v.frac_);
      l += (next.left - l) * f;
      r += (next.right - r) * f;
    }
    accum[2 * i] += l * gainL;
    accum[2 * i + 1] += r * gainR;
    v.frac_ += step;
    // From 0, a step of 2.5 pops two frames and leaves 0.5; the next one reaches 3.0 and pops
    // three.
    while (v.frac_ >= 1.0) {
      v.frac_ -= 1.0;
      if (!v.popFrame(v.curLeft_, v.curRight_)) {
        // The next output frame tries the queue again, so data submitted from onStreamEnd can play
        // within this same pass.
        v.hasCurrent_ = false;
        v.frac_ = 0;
        break;
      }
    }
  }
  // The frame now playing is not played yet.
  v.framesPlayed_.store(v.played_ - (v.hasCurrent_ ? 1 : 0), std::memory_order_release);
  if (v.starved_) underruns_.fetch_add(1, std::memory_order_relaxed);
}

MixerStats Mixer::stats() const {
  return {renders_.load(std::memory_order_relaxed), worstNs_.load(std::memory_order_relaxed),
          worstFrames_.load(std::memory_order_relaxed), totalNs_.load(std::memory_order_relaxed),
          underruns_.load(std::memory_order_relaxed)};
}

void Mixer::resetStats() {
  renders_.store(0);
  worstNs_.store(0);
  worstFrames_.store(0);
  totalNs_.store(0);
  underruns_.store(0);
}

}  // namespace varnel
