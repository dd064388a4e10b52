/*
 * Reads frames back through a ring of three buffers so that copying from the GPU does not stall
 * the game. toggle makes the buffers, capture starts one read and collects the oldest, and stop
 * drains the rest. A nonzero first buffer marks the ring as allocated, and a slot's pending flag
 * marks a frame not yet handed over.
 */
#include "engine/graphics/gl/GLFrameRecorder.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "engine/core/System.hpp"

namespace varnel {

GLFrameRecorder::GLFrameRecorder(VideoEncoderFactory factory) : recorder_(std::move(factory)) {}

GLFrameRecorder::~GLFrameRecorder() { releaseBuffers(); }

void GLFrameRecorder::toggle(int width, int height, int fps) {
  if (recorder_.recording()) {
    stop(RecordingStop::Key);
    return;
  }
  releaseBuffers();
  const std::string path = "Screenshot/" + CaptureTimeStamp(std::chrono::system_clock::now()) + ".mp4";
  recorder_.setWaitWhenFull(FastMode());
  // A failed start leaves the ring without buffers, so capture returns at once.
  if (!recorder_.start(path, VideoFormat{width, height, fps, true})) return;
  const auto bytes = GLsizeiptr(recorder_.frameBytes());
  for (Slot& slot : ring_) {
    glGenBuffers(1, &slot.buffer);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, slot.buffer);
    glBufferData(GL_PIXEL_PACK_BUFFER, bytes, nullptr, GL_STREAM_READ);
  }
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  next_ = 0;
  frames_ = 0;
}

void GLFrameRecorder::capture(unsigned fbo) {
  if (!ring_[0].buffer) return;
  if (!recorder_.recording()) {
    // The worker gave up on the file (it said why in the log).
    releaseBuffers();
    return;
  }
  const VideoFormat& format = recorder_.format();
  Slot& slot = ring_[next_];
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
  glBindBuffer(GL_PIXEL_PACK_BUFFER, slot.buffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Into the buffer, not client memory: the call returns without waiting for the copy.
  glReadPixels(0, 0, format.width, format.height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  slot.frame = frames_++;
  slot.pending = true;
  // Frames 0, 1 and 2 fill slots 0, 1 and 2; after frame 2 this wraps to slot 0, so frame 0 is
  // collected just before frame 3 reuses its buffer.
  next_ = (next_ + 1) % kRing;
  // The oldest read-back, started kRing - 1 frames ago.
  collect(ring_[next_]);
}

void GLFrameRecorder::stop(RecordingStop reason) {
  if (ring_[0].buffer) {
    // Frames in flight go out in the order they were presented.
    std::array<Slot*, kRing> order;
    for (std::size_t i = 0; i < kRing; ++i) order[i] = &ring_[i];
    std::sort(order.begin(), order.end(), [](const Slot* a, const Slot* b) { return a->frame < b->frame; });
    for (Slot* slot : order) collect(*slot);
    releaseBuffers();
  }
  // Comes after the draining, because collect drops frames once the recorder has stopped.
  recorder_.stop(reason);
}

void GLFrameRecorder::collect(Slot& slot) {
  if (!slot.pending) return;
  // Cleared first, so a frame that cannot be mapped is skipped and not tried again.
  slot.pending = false;
  if (!recorder_.recording()) return;
  const std::size_t bytes = recorder_.frameBytes();
  glBindBuffer(GL_PIXEL_PACK_BUFFER, slot.buffer);
  const void* mapped = glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, GLsizeiptr(bytes), GL_MAP_READ_BIT);
  if (mapped) {
    std::vector<uint8_t> pixels = recorder_.takeBuffer();
    std::memcpy(pixels.data(), mapped, bytes);
    glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
    recorder_.submit(std::move(pixels));
  }
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
}

// Resetting the slots also forgets pending frames; stop collects them beforehand.
void GLFrameRecorder::releaseBuffers() {
  for (Slot& slot : ring_) {
    if (slot.buffer) glDeleteBuffers(1, &slot.buffer);
    slot = Slot{};
  }
}

}  // namespace varnel
