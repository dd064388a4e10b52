// The browser build's stand-in for libepoxy. WebGL 2 is OpenGL ES 3.0, whose functions
// Emscripten links directly, less a few the engine's GL 3.3 code uses; those are provided here
// in terms of what WebGL 2 has, so that the engine's GL code compiles unchanged:
//   - buffers are not mapped: a mapping is a copy in memory, sent with glBufferSubData when it
//     is unmapped (read mappings are filled with glGetBufferSubData);
//   - glDrawElementsBaseVertex points the bound vertex attributes `base` vertices further on
//     for the draw, and back afterwards;
//   - no texture swizzle: one-channel (A8) textures are ALPHA textures, which sample as
//     (0, 0, 0, a) just as the swizzled R8 texture does on the desktop;
//   - no border colour (clamping to the edge instead), no polygon mode (always filled), no
//     texture read-back by level (a framebuffer and glReadPixels instead).
#pragma once

#include <GLES3/gl3.h>
// The extensions' names (anisotropic filtering) after the core ones.
#include <GLES2/gl2ext.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

// WebGL 2's getBufferSubData, which Emscripten provides without declaring it in this header.
extern "C" void glGetBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, void* data);

inline bool epoxy_has_gl_extension(const char* name) {
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const char* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (!e) continue;
    // WebGL names its extensions without the "GL_" prefix.
    if (std::strcmp(e, name) == 0 || (std::strncmp(name, "GL_", 3) == 0 && std::strcmp(e, name + 3) == 0)) return true;
  }
  return false;
}

namespace varnel::webgl {

struct Mapping {
  std::vector<uint8_t> bytes;
  GLintptr offset = 0;
  bool write = false;
};
inline std::map<GLenum, Mapping>& Mappings() {
  static std::map<GLenum, Mapping> mappings;
  return mappings;
}

inline void* MapBufferRange(GLenum target, GLintptr offset, GLsizeiptr length, GLbitfield access) {
  Mapping& m = Mappings()[target];
  m.bytes.resize(static_cast<std::size_t>(length));
  m.offset = offset;
  m.write = (access & GL_MAP_WRITE_BIT) != 0;
  if (access & GL_MAP_READ_BIT) glGetBufferSubData(target, offset, length, m.bytes.data());
  return m.bytes.data();
}

inline GLboolean UnmapBuffer(GLenum target) {
  Mapping& m = Mappings()[target];
  if (m.write && !m.bytes.empty())
    glBufferSubData(target, m.offset, static_cast<GLsizeiptr>(m.bytes.size()), m.bytes.data());
  m.bytes.clear();
  return GL_TRUE;
}

constexpr GLuint kAttributes = 8;

inline void PointAttributes(GLint base, bool forward) {
  GLint previous = 0;
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &previous);
  for (GLuint i = 0; i < kAttributes; ++i) {
    GLint enabled = 0;
    glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    if (!enabled) continue;
    GLint buffer = 0, size = 0, type = 0, normalized = 0, stride = 0, integer = 0;
    glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
    glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_SIZE, &size);
    glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_TYPE, &type);
    glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &normalized);
    glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &stride);
    glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_INTEGER, &integer);
    void* pointer = nullptr;
    glGetVertexAttribPointerv(i, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
    const std::intptr_t step = static_cast<std::intptr_t>(base) * stride;
    const std::intptr_t moved = reinterpret_cast<std::intptr_t>(pointer) + (forward ? step : -step);
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(buffer));
    if (integer)
      glVertexAttribIPointer(i, size, static_cast<GLenum>(type), stride, reinterpret_cast<void*>(moved));
    else
      glVertexAttribPointer(i, size, static_cast<GLenum>(type), normalized ? GL_TRUE : GL_FALSE, stride,
                            reinterpret_cast<void*>(moved));
  }
  glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(previous));
}

inline void DrawElementsBaseVertex(GLenum mode, GLsizei count, GLenum type, const void* indices, GLint base) {
  if (base != 0) PointAttributes(base, true);
  glDrawElements(mode, count, type, indices);
  if (base != 0) PointAttributes(base, false);
}

// Level 0's size and format of every texture made here, for the read-back.
struct TextureInfo {
  GLsizei width = 0, height = 0;
  GLint internal = 0;
};
inline std::map<GLuint, TextureInfo>& Textures() {
  static std::map<GLuint, TextureInfo> textures;
  return textures;
}
inline GLuint BoundTexture() {
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  return static_cast<GLuint>(bound);
}

inline void TexImage2D(GLenum target, GLint level, GLint internal, GLsizei width, GLsizei height, GLint border,
                       GLenum format, GLenum type, const void* pixels) {
  glTexImage2D(target, level, internal, width, height, border, format, type, pixels);
  if (target == GL_TEXTURE_2D && level == 0) Textures()[BoundTexture()] = {width, height, internal};
}

inline void DeleteTextures(GLsizei n, const GLuint* textures) {
  for (GLsizei i = 0; i < n; ++i) Textures().erase(textures[i]);
  glDeleteTextures(n, textures);
}

inline void GetTexLevelParameteriv(GLenum, GLint, GLenum pname, GLint* value) {
  const auto it = Textures().find(BoundTexture());
  const TextureInfo info = it == Textures().end() ? TextureInfo{} : it->second;
  if (pname == 0x1000)
    *value = info.width;  // GL_TEXTURE_WIDTH
  else if (pname == 0x1001)
    *value = info.height;  // GL_TEXTURE_HEIGHT
  else
    *value = info.internal;
}

// Reads level 0 of the bound texture through a framebuffer (RGBA only: ALPHA textures cannot be
// attached; their read-back gives zeros).
inline void GetTexImage(GLenum, GLint, GLenum format, GLenum type, void* pixels) {
  const GLuint texture = BoundTexture();
  const auto it = Textures().find(texture);
  if (it == Textures().end() || format != GL_RGBA) return;
  GLint previous = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
  GLuint fbo = 0;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  glReadPixels(0, 0, it->second.width, it->second.height, format, type, pixels);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
  glDeleteFramebuffers(1, &fbo);
}

constexpr GLenum kSwizzleRgba = 0x8E46;
constexpr GLenum kBorderColor = 0x1004;

inline void TexParameteriv(GLenum target, GLenum pname, const GLint* values) {
  if (pname == kSwizzleRgba) return;
  glTexParameteriv(target, pname, values);
}

inline void SamplerParameterfv(GLuint sampler, GLenum pname, const GLfloat* values) {
  if (pname == kBorderColor) return;
  glSamplerParameterfv(sampler, pname, values);
}

}  // namespace varnel::webgl

#define glMapBufferRange varnel::webgl::MapBufferRange
#define glUnmapBuffer varnel::webgl::UnmapBuffer
#define glDrawElementsBaseVertex varnel::webgl::DrawElementsBaseVertex
#define glTexImage2D varnel::webgl::TexImage2D
#define glDeleteTextures varnel::webgl::DeleteTextures
#define glGetTexLevelParameteriv varnel::webgl::GetTexLevelParameteriv
#define glGetTexImage varnel::webgl::GetTexImage
#define glTexParameteriv varnel::webgl::TexParameteriv
#define glSamplerParameterfv varnel::webgl::SamplerParameterfv
#define glPolygonMode(face, mode) ((void)(face), (void)(mode))
#define GL_TEXTURE_SWIZZLE_RGBA 0x8E46
#define GL_TEXTURE_BORDER_COLOR 0x1004
#define GL_TEXTURE_WIDTH 0x1000
#define GL_TEXTURE_HEIGHT 0x1001
#define GL_TEXTURE_INTERNAL_FORMAT 0x1003
#define GL_CLAMP_TO_BORDER GL_CLAMP_TO_EDGE
#define GL_LINE 0x1B01
#define GL_FILL 0x1B02
// One-channel textures as ALPHA (see above).
#undef GL_R8
#define GL_R8 GL_ALPHA
#undef GL_RED
#define GL_RED GL_ALPHA
