// Presentation helpers the scenes share: weekday stems for the date lines, word wrap, the modal
// yes/no question, the typewriter text box with its bobbing marker, and the picture that fades
// in while the pointer rests on something.
#pragma once

#include <cstdint>

#include "engine/base/Color.hpp"
#include "engine/base/Geometry.hpp"
#include "engine/base/String.hpp"
#include "engine/graphics/Polygon.hpp"
#include "engine/graphics/Texture.hpp"
#include "engine/platform/DisplaySettings.hpp"

namespace varnel {
class Font;
}

namespace lanternfall {

using varnel::Color;
using varnel::Rect;
using varnel::String;
using varnel::Vec2;

// "mon" for 0, "tues" for 1, ... "sun" for 6, counted modulo 7; "" below 0. The date line is
// the stem + "day, december " + the day of the month.
String weekdayStem(int32_t n);

// Breaks each line at its first space at position `width` or later (counting from 1), which the
// line break replaces. Words are never split; existing line breaks stay and restart the count.
String wrapText(const String& text, int32_t width);

// n spaces ("" for n <= 0).
String spaces(int32_t n);

// Grown by d on every side; a negative d shrinks it.
Rect inflateRect(const Rect& rect, int32_t d);

// With f the fractional part of t: (1 - f) * b + f * a.
double blendByFraction(double a, double b, double t);

// Asks a yes/no question in a frame loop of its own, with the sound turned down meanwhile:
// Z answers yes, X no. Closing the window answers no.
bool confirmDialog(const String& prompt);

// The player's reading pace, for every text box: slow reveals two characters' ticks in three
// frames, normal one tick a frame, fast two, instant shows each text whole at once.
using TextSpeed = varnel::DisplaySettings::TextSpeed;
void SetTextSpeed(TextSpeed speed);
TextSpeed CurrentTextSpeed();

// A text box that reveals its text a character at a time (a pause at each line break), or at
// once on a click, and shows a bobbing marker when it is done.
class TypewriterText {
 public:
  // The whole text, already wrapped.
  String text;
  // shownTicks / ticksPerChar characters are visible.
  int32_t shownTicks = 0;
  int32_t ticksPerChar = 2;
  // 0 to 59: the marker's bob.
  int32_t markerPhase = 0;
  // Assigned by the owning scene (a small triangle).
  varnel::Polygon marker;
  int32_t pauseTicks = 0;
  int32_t pauseLength = 12;

  // Takes a new text only when the current one is complete (true); "" asks whether it is and
  // empties the box in the same step. The text is wrapped at 80 and runs of dots spaced out.
  bool setText(const String& newText);
  // One frame: reveal a little more, draw what is visible, skip ahead on a click. Centred
  // text is laid out for the whole text so it grows in place instead of re-centring.
  void drawText(const varnel::Font& font, int32_t x, int32_t y, const Color& colour, bool centred);
  // The marker, only once the text is complete.
  void drawMarker(int32_t x, int32_t y, const Color& colour);
  void clearText();
  Rect boxRegion(const varnel::Font& font, int32_t x, int32_t y) const;
  String visibleText() const;
  bool isComplete() const;

 private:
  // One tick of the reveal, with its pause at line breaks.
  void revealTick();
  int32_t slowPhase_ = 0;
};

// A picture that fades in while `fadeIn` is called each frame and fades out otherwise; a short
// pass of the pointer shows nothing, because the level rests below zero.
class FadeOverlay {
 public:
  varnel::Texture texture;
  // Drawn only above 0; rests at -holdFrames / fadeFrames.
  double level = 0;
  int32_t fadeFrames = 20;
  int32_t holdFrames = 15;
  bool pointSampling = true;
  double drawScale = 1.0;

  // Call before drawOverlay in each frame the pointer is over the thing; true once fully shown.
  bool fadeIn();
  // Every frame.
  void drawOverlay(Vec2 centre);
  // The alpha the next drawOverlay draws with, or -1 when it draws nothing.
  int32_t drawAlpha() const;
};

}  // namespace lanternfall
