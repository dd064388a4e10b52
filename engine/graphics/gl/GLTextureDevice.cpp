// Textures on GL 3.3: RGBA8 (and sRGB) as GL_RGBA8 / GL_SRGB8_ALPHA8, A8 as GL_R8 swizzled so
// shaders read it as alpha. Pixel-stage slots are texture units 0-7, vertex-stage slots 8-15.
#include <epoxy/gl.h>

#include "engine/graphics/TextureDevice.hpp"

namespace varnel {

namespace {

// What GL keeps on the card and how the caller's bytes are laid out. The upload calls pair
// `format` with GL_UNSIGNED_BYTE.
struct GLFormat {
  GLint internal;
  GLenum format;
};

// Formats other than sRGB and A8 fall through to plain RGBA8. sRGB uploads with the same GL_RGBA
// layout, as only the storage differs.
GLFormat ToGL(TextureFormat f) {
  switch (f) {
    case TextureFormat::R8G8B8A8_Unorm_SRGB:
      return {GL_SRGB8_ALPHA8, GL_RGBA};
    case TextureFormat::A8_Unorm:
      return {GL_R8, GL_RED};
    default:
      return {GL_RGBA8, GL_RGBA};
  }
}

// Rows of `pitch` bytes, tightly aligned.
void SetUnpack(int32_t pitch, TextureFormat f) {
  // GL's default alignment of 4 would step 8 bytes for an A8 row of 5 pixels and skew the picture.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // GL counts this in pixels, so a pitch of 1024 at 4 bytes per pixel becomes 256. The pitch must
  // be a whole number of pixels.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, pitch / BytesPerPixel(f));
}

// Handles are GL texture names widened to 64 bits, with 0 for none. Creating, writing and reading
// go through unit 0, which is also pixel slot 0, so that slot has to be bound again before a draw
// that uses it.
class GLTextureDevice final : public ITextureDevice {
 public:
  ~GLTextureDevice() override {
    if (clearFbo_) glDeleteFramebuffers(1, &clearFbo_);
  }

  uint64_t createTexture(TextureFormat format, std::span<const TextureLevel> levels) override {
    if (levels.empty()) return 0;
    // Errors left by earlier calls are drained, so that the check at the end judges this texture
    // alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    const GLFormat gl = ToGL(format);
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);
    for (std::size_t i = 0; i < levels.size(); ++i) {
      const TextureLevel& l = levels[i];
      // A level without data only reserves storage, so its pitch is not used and a tight row
      // stands in.
      SetUnpack(l.data ? l.pitch : l.width * BytesPerPixel(format), format);
      glTexImage2D(GL_TEXTURE_2D, GLint(i), gl.internal, l.width, l.height, 0, gl.format, GL_UNSIGNED_BYTE, l.data);
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // GL's default maximum level is far higher than the chain; with a mipmapping filter the
    // texture would then be incomplete. Three levels give 2 here.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(levels.size()) - 1);
    if (format == TextureFormat::A8_Unorm) {
      const GLint swizzle[4] = {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED};
      glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    if (glGetError() != GL_NO_ERROR) {
      glDeleteTextures(1, &tex);
      return 0;
    }
    return tex;
  }

  void destroyTexture(uint64_t native) override {
    const GLuint tex = GLuint(native);
    if (tex) glDeleteTextures(1, &tex);
  }

  bool writeTexture(uint64_t native, TextureFormat format, const Rect& rect, const void* data, int32_t pitch) override {
    const GLFormat gl = ToGL(format);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, GLuint(native));
    SetUnpack(pitch, format);
    glTexSubImage2D(GL_TEXTURE_2D, 0, rect.x, rect.y, rect.w, rect.h, gl.format, GL_UNSIGNED_BYTE, data);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    return glGetError() == GL_NO_ERROR;
  }

  void clearTexture(uint64_t native, const ColorF& c) override {
    GLint previous = 0;
    // The caller's render target is put back after the clear, so clearing in the middle of a frame
    // does not redirect later draws.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    if (!clearFbo_) glGenFramebuffers(1, &clearFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, clearFbo_);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, GLuint(native), 0);
    glClearColor(float(c.r), float(c.g), float(c.b), float(c.a));
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(previous));
  }

  void bindTexture(ShaderStage stage, uint32_t slot, uint64_t native) override {
    // Vertex slot 2 lands on unit 10. A pixel slot above 7 would run into the vertex range.
    glActiveTexture(GL_TEXTURE0 + (stage == ShaderStage::Vertex ? 8 : 0) + slot);
    glBindTexture(GL_TEXTURE_2D, GLuint(native));
  }

  Image readTexture(uint64_t native) override {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, GLuint(native));
    GLint w = 0, h = 0, internal = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &internal);
    if (w <= 0 || h <= 0) return {};
    Image out(w, h);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The handle carries no format, so GL is asked for it. The swizzle does not apply to
    // glGetTexImage: A8 is read as red and moved into the alpha of white pixels.
    if (internal == GL_R8) {
      std::vector<uint8_t> alpha(std::size_t(w) * h);
      glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_UNSIGNED_BYTE, alpha.data());
      for (std::size_t i = 0; i < alpha.size(); ++i) out.data()[i] = Color(255, 255, 255, alpha[i]);
    } else {
      glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    return out;
  }

 private:
  GLuint clearFbo_ = 0;
};

}  // namespace

std::unique_ptr<ITextureDevice> CreateGLTextureDevice() { return std::make_unique<GLTextureDevice>(); }

}  // namespace varnel
