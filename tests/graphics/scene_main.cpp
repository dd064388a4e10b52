// The real engine on a headless GL context draws a test scene (tinted, scaled, point-sampled
// textures, a region, filled and framed rectangles, a thick line, a translucent rectangle and a
// soft circle shadow); the presented frame is read back through ScreenCapture and every checked
// pixel is compared with what the shapes' geometry says it must be.
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "engine/core/Application.hpp"
#include "engine/core/System.hpp"
#include "engine/graphics/Graphics.hpp"
#include "engine/graphics/Renderer2D.hpp"
#include "engine/graphics/Texture.hpp"
#include "engine/platform/Window.hpp"

using namespace varnel;

namespace {

int g_failures = 0;
int g_checks = 0;

void Check(bool ok, const std::string& what) {
  ++g_checks;
  if (!ok && ++g_failures <= 30) std::fprintf(stderr, "graphics_scene: FAILED: %s\n", what.c_str());
}

std::string Describe(int x, int y, Color c) {
  char buf[96];
  std::snprintf(buf, sizeof(buf), "(%d, %d) = %d %d %d %d", x, y, c.r, c.g, c.b, c.a);
  return buf;
}

bool Near(Color a, Color b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

constexpr int kWidth = 320, kHeight = 240;
const Color kBackground(0, 0, 64);

// A pixel belongs to a shape when its centre lies inside it.
bool CentreIn(int x, int y, double l, double t, double r, double b) {
  const double cx = x + 0.5, cy = y + 0.5;
  return cx > l && cx < r && cy > t && cy < b;
}

// Every pixel of an area: inside the shape the expected colour, outside the background.
void CheckArea(const Image& frame, const char* name, int x0, int y0, int x1, int y1,
               const std::function<bool(int, int)>& inside, Color colour) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const Color want = inside(x, y) ? colour : kBackground;
      const Color got = frame.at(x, y);
      Check(Near(got, want, 1), std::string(name) + " " + Describe(x, y, got));
    }
}

Image Checker() {
  Image image(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) image.at(x, y) = Color(uint8_t(x * 80), uint8_t(y * 80), uint8_t(255 - x * 40), 255);
  return image;
}

void DrawScene(const Texture& checker, const Texture& strip) {
  Rect(10, 10, 20, 10).draw(Color(255, 0, 0));
  const SamplerState saved = Graphics2D::GetSamplerState();
  Graphics2D::SetSamplerState(SamplerState::Point);
  checker.scale(8).draw(40, 10);
  checker.scale(4, 2).draw(60, 60, Color(128, 255, 64, 255));
  // The region of texels (1, 1) to (3, 2), drawn 4 times as large.
  checker(1, 1, 2, 1).scale(4).drawAt(140, 60);
  strip.scale(2).draw(200, 10);
  Graphics2D::SetSamplerState(saved);
  Rect(100, 10, 40, 30).drawFrame(2, 3, Color(0, 255, 0));
  Line(10, 100, 60, 100).draw(6, Color(255, 255, 0));
  Rect(10, 120, 30, 20).draw(Color(255, 255, 255, 128));
  Circle(250, 170, 20).drawShadow({0, 0}, 20, 0, ColorF(1, 1, 1, 1));
}

void CheckScene(const Image& frame, const Image& checkerImage) {
  Check(frame.size() == Point(kWidth, kHeight), "captured size");
  if (frame.size() != Point(kWidth, kHeight)) return;
  Check(frame.at(300, 5) == Color(kBackground.r, kBackground.g, kBackground.b, 255), "background");

  CheckArea(
      frame, "rect", 6, 6, 34, 24, [](int x, int y) { return CentreIn(x, y, 10, 10, 30, 20); }, Color(255, 0, 0));

  // Scaled by 8 with point sampling: each texel an 8 x 8 block.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      Check(frame.at(40 + x, 10 + y) == checkerImage.at(x / 8, y / 8),
            "point-sampled " + Describe(40 + x, 10 + y, frame.at(40 + x, 10 + y)));
  Check(frame.at(39, 20) == kBackground && frame.at(72, 20) == kBackground, "edges of the scaled texture");

  // Tinted and scaled unevenly: texel (x / 4, y / 2), each channel times the tint / 255.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) {
      const Color t = checkerImage.at(x / 4, y / 2);
      const Color want(uint8_t(t.r * 128 / 255), t.g, uint8_t(t.b * 64 / 255));
      Check(Near(frame.at(60 + x, 60 + y), want, 1), "tinted " + Describe(60 + x, 60 + y, frame.at(60 + x, 60 + y)));
    }

  // Region: texels (1, 1) and (2, 1), 8 x 4 drawn centred on (140, 60).
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x)
      Check(frame.at(136 + x, 58 + y) == checkerImage.at(1 + x / 4, 1),
            "region " + Describe(136 + x, 58 + y, frame.at(136 + x, 58 + y)));

  // An 8 x 1 strip scaled by 2 keeps its straight alpha blended over the background.
  for (int x = 0; x < 16; ++x) {
    const int a = (x / 2) * 32 + 31;
    const Color want(uint8_t((255 * a + kBackground.r * (255 - a)) / 255), 0,
                     uint8_t((0 * a + kBackground.b * (255 - a)) / 255));
    Check(Near(frame.at(200 + x, 11), want, 2), "alpha strip " + Describe(200 + x, 11, frame.at(200 + x, 11)));
  }

  // Frame: inner edge (102, 12)-(138, 38), outer edge (97, 7)-(143, 43).
  CheckArea(
      frame, "frame", 94, 4, 146, 46,
      [](int x, int y) { return CentreIn(x, y, 97, 7, 143, 43) && !CentreIn(x, y, 102, 12, 138, 38); },
      Color(0, 255, 0));

  // Line with square caps: (7, 97)-(63, 103).
  CheckArea(
      frame, "line", 3, 93, 67, 107, [](int x, int y) { return CentreIn(x, y, 7, 97, 63, 103); }, Color(255, 255, 0));

  // Half-transparent white: colour = white * 128/255 + background * (1 - 128/255).
  const Color blended(128, 128, uint8_t((255 * 128 + 64 * 127) / 255));
  CheckArea(
      frame, "translucent", 6, 116, 44, 144, [](int x, int y) { return CentreIn(x, y, 10, 120, 40, 140); }, blended);

  // Shadow of radius 20 with blur 20: full inside radius 10, nothing beyond radius 30, falling in
  // between along the shadow texture's gradient (v from 0.5 inside to 0 outside). The ring is
  // about 20 pixels for 128 texels, so the sample comes from smaller mip levels, whose gradient
  // is smoothed: hence the tolerance.
  const double gradient[9] = {0, 9, 24, 45, 74, 111, 155, 205, 255};
  for (const double radius : {0.0, 5.0, 9.0, 15.0, 20.0, 25.0, 32.0, 40.0}) {
    for (const double angle : {0.3, 1.9, 4.0}) {
      const int x = int(std::floor(250 + std::cos(angle) * radius)),
                y = int(std::floor(170 + std::sin(angle) * radius));
      const double r = std::hypot(x + 0.5 - 250, y + 0.5 - 170);
      double alpha = 255;
      if (r >= 30) {
        alpha = 0;
      } else if (r > 10) {
        const double k = (30 - r) / 20 * 8;  // eighths of the texture's half height
        const int i = std::min(7, int(k));
        alpha = gradient[i] + (gradient[i + 1] - gradient[i]) * (k - i);
      }
      const Color got = frame.at(x, y);
      const double want = alpha + kBackground.r * (255 - alpha) / 255;
      Check(std::abs(got.r - want) <= 20, "shadow at radius " + std::to_string(r) + " " + Describe(x, y, got) +
                                              " expected red " + std::to_string(int(want)));
    }
  }
}

void SceneGame() {
  SetFastMode(true);
  Graphics::SetBackground(kBackground);
  Window::Resize(kWidth, kHeight, true);
  const Image checkerImage = Checker();
  const Texture checker(checkerImage);
  Image stripImage(8, 1);
  for (int x = 0; x < 8; ++x) stripImage.at(x, 0) = Color(255, 0, 0, uint8_t(x * 32 + 31));
  const Texture strip(stripImage);
  if (!System::Update()) return Check(false, "first update");

  DrawScene(checker, strip);
  ScreenCapture::Request();
  Check(!ScreenCapture::HasNewFrame(), "no frame before the present");
  if (!System::Update()) return Check(false, "update");
  Check(ScreenCapture::HasNewFrame(), "a captured frame after the present");
  const Image frame = ScreenCapture::GetFrame();
  Check(!ScreenCapture::HasNewFrame(), "flag cleared by GetFrame");
  CheckScene(frame, checkerImage);

  // The same scene again in a later frame (the rings have moved on) gives the same picture.
  DrawScene(checker, strip);
  ScreenCapture::Request();
  System::Update();
  Check(ScreenCapture::GetFrame() == frame, "second frame identical");

  // After a resize the capture has the new size and the background fills it.
  Window::Resize(200, 100, true);
  System::Update();
  ScreenCapture::Request();
  System::Update();
  const Image small = ScreenCapture::GetFrame();
  Check(small.size() == Point(200, 100),
        "size after resize " + std::to_string(small.width()) + "x" + std::to_string(small.height()));
  if (!small.isEmpty()) Check(small.at(199, 99) == kBackground, "background after resize");
}

}  // namespace

int main(int argc, char** argv) {
  const int status = RunApplication(argc, argv, &SceneGame);
  std::fprintf(stderr, "graphics_scene: %d checks, %d failed\n", g_checks, g_failures);
  return g_failures ? 3 : status;
}
