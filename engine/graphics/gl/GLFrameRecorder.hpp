// Ctrl+PrintScreen's screen recording on the GL side: each presented frame is read from the scene
// target into a ring of pixel-pack buffers, and taken out two frames later, when the GPU is long
// done with it, for the recorder's worker thread. The game thread never waits for the read-back.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/graphics/record/ScreenRecorder.hpp"

namespace varnel {

class GLFrameRecorder {
 public:
  explicit GLFrameRecorder(VideoEncoderFactory factory = CreateVideoEncoder);
  // Needs the GL context current (stop first).
  ~GLFrameRecorder();

  // Starts a recording of the presented frames into "Screenshot/" + local time + ".mp4", or
  // stops the running one.
  void toggle(int width, int height, int fps);
  // Right after each present, with the presented picture in `fbo`.
  void capture(unsigned fbo);
  // Hands over the frames still in flight and ends the recording (the target is resized, the
  // program ends, or the key was pressed again). The worker finishes the file.
  void stop(RecordingStop reason);
  bool recording() const { return recorder_.recording(); }

 private:
  // A read-back in flight: the buffer and the frame's place in the recording.
  struct Slot {
    unsigned buffer = 0;
    uint64_t frame = 0;
    bool pending = false;
  };
  static constexpr std::size_t kRing = 3;

  void collect(Slot& slot);
  void releaseBuffers();

  ScreenRecorder recorder_;
  std::array<Slot, kRing> ring_{};
  std::size_t next_ = 0;
  uint64_t frames_ = 0;
};

}  // namespace varnel
