// MP3 through libmpg123, reading the IReader through callbacks. Gapless decoding (the default
// of Debian's build, asked for explicitly here) drops the encoder's delay and padding, so a
// looped track has no silent gap at its seam.
#include <mpg123.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "engine/audio/codec/Codecs.hpp"
#include "engine/core/Log.hpp"

namespace varnel::codec {
namespace {
constexpr int kMp3Failed = 68;

mpg123_ssize_t ReadCallback(void* handle, void* buffer, size_t count) {
  const int64_t got = static_cast<StreamSource*>(handle)->read(buffer, static_cast<int64_t>(count));
  return got < 0 ? -1 : static_cast<mpg123_ssize_t>(got);
}

off_t SeekCallback(void* handle, off_t offset, int whence) {
  return static_cast<off_t>(static_cast<StreamSource*>(handle)->seek(offset, whence));
}

void Initialise() {
  static std::once_flag once;
  std::call_once(once, [] { mpg123_init(); });
}

struct HandleCloser {
  void operator()(mpg123_handle* h) const {
    mpg123_close(h);
    mpg123_delete(h);
  }
};
}  // namespace

const char* Mp3DecoderName() { return "libmpg123"; }

Wave DecodeMp3(IReader& reader) {
  Initialise();
  int err = MPG123_OK;
  std::unique_ptr<mpg123_handle, HandleCloser> mh(mpg123_new(nullptr, &err));
  if (!mh) {
    Log::Message(LogLevel::Fail, kMp3Failed, mpg123_plain_strerror(err));
    return {};
  }
  mpg123_handle* h = mh.get();
  mpg123_param(h, MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0);
  // Every rate the library supports, mono or stereo, always as signed 16-bit.
  mpg123_format_none(h);
  const long* rates = nullptr;
  size_t rateCount = 0;
  mpg123_rates(&rates, &rateCount);
  for (size_t i = 0; i < rateCount; ++i) mpg123_format(h, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);

  StreamSource src{&reader, reader.position()};
  mpg123_replace_reader_handle(h, ReadCallback, SeekCallback, nullptr);
  if (mpg123_open_handle(h, &src) != MPG123_OK || mpg123_scan(h) != MPG123_OK) {
    Log::Message(LogLevel::Fail, kMp3Failed, mpg123_strerror(h));
    return {};
  }
  const off_t length = mpg123_length(h);
  if (length <= 0) {
    Log::Message(LogLevel::Fail, kMp3Failed, "length");
    return {};
  }
  Wave wave(static_cast<std::size_t>(length), Wave::kDefaultRate);

  std::vector<unsigned char> buffer(64 * 1024);
  std::size_t written = 0;
  int channels = 2;
  for (;;) {
    size_t done = 0;
    const int rc = mpg123_read(h, buffer.data(), buffer.size(), &done);
    if (rc == MPG123_NEW_FORMAT) {
      long rate = 0;
      int enc = 0;
      mpg123_getformat(h, &rate, &channels, &enc);
      wave.setSampleRate(static_cast<uint32_t>(rate));
    }
    const std::size_t frames = done / (2 * static_cast<std::size_t>(channels));
    if (written + frames > wave.size()) {
      Log::Message(LogLevel::Fail, kMp3Failed, "length");
      return {};
    }
    const auto* pcm = reinterpret_cast<const int16_t*>(buffer.data());
    for (std::size_t i = 0; i < frames; ++i) {
      const int16_t l = pcm[i * channels];
      wave[written + i] = {l, channels == 2 ? pcm[i * channels + 1] : l};
    }
    written += frames;
    if (rc == MPG123_DONE) break;
    if (rc != MPG123_OK && rc != MPG123_NEW_FORMAT) {
      Log::Message(LogLevel::Fail, kMp3Failed, mpg123_strerror(h));
      return {};
    }
  }
  // A stream that ends early leaves silence behind, as the zeroed frames already are.
  return wave;
}

}  // namespace varnel::codec
