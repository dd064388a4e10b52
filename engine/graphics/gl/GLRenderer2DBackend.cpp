// The 2D renderer's GPU side on GL 3.3: the GLSL programs from the shader resources, the vertex
// array for Vertex2D, the vertex and index rings, the constant block, and blend and sampler
// states built from their packed values and cached by them.
#include <epoxy/gl.h>

#include <cfloat>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Log.hpp"
#include "engine/graphics/Renderer2DBackend.hpp"
#include "engine/io/EmbeddedResources.hpp"
#include "engine/platform/Platform.hpp"

namespace varnel {

namespace {

constexpr uint32_t kVertexShaderResource = 64700;
// Indexed by pixel shader kind, in step with programs_.
constexpr uint32_t kPixelShaderResources[3] = {64800, 64802, 64804};
// Caches of device state objects are emptied when they reach this many entries.
constexpr std::size_t kCacheLimit = 1024;
constexpr uint32_t kQuadCount = 10000;

// Lets the packed states serve as keys of the unordered maps below.
template <typename State>
struct StateHasher {
  std::size_t operator()(const State& s) const { return StateHash(s); }
};

// Returns a shader that the caller must delete, or 0 after logging why.
GLuint Compile(GLenum type, uint32_t resource) {
  const EmbeddedResource* res = FindEmbeddedResource(resource);
  if (!res) {
    Log::Format(LogLevel::Error, "シェーダー \"/{}\" が見つかりません。", resource);
    return 0;
  }
  // The sources are GLSL 3.30; their version line is the platform's (GLSL ES 3.00 on WebGL 2).
  std::string_view text(reinterpret_cast<const char*>(res->data), res->size);
  // GLSL accepts a version line only at the very start, so the resource's own line is cut off, up
  // to and including its newline, before the platform's header goes in front.
  if (text.starts_with("#version")) {
    const auto end = text.find('\n');
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  const std::string_view header = GLContext::ShaderHeader();
  const GLchar* sources[2] = {header.data(), text.data()};
  // The lengths are passed because string views need not end in a zero byte.
  const GLint lengths[2] = {GLint(header.size()), GLint(text.size())};
  const GLuint shader = glCreateShader(type);
  glShaderSource(shader, 2, sources, lengths);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
    Log::Format(LogLevel::Error, "シェーダー \"/{}\" のコンパイルに失敗しました。({})", resource, std::string(log));
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// The numbers follow Direct3D 11's blend factors: 5 and 6 as source and destination give ordinary
// alpha blending. Numbers without a case, such as 12 and 13, become GL_ONE.
GLenum BlendFactor(uint8_t f) {
  switch (f) {
    case 1:
      return GL_ZERO;
    case 2:
      return GL_ONE;
    case 3:
      return GL_SRC_COLOR;
    case 4:
      return GL_ONE_MINUS_SRC_COLOR;
    case 5:
      return GL_SRC_ALPHA;
    case 6:
      return GL_ONE_MINUS_SRC_ALPHA;
    case 7:
      return GL_DST_ALPHA;
    case 8:
      return GL_ONE_MINUS_DST_ALPHA;
    case 9:
      return GL_DST_COLOR;
    case 10:
      return GL_ONE_MINUS_DST_COLOR;
    case 11:
      return GL_SRC_ALPHA_SATURATE;
    case 14:
      return GL_CONSTANT_COLOR;
    case 15:
      return GL_ONE_MINUS_CONSTANT_COLOR;
    default:
      return GL_ONE;
  }
}

// Also in Direct3D 11's numbering; 1 (add) and unknown values take the default.
GLenum BlendOp(uint8_t op) {
  switch (op) {
    case 2:
      return GL_FUNC_SUBTRACT;
    case 3:
      return GL_FUNC_REVERSE_SUBTRACT;
    case 4:
      return GL_MIN;
    case 5:
      return GL_MAX;
    default:
      return GL_FUNC_ADD;
  }
}

// Wrapping, mode 1, is reached through the default, as is any unknown mode.
GLint AddressMode(uint8_t mode) {
  switch (mode) {
    case 2:
      return GL_MIRRORED_REPEAT;
    case 3:
      return GL_CLAMP_TO_EDGE;
    case 4:
      return GL_CLAMP_TO_BORDER;
    case 5:
      return GL_CLAMP_TO_EDGE;  // mirror once: not in GL 3.3
    default:
      return GL_REPEAT;
  }
}

// A blend state already translated to GL's values, so a repeated state costs one lookup.
struct GLBlend {
  bool enable;
  GLenum srcColor, dstColor, colorOp, srcAlpha, dstAlpha, alphaOp;
};

// Draws run between beginExecute and endExecute: the caller maps and fills the rings, sets states
// and shader kinds, then calls drawIndexed. The init methods come first, with initInputLayout
// before initBuffers, because the latter records its layout in the vertex array. Every method that
// touches GL needs the context current, the destructor included.
class GLRenderer2DBackend final : public IRenderer2DBackend {
 public:
  ~GLRenderer2DBackend() override {
    for (GLuint p : programs_)
      if (p) glDeleteProgram(p);
    clearSamplers();
    // glDeleteBuffers ignores zeros, so this also works when initBuffers never ran.
    const GLuint buffers[4] = {vbo_, ibo_, quadIbo_, ubo_};
    glDeleteBuffers(4, buffers);
    if (vao_) glDeleteVertexArrays(1, &vao_);
  }

  // Builds three programs that share one vertex shader. The first failure ends the loop; programs
  // linked by then stay in programs_ for the destructor to delete.
  bool initShaders() override {
    const GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShaderResource);
    if (!vs) return false;
    bool ok = true;
    for (int kind = 0; kind < 3 && ok; ++kind) {
      const GLuint ps = Compile(GL_FRAGMENT_SHADER, kPixelShaderResources[kind]);
      if (!ps) {
        ok = false;
        break;
      }
      const GLuint program = glCreateProgram();
      glAttachShader(program, vs);
      glAttachShader(program, ps);
      glLinkProgram(program);
      // While attached, the shader is only marked for deletion and goes away with its program.
      glDeleteShader(ps);
      GLint linked = 0;
      glGetProgramiv(program, GL_LINK_STATUS, &linked);
      if (!linked) {
        glDeleteProgram(program);
        ok = false;
        break;
      }
      const GLuint block = glGetUniformBlockIndex(program, "Constants2D");
      // Binding point 0 must match the one beginExecute gives the constant buffer.
      if (block != GL_INVALID_INDEX) glUniformBlockBinding(program, block, 0);
      glUseProgram(program);
      // glUniform1i acts on the program in use, hence the glUseProgram calls around it. The
      // sampler reads texture unit 0.
      if (const GLint sampler = glGetUniformLocation(program, "texture0"); sampler >= 0) glUniform1i(sampler, 0);
      glUseProgram(0);
      programs_[kind] = program;
    }
    glDeleteShader(vs);
    return ok;
  }

  bool initInputLayout() override {
    glGenVertexArrays(1, &vao_);
    return vao_ != 0;
  }

  bool initBuffers() override {
    // Drops errors left by earlier calls, so the check at the end reports only on this method.
    while (glGetError() != GL_NO_ERROR) {
    }
    GLuint buffers[4];
    glGenBuffers(4, buffers);
    vbo_ = buffers[0];
    ibo_ = buffers[1];
    quadIbo_ = buffers[2];
    ubo_ = buffers[3];
    // The vertex array records the attribute pointers with their buffer, and the index buffer
    // binding too, so beginExecute gets them all back with one bind.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(kRingVertices) * sizeof(Vertex2D), nullptr, GL_STREAM_DRAW);
    // "POSITION", "TEXCOORD", "COLOR".
    glEnableVertexAttribArray(0);
    // Offsets 0, 8 and 16 stand for two floats, two floats and four colour bytes, with the bytes
    // scaled from 0..255 to 0..1. Vertex2D must keep this layout.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(8));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex2D), reinterpret_cast<void*>(16));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(kRingIndices) * 4, nullptr, GL_STREAM_DRAW);
    glBindVertexArray(0);

    // Indices of 10,000 quads for sprite batches (0, 1, 2, 2, 1, 3 plus 4 per quad).
    std::vector<uint32_t> quads(kQuadCount * 6);
    for (uint32_t q = 0; q < kQuadCount; ++q) {
      const uint32_t pattern[6] = {0, 1, 2, 2, 1, 3};
      for (int i = 0; i < 6; ++i) quads[q * 6 + i] = q * 4 + pattern[i];
    }
    glBindBuffer(GL_COPY_WRITE_BUFFER, quadIbo_);
    glBufferData(GL_COPY_WRITE_BUFFER, GLsizeiptr(quads.size() * 4), quads.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_UNIFORM_BUFFER, ubo_);
    // 32 bytes hold the eight floats that setConstants writes.
    glBufferData(GL_UNIFORM_BUFFER, 32, nullptr, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_UNIFORM_BUFFER, 0);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return glGetError() == GL_NO_ERROR;
  }

  void beginExecute() override {
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, ubo_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    // Must agree with the glUseProgram(0) below: a stale value could make drawIndexed skip a
    // program switch it needs.
    currentProgram_ = 0;
    glUseProgram(0);
  }

  void endExecute() override {
    glBindVertexArray(0);
    glUseProgram(0);
    // A bound sampler overrides a texture's own filter and wrap settings, so none may stay behind
    // for other GL code. The 16 units cover eight for each shader stage.
    for (GLuint unit = 0; unit < 16; ++unit) glBindSampler(unit, 0);
  }

  // Takes its range in vertices and turns it into bytes for map; mapIndices does the same with 4
  // bytes per index.
  Vertex2D* mapVertices(uint32_t first, uint32_t count, bool discard) override {
    return static_cast<Vertex2D*>(map(GL_ARRAY_BUFFER, first * sizeof(Vertex2D), count * sizeof(Vertex2D), discard));
  }
  void unmapVertices() override { glUnmapBuffer(GL_ARRAY_BUFFER); }
  uint32_t* mapIndices(uint32_t first, uint32_t count, bool discard) override {
    return static_cast<uint32_t*>(map(GL_ELEMENT_ARRAY_BUFFER, first * 4, count * 4, discard));
  }
  void unmapIndices() override { glUnmapBuffer(GL_ELEMENT_ARRAY_BUFFER); }

  void setConstants(const float (&block)[8]) override {
    glBindBuffer(GL_UNIFORM_BUFFER, ubo_);
    glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof(block), block);
    glBindBuffer(GL_UNIFORM_BUFFER, 0);
  }

  // Translates a state on first use and then takes it from the cache. With blending off the
  // factors are left as they are, since GL ignores them until a later state enables blending and
  // sets its own.
  void setBlendState(const BlendState& state) override {
    auto it = blends_.find(state);
    if (it == blends_.end()) {
      const GLBlend b{state.enable(),           BlendFactor(state.srcColor()), BlendFactor(state.dstColor()),
                      BlendOp(state.colorOp()), BlendFactor(state.srcAlpha()), BlendFactor(state.dstAlpha()),
                      BlendOp(state.alphaOp())};
      it = blends_.emplace(state, b).first;
    }
    const GLBlend& b = it->second;
    if (!b.enable) {
      glDisable(GL_BLEND);
      return;
    }
    glEnable(GL_BLEND);
    glBlendFuncSeparate(b.srcColor, b.dstColor, b.srcAlpha, b.dstAlpha);
    glBlendEquationSeparate(b.colorOp, b.alphaOp);
  }

  void setRasterizerState(const RasterizerState& state) override {
    // Bits 0-1 hold the fill mode, bits 2-3 the cull mode and bit 4 the front winding. A packed
    // value of 15 gives fill 3 and cull 3 with bit 4 clear: filled triangles, back faces culled,
    // clockwise in front.
    const uint32_t fill = state.packed & 3, cull = (state.packed >> 2) & 3;
    glPolygonMode(GL_FRONT_AND_BACK, fill == 2 ? GL_LINE : GL_FILL);
    if (cull == 2 || cull == 3) {
      glEnable(GL_CULL_FACE);
      glCullFace(cull == 2 ? GL_FRONT : GL_BACK);
      // The projection flips y, so the winding Direct3D calls clockwise arrives here clockwise too.
      glFrontFace((state.packed >> 4) & 1 ? GL_CCW : GL_CW);
    } else {
      glDisable(GL_CULL_FACE);
    }
  }

  // Depth and stencil are not used by the 2D path: the targets have no depth buffer.
  void setDepthStencilState(const DepthStencilState&, uint32_t) override {}

  // An empty rectangle turns clipping off; it does not hide everything.
  void setScissorRect(const ScissorRect& r) override {
    if (r.w <= 0 || r.h <= 0) {
      glDisable(GL_SCISSOR_TEST);
      return;
    }
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glEnable(GL_SCISSOR_TEST);
    // GL counts y from the bottom. In a viewport 480 high, a rectangle at y 10 with height 100
    // starts at 480 - 110 = 370.
    glScissor(r.x, viewport[3] - (r.y + r.h), r.w, r.h);
  }

  void setSamplerState(ShaderStage stage, uint32_t slot, const SamplerState& state) override {
    auto it = samplers_.find(state);
    if (it == samplers_.end()) {
      // Emptied before the insertion, so the new sampler is not deleted along with the old ones.
      if (samplers_.size() >= kCacheLimit) clearSamplers();
      it = samplers_.emplace(state, createSampler(state)).first;
    }
    // Pixel slots use units 0-7 and vertex slots start at 8, so a slot must stay below 8 to keep
    // the stages apart.
    glBindSampler((stage == ShaderStage::Vertex ? 8 : 0) + slot, it->second);
  }

  // The kinds are only stored here; drawIndexed picks the program from them.
  void setVertexShader(uint32_t kind) override { vertexKind_ = kind; }
  void setPixelShader(uint32_t kind) override { pixelKind_ = kind; }

  void drawIndexed(uint32_t count, uint32_t start, uint32_t base) override {
    // "None" selections execute as nothing.
    if (vertexKind_ != 0 || pixelKind_ > 2) return;
    const GLuint program = programs_[pixelKind_];
    if (program != currentProgram_) {
      glUseProgram(program);
      currentProgram_ = program;
    }
    // start counts indices, so 6 becomes byte offset 24. base is added to each index read: with
    // base 100, index 2 fetches vertex 102.
    glDrawElementsBaseVertex(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT,
                             reinterpret_cast<void*>(std::uintptr_t(start) * 4), GLint(base));
  }

 private:
  // With discard GL may hand out fresh storage, so older draws keep their data. Without it nothing
  // waits for the GPU, and the caller must write only to ranges that no pending draw reads.
  // Binding the index buffer changes the bound vertex array, so beginExecute must have run. The
  // result is null if mapping fails.
  void* map(GLenum target, std::size_t offset, std::size_t size, bool discard) {
    glBindBuffer(target, target == GL_ARRAY_BUFFER ? vbo_ : ibo_);
    const GLbitfield access = GL_MAP_WRITE_BIT | (discard ? GL_MAP_INVALIDATE_BUFFER_BIT : GL_MAP_UNSYNCHRONIZED_BIT);
    return glMapBufferRange(target, GLintptr(offset), GLsizeiptr(size), access);
  }

  GLuint createSampler(const SamplerState& s) {
    GLuint sampler = 0;
    glGenSamplers(1, &sampler);
    const uint8_t filter = s.filter();
    // Each filter bit chooses linear over nearest for one case: 0x15 sets all three, while 0x14
    // leaves mipmaps at nearest and gives GL_LINEAR_MIPMAP_NEAREST. Anisotropic filtering makes
    // all of them linear.
    const bool mipLinear = filter & 0x01, magLinear = filter & 0x04, minLinear = filter & 0x10;
    const bool anisotropic = filter & 0x40, comparison = filter & 0x80;
    const GLint minFilter = anisotropic || minLinear
                                ? (anisotropic || mipLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST)
                                : (mipLinear ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, minFilter);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, anisotropic || magLinear ? GL_LINEAR : GL_NEAREST);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, AddressMode(s.addressU()));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, AddressMode(s.addressV()));
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, AddressMode(s.addressW()));
    // The lowest byte is red and the highest alpha: 0xFF0000FF gives opaque red.
    const float border[4] = {float(s.border & 0xFF) / 255.0f, float((s.border >> 8) & 0xFF) / 255.0f,
                             float((s.border >> 16) & 0xFF) / 255.0f, float(s.border >> 24) / 255.0f};
    glSamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, border);
    glSamplerParameterf(sampler, GL_TEXTURE_MIN_LOD, comparison ? -FLT_MAX : 0.0f);
    glSamplerParameterf(sampler, GL_TEXTURE_MAX_LOD, FLT_MAX);
    if (comparison) {
      glSamplerParameteri(sampler, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
      glSamplerParameteri(sampler, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    }
    // Anisotropy is an extension in GL 3.3, so it is set only where present, and never below 1,
    // which GL would reject.
    if (anisotropic && epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic"))
      glSamplerParameterf(sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT, float(std::max<uint8_t>(1, s.maxAnisotropy())));
    return sampler;
  }

  void clearSamplers() {
    for (auto& [state, sampler] : samplers_) glDeleteSamplers(1, &sampler);
    samplers_.clear();
  }

  GLuint programs_[3] = {};
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0, quadIbo_ = 0, ubo_ = 0;
  GLuint currentProgram_ = 0;
  // These starting kinds match no program, so nothing is drawn until both shaders have been
  // chosen.
  uint32_t vertexKind_ = 2, pixelKind_ = 4;
  std::unordered_map<SamplerState, GLuint, StateHasher<SamplerState>> samplers_;
  std::unordered_map<BlendState, GLBlend, StateHasher<BlendState>> blends_;
};

}  // namespace

// Construction makes no GL objects; they come with the init calls.
std::unique_ptr<IRenderer2DBackend> CreateGLRenderer2DBackend() { return std::make_unique<GLRenderer2DBackend>(); }

}  // namespace varnel
