/*
 * Shapes and shows text for the scenes, and fades a picture in and out. A text box runs on a tick
 * count: setText wraps a new text and zeroes the count, drawText raises it at the shared text
 * speed and draws the characters it covers, and drawMarker draws nothing until the count reaches
 * the end. FadeOverlay keeps a level that fadeIn raises and drawOverlay lowers after drawing.
 * confirmDialog instead holds its caller in a loop until it has an answer.
 */
#include "game/support/TextPresentation.hpp"

#include <cmath>

#include "engine/audio/Sound.hpp"
#include "engine/core/System.hpp"
#include "engine/font/Font.hpp"
#include "engine/graphics/RenderState.hpp"
#include "engine/platform/Input.hpp"
#include "engine/platform/Window.hpp"
#include "game/support/Actions.hpp"

namespace lanternfall {

String weekdayStem(int32_t n) {
  static const char16_t* const stems[7] = {u"mon", u"tues", u"wednes", u"thurs", u"fri", u"satur", u"sun"};
  const int32_t index = n % 7;
  return index < 0 ? String() : String(stems[index]);
}

// `start` is where the current line begins, k the length tried so far. With width 5, "ab cde fgh"
// has a space at position 3, too early, and one at 7, so it breaks into "ab cde" and "fgh": a line
// can run past the width.
String wrapText(const String& text, int32_t width) {
  if (width < 1 || text.isEmpty()) return String();
  const std::size_t length = text.length();
  std::size_t start = 0;
  std::size_t k = 1;
  String result;
  // The last character is never looked at: a trailing space or line break stays as it is.
  if (length > 1) {
    while (start + k < length) {
      const char16_t last = text[start + k - 1];
      if (last == u'\n') {
        result += text.substr(start, k);
        start += k;
        k = 0;
      } else if (k >= static_cast<std::size_t>(width) && last == u' ') {
        // k - 1 drops the space, while the branch above keeps all k characters, its line break
        // included.
        result += text.substr(start, k - 1);
        result += u'\n';
        start += k;
        k = 0;
      }
      ++k;
    }
  }
  result += text.substr(start);
  return result;
}

String spaces(int32_t n) { return n <= 0 ? String() : String(static_cast<std::size_t>(n), u' '); }

Rect inflateRect(const Rect& rect, int32_t d) { return Rect(rect.x - d, rect.y - d, rect.w + 2 * d, rect.h + 2 * d); }

// A whole t gives b; 2.25 gives 0.75 * b + 0.25 * a. Because of floor, a negative t also has f
// from 0 up: -0.25 gives 0.75.
double blendByFraction(double a, double b, double t) {
  const double f = t - std::floor(t);
  return (1 - f) * b + f * a;
}

bool confirmDialog(const String& prompt) {
  const varnel::Font font(varnel::Window::Height() * 13 / 480, u"源真ゴシック Normal");
  // The question is asked over a quieter game.
  const double volume = varnel::MasterVolume::Get();
  varnel::MasterVolume::Set(0.2);
  bool answer = false;
  while (varnel::System::Update()) {
    const varnel::Point centre = varnel::Window::Center();
    const Color white(255, 255, 255);
    font(prompt).drawCenter(centre.x, std::trunc(centre.y * 0.95), white);
    font(u"[Z]: Yes\u3000[X]:No").drawCenter(centre.x, std::trunc(centre.y * 1.05), white);
    if (Actions::Yes()) {
      answer = true;
      break;
    }
    if (Actions::No()) break;
  }
  // Both breaks and a closed window lead here; a return inside the loop would leave the game
  // quiet.
  varnel::MasterVolume::Set(volume);
  return answer;
}

// An empty text is complete at tick 0, so a new or cleared box accepts a text at once.
// ticksPerChar must not be 0.
bool TypewriterText::isComplete() const { return static_cast<std::size_t>(shownTicks / ticksPerChar) >= text.length(); }

String TypewriterText::visibleText() const {
  const int32_t shown = shownTicks / ticksPerChar;
  return shown <= 0 ? String() : text.substr(0, static_cast<std::size_t>(shown));
}

// The dots are spaced out after wrapping, so a line with dots can grow past 80.
bool TypewriterText::setText(const String& newText) {
  if (!isComplete()) return false;
  // Two passes leave single spaces between the dots of any run ("..." -> ". . .").
  text = wrapText(newText, 80).replaced(u"..", u". .").replaced(u"..", u". .");
  shownTicks = 0;
  return true;
}

namespace {
// Shared by all boxes and read at each drawText, so a change also affects a text already being
// revealed.
TextSpeed g_textSpeed = TextSpeed::Normal;
}  // namespace

void SetTextSpeed(TextSpeed speed) { g_textSpeed = speed; }
TextSpeed CurrentTextSpeed() { return g_textSpeed; }

void TypewriterText::revealTick() {
  if (!isComplete()) ++shownTicks;
  const String visible = visibleText();
  // Each tick a line break is the last visible character waits pauseLength frames.
  if (visible.endsWith(u"\n") && visible != text) {
    // Taking the tick back holds the reveal in place. With 2 ticks per character and a pause of
    // 12, a break passes after 26 calls instead of 2.
    if (pauseTicks < pauseLength) {
      --shownTicks;
      ++pauseTicks;
    } else if (pauseTicks == pauseLength) {
      pauseTicks = 0;
    }
  }
}

void TypewriterText::drawText(const varnel::Font& font, int32_t x, int32_t y, const Color& colour, bool centred) {
  switch (g_textSpeed) {
    case TextSpeed::Instant:
      if (!isComplete()) shownTicks = ticksPerChar * static_cast<int32_t>(text.length());
      break;
    case TextSpeed::Fast:
      revealTick();
      revealTick();
      break;
    case TextSpeed::Slow:
      slowPhase_ = (slowPhase_ + 1) % 3;
      if (slowPhase_ != 0) revealTick();
      break;
    case TextSpeed::Normal:
      revealTick();
      break;
  }
  const String visible = visibleText();
  if (centred) {
    const varnel::RectF box = font(text).regionCenter(Vec2(x, y), 1.0);
    x = static_cast<int32_t>(std::trunc(box.x));
    y = static_cast<int32_t>(std::trunc(box.y));
  }
  font(visible).draw(x, y, colour, 1.3);
  const int32_t lastTick = ticksPerChar * static_cast<int32_t>(text.length()) - 1;
  // The last character comes with the next call, which completes the box.
  if (!text.isEmpty() && shownTicks < lastTick && Actions::Next()) shownTicks = lastTick;
}

void TypewriterText::drawMarker(int32_t x, int32_t y, const Color& colour) {
  if (!isComplete()) return;
  // The offset goes from 3 pixels at phase 0 to 0 around phase 30 and back.
  marker.draw(x, y + std::abs(markerPhase - 30) / 10, colour);
  markerPhase = (markerPhase + 1) % 60;
}

void TypewriterText::clearText() {
  text.clear();
  shownTicks = 0;
}

// Measures the whole text, so the region stays the same during the reveal.
Rect TypewriterText::boxRegion(const varnel::Font& font, int32_t x, int32_t y) const {
  const varnel::RectF box = font(text).regionCenter(Vec2(x, y), 1.0);
  return Rect(static_cast<int32_t>(box.x), static_cast<int32_t>(box.y), static_cast<int32_t>(box.w),
              static_cast<int32_t>(box.h));
}

bool FadeOverlay::fadeIn() {
  // Twice what drawOverlay takes off, so the level gains one step a frame: with 20 fade frames,
  // 0.1 up and 0.05 down.
  level += 2.0 / fadeFrames;
  if (level > 1) {
    // The cap keeps the alpha within 255, which drawOverlay's cast to a byte relies on.
    level = 1;
    return true;
  }
  return false;
}

int32_t FadeOverlay::drawAlpha() const { return level > 0 ? static_cast<int32_t>(level * 255) : -1; }

void FadeOverlay::drawOverlay(Vec2 centre) {
  const varnel::SamplerState previous = varnel::Graphics2D::GetSamplerState();
  if (pointSampling) varnel::Graphics2D::SetSamplerState(varnel::SamplerState::Point);
  const int32_t alpha = drawAlpha();
  if (alpha >= 0) texture.scale(drawScale).drawAt(centre, Color(255, 255, 255, static_cast<uint8_t>(alpha)));
  level -= 1.0 / fadeFrames;
  // 15 hold frames over 20 fade frames rest at -0.75; without the cast, integer division would
  // give 0 and no delay.
  const double rest = -static_cast<double>(holdFrames) / fadeFrames;
  if (level < rest) level = rest;
  varnel::Graphics2D::SetSamplerState(previous);
}

}  // namespace lanternfall
