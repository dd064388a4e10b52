// Ogg Vorbis through libvorbisfile, reading the IReader through callbacks.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/audio/codec/Codecs.hpp"
#include "engine/core/Log.hpp"

namespace varnel::codec {
namespace {
constexpr int kVorbisFailed = 69;

// Follows fread: the result counts whole items, so a failed read and the end of the data both give
// 0.
size_t Read(void* buffer, size_t size, size_t count, void* handle) {
  const int64_t got = static_cast<StreamSource*>(handle)->read(buffer, static_cast<int64_t>(size * count));
  return got <= 0 || size == 0 ? 0 : static_cast<size_t>(got) / size;
}

int Seek(void* handle, ogg_int64_t offset, int whence) {
  return static_cast<StreamSource*>(handle)->seek(offset, whence) < 0 ? -1 : 0;
}

long Tell(void* handle) { return static_cast<long>(static_cast<StreamSource*>(handle)->tell()); }
}  // namespace

Wave DecodeVorbis(IReader& reader) {
  StreamSource src{&reader, reader.position()};
  OggVorbis_File vf;
  // The empty slot is the close callback, so ov_clear frees the decoder's state but leaves the
  // reader open.
  const ov_callbacks callbacks{Read, Seek, nullptr, Tell};
  // A failed open leaves nothing for ov_clear to release; the later exits must call it.
  if (const int rc = ov_open_callbacks(&src, &vf, nullptr, 0, callbacks); rc != 0) {
    Log::Message(LogLevel::Fail, kVorbisFailed, rc);
    return {};
  }
  const vorbis_info* info = ov_info(&vf, -1);
  const int channels = info ? info->channels : 0;
  const ogg_int64_t total = ov_pcm_total(&vf, -1);
  if (channels < 1 || total <= 0) {
    Log::Message(LogLevel::Fail, kVorbisFailed, channels);
    ov_clear(&vf);
    return {};
  }
  Wave wave(static_cast<std::size_t>(total), static_cast<uint32_t>(info->rate));
  // Room for 4096 frames, with all channels interleaved.
  std::vector<int16_t> pcm(4096 * channels);
  std::size_t written = 0;
  int section = 0;
  while (written < wave.size()) {
    // The arguments 0, 2, 1 ask for little-endian, two-byte, signed samples. The result counts
    // bytes: 4096 bytes of stereo are 1024 frames.
    const long got =
        ov_read(&vf, reinterpret_cast<char*>(pcm.data()), static_cast<int>(pcm.size() * 2), 0, 2, 1, &section);
    // Decoding resumes after damaged or missing data without advancing written, so the lost
    // stretch is not filled in.
    if (got == OV_HOLE) continue;
    if (got < 0) {
      Log::Message(LogLevel::Fail, kVorbisFailed, got);
      ov_clear(&vf);
      return {};
    }
    if (got == 0) break;
    // The cap keeps the copy inside the wave if the decoder delivers more than the total it
    // announced.
    const std::size_t frames =
        std::min<std::size_t>(static_cast<std::size_t>(got) / (2 * channels), wave.size() - written);
    // Channels beyond the first two (surround files) are dropped.
    for (std::size_t i = 0; i < frames; ++i) {
      const int16_t l = pcm[i * channels];
      wave[written + i] = {l, channels >= 2 ? pcm[i * channels + 1] : l};
    }
    written += frames;
  }
  ov_clear(&vf);
  return wave;
}

}  // namespace varnel::codec
