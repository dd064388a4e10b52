// Ogg Opus through libopusfile, always decoded as stereo at Opus's 48 kHz.
#include <opusfile.h>

#include <algorithm>
#include <cstdio>

#include "engine/audio/codec/Codecs.hpp"
#include "engine/core/Log.hpp"

namespace varnel::codec {
namespace {
constexpr int kOpusFailed = 70;

int Read(void* handle, unsigned char* buffer, int count) {
  const int64_t got = static_cast<StreamSource*>(handle)->read(buffer, count);
  return got < 0 ? -1 : static_cast<int>(got);
}

// opusfile expects 0 for success, not the new position.
int Seek(void* handle, opus_int64 offset, int whence) {
  return static_cast<StreamSource*>(handle)->seek(offset, whence) < 0 ? -1 : 0;
}

opus_int64 Tell(void* handle) { return static_cast<StreamSource*>(handle)->tell(); }
}  // namespace

Wave DecodeOpus(IReader& reader) {
  StreamSource src{&reader, reader.position()};
  // With no close callback, op_free leaves the reader open for its owner. src must outlive the
  // decoder handle, which keeps its address.
  const OpusFileCallbacks callbacks{Read, Seek, Tell, nullptr};
  int err = 0;
  OggOpusFile* of = op_open_callbacks(&src, &callbacks, nullptr, 0, &err);
  if (!of) {
    Log::Message(LogLevel::Fail, kOpusFailed, err);
    return {};
  }
  // Link -1 asks for the length of the whole stream, in frames at 48 kHz; errors come back
  // negative.
  const ogg_int64_t total = op_pcm_total(of, -1);
  if (total <= 0) {
    Log::Message(LogLevel::Fail, kOpusFailed, static_cast<long long>(total));
    op_free(of);
    return {};
  }
  Wave wave(static_cast<std::size_t>(total), 48000);
  std::size_t written = 0;
  while (written < wave.size()) {
    // 5760 frames are 120 ms, the longest Opus packet. op_read_stereo takes its room in single
    // values, hence the doubling, but returns frames.
    const int room = static_cast<int>(std::min<std::size_t>(wave.size() - written, 5760));
    const int got = op_read_stereo(of, reinterpret_cast<opus_int16*>(wave.data() + written), room * 2);
    // A hole is a gap in the data; written stays put, so later audio moves up and the tail stays
    // silent.
    if (got == OP_HOLE) continue;
    if (got < 0) {
      Log::Message(LogLevel::Fail, kOpusFailed, got);
      op_free(of);
      return {};
    }
    if (got == 0) break;
    written += static_cast<std::size_t>(got);
  }
  op_free(of);
  return wave;
}

}  // namespace varnel::codec
