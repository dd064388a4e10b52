// Lines of text in the game's three fonts, asked for by the family names their files declare,
// drawn through the GL batch with no visible window; the presented frame is saved as a PNG and
// checked for ink on every line and against the reference picture (with a tolerance for other
// rasterisers), and the frame must have taken one GPU draw per font.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Application.hpp"
#include "engine/core/System.hpp"
#include "engine/core/VarnelEngine.hpp"
#include "engine/font/Font.hpp"
#include "engine/graphics/Graphics.hpp"
#include "engine/graphics/Image.hpp"
#include "engine/graphics/Renderer2DService.hpp"
#include "engine/io/ByteArray.hpp"
#include "engine/platform/Window.hpp"

namespace {
using namespace varnel;

int g_failures = 0;
std::string g_output = "font_screenshot.png";

void expect(bool ok, const std::string& what) {
  if (!ok) {
    std::fprintf(stderr, "font_screenshot: FAILED: %s\n", what.c_str());
    ++g_failures;
  }
}

ByteArray readFile(const std::string& path) {
  std::ifstream in(std::string(LANTERNFALL_SOURCE_DIR) + "/" + path, std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return ByteArray(std::move(bytes));
}

bool registerFile(const char* file) {
  ByteArray reader = readFile(std::string("assets/EngAssets/Font/") + file);
  return FontManager::Register(reader);
}

// Pixels whose channels differ from the reference by more than a little.
int differingPixels(const Image& a, const Image& b) {
  if (a.size() != b.size()) return a.width() * a.height() + 1;
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const Color p = a.at(x, y), q = b.at(x, y);
      n += std::abs(p.r - q.r) > 24 || std::abs(p.g - q.g) > 24 || std::abs(p.b - q.b) > 24;
    }
  return n;
}

struct Line {
  const Font* font;
  String text;
  int y;
};

void gameMain() {
  const Color background(10, 25, 44);
  Graphics::SetBackground(background);
  Window::Resize(720, 576, true);
  for (const char* file : {"GenShinGothic-Normal.ttf", "YomogiFont.ttf", "LesliesHand.ttf"})
    expect(registerFile(file), std::string("register ") + file);

  const Font gothic(20, String::FromUtf8("源真ゴシック Normal"));
  const Font yomogi(20, String::FromUtf8("よもぎフォント"));
  const Font leslie(20, u"LesliesHand");
  expect(!gothic.isEmpty() && !yomogi.isEmpty() && !leslie.isEmpty(), "fonts by family name");
  const std::vector<Line> lines = {
      {&gothic, u"December 25 - Gen Shin Gothic", 40},
      {&yomogi, u"The lamp is lit. - Yomogi", 130},
      {&leslie, u"A lantern falls in the snow,", 220},
      {&leslie, u"and the street goes quiet. - Leslie's Hand", 300},
  };
  const Color ink(255, 244, 220);

  auto* renderer = dynamic_cast<CD3D11Renderer2D*>(VarnelEngine::GetRenderer2D());
  expect(renderer != nullptr, "the batch renderer");
  // A few frames first, so that the window is shown and the frames run at their steady pace.
  Image frame;
  uint32_t draws = 0;
  for (int i = 0; i < 20 && frame.isEmpty(); ++i) {
    if (i == 5) ScreenCapture::Request();
    for (const Line& line : lines) (*line.font)(line.text).draw(40, line.y, ink);
    if (!System::Update()) break;
    if (renderer) draws = renderer->lastDrawCount();
    if (ScreenCapture::HasNewFrame()) frame = ScreenCapture::GetFrame();
  }
  // Four lines, three fonts: the two lines of one font merged into one draw.
  expect(draws == 3, "GPU draws in a frame: " + std::to_string(draws));
  expect(!frame.isEmpty(), "a captured frame");
  if (frame.isEmpty()) return;
  expect(SavePNG(frame, String::FromUtf8(g_output)), "saving " + g_output);
  for (const Line& line : lines) {
    int inked = 0;
    for (int y = line.y; y < line.y + line.font->height() && y < frame.height(); ++y)
      for (int x = 0; x < frame.width(); ++x) inked += frame.at(x, y) != background;
    expect(inked > 200, line.text.toUtf8() + ": " + std::to_string(inked) + " inked pixels");
  }
  ByteArray referenceFile = readFile("tests/font/reference/three_fonts.png");
  const Image reference(referenceFile);
  const int differing = differingPixels(frame, reference);
  expect(differing < frame.width() * frame.height() / 200,
         "differs from the reference in " + std::to_string(differing) + " pixels");
  // Nothing between the lines' cells.
  int stray = 0;
  for (int x = 0; x < frame.width(); ++x) stray += frame.at(x, 10) != background;
  expect(stray == 0, "clear above the text");
}
}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) g_output = argv[1];
  const int status = varnel::RunApplication(1, argv, &gameMain);
  return g_failures ? 3 : status;
}
