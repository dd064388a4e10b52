// The Ogg Vorbis and Opus decoders of a build without libvorbis and opusfile (the Windows build:
// the game's own sounds are WAVE and MP3): each says in the log that its format cannot be read in
// this build, as the AAC/WMA case does on every system.
#include "engine/audio/codec/Codecs.hpp"
#include "engine/core/Log.hpp"

namespace varnel::codec {
namespace {

constexpr int kNoDecoder = 71;

Wave Missing(const char* format) {
  Log::Message(LogLevel::Fail, kNoDecoder);
  Log::Format(LogLevel::Fail, "{}: no decoder for this format in this build", format);
  return {};
}

}  // namespace

Wave DecodeVorbis(IReader&) { return Missing("Ogg Vorbis"); }
Wave DecodeOpus(IReader&) { return Missing("Opus"); }

}  // namespace varnel::codec
