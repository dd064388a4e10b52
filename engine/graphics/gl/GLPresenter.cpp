#include "engine/graphics/gl/GLPresenter.hpp"

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/graphics/Presenter.hpp"

namespace varnel {
namespace GLPresenter {

void Present(unsigned sourceFbo, Point frame, unsigned targetFbo, Point target, const Color& background, Point base) {
  const FramePlacement p = PlaceFrame(frame, target, base);
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, targetFbo);
  if (!p.fillsWindow) {
    const ColorF c(background);
    glViewport(0, 0, target.x, target.y);
    glClearColor(float(c.r), float(c.g), float(c.b), 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // Both run their rows bottom first: the destination's top edge turns into its distance from the
  // bottom. Whole factors keep every frame pixel a sharp square; a reduced frame is filtered (at a
  // whole scale of its art, every window pixel samples inside one art pixel, so the art stays
  // sharp and only the text drawn finer than the art is smoothed).
  glBindFramebuffer(GL_READ_FRAMEBUFFER, sourceFbo);
  const int bottom = target.y - (p.dest.y + p.dest.h);
  glBlitFramebuffer(0, 0, frame.x, frame.y, p.dest.x, bottom, p.dest.x + p.dest.w, bottom + p.dest.h,
                    GL_COLOR_BUFFER_BIT, p.factor > 0 ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Image PresentToImage(unsigned sourceFbo, Point frame, Point target, const Color& background, Point base) {
  if (target.x < 1 || target.y < 1) return Image();
  GLuint texture = 0, fbo = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target.x, target.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  Image out;
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
    Present(sourceFbo, frame, fbo, target, background, base);
    out = Image(target.x, target.y);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, target.x, target.y, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    for (int y = 0; y < target.y / 2; ++y) std::swap_ranges(out[y], out[y] + target.x, out[target.y - 1 - y]);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &fbo);
  glDeleteTextures(1, &texture);
  return out;
}

}  // namespace GLPresenter
}  // namespace varnel
