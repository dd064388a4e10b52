#include "engine/core/Periphery.hpp"

#include "engine/core/Config.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/VarnelEngine.hpp"

namespace varnel {

bool CSIMD::init() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_cpu_init();
  const bool sse3 = __builtin_cpu_supports("sse3");
  const bool sse41 = __builtin_cpu_supports("sse4.1");
  const bool sse42 = __builtin_cpu_supports("sse4.2");
  const bool avx = __builtin_cpu_supports("avx");
  const bool avx2 = __builtin_cpu_supports("avx2");
#else
  // Other processors (WebAssembly included) have none of these.
  const bool sse3 = false, sse41 = false, sse42 = false, avx = false, avx2 = false;
#endif
  if (sse3 && sse41 && sse42) {
    sse_ = 42;
    Log::Message(LogLevel::Info, 54);
  } else if (sse3 && sse41) {
    sse_ = 41;
    Log::Message(LogLevel::Info, 55);
  } else if (sse3) {
    sse_ = 30;
    Log::Message(LogLevel::Info, 56);
  }
  if (avx2) {
    avx_ = 20;
    Log::Message(LogLevel::Info, 57);
  } else if (avx) {
    avx_ = 10;
    Log::Message(LogLevel::Info, 58);
  }
  if (auto* config = VarnelEngine::GetConfig()) {
    config->registerKey(u"SIMD.CurrentSSE", Format(sse_), IntRangeValidator(INT32_MIN, sse_, &currentSse_));
    config->registerKey(u"SIMD.CurrentAVX", Format(avx_), IntRangeValidator(INT32_MIN, avx_, &currentAvx_));
  }
  return true;
}

bool CMF::init() {
  // There is no platform AAC/WMA decoder on Linux. Say so, and go on: MP3, WAVE, Ogg and Opus
  // have decoders of their own.
  Log::Write(LogLevel::Warning,
             String(u"Media Foundation に対応していないため AAC / WMA オーディオファイルを読み込めません。"));
  return true;
}

bool CMP3::init() {
  Log::Write(LogLevel::Info, String(u"MP3 デコーダーは libmpg123 を使用します。"));
  return true;
}

}  // namespace varnel
