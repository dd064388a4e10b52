// The decoders behind DecodeWave, one file each. Each reads from the reader's current position
// to its end and logs its own failures.
#pragma once

#include "engine/audio/Wave.hpp"

namespace varnel::codec {

Wave DecodeRiffWave(IReader& reader);
Wave DecodeMp3(IReader& reader);
Wave DecodeVorbis(IReader& reader);
Wave DecodeOpus(IReader& reader);

// The reader as the C decoders see a stream: positions relative to where decoding began, seeks
// with SEEK_SET/SEEK_CUR/SEEK_END. Read and seek return -1 on failure.
struct StreamSource {
  IReader* reader;
  int64_t start;

  int64_t read(void* buffer, int64_t count) { return reader->read(buffer, count); }
  int64_t seek(int64_t offset, int whence);
  int64_t tell() const { return reader->position() - start; }
};

// Bytes at `pos` without moving the reader, for readers that cannot peek too.
int64_t PeekAt(IReader& reader, void* buffer, int64_t pos, int64_t count);

// The libmpg123 version in use, for the start-up log.
const char* Mp3DecoderName();

}  // namespace varnel::codec
