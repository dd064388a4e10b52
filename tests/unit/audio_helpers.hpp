// Helpers of the sound tests: WAVE files built in memory, a log recorder, and a sound service
// with no device and no sound thread, whose mixer the test renders and whose clock it moves.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/CXAudio28.hpp"
#include "engine/audio/Sound.hpp"
#include "engine/core/Log.hpp"
#include "engine/io/ByteArray.hpp"

namespace audiotest {

using Bytes = std::vector<uint8_t>;

inline void Put(Bytes& b, const void* p, std::size_t n) {
  const auto* c = static_cast<const uint8_t*>(p);
  b.insert(b.end(), c, c + n);
}
inline void Put16(Bytes& b, uint16_t v) { Put(b, &v, 2); }
inline void Put32(Bytes& b, uint32_t v) { Put(b, &v, 4); }
inline void Chunk(Bytes& b, const char* id, const Bytes& body) {
  Put(b, id, 4);
  Put32(b, static_cast<uint32_t>(body.size()));
  Put(b, body.data(), body.size());
  if (body.size() & 1) b.push_back(0);
}

struct WavSpec {
  uint16_t formatTag = 1;
  uint16_t channels = 2;
  uint32_t rate = 44100;
  uint16_t bits = 16;
  Bytes data;
  bool chunkBeforeFmt = false;
  bool withFmt = true;
  bool withData = true;
};

inline Bytes MakeWav(const WavSpec& s) {
  Bytes body;
  Put(body, "WAVE", 4);
  if (s.chunkBeforeFmt) Chunk(body, "LIST", Bytes{'I', 'N', 'F', 'O', 'x'});
  if (s.withFmt) {
    Bytes fmt;
    const uint16_t align = static_cast<uint16_t>(s.channels * s.bits / 8);
    Put16(fmt, s.formatTag);
    Put16(fmt, s.channels);
    Put32(fmt, s.rate);
    Put32(fmt, s.rate * align);
    Put16(fmt, align);
    Put16(fmt, s.bits);
    Chunk(body, "fmt ", fmt);
  }
  if (s.withData) Chunk(body, "data", s.data);
  Bytes file;
  Put(file, "RIFF", 4);
  Put32(file, static_cast<uint32_t>(body.size()));
  Put(file, body.data(), body.size());
  return file;
}

inline varnel::ReaderPtr Reader(Bytes bytes) { return std::make_shared<varnel::ByteArray>(std::move(bytes)); }

// Every log entry written while it lives.
class LogRecorder {
 public:
  LogRecorder() {
    varnel::Log::SetObserver([this](varnel::LogLevel level, const varnel::String& text) {
      entries.push_back({level, text.toUtf8()});
    });
  }
  ~LogRecorder() { varnel::Log::SetObserver(nullptr); }
  bool contains(const std::string& text) const {
    for (const auto& e : entries)
      if (e.text.find(text) != std::string::npos) return true;
    return false;
  }
  int count(const std::string& text) const {
    int n = 0;
    for (const auto& e : entries) n += e.text.find(text) != std::string::npos;
    return n;
  }
  struct Entry {
    varnel::LogLevel level;
    std::string text;
  };
  std::vector<Entry> entries;
};

// The sound service rendered by hand. Its fade clock is `clockMs`, moved by `advance`, which
// steps the state machines as the sound thread would.
class OfflineSound {
 public:
  OfflineSound() : service(varnel::SoundServiceOptions{false, false, [this] { return clockMs; }}) {
    service.init();
    varnel::SetActiveSoundService(&service);
  }
  ~OfflineSound() { varnel::SetActiveSoundService(nullptr); }

  // Interleaved left, right.
  std::vector<int16_t> render(uint32_t frames) {
    std::vector<int16_t> out(2 * frames);
    service.mixer().render(out.data(), frames);
    return out;
  }
  void advance(double ms) {
    clockMs += ms;
    service.update();
  }

  double clockMs = 0;
  varnel::CXAudio28 service;
};

// A wave whose frame i holds f(i) in both channels.
template <typename F>
varnel::Wave MakeWave(std::size_t frames, F f, uint32_t rate = 44100) {
  varnel::Wave w(frames, rate);
  for (std::size_t i = 0; i < frames; ++i) {
    const auto v = static_cast<int16_t>(f(i));
    w[i] = {v, v};
  }
  return w;
}

}  // namespace audiotest
