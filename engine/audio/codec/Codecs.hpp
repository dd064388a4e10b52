// The decoders behind DecodeWave, one file each. Each reads from the reader's current position
// to its end and logs its own failures.
#pragma once

#include "engine/audio/Wave.hpp"

namespace varnel::codec {

Wave DecodeRiffWave(IReader& reader);
Wave DecodeMp3(IReader& reader);
Wave DecodeVorbis(IReader& reader);
Wave DecodeOpus(IReader& reader);

// Bytes at `pos` without moving the reader, for readers that cannot peek too.
int64_t PeekAt(IReader& reader, void* buffer, int64_t pos, int64_t count);

// The libmpg123 version in use, for the start-up log.
const char* Mp3DecoderName();

}  // namespace varnel::codec
