// The 2D batch renderer: reserving batch space, recording commands with state filtering and
// draw merging, and executing the list once per frame through the backend.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.hpp"
#include "engine/core/Profiler.hpp"
#include "engine/core/VarnelEngine.hpp"
#include "engine/graphics/Renderer2DService.hpp"
#include "engine/graphics/TextureManager.hpp"
#include "engine/io/FileArchive.hpp"

namespace varnel {

using Kind = Renderer2DCommandKind;

namespace {
// The same bits under another type of the same size (std::bit_cast, which not every standard
// library this engine is built with has).
template <typename To, typename From>
To BitCast(const From& from) {
  // Commands carry their arguments as 32-bit words, so floats travel through here in both
  // directions. Copying the bytes avoids the undefined behaviour of reading a float through an
  // integer pointer.
  static_assert(sizeof(To) == sizeof(From));
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}
}  // namespace

float Renderer2DCommand::floatAt(int i) const { return BitCast<float>(payload[std::size_t(i)]); }

// ---- the CPU batch ------------------------------------------------------------------------------

Renderer2DBatch::Renderer2DBatch() : vertices_(kInitialVertices), indices_(kInitialIndices) { reset(); }

// The vectors keep the capacity they have grown to. One segment at (0, 0) has to exist from the
// start, because the first NextBatch of a fresh list uploads it before anything is drawn.
void Renderer2DBatch::reset() {
  vertexPos_ = indexPos_ = 0;
  segmentVertices_ = segmentIndices_ = 0;
  segments_.assign(1, Segment{0, 0});
}

// The returned pointers lead straight into the vectors, so they hold only until the next reserve,
// which may reallocate. Fill them before reserving again.
std::optional<Renderer2DBatch::Reservation> Renderer2DBatch::reserve(uint32_t n, uint32_t m) {
  if (std::size_t(vertexPos_) + n > vertices_.size()) {
    // The refusal comes before any member changes, so a failed reservation leaves the batch as it
    // was and the caller simply skips its draw.
    if (std::size_t(vertexPos_) + n > kMaxVertices) return std::nullopt;
    std::size_t capacity = vertices_.size();
    while (capacity < std::size_t(vertexPos_) + n) capacity *= 2;
    vertices_.resize(capacity);
  }
  if (std::size_t(indexPos_) + m > indices_.size()) {
    std::size_t capacity = indices_.size();
    while (capacity < std::size_t(indexPos_) + m) capacity *= 2;
    indices_.resize(capacity);
  }
  bool newSegment = false;
  // The split happens before the reservation that would overflow the segment, so one primitive's
  // vertices and indices stay together in one segment.
  if (segmentVertices_ + n > kSegmentVertices || segmentIndices_ + m > kSegmentIndices) {
    segments_.push_back({vertexPos_, indexPos_});
    segmentVertices_ = segmentIndices_ = 0;
    newSegment = true;
  }
  // The base is the vertex count already in the segment, not in the whole batch: after two
  // rectangles it is 8, and the third writes indices 8 to 11. It must be read before the counters
  // below advance.
  Reservation r{vertices_.data() + vertexPos_, indices_.data() + indexPos_, segmentVertices_, newSegment};
  vertexPos_ += n;
  indexPos_ += m;
  segmentVertices_ += n;
  segmentIndices_ += m;
  return r;
}

std::span<const Vertex2D> Renderer2DBatch::segmentVertices(std::size_t i) const {
  const uint32_t begin = segments_[i].vertexStart;
  // A segment stores only its start. Its end is the next segment's start or, for the last one, the
  // current fill position.
  const uint32_t end = i + 1 < segments_.size() ? segments_[i + 1].vertexStart : vertexPos_;
  return {vertices_.data() + begin, end - begin};
}

std::span<const uint32_t> Renderer2DBatch::segmentIndices(std::size_t i) const {
  const uint32_t begin = segments_[i].indexStart;
  const uint32_t end = i + 1 < segments_.size() ? segments_[i + 1].indexStart : indexPos_;
  return {indices_.data() + begin, end - begin};
}

// ---- recording ----------------------------------------------------------------------------------

CD3D11Renderer2D::CD3D11Renderer2D() {
  // The samplers must be set first, because writeFreshList copies the members into commands.
  psSamplers_.fill(SamplerState::Default2D);
  vsSamplers_.fill(SamplerState::Default2D);
  writeFreshList();
}

CD3D11Renderer2D::~CD3D11Renderer2D() = default;

void CD3D11Renderer2D::push(Kind kind, std::initializer_list<uint32_t> words) {
  Renderer2DCommand c;
  c.kind = kind;
  // The copy checks no bounds, so a command's words must fit the payload.
  std::copy(words.begin(), words.end(), c.payload.begin());
  commands_.push_back(c);
}

// Rebuilds the opening of a list from the members, so that the backend receives every state once
// per list. Transform, depth, blend, rasterizer, scissor and samplers carry over from the previous
// list, while textures and shaders start over.
void CD3D11Renderer2D::writeFreshList() {
  commands_.clear();
  push(Kind::Null);
  Renderer2DCommand t;
  t.kind = Kind::SetTransform;
  for (int i = 0; i < 6; ++i) t.payload[std::size_t(i)] = BitCast<uint32_t>(transform_[std::size_t(i)]);
  commands_.push_back(t);
  push(Kind::SetDepth, {depth_});
  push(Kind::SetBlendState, {blend_.packed});
  push(Kind::SetRasterizerState, {rasterizer_.packed, uint32_t(rasterizer_.depthBias)});
  push(Kind::SetDepthStencilState, {depthStencil_.packed, depthStencil_.stencil});
  push(Kind::SetStencilReference, {stencilReference_});
  push(Kind::SetScissorRect, {uint32_t(scissor_.x), uint32_t(scissor_.y), uint32_t(scissor_.w), uint32_t(scissor_.h)});
  for (uint32_t slot = 0; slot < 8; ++slot)
    push(Kind::SetPSSampler, {psSamplers_[slot].desc, psSamplers_[slot].border, slot});
  for (uint32_t slot = 0; slot < 8; ++slot)
    push(Kind::SetVSSampler, {vsSamplers_[slot].desc, vsSamplers_[slot].border, slot});
  for (uint32_t slot = 0; slot < 8; ++slot) push(Kind::SetPSTexture, {0, slot});
  for (uint32_t slot = 0; slot < 8; ++slot) push(Kind::SetVSTexture, {0, slot});
  // Matches the zero ids just recorded, so the first textured draw of the list records its binding
  // again and takes a reference in held_.
  psTextures_.fill(0);
  // Neither value is one that a built-in draw asks for (vertex shader 0, pixel kinds 0 to 2), so
  // the first draw records both shaders.
  vertexShader_ = 2;
  pixelShader_ = 4;
  push(Kind::SetVS, {vertexShader_});
  push(Kind::SetPS, {pixelShader_});
  // Uploads segment 0 ahead of the first draw. It also leaves a command other than Draw at the
  // end, so recordDraw can look at the last command of a fresh list and finds nothing to merge
  // with.
  push(Kind::NextBatch);
}

void CD3D11Renderer2D::resetCommands() {
  writeFreshList();
  // Commands, batch and held textures have to be cleared together: a Draw means nothing without
  // its indices, and held_ is what keeps the recorded texture ids alive.
  batch_.reset();
  held_.clear();
}

const std::array<SamplerState, 8>& CD3D11Renderer2D::getSamplerStates(ShaderStage stage) const {
  return stage == ShaderStage::Pixel ? psSamplers_ : vsSamplers_;
}

void CD3D11Renderer2D::setSamplerState(ShaderStage stage, uint32_t slot, const SamplerState& state) {
  if (slot >= 8) return;
  auto& current = stage == ShaderStage::Pixel ? psSamplers_ : vsSamplers_;
  // An unchanged state records nothing, which also leaves a preceding Draw last in the list, so
  // that the next one can still merge into it.
  if (current[slot] == state) return;
  current[slot] = state;
  push(stage == ShaderStage::Pixel ? Kind::SetPSSampler : Kind::SetVSSampler, {state.desc, state.border, slot});
}

void CD3D11Renderer2D::setTransform(const std::array<float, 6>& m) {
  // The comparison is exact, so even a tiny difference records a command and ends the current run
  // of merged draws.
  if (m == transform_) return;
  transform_ = m;
  // The larger of the two axis scales: what circle tessellation has to resolve.
  maxScaling_ = std::max(std::hypot(m[0], m[1]), std::hypot(m[2], m[3]));
  Renderer2DCommand t;
  t.kind = Kind::SetTransform;
  for (int i = 0; i < 6; ++i) t.payload[std::size_t(i)] = BitCast<uint32_t>(m[std::size_t(i)]);
  commands_.push_back(t);
}

void CD3D11Renderer2D::setBlendState(const BlendState& state) {
  if (state == blend_) return;
  blend_ = state;
  push(Kind::SetBlendState, {state.packed});
}

std::optional<Renderer2DBatch::Reservation> CD3D11Renderer2D::reserve(uint32_t n, uint32_t m) {
  auto r = batch_.reserve(n, m);
  // Recorded between the reservation and its draw, so the new segment is uploaded before it is
  // drawn from. A Draw cannot merge across it, since the last command is then NextBatch.
  if (r && r->newSegment) push(Kind::NextBatch);
  return r;
}

// Call this after reserve and with the index count just reserved. A Draw stores no start position,
// so its place in the index buffer follows from the order and the counts of the draws before it. A
// null texture leaves slot 0 as it is, so shapes drawn between two uses of one texture cause no
// second binding.
void CD3D11Renderer2D::recordDraw(uint32_t indexCount, uint32_t pixelKind, const Texture* texture) {
  if (texture && psTextures_[0] != texture->id()) {
    psTextures_[0] = texture->id();
    push(Kind::SetPSTexture, {texture->id(), 0});
    // The game may drop its last handle before the frame ends; the draw still needs the texture.
    held_.push_back(*texture);
  }
  bool changed = false;
  if (vertexShader_ != 0) {
    vertexShader_ = 0;
    push(Kind::SetVS, {0});
    changed = true;
  }
  if (pixelShader_ != pixelKind) {
    pixelShader_ = pixelKind;
    push(Kind::SetPS, {pixelKind});
    changed = true;
  }
  // Indices of consecutive reservations lie next to each other, so adding the counts draws the
  // same triangles: two rectangles become one Draw of 12. A texture change needs no flag, because
  // the SetPSTexture it pushed is already the last command.
  if (!changed && commands_.back().kind == Kind::Draw) {
    commands_.back().payload[0] += indexCount;
    return;
  }
  push(Kind::Draw, {indexCount});
}

namespace {
void QuadIndices(uint32_t* out, uint32_t base) {
  // Expects the corners as top-left, top-right, bottom-left, bottom-right. The two triangles share
  // the edge between corners 1 and 2 and wind the same way.
  const uint32_t q[6] = {0, 1, 2, 2, 1, 3};
  for (int i = 0; i < 6; ++i) out[i] = base + q[i];
}
uint32_t TexturedKind(const Texture& t) {
  // Alpha-only textures get their own pixel kind, so switching between them and colour textures
  // records a shader change and starts a new Draw.
  return uint32_t(t.format() == TextureFormat::A8_Unorm ? PixelKind::AlphaTexture : PixelKind::Textured);
}
}  // namespace

void CD3D11Renderer2D::addRect(const FloatRect& r, const Color& color) {
  auto res = reserve(4, 6);
  // When the batch is full the shape is dropped without a message; the other add methods do the
  // same.
  if (!res) return;
  Vertex2D* v = res->vertices;
  v[0] = {r.left, r.top, 0, 0, color};
  v[1] = {r.right, r.top, 0, 0, color};
  v[2] = {r.left, r.bottom, 0, 0, color};
  v[3] = {r.right, r.bottom, 0, 0, color};
  QuadIndices(res->indices, res->base);
  recordDraw(6, uint32_t(PixelKind::Shape), nullptr);
}

void CD3D11Renderer2D::addRectFrame(const FloatRect& r, float t, const Color& color) {
  auto res = reserve(8, 24);
  if (!res) return;
  Vertex2D* v = res->vertices;
  // Even vertices are outer corners and odd ones inner, in the order top-left, bottom-left,
  // top-right, bottom-right. The thickness grows outwards from r.
  v[0] = {r.left - t, r.top - t, 0, 0, color};
  v[1] = {r.left, r.top, 0, 0, color};
  v[2] = {r.left - t, r.bottom + t, 0, 0, color};
  v[3] = {r.left, r.bottom, 0, 0, color};
  v[4] = {r.right + t, r.top - t, 0, 0, color};
  v[5] = {r.right, r.top, 0, 0, color};
  v[6] = {r.right + t, r.bottom + t, 0, 0, color};
  v[7] = {r.right, r.bottom, 0, 0, color};
  // Two triangles per side: left, top, right, bottom. The sides meet along the diagonal between an
  // outer and an inner corner, so they do not overlap and a translucent colour is not blended
  // twice at the corners.
  static constexpr uint32_t kFrame[24] = {0, 1, 2, 3, 2, 1, 0, 4, 1, 5, 1, 4, 5, 4, 7, 6, 7, 4, 3, 7, 2, 6, 2, 7};
  for (int i = 0; i < 24; ++i) res->indices[i] = res->base + kFrame[i];
  recordDraw(24, uint32_t(PixelKind::Shape), nullptr);
}

void CD3D11Renderer2D::addLine(Vec2 b, Vec2 e, double thickness, const Color (&colors)[2]) {
  const double len = std::hypot(e.x - b.x, e.y - b.y);
  // Without a length there is no direction to divide by, so a line whose ends coincide draws
  // nothing, not even a dot.
  if (len == 0) return;
  const double h = thickness / 2;
  // d runs along the line and n across it, both half the thickness long, so each end reaches past
  // its point by half the thickness. From (0, 0) to (10, 0) at thickness 2, d is (1, 0), n is (0,
  // -1), and the quad spans (-1, -1) to (11, 1).
  const Vec2 d((e.x - b.x) / len * h, (e.y - b.y) / len * h);
  const Vec2 n(d.y, -d.x);
  auto res = reserve(4, 6);
  if (!res) return;
  Vertex2D* v = res->vertices;
  const Vec2 p[4] = {b + n - d, b - n - d, e + n + d, e - n + d};
  // i / 2 gives the first colour to the two corners at the start and the second to the two at the
  // end, so the colour blends along the line.
  for (int i = 0; i < 4; ++i) v[i] = {float(p[i].x), float(p[i].y), 0, 0, colors[i / 2]};
  QuadIndices(res->indices, res->base);
  recordDraw(6, uint32_t(PixelKind::Shape), nullptr);
}

void CD3D11Renderer2D::addPolygon(std::span<const Vec2> vertices, std::span<const uint32_t> indices, Vec2 offset,
                                  const Color& color) {
  auto res = reserve(uint32_t(vertices.size()), uint32_t(indices.size()));
  if (!res) return;
  for (std::size_t i = 0; i < vertices.size(); ++i)
    res->vertices[i] = {float(vertices[i].x + offset.x), float(vertices[i].y + offset.y), 0, 0, color};
  // The caller's indices count from the polygon's own first vertex; adding the base moves them to
  // its place in the segment.
  for (std::size_t i = 0; i < indices.size(); ++i) res->indices[i] = res->base + indices[i];
  recordDraw(uint32_t(indices.size()), uint32_t(PixelKind::Shape), nullptr);
}

void CD3D11Renderer2D::addPolygon(std::span<const Vec2> vertices, std::span<const Color> colors,
                                  std::span<const uint32_t> indices, Vec2 offset) {
  auto res = reserve(uint32_t(vertices.size()), uint32_t(indices.size()));
  if (!res) return;
  // A colour list shorter than the vertex list is allowed: the remaining vertices become white.
  for (std::size_t i = 0; i < vertices.size(); ++i)
    res->vertices[i] = {float(vertices[i].x + offset.x), float(vertices[i].y + offset.y), 0, 0,
                        i < colors.size() ? colors[i] : Color(255, 255, 255)};
  for (std::size_t i = 0; i < indices.size(); ++i) res->indices[i] = res->base + indices[i];
  recordDraw(uint32_t(indices.size()), uint32_t(PixelKind::Shape), nullptr);
}

void CD3D11Renderer2D::addTexturedVertices(const Texture& texture, std::span<const Vertex2D> vertices,
                                           std::span<const uint32_t> indices) {
  auto res = reserve(uint32_t(vertices.size()), uint32_t(indices.size()));
  if (!res) return;
  // Positions are taken as given, with no offset parameter as in addPolygon, so the caller
  // supplies them already placed.
  std::copy(vertices.begin(), vertices.end(), res->vertices);
  for (std::size_t i = 0; i < indices.size(); ++i) res->indices[i] = res->base + indices[i];
  recordDraw(uint32_t(indices.size()), TexturedKind(texture), &texture);
}

void CD3D11Renderer2D::addTexturedQuad(const Texture& texture, const FloatRect& r, const FloatRect& uv,
                                       const Color& color) {
  auto res = reserve(4, 6);
  if (!res) return;
  Vertex2D* v = res->vertices;
  // The texture coordinates are paired with the corners by name, so passing uv with left and right
  // exchanged mirrors the picture.
  v[0] = {r.left, r.top, uv.left, uv.top, color};
  v[1] = {r.right, r.top, uv.right, uv.top, color};
  v[2] = {r.left, r.bottom, uv.left, uv.bottom, color};
  v[3] = {r.right, r.bottom, uv.right, uv.bottom, color};
  QuadIndices(res->indices, res->base);
  recordDraw(6, TexturedKind(texture), &texture);
}

// ---- execution ----------------------------------------------------------------------------------

void CD3D11Renderer2D::setTargetSize(int32_t width, int32_t height) {
  // At least 1 on each side, since applyConstants divides by both.
  targetWidth_ = std::max(1, width);
  targetHeight_ = std::max(1, height);
}

void CD3D11Renderer2D::applyConstants() {
  // Maps pixels to clip space: at width 800, x = 0 becomes -1 and x = 800 becomes 1. The negative
  // y scale turns the downward axis over, so y = 0 lands at the top, +1.
  const float sx = 2.0f / float(targetWidth_), sy = -2.0f / float(targetHeight_);
  const auto& m = transform_;
  // The transform and the projection are folded into one block. The translation is scaled like the
  // axes and then shifted by -1 and +1, and the depth is divided down from a 16-bit range.
  const float block[8] = {m[0] * sx, m[1] * sy, m[4] * sx - 1.0f,         m[5] * sy + 1.0f,
                          m[2] * sx, m[3] * sy, float(depth_) / 65535.0f, 1.0f};
  backend_->setConstants(block);
}

// Appends one segment to the backend's ring buffers and reports where it landed. When a segment
// does not fit behind what is already there, that buffer is discarded and filled from 0 again;
// vertices and indices wrap independently of each other.
void CD3D11Renderer2D::uploadSegment(std::size_t segment, uint32_t& baseVertex, uint32_t& startIndex) {
  const auto vertices = batch_.segmentVertices(segment);
  const auto indices = batch_.segmentIndices(segment);
  const uint32_t n = uint32_t(vertices.size()), m = uint32_t(indices.size());
  const bool discardIndices = indexFill_ + m > IRenderer2DBackend::kRingIndices;
  if (discardIndices) indexFill_ = 0;
  const bool discardVertices = vertexFill_ + n > IRenderer2DBackend::kRingVertices;
  if (discardVertices) vertexFill_ = 0;
  uint32_t* ip = m ? backend_->mapIndices(indexFill_, m, discardIndices) : nullptr;
  Vertex2D* vp = n ? backend_->mapVertices(vertexFill_, n, discardVertices) : nullptr;
  if ((m && !ip) || (n && !vp)) {
    // Either map can fail by itself, so the one that succeeded is released before leaving.
    if (ip) backend_->unmapIndices();
    if (vp) backend_->unmapVertices();
    baseVertex = startIndex = 0;
    return;
  }
  if (m) {
    std::memcpy(ip, indices.data(), indices.size_bytes());
    backend_->unmapIndices();
  }
  if (n) {
    std::memcpy(vp, vertices.data(), vertices.size_bytes());
    backend_->unmapVertices();
  }
  // The segment's indices count from its own first vertex, so baseVertex alone moves them to their
  // place in the ring and the indices are copied unchanged. Both offsets are taken before the fill
  // positions move on.
  startIndex = indexFill_;
  baseVertex = vertexFill_;
  indexFill_ += m;
  vertexFill_ += n;
}

void CD3D11Renderer2D::flush() {
  // Counts even when there is no backend. getShadowDisc uses this number as its clock for finding
  // the least recently used disc.
  ++frame_;
  if (!backend_) return;
  auto* textures = VarnelEngine::GetTexture();
  backend_->beginExecute();
  std::size_t segment = 0;
  uint32_t baseVertex = 0, startIndex = 0, draws = 0;
  for (const Renderer2DCommand& c : commands_) {
    const auto& p = c.payload;
    switch (c.kind) {
      case Kind::NextBatch:
        // A fresh list has one NextBatch and reserve adds one per new segment, so the nth
        // NextBatch belongs to the nth segment.
        if (segment < batch_.segmentCount()) uploadSegment(segment++, baseVertex, startIndex);
        break;
      case Kind::Draw:
        backend_->drawIndexed(p[0], startIndex, baseVertex);
        // This is how a Draw finds its indices: if a segment starts at 100 and its first Draw has
        // 12, the second begins at 112. Skipping this step would make each later draw of the
        // segment repeat earlier triangles.
        startIndex += p[0];
        ++draws;
        break;
      case Kind::SetTransform:
      case Kind::SetDepth:
      case Kind::SetRenderTarget:
        applyConstants();
        break;
      case Kind::SetBlendState:
        // Blend, rasterizer and sampler values are rebuilt from the words in the order in which
        // the recording side pushed them, so a change to one of the two sides needs the same
        // change in the other.
        backend_->setBlendState(BlendState(p[0]));
        break;
      case Kind::SetRasterizerState:
        backend_->setRasterizerState({p[0], int32_t(p[1])});
        break;
      case Kind::SetDepthStencilState:
        backend_->setDepthStencilState({p[0], p[1]}, stencilReference_);
        break;
      case Kind::SetStencilReference:
        backend_->setDepthStencilState(depthStencil_, p[0]);
        break;
      case Kind::SetScissorRect:
        backend_->setScissorRect({int32_t(p[0]), int32_t(p[1]), int32_t(p[2]), int32_t(p[3])});
        break;
      case Kind::SetVSSampler:
        backend_->setSamplerState(ShaderStage::Vertex, p[2], SamplerState(p[0], p[1]));
        break;
      case Kind::SetPSSampler:
        backend_->setSamplerState(ShaderStage::Pixel, p[2], SamplerState(p[0], p[1]));
        break;
      case Kind::SetPSTexture:
        // Textures are bound by id through the texture service rather than by the backend. The id
        // is word 0 and the slot word 1.
        if (textures) textures->setPS(p[1], p[0]);
        break;
      case Kind::SetVSTexture:
        if (textures) textures->setVS(p[1], p[0]);
        break;
      case Kind::SetVS:
        backend_->setVertexShader(p[0]);
        break;
      case Kind::SetPS:
        backend_->setPixelShader(p[0]);
        break;
      default:
        break;
    }
  }
  backend_->endExecute();
  lastDraws_ = draws;
  // The counts must be read before resetCommands empties the batch. Draw calls are counted after
  // merging, so they can be far fewer than the add calls.
  if (auto* profiler = VarnelEngine::GetProfiler()) {
    profiler->addDrawCalls(draws);
    profiler->addVertices(batch_.vertexCount());
    profiler->addTriangles(batch_.indexCount() / 3);
  }
  resetCommands();
}

// ---- start-up -----------------------------------------------------------------------------------

bool CD3D11Renderer2D::loadEngineTextures() {
  FileArchive archive(u"/64080");
  if (!archive.isOpened()) {
    Log::Write(LogLevel::Error, String(u"テクスチャアセットが見つかりませんでした。"));
    return false;
  }
  // createFromLevels is called on the concrete class, so start-up fails here with any other
  // texture service.
  auto* textures = dynamic_cast<CTextureD3D11*>(VarnelEngine::GetTexture());
  if (!textures) return false;
  // Each level must be half the previous one; the drawn levels replace generated ones. The first
  // level is handed back through `largest` when asked for.
  auto build = [&](std::initializer_list<const char16_t*> names, int extraWhite, Image* largest = nullptr) -> Texture {
    std::vector<Image> levels;
    for (const char16_t* name : names) {
      Image level(archive.load(String(u"engine_textures/") + String(name)));
      // One image that is empty or not exactly half the size of the level before it makes the
      // whole texture empty, which the caller below reports as an error.
      if (level.isEmpty()) return Texture();
      if (!levels.empty() &&
          (level.width() * 2 != levels.back().width() || level.height() * 2 != levels.back().height()))
        return Texture();
      levels.push_back(std::move(level));
    }
    for (int i = 0; i < extraWhite; ++i) {
      const Image& last = levels.back();
      // Finishes the chain with opaque white levels: the circle's drawn levels should end at 4x4,
      // and the two extra ones then add 2x2 and 1x1.
      levels.emplace_back(std::max(1, last.width() / 2), std::max(1, last.height() / 2), Color(255, 255, 255, 255));
    }
    Texture texture = Texture::Adopt(textures->createFromLevels(levels, TextureDesc::Mipped));
    // Moved out only after the texture has been created, because createFromLevels reads the same
    // images.
    if (largest) *largest = std::move(levels.front());
    return texture;
  };
  circleTexture_ =
      build({u"circle128.png", u"circle64.png", u"circle32.png", u"circle16.png", u"circle8.png", u"circle4.png"}, 2);
  if (circleTexture_.isEmpty()) {
    Log::Write(LogLevel::Error, String(u"円テクスチャが見つかりませんでした。"));
    return false;
  }
  Image largest;
  boxShadowTexture_ = build({u"box-shadow256.png", u"box-shadow128.png", u"box-shadow64.png", u"box-shadow32.png",
                             u"box-shadow16.png", u"box-shadow8.png"},
                            0, &largest);
  if (boxShadowTexture_.isEmpty()) {
    Log::Write(LogLevel::Error, String(u"Box-shadow テクスチャが見つかりませんでした。"));
    return false;
  }
  // A shadow mesh samples the texture at u = 0.5, between the two middle columns, and at rows
  // v * height; the profile keeps that column from the top edge down to the centre.
  shadowProfile_.assign(129, 0.0f);
  for (int i = 0; i <= 128; ++i) {
    // There are 129 entries because v runs from 0 to 0.5 over a height of 256, giving rows 0 to
    // 128. The clamp repeats the last row if the picture is shorter.
    const int row = std::clamp(i, 0, largest.height() - 1), middle = largest.width() / 2;
    // The mean of the two middle columns, scaled to 0..1: alphas 100 and 102 give 202 / 510, about
    // 0.396.
    shadowProfile_[std::size_t(i)] =
        (float(largest.at(middle - 1, row).a) + float(largest.at(middle, row).a)) / (2.0f * 255.0f);
  }
  return true;
}

// ---- soft discs -----------------------------------------------------------------------------------

namespace {

// The shadow mesh's picture as a texture: at distance d from the centre, v = 0.5 inside the inner
// radius falling linearly to 0 at the outer radius, and the alpha the box shadow has at v. One
// clear texel stays around the disc, so that filtering at the quad's edge reads nothing.
Image MakeShadowDisc(const std::vector<float>& profile, double innerRadius, double outerRadius) {
  // An outer radius of 10.5 gives 2 * 11 + 2 = 24 texels. The size is always even, so the centre
  // falls on a corner between texels.
  const int size = 2 * int(std::ceil(outerRadius)) + 2;
  Image disc(size, size, Color(255, 255, 255, 0));
  const double half = size / 2.0, band = outerRadius - innerRadius;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // dx and dy are halves, so dx² + dy² is exact and its square root correctly rounded on
      // every system (std::hypot is not, in every C library: discs would differ by a level).
      const double dx = x + 0.5 - half, dy = y + 0.5 - half;
      const double d = std::sqrt(dx * dx + dy * dy);
      // With radii 4 and 8, a texel at distance 6 gets 0.5 * 0.5 = 0.25. Equal radii leave no band
      // to divide by, so the disc gets a hard edge instead.
      const double v = band > 0 ? 0.5 * std::clamp((outerRadius - d) / band, 0.0, 1.0) : (d < outerRadius ? 0.5 : 0.0);
      // Texel centres of the profile lie at rows 0.5, 1.5, ...
      const double at = std::clamp(v * 256.0 - 0.5, 0.0, 128.0);
      // Capped so that i + 1 stays within the 129 entries. For v = 0.25, the position is 63.5,
      // which mixes entries 63 and 64 equally.
      const std::size_t i = std::min<std::size_t>(std::size_t(at), 127);
      const double alpha = profile[i] + (profile[i + 1] - profile[i]) * (at - double(i));
      // Only the alpha varies. The clear texels stay white as well, so filtering at the rim does
      // not pull in a darker colour.
      disc.at(x, y).a = uint8_t(std::lround(std::clamp(alpha, 0.0, 1.0) * 255.0));
    }
  }
  return disc;
}

std::size_t DiscBytes(Point size) { return std::size_t(size.x) * std::size_t(size.y) * 4; }

}  // namespace

const Texture* CD3D11Renderer2D::getShadowDisc(double innerRadius, double outerRadius) {
  // Written as a negation so that a NaN outer radius is refused too. An empty profile means that
  // the engine textures have not been loaded.
  if (shadowProfile_.empty() || !(outerRadius > 0) || outerRadius > kShadowDiscMaxRadius || innerRadius < 0 ||
      innerRadius > outerRadius)
    return nullptr;
  // Radii are rounded to eighths so that nearly equal sizes share one disc: 10.3 becomes 82, which
  // is 10.25. The picture is drawn from the rounded values, so it does not depend on which request
  // came first.
  const auto inner = uint64_t(std::llround(innerRadius * 8)), outer = uint64_t(std::llround(outerRadius * 8));
  const uint64_t key = inner << 32 | outer;
  if (auto found = shadowDiscs_.find(key); found != shadowDiscs_.end()) {
    found->second.lastUse = frame_;
    return &found->second.texture;
  }
  const Image picture = MakeShadowDisc(shadowProfile_, double(inner) / 8, double(outer) / 8);
  const std::size_t bytes = DiscBytes(picture.size());
  // Least recently used first. Draws already recorded hold their own reference to a texture, so
  // one evicted in the middle of a frame still draws.
  while (!shadowDiscs_.empty() && shadowDiscBytes_ + bytes > kShadowDiscBytes) {
    // A linear search for each eviction. The loop also ends when the cache is empty, so a disc
    // larger than the whole budget is still made and kept.
    auto oldest = std::min_element(shadowDiscs_.begin(), shadowDiscs_.end(),
                                   [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
    shadowDiscBytes_ -= DiscBytes(oldest->second.texture.size());
    shadowDiscs_.erase(oldest);
  }
  Texture texture(picture);
  if (texture.isEmpty()) return nullptr;
  // Added only once the texture exists, so a failed creation does not use up budget. The amount
  // has to equal what eviction later subtracts from the texture's size.
  shadowDiscBytes_ += bytes;
  ShadowDisc& disc = shadowDiscs_[key];
  disc = {std::move(texture), frame_};
  // Points into the cache entry, which a later call may evict, so use it before asking for another
  // disc.
  return &disc.texture;
}

bool CD3D11Renderer2D::init() {
  // A backend that is already set is kept; the OpenGL one is only the fallback.
  if (!backend_) backend_ = CreateGLRenderer2DBackend();
  if (!backend_->initShaders()) {
    Log::Write(LogLevel::Error, String(u"Shader マネージャーの初期化に失敗しました。"));
    return false;
  }
  if (!backend_->initInputLayout()) {
    Log::Write(LogLevel::Error, String(u"InputLayout マネージャーの初期化に失敗しました。"));
    return false;
  }
  if (!loadEngineTextures()) return false;
  if (!backend_->initBuffers()) return false;
  // Comes last, so that the first frame starts from a fresh list with an empty batch.
  resetCommands();
  return true;
}

std::unique_ptr<IVarnelRenderer2D> CreateRenderer2DService() { return std::make_unique<CD3D11Renderer2D>(); }

// ---- the game's calls -----------------------------------------------------------------------------

namespace Graphics2D {
SamplerState GetSamplerState() { return GetSamplerState(ShaderStage::Pixel, 0); }
void SetSamplerState(const SamplerState& state) { SetSamplerState(ShaderStage::Pixel, 0, state); }
SamplerState GetSamplerState(ShaderStage stage, uint32_t slot) {
  auto* r = VarnelEngine::GetRenderer2D();
  // The slot is checked before indexing. Without a renderer, or for a slot past 7, the caller gets
  // the start value rather than an error.
  return r && slot < 8 ? r->getSamplerStates(stage)[slot] : SamplerState::Default2D;
}
void SetSamplerState(ShaderStage stage, uint32_t slot, const SamplerState& state) {
  // Without a renderer the change is dropped, not remembered for later.
  if (auto* r = VarnelEngine::GetRenderer2D()) r->setSamplerState(stage, slot, state);
}
}  // namespace Graphics2D

}  // namespace varnel
