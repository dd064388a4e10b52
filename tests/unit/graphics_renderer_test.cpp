// The texture service and the 2D batch renderer with no GPU: the null texture device keeps
// pixels in memory and the null backend records what would reach the GPU, so batching, state
// filtering, segmenting and the shapes' geometry are checked from the command list and the
// uploaded vertices.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/base/Color.hpp"
#include "engine/base/Geometry.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/VarnelEngine.hpp"
#include "engine/graphics/HandleTable.hpp"
#include "engine/graphics/Renderer2DService.hpp"
#include "engine/graphics/TextureManager.hpp"
#include "engine/io/ByteArray.hpp"
#include "tests/unit/graphics_null.hpp"

using namespace varnel;
using Kind = Renderer2DCommandKind;

namespace {

class Graphics2DTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(null.start(320, 240)); }

  std::vector<Renderer2DCommand> recordedAfterPrefix() const {
    const auto& all = renderer->commands();
    return {all.begin() + long(kPrefixLength), all.end()};
  }
  std::size_t count(Kind kind) const {
    std::size_t n = 0;
    for (const auto& c : renderer->commands()) n += c.kind == kind;
    return n;
  }
  Texture makeTexture(int w, int h, Color c = Color(255, 255, 255)) { return Texture(Image(w, h, c)); }

  // Kind 0, seven state commands, 8 + 8 samplers, 8 + 8 texture slots, two shader selections and
  // the first next-segment command.
  static constexpr std::size_t kPrefixLength = 1 + 7 + 16 + 16 + 2 + 1;

  VarnelEngine engine;
  NullGraphics null;
  std::shared_ptr<NullBackendLog>& gpu = null.gpu;
  CTextureD3D11*& textures = null.textures;
  CD3D11Renderer2D*& renderer = null.renderer;
};

}  // namespace

TEST_F(Graphics2DTest, FreshListCarriesEveryStateAndEndsWithTheFirstSegment) {
  const auto& c = renderer->commands();
  ASSERT_EQ(c.size(), kPrefixLength);
  const Kind expected[] = {Kind::Null,
                           Kind::SetTransform,
                           Kind::SetDepth,
                           Kind::SetBlendState,
                           Kind::SetRasterizerState,
                           Kind::SetDepthStencilState,
                           Kind::SetStencilReference,
                           Kind::SetScissorRect};
  for (std::size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(c[i].kind, expected[i]) << i;
  EXPECT_EQ(c[3].payload[0], 0x22082629u);
  EXPECT_EQ(c[4].payload[0], 7u);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(c[8 + i].kind, Kind::SetPSSampler);
    EXPECT_EQ(c[8 + i].payload[0], 0x10150111u);
    EXPECT_EQ(c[16 + i].kind, Kind::SetVSSampler);
    EXPECT_EQ(c[24 + i].kind, Kind::SetPSTexture);
    EXPECT_EQ(c[24 + i].payload[0], 0u);
    EXPECT_EQ(c[32 + i].kind, Kind::SetVSTexture);
  }
  EXPECT_EQ(c[40].kind, Kind::SetVS);
  EXPECT_EQ(c[40].payload[0], 2u);
  EXPECT_EQ(c[41].kind, Kind::SetPS);
  EXPECT_EQ(c[41].payload[0], 4u);
  EXPECT_EQ(c[42].kind, Kind::NextBatch);
}

TEST_F(Graphics2DTest, DrawsOfOneTextureMergeAndAShapeBetweenSplitsThem) {
  const Texture t = makeTexture(8, 8);
  t.draw();
  t.draw(10, 10);
  auto after = recordedAfterPrefix();
  ASSERT_EQ(after.size(), 4u);  // bind, vertex shader, pixel kind 1, one draw
  EXPECT_EQ(after[0].kind, Kind::SetPSTexture);
  EXPECT_EQ(after[0].payload[0], t.id());
  EXPECT_EQ(after[2].kind, Kind::SetPS);
  EXPECT_EQ(after[2].payload[0], 1u);
  EXPECT_EQ(after[3].kind, Kind::Draw);
  EXPECT_EQ(after[3].indexCount(), 12u);
  renderer->flush();
  ASSERT_EQ(gpu->draws.size(), 1u);
  EXPECT_EQ(gpu->draws[0].indexCount, 12u);
  EXPECT_EQ(renderer->lastDrawCount(), 1u);

  gpu->draws.clear();
  t.draw();
  Rect(0, 0, 4, 4).draw(Color(1, 2, 3));
  t.draw();
  renderer->flush();
  ASSERT_EQ(gpu->draws.size(), 3u);
  EXPECT_EQ(gpu->draws[1].pixelKind, 0u);
  EXPECT_EQ(gpu->draws[2].pixelKind, 1u);
  // Each draw starts where the previous one ended.
  EXPECT_EQ(gpu->draws[1].startIndex, gpu->draws[0].startIndex + 6);
  EXPECT_EQ(gpu->draws[2].startIndex, gpu->draws[1].startIndex + 6);
}

TEST_F(Graphics2DTest, SamplerChangesAreRecordedOnlyWhenTheyChangeSomething) {
  const SamplerState saved = Graphics2D::GetSamplerState();
  EXPECT_EQ(saved, SamplerState::Default2D);
  Graphics2D::SetSamplerState(SamplerState(0x10000111));
  EXPECT_EQ(Graphics2D::GetSamplerState(), SamplerState::Point);
  Graphics2D::SetSamplerState(SamplerState(0x10000111));
  Graphics2D::SetSamplerState(saved);
  Graphics2D::SetSamplerState(saved);
  auto after = recordedAfterPrefix();
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0].kind, Kind::SetPSSampler);
  EXPECT_EQ(after[0].payload[0], 0x10000111u);
  EXPECT_EQ(after[1].payload[0], 0x10150111u);
  // Slots past 7 are ignored; the vertex stage records kind 11.
  renderer->setSamplerState(ShaderStage::Pixel, 8, SamplerState::Point);
  renderer->setSamplerState(ShaderStage::Vertex, 3, SamplerState::Point);
  after = recordedAfterPrefix();
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[2].kind, Kind::SetVSSampler);
  EXPECT_EQ(after[2].payload[2], 3u);
  // The state carries over into the next frame's fresh list.
  renderer->flush();
  EXPECT_EQ(renderer->commands()[8 + 0].payload[0], 0x10150111u);
  EXPECT_EQ(renderer->commands()[16 + 3].payload[0], 0x10000111u);
}

TEST_F(Graphics2DTest, MoreThanOneRingOfVerticesStartsASecondSegment) {
  // 16,384 rectangles fill the first segment exactly; the next one starts the second.
  for (int i = 0; i < 16384; ++i) Rect(0, 0, 1, 1).draw(Color(255, 0, 0));
  EXPECT_EQ(count(Kind::NextBatch), 1u);
  Rect(0, 0, 1, 1).draw(Color(255, 0, 0));
  EXPECT_EQ(count(Kind::NextBatch), 2u);
  EXPECT_EQ(renderer->batch().segmentCount(), 2u);
  // The segment break ends the merged draw: two GPU draws, the second at base vertex 0 after a
  // discard of the vertex ring, which the first segment filled.
  renderer->flush();
  ASSERT_EQ(gpu->draws.size(), 2u);
  EXPECT_EQ(gpu->draws[0].indexCount, 16384u * 6);
  EXPECT_EQ(gpu->draws[1].indexCount, 6u);
  EXPECT_EQ(gpu->draws[1].baseVertex, 0u);
  EXPECT_GE(gpu->vertexDiscards, 1u);
  // Indices stay relative to their segment.
  EXPECT_EQ(gpu->indices[gpu->draws[1].startIndex + 5], 3u);
}

TEST_F(Graphics2DTest, DrawsPastTheFrameLimitAreDroppedAndTheRestIsUnaffected) {
  // 4,194,304 vertices = 1,048,576 quads fit; the next quad does not.
  for (int i = 0; i < 1048576; ++i) Rect(0, 0, 1, 1).draw(Color(0, 0, 255));
  EXPECT_EQ(renderer->batch().vertexCount(), 4194304u);
  const std::size_t commandsBefore = renderer->commands().size();
  Rect(0, 0, 1, 1).draw(Color(0, 0, 255));
  makeTexture(2, 2).draw();
  EXPECT_EQ(renderer->commands().size(), commandsBefore);
  EXPECT_EQ(renderer->batch().vertexCount(), 4194304u);
  renderer->flush();
  uint64_t indices = 0;
  for (const auto& d : gpu->draws) indices += d.indexCount;
  EXPECT_EQ(indices, 1048576u * 6);
  // The next frame starts empty and draws normally.
  gpu->draws.clear();
  Rect(0, 0, 1, 1).draw(Color(0, 0, 255));
  renderer->flush();
  ASSERT_EQ(gpu->draws.size(), 1u);
  EXPECT_EQ(gpu->draws[0].indexCount, 6u);
}

TEST_F(Graphics2DTest, ATextureReleasedWhileQueuedStaysUntilTheListRuns) {
  uint32_t id = 0;
  {
    const Texture t = makeTexture(4, 4, Color(0, 255, 0));
    id = t.id();
    t.draw();
  }
  EXPECT_EQ(textures->size(id), Point(4, 4));
  EXPECT_EQ(textures->read(id).at(0, 0), Color(0, 255, 0));
  EXPECT_EQ(renderer->heldTextureCount(), 1u);
  renderer->flush();
  EXPECT_EQ(gpu->draws.size(), 1u);
  EXPECT_EQ(renderer->heldTextureCount(), 0u);
  // Released now: unknown ids answer with the null texture.
  EXPECT_EQ(textures->size(id), Point(16, 16));
}

TEST_F(Graphics2DTest, AlphaTexturesUseTheAlphaOnlyPixelShader) {
  DynamicTexture atlas(8, 8, TextureFormat::A8_Unorm);
  ASSERT_FALSE(atlas.isEmpty());
  atlas.draw();
  EXPECT_EQ(recordedAfterPrefix()[2].payload[0], 2u);
  const uint8_t coverage[4] = {0, 64, 128, 255};
  EXPECT_TRUE(textures->mapFont(atlas.id(), Rect(2, 3, 2, 2), coverage, 2));
  const Image back = textures->read(atlas.id());
  EXPECT_EQ(back.at(2, 3).a, 0);
  EXPECT_EQ(back.at(3, 3).a, 64);
  EXPECT_EQ(back.at(2, 4).a, 128);
  EXPECT_EQ(back.at(3, 4).a, 255);
  EXPECT_EQ(back.at(0, 0).a, 0);
  // Glyph writes need an A8 dynamic texture.
  const Texture plain = makeTexture(8, 8);
  EXPECT_FALSE(textures->mapFont(plain.id(), Rect(0, 0, 1, 1), coverage, 1));
}

TEST_F(Graphics2DTest, NotAPictureGivesTheYellowNullTextureAndOneMessage) {
  std::vector<String> messages;
  Log::SetObserver([&](LogLevel, const String& text) { messages.push_back(text); });
  const std::string text = "this is a text file, not a picture";
  const Texture t(ByteArray(text.data(), text.size()));
  Log::SetObserver(nullptr);
  EXPECT_TRUE(t.isEmpty());
  EXPECT_EQ(t.size(), Point(16, 16));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], String(u"CTextureD3D11: 空の Image から Texture を作成することはできません。"));
  const Image yellow = textures->read(0);
  EXPECT_EQ(yellow.size(), Point(16, 16));
  EXPECT_EQ(yellow.at(15, 15), Color(255, 255, 0, 255));
  // The null texture still draws, scaled to the requested size.
  t.scale(2).draw(0, 0);
  EXPECT_EQ(recordedAfterPrefix().back().kind, Kind::Draw);
}

TEST_F(Graphics2DTest, DynamicTextureFillSemantics) {
  DynamicTexture empty;
  const Image a(3, 2, Color(10, 20, 30));
  // The first fill of an empty texture creates it at the image's size, then copies.
  EXPECT_TRUE(empty.fill(a));
  ASSERT_FALSE(empty.isEmpty());
  EXPECT_EQ(empty.size(), Point(3, 2));
  EXPECT_EQ(textures->read(empty.id()), a);

  const Image shorter(3, 1, Color(1, 1, 1));
  EXPECT_FALSE(empty.fill(shorter));
  EXPECT_EQ(textures->read(empty.id()), a);
  const Image wider(4, 2, Color(1, 1, 1));
  EXPECT_FALSE(empty.fill(wider));
  EXPECT_EQ(textures->read(empty.id()), a);

  Image b(3, 2, Color(50, 60, 70));
  b.at(2, 1) = Color(1, 2, 3, 4);
  EXPECT_TRUE(empty.fill(b));
  EXPECT_EQ(textures->read(empty.id()), b);

  // Made from an image: its pixels are the first content.
  const DynamicTexture fromImage(b);
  EXPECT_EQ(textures->read(fromImage.id()), b);
  std::vector<String> messages;
  Log::SetObserver([&](LogLevel, const String& text) { messages.push_back(text); });
  EXPECT_EQ(textures->createDynamic(4, 4, nullptr, 64, 16, TextureFormat::R8G8B8A8_Unorm), 0u);
  Log::SetObserver(nullptr);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], String(u"CTextureD3D11: 空の src から Texture を作成することはできません。"));
}

TEST_F(Graphics2DTest, MippedTexturesHaveAHalvingChainAndEngineTexturesLoad) {
  EXPECT_FALSE(renderer->getCircleTexture().isEmpty());
  EXPECT_EQ(renderer->getCircleTexture().size(), Point(128, 128));
  EXPECT_EQ(renderer->getBoxShadowTexture().size(), Point(256, 256));
  // The box shadow's gradient along the middle row, at eighths of the half width.
  const Image shadow = textures->read(renderer->getBoxShadowTexture().id());
  const int expected[9] = {0, 9, 24, 45, 74, 111, 155, 205, 255};
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(shadow.at(std::min(255, i * 16), 128).a, expected[i], 3) << i;
}

TEST_F(Graphics2DTest, TexturedQuadsAndRegionsWriteTheirRectanglesAndUv) {
  const Texture t = makeTexture(40, 20);
  const struct {
    const char* name;
    std::function<RectF()> draw;
    RectF rect;
    FloatRect uv;
  } cases[] = {
      {"draw", [&] { return t.draw(); }, {0, 0, 40, 20}, {0, 0, 1, 1}},
      {"drawAt", [&] { return t.drawAt(100, 50); }, {80, 40, 40, 20}, {0, 0, 1, 1}},
      {"region", [&] { return t(10, 5, 20, 10).draw(1, 2); }, {1, 2, 20, 10}, {0.25f, 0.25f, 0.75f, 0.75f}},
      {"scaled region",
       [&] { return t(0, 0, 20, 20).scale(2, 0.5).drawAt(50, 50); },
       {30, 45, 40, 10},
       {0, 0, 0.5f, 1}},
      {"scaled texture", [&] { return t.scale(0.5).draw(3, 4); }, {3, 4, 20, 10}, {0, 0, 1, 1}},
  };
  for (const auto& c : cases) {
    gpu->draws.clear();
    EXPECT_EQ(c.draw(), c.rect) << c.name;
    renderer->flush();
    ASSERT_EQ(gpu->draws.size(), 1u) << c.name;
    const Vertex2D* v = &gpu->vertices[gpu->draws[0].baseVertex];
    const float l = float(c.rect.x), tp = float(c.rect.y), r = float(c.rect.x + c.rect.w),
                b = float(c.rect.y + c.rect.h);
    const float expected[4][4] = {{l, tp, c.uv.left, c.uv.top},
                                  {r, tp, c.uv.right, c.uv.top},
                                  {l, b, c.uv.left, c.uv.bottom},
                                  {r, b, c.uv.right, c.uv.bottom}};
    for (int i = 0; i < 4; ++i) {
      EXPECT_FLOAT_EQ(v[i].x, expected[i][0]) << c.name << i;
      EXPECT_FLOAT_EQ(v[i].y, expected[i][1]) << c.name << i;
      EXPECT_FLOAT_EQ(v[i].u, expected[i][2]) << c.name << i;
      EXPECT_FLOAT_EQ(v[i].v, expected[i][3]) << c.name << i;
    }
    const uint32_t* idx = &gpu->indices[gpu->draws[0].startIndex];
    const uint32_t quad[6] = {0, 1, 2, 2, 1, 3};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(idx[i], quad[i]) << c.name;
  }
}

TEST_F(Graphics2DTest, ShapesWriteTheirVerticesAndIndices) {
  const Color red(255, 0, 0);
  Rect(2, 3, 10, 20).draw(red);
  renderer->flush();
  const Vertex2D* v = &gpu->vertices[gpu->draws.back().baseVertex];
  const float rect[4][2] = {{2, 3}, {12, 3}, {2, 23}, {12, 23}};
  for (int i = 0; i < 4; ++i) EXPECT_EQ((std::pair{v[i].x, v[i].y}), (std::pair{rect[i][0], rect[i][1]}));

  // Frame: inner edge 2 inside the rectangle, outer edge 3 outside it (t = 5).
  Rect(10, 10, 20, 30).drawFrame(2, 3, red);
  renderer->flush();
  ASSERT_EQ(gpu->draws.back().indexCount, 24u);
  v = &gpu->vertices[gpu->draws.back().baseVertex];
  const float frame[8][2] = {{7, 7}, {12, 12}, {7, 43}, {12, 38}, {33, 7}, {28, 12}, {33, 43}, {28, 38}};
  for (int i = 0; i < 8; ++i) EXPECT_EQ((std::pair{v[i].x, v[i].y}), (std::pair{frame[i][0], frame[i][1]})) << i;
  const uint32_t frameIdx[24] = {0, 1, 2, 3, 2, 1, 0, 4, 1, 5, 1, 4, 5, 4, 7, 6, 7, 4, 3, 7, 2, 6, 2, 7};
  for (int i = 0; i < 24; ++i) EXPECT_EQ(gpu->indices[gpu->draws.back().startIndex + i], frameIdx[i]);

  // Line from (10, 10) to (20, 10), thickness 4: d = (2, 0), n = (0, -2); square caps.
  Line(10, 10, 20, 10).draw(4, red);
  renderer->flush();
  v = &gpu->vertices[gpu->draws.back().baseVertex];
  const float line[4][2] = {{8, 8}, {8, 12}, {22, 8}, {22, 12}};
  for (int i = 0; i < 4; ++i) EXPECT_EQ((std::pair{v[i].x, v[i].y}), (std::pair{line[i][0], line[i][1]})) << i;
}

TEST_F(Graphics2DTest, CircleShadowRingAndFan) {
  gpu->draws.clear();
  Circle(100, 100, 10).drawShadow({0, 0}, -1, 0, ColorF(0, 0, 0, 0.5));
  renderer->flush();
  EXPECT_TRUE(gpu->draws.empty());

  // r 10, spread 2, blur 8: c = 12, a = 4, ri = 8, ro = 16; q = int(16 * 0.225 + 18) = 21.
  Circle(100, 100, 10).drawShadow({5, -5}, 8, 2, ColorF(0, 0, 0, 0.5));
  renderer->flush();
  ASSERT_EQ(gpu->draws.size(), 1u);
  const int q = 21;
  EXPECT_EQ(gpu->draws[0].indexCount, uint32_t(9 * q));
  EXPECT_EQ(gpu->draws[0].pixelKind, 1u);
  const Vertex2D* v = &gpu->vertices[gpu->draws[0].baseVertex];
  for (int k = 0; k < q; ++k) {
    const double theta = (k - 1) * 2 * std::numbers::pi / q;
    EXPECT_NEAR(v[k].x, 105 + std::cos(theta) * 16, 1e-3);
    EXPECT_NEAR(v[k].y, 95 - std::sin(theta) * 16, 1e-3);
    EXPECT_NEAR(std::hypot(v[q + k].x - 105, v[q + k].y - 95), 8, 1e-3);
    EXPECT_EQ(v[k].v, 0.0f);
    EXPECT_EQ(v[q + k].v, 0.5f);
  }
  EXPECT_EQ((std::pair{v[2 * q].x, v[2 * q].y}), (std::pair{105.0f, 95.0f}));
  EXPECT_EQ(v[0].color, Color(0, 0, 0, 128));

  // Blur wider than twice (radius + spread): the inner radius is 0.
  Circle(0, 0, 10).drawShadow({0, 0}, 100, 0, ColorF(1, 1, 1, 1));
  renderer->flush();
  v = &gpu->vertices[gpu->draws.back().baseVertex];
  const int q2 = int(20 * 0.225 + 18);
  EXPECT_EQ(gpu->draws.back().indexCount, uint32_t(9 * q2));
  EXPECT_NEAR(v[q2].x, 0, 1e-6);
  EXPECT_NEAR(v[0].x, std::cos(-2 * std::numbers::pi / q2) * 20, 1e-3);
}

TEST_F(Graphics2DTest, LargeCircleShadowIsOneQuadOverADiscWithTheRingsGradient) {
  // r 24, spread 8, blur 40: c = 32, a = 20, ri = 12, ro = 52; the disc spans 2 * 52 + 2 pixels.
  gpu->draws.clear();
  Circle(200, 120, 24).drawShadow({1, -1}, 40, 8, ColorF(1, 0.5, 0, 0.5));
  renderer->flush();
  ASSERT_EQ(gpu->draws.size(), 1u);
  EXPECT_EQ(gpu->draws[0].indexCount, 6u);
  EXPECT_EQ(gpu->draws[0].pixelKind, 1u);
  const Vertex2D* v = &gpu->vertices[gpu->draws[0].baseVertex];
  EXPECT_EQ((std::pair{v[0].x, v[0].y}), (std::pair{201.0f - 53, 119.0f - 53}));
  EXPECT_EQ((std::pair{v[3].x, v[3].y}), (std::pair{201.0f + 53, 119.0f + 53}));
  EXPECT_EQ(v[0].color, Color(255, 128, 0, 128));
  ASSERT_EQ(renderer->shadowDiscCount(), 1u);

  // The disc's alpha along a row through its centre against the box shadow's gradient: full up to
  // the inner radius, the gradient (given at eighths) across the band, nothing from the outer
  // radius on.
  const Texture* disc = renderer->getShadowDisc(12, 52);
  ASSERT_NE(disc, nullptr);
  EXPECT_EQ(disc->size(), Point(106, 106));
  const Image pixels = textures->read(disc->id());
  const double gradient[9] = {0, 9, 24, 45, 74, 111, 155, 205, 255};
  for (int x = 53; x < 106; ++x) {
    const double d = x + 0.5 - 53;
    const double k = std::clamp((52 - d) / 40, 0.0, 1.0) * 8;
    const int i = std::min(7, int(k));
    EXPECT_NEAR(pixels.at(x, 53).a, gradient[i] + (gradient[i + 1] - gradient[i]) * (k - i), 3.5) << "x " << x;
  }
  EXPECT_EQ(pixels.at(0, 0).a, 0);

  // The same radii reuse the disc; a small ring stays a mesh; a shadow wider than the largest
  // disc is a mesh too.
  Circle(50, 50, 24).drawShadow({0, 0}, 40, 8, ColorF(1, 1, 1, 1));
  Circle(50, 50, 4).drawShadow({0, 0}, 4, 0, ColorF(1, 1, 1, 1));
  Circle(50, 50, 200).drawShadow({0, 0}, 4, 0, ColorF(1, 1, 1, 1));
  gpu->draws.clear();
  renderer->flush();
  EXPECT_EQ(renderer->shadowDiscCount(), 1u);
  ASSERT_EQ(gpu->draws.size(), 2u);  // the disc; then both meshes, which share the shadow texture
  EXPECT_EQ(gpu->draws[0].indexCount, 6u);
  EXPECT_EQ(gpu->draws[1].indexCount, 9u * 19 + 9u * 63);  // ro 6 and ro 202
  EXPECT_EQ(renderer->getShadowDisc(12, 52), disc);
}

TEST_F(Graphics2DTest, ShadowDiscCacheStaysWithinItsBytesDroppingTheLeastRecentlyUsed) {
  // Discs of outer radius 120 take 242 * 242 * 4 bytes: 17 fit in the cache's 4 MiB.
  const Texture* first = renderer->getShadowDisc(0, 120);
  ASSERT_NE(first, nullptr);
  const uint32_t firstId = first->id();
  for (int i = 1; i < 17; ++i) {
    renderer->flush();
    ASSERT_NE(renderer->getShadowDisc(i, 120), nullptr);
  }
  EXPECT_EQ(renderer->shadowDiscCount(), 17u);
  renderer->flush();
  EXPECT_EQ(renderer->getShadowDisc(0, 120)->id(), firstId);  // used again: now the most recent
  renderer->flush();
  ASSERT_NE(renderer->getShadowDisc(100, 120), nullptr);  // the eighteenth drops radius 1's
  EXPECT_EQ(renderer->shadowDiscCount(), 17u);
  EXPECT_EQ(renderer->getShadowDisc(0, 120)->id(), firstId);
  EXPECT_EQ(renderer->getShadowDisc(-1, 20), nullptr);
  EXPECT_EQ(renderer->getShadowDisc(30, 20), nullptr);
}

TEST(HandleTable, IdsCountUpThenSearchForFreeOnesAfterTheCounterWraps) {
  HandleTable<int> table(u"Test");
  table.setNullData(std::make_shared<int>(0));
  EXPECT_EQ(table.add(std::make_shared<int>(1)), 1u);
  EXPECT_EQ(table.add(std::make_shared<int>(2)), 2u);
  EXPECT_FALSE(table.erase(0));
  EXPECT_TRUE(table.find(0));
  EXPECT_TRUE(table.erase(1));
  EXPECT_EQ(table.find(1), nullptr);
  EXPECT_EQ(*table.findOrNull(1), 0);
  table.setCounterForTest(0xFFFFFFFEu);
  EXPECT_EQ(table.add(std::make_shared<int>(3)), 0xFFFFFFFFu);
  // Past the end: 0 is skipped, 1 is free again, 2 is taken.
  EXPECT_EQ(table.add(std::make_shared<int>(4)), 1u);
  EXPECT_EQ(table.add(std::make_shared<int>(5)), 3u);
  EXPECT_EQ(*table.find(2), 2);
}
