// The tips browser (a list of the ten tips, a reader with a scroll bar for one tip at a time)
// and the unlock pass that every ending runs before the save file is written.
#include "game/scenes/Tips.hpp"

#include <algorithm>
#include <cmath>

#include "engine/asset/SoundAsset.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/MessageBox.hpp"
#include "engine/core/System.hpp"
#include "engine/graphics/Graphics.hpp"
#include "engine/graphics/Image.hpp"
#include "engine/graphics/Polygon.hpp"
#include "engine/graphics/Texture.hpp"
#include "engine/io/TextReader.hpp"
#include "engine/platform/Input.hpp"
#include "game/scenes/Game.hpp"
#include "game/support/Actions.hpp"
#include "game/support/LineScript.hpp"
#include "game/support/SaveData.hpp"

namespace lanternfall {

using namespace varnel;

namespace {

// Marks a control in use: an arrow under the pointer or with its key held, and the scroll handle
// while it is dragged.
constexpr Color kHoverColour{70, 120, 130, 255};

struct BrowserLayout {
  Rect L0, L1, M0, M1, returnButton, T, Z;
  std::array<Rect, TipCount> rows;
  std::array<Rect, 2> arrows;
};

// Works in truncated fractions of the window or of its half sizes (cx, cy), so the result holds
// for one window size only and has to be computed again for another.
BrowserLayout layOut(const Layout& l) {
  BrowserLayout b;
  b.L0 = Rect(int(0.068 * l.cx), int(0.07 * l.cy), int(1.864 * l.cx), int(1.393 * l.cy));
  b.L1 = inflateRect(b.L0, -7);
  // Multiplying by i before dividing by 10 keeps the rounding from adding up: with an inner height
  // of 655, row 9 starts at 589, where nine steps of 65 would give 585.
  for (int i = 0; i < TipCount; ++i)
    b.rows[i] = inflateRect(Rect(b.L1.x, b.L1.y + (i * b.L1.h) / 10, b.L1.w, b.L1.h / 10), -6);
  b.M0 = Rect(int(0.146 * l.cx), int(1.52 * l.cy), int(1.71 * l.cx), int(0.318 * l.cy));
  b.M1 = inflateRect(b.M0, -7);
  b.returnButton = Rect(int(0.94 * l.W), int(0.94 * l.H), int(0.05 * l.W), int(0.05 * l.H));
  for (int n = 0; n < 2; ++n)
    b.arrows[n] = Rect(int(0.92 * l.W), int((0.8 * n + 0.08) * l.H), int(0.05 * l.W), int(0.05 * l.H));
  b.T = Rect(int(0.92 * l.W), int(0.146 * l.H), int(0.05 * l.W), int(0.715 * l.H));
  // Z is the area that starts a drag. It reaches 0.03 of the window height beyond the track T at
  // either end, so the handle, whose centre runs along the whole of T, can still be caught at the
  // extremes.
  b.Z = Rect(int(0.92 * l.W), int(0.116 * l.H), int(0.05 * l.W), int(0.775 * l.H));
  return b;
}

String rowText(int i) {
  const GameState& game = Game();
  return game.tipFlags[i] != 0 ? Format(i) + u" " + game.tipTitles[i] : Format(i) + u" Locked";
}

// The row text of tip i with its top-left at (x, y); tip 2's title leaves room for a note.
void drawRowText(int i, int x, int y) {
  GameState& game = Game();
  game.bodyFont(rowText(i)).draw(x, y, TextColor);
  if (i == 2 && game.tipFlags[i] != 0) game.decorationFont(u"  ♪").draw(x, y, TextColor);
}

// Holds one visit to the browser. open() must succeed before run(), which repeats listFrame();
// choosing a row makes listFrame() call runReader(), which has its own frame loop and comes back
// only to return to the list or because the window was closed. The text box and fonts in GameState
// must already be set up, and the window size is read once, at construction.
class TipsBrowser {
 public:
  bool open();
  void run();

 private:
  bool listFrame();
  bool runReader(int tip);
  void drawReturnButton() const;
  // Fades the frozen picture out over `frames` frames; false when the window was closed.
  bool fadeOutCapture(const Texture& capture, int frames, int alphaPerFrame);

  GameState& game = Game();
  Layout l = Layout::Current();
  // Initialised from l, so it has to stay declared after it.
  BrowserLayout b = layOut(l);
  Texture returnPicture;
  Font tipsFont;
  // Wrapping width in characters, measured in open(); 1 is also the fallback for an empty
  // measurement.
  int charsPerLine = 1;
  // Frames left of the list's fade-in. Until it reaches 0 the return button and the back action
  // are ignored and the text box marker is hidden.
  int c = 60;
  // The chosen tip, or -1. It stays set while the screen capture is awaited and during the reader.
  int selected = -1;
  bool closed = false;
  bool leaving = false;
  // The list's return asked for with the back action (the pointer may be anywhere).
  bool backByKeys = false;
  ChoiceCursor rowCursor;
};

bool TipsBrowser::open() {
  game.titleMusic.sound.stop(1.0);
  playWithFadeIn(game.tipsMusic, 10);
  returnPicture = Texture(*game.archive.load(u"EngAssets/returnButton.png"));
  game.textBox->clearText();
  game.textBox->setText(u"Please choose a Tip to display.");
  LineScript settings;
  if (!settings.load(game.archive, u"EngAssets/Tips/config.txt")) {
    MessageBox::Show(u"config could not be loaded.");
    Input::WaitForKey();
    return false;
  }
  // Three values are read only to step past them; the fourth is the font size for a window 480
  // high, scaled to the real height below.
  settings.next(1);
  settings.next(1);
  settings.next(1);
  const int v = ParseInt(settings.next(1));
  tipsFont = Font(v * l.H / 480, u"LesliesHand");
  // The sample has 16 characters, so 12 window widths divided by its width gives lines that fill
  // about 12/16 of the window. At 720 wide and a sample of 160 that is 54 characters of about 10
  // pixels, or 540 pixels.
  const int sampleWidth = tipsFont(u"123  EeAaTtiosnr").region(Point(0, 0), 1.0).w;
  charsPerLine = sampleWidth > 0 ? (l.W * 12) / sampleWidth : 1;
  return true;
}

void TipsBrowser::drawReturnButton() const {
  const Point centre = b.returnButton.center();
  returnPicture.scale(1.2 * l.W / 720).drawAt(centre.x, centre.y);
  if (Actions::PointerOver(b.returnButton)) b.returnButton.drawFrame(1, 0, TextColor);
}

// The opacity falls from alphaPerFrame * frames to alphaPerFrame, and that first product must not
// exceed 255, because the cast would wrap: 64 frames of 4 would start at 0. The callers use 59 * 4
// = 236 and 29 * 8 = 232.
bool TipsBrowser::fadeOutCapture(const Texture& capture, int frames, int alphaPerFrame) {
  for (int counter = frames; counter >= 1; --counter) {
    capture.draw(0, 0, Color(255, 255, 255, static_cast<uint8_t>(alphaPerFrame * counter)));
    if (!System::Update()) return false;
  }
  return true;
}

void TipsBrowser::run() {
  // Ends the current frame first, so the first listFrame() works with newly read input.
  if (!System::Update()) return;
  while (!closed && !leaving) {
    if (!listFrame()) break;
  }
  game.tipsMusic.sound.stop(1.0);
}

// Draws and handles one frame of the list. False means the window was closed, here or inside the
// reader; leaving by the return button gives true and is told to run() through the leaving flag.
bool TipsBrowser::listFrame() {
  if (c > 0) --c;
  b.L0.drawFrame(game.panelFrameOuter, 0, TextColor);
  b.L1.drawFrame(game.panelFrameInner, 0, TextColor);

  const int fontHeight = game.bodyFont.size();
  bool offered[TipCount];
  int hovered = -1;
  for (int i = 0; i < TipCount; ++i) {
    // A locked tip is not offered and cannot count as hovered, though its row is still drawn.
    offered[i] = game.tipFlags[i] != 0;
    if (offered[i] && hovered < 0 && b.rows[i].mouseOver()) hovered = i;
  }
  const int shown = rowCursor.update(offered, TipCount, hovered);
  for (int i = 0; i < TipCount; ++i) {
    const Rect& row = b.rows[i];
    if (shown == i) {
      row.drawFrame(0, 1, TextColor);
      if (Keys::MouseL.clicked() || rowCursor.chosen()) {
        SoundAsset(u"seChose").play(0);
        selected = i;
      }
    }
    drawRowText(i, row.x + 2, row.y - fontHeight / 3 + 2);
  }

  b.M0.drawFrame(game.panelFrameOuter, 0, TextColor);
  b.M1.drawFrame(game.panelFrameInner, 0, TextColor);
  game.textBox->drawText(game.bodyFont, b.M1.x + l.W / 80, b.M1.y + l.W / 100, TextColor, false);
  if (c == 0) game.textBox->drawMarker(b.M0.x + b.M0.w - 46, b.M0.y + b.M0.h - 12, TextColor);

  if (selected >= 0) {
    // A capture is not ready in the frame that asks for it, so the list goes on being drawn until
    // the picture arrives. The reader then fades out that picture in place of the live list.
    if (!ScreenCapture::HasNewFrame()) {
      ScreenCapture::Request();
    } else if (!runReader(selected)) {
      return false;
    }
  }

  drawReturnButton();
  if (b.returnButton.leftClicked() && c == 0) ScreenCapture::Request();
  if (Actions::Back() && c == 0 && selected < 0) {
    backByKeys = true;
    if (!ScreenCapture::HasNewFrame()) ScreenCapture::Request();
  }
  // The click is over by the time its capture arrives, so the pointer resting on the button stands
  // for it here, and backByKeys does the same for the back action.
  if ((b.returnButton.mouseOver() || backByKeys) && ScreenCapture::HasNewFrame()) {
    const DynamicTexture capture(ScreenCapture::GetFrame(), TextureFormat::R8G8B8A8_Unorm);
    // The result is not needed: leaving ends run() whether the fade finished or was cut short.
    fadeOutCapture(capture, 59, 4);
    leaving = true;
    return true;
  }

  // Drawn last so that it veils the whole list. The opacity goes from 251 at c = 59 to 19 at c =
  // 1, then the veil is gone.
  if (c > 0) FillBackground(4 * c + 15);
  if (!System::Update()) {
    closed = true;
    return false;
  }
  return true;
}

// Shows one tip until the player returns (true) or the window is closed (false, with closed set).
// The text is painted once into a tall transparent picture, and scrolling only changes which part
// of it is drawn.
bool TipsBrowser::runReader(int tip) {
  const DynamicTexture listPicture(ScreenCapture::GetFrame(), TextureFormat::R8G8B8A8_Unorm);

  String text = TextReader(game.archive.load(u"EngAssets/Tips/" + Format(tip) + u".txt")).readAll();
  // Leaves room for the note, which is painted separately in the decoration font at the picture's
  // corner.
  if (tip == 2) text = u"   " + text;
  String wrapped = wrapText(text, charsPerLine);
  const int pictureHeight = tipsFont(wrapped).region(Point(0, 0), 1.3).h;
  Image image(l.W, std::max(pictureHeight, 0), Color(0, 0, 0, 0));
  if (tip == 2) game.decorationFont(u"♪").overwrite(image, Point(0, 0), TextColor, 1.3);
  // Two passes are needed because a replacement does not look at its own output: three dots become
  // ". .." after the first and ". . ." after the second. This comes after wrapping and measuring,
  // and since it adds no line breaks the measured height still fits.
  wrapped = wrapped.replaced(u"..", u". .").replaced(u"..", u". .");
  tipsFont(wrapped).overwrite(image, Point(0, 0), TextColor, 1.3);
  const Texture picture(image);

  const Rect& row = b.rows[tip];
  const Rect& row0 = b.rows[0];
  const int fontHeight = game.bodyFont.size();
  const double visibleHeight = 0.85 * l.H;
  const int k = (l.H * 6) / 480;
  // Both arrows are built around the origin, so drawing them at a point centres them there.
  const Polygon upArrow({Vec2(-k, k - 1), Vec2(k, k - 1), Vec2(0, -k)});
  const Polygon downArrow({Vec2(-k, 1 - k), Vec2(k, 1 - k), Vec2(0, k)});
  int s = 0;
  bool dragging = false;
  bool returning = false;

  // r is the clock of the opening, counting down and then resting at 0: the list picture fades out
  // while r is above 60, the title moves up from r = 39, and the line, text and scroll bar come in
  // from r = 11.
  for (int r = 90;;) {
    if (r > 0) --r;
    if (r > 60) listPicture.draw(0, 0, Color(255, 255, 255, static_cast<uint8_t>(8 * r - 480)));

    // The same offset as in listFrame(), so the title does not jump when the reader takes over
    // from the list.
    const int rowY = row.y - fontHeight / 3 + 2;
    // The fraction falls with the square of r, from 1 at r = 40 through 0.25 at r = 20 to 0, so
    // the title sets off quickly and slows into its place.
    const int titleY = r >= 40 ? rowY : int(blendByFraction(rowY, 0.33 * (row0.y + 2), r * r / 1600.0));
    drawRowText(tip, row.x + 2, titleY);

    if (r < 12) {
      const int lineY = int(1.3 * (row0.y + 2));
      Line(row.x + 2, lineY, int(row.x + (1 - r / 13.0) * row.w), lineY).draw(1.5, TextColor);
      const double shown = std::min(visibleHeight, double(picture.height()));
      const int top = int(1.45 * (row0.y + 2));
      picture(0, s, l.W, shown).draw(row.x + 2, top, Color(255, 255, 255, uint8_t(255 - 20 * r)));
      // Where more of the text lies beyond an edge of what is shown, the lines there fade out
      // into the night rather than stopping cut through.
      const int band = tipsFont.height() * 13 / 10;
      const bool above = s > 0, below = s + shown < picture.height();
      for (int y = 0; y < band && (above || below); ++y) {
        const double t = 1.0 - double(y) / band;  // 1 at the edge
        // Squaring t keeps the veil strong only near the edge: full there, a quarter halfway into
        // the band. The factor 255 - 20 * r makes it come in together with the text, from 35 at r
        // = 11 to 255.
        const Color veil = withAlpha(BackgroundColor, int(t * t * (255 - 20 * r)));
        if (above) Rect(row.x, top + y, l.W - row.x, 1).draw(veil);
        if (below) Rect(row.x, top + int(shown) - 1 - y, l.W - row.x, 1).draw(veil);
      }
    }

    // Text that fits needs no scroll bar. The test also keeps range above 0, which the handle's
    // position divides by.
    if (r < 12 && picture.height() > visibleHeight) {
      const double range = picture.height() - visibleHeight;
      const Color idle = withAlpha(TextColor, 125 - 10 * r);
      // The scroll keys work as the arrows and a page key moves the text by what is shown of it.
      const int heldKeys = Actions::ScrollHeld(), pageKeys = Actions::ScrollPage();
      // Run once for each arrow, so the wheel counts twice per frame.
      for (int n = 0; n < 2; ++n) {
        const int direction = n == 0 ? -1 : 1;
        if (b.arrows[n].leftPressed() || heldKeys == direction) s += 5 * direction;
        if (pageKeys == direction) s += direction * int(visibleHeight);
        s += Mouse::Wheel() * game.windowScale * 10;
        if (b.Z.leftClicked()) dragging = true;
        // A drag goes on until the button is released, even with the pointer outside Z. The
        // pointer's place along T sets the same share of range: in a window 480 high, 408 pixels
        // show, so a picture of 1000 has a range of 592 and the middle of T gives 296. The
        // handle's height is found by the reverse sum, which keeps its centre at the pointer.
        if (dragging) {
          if (Keys::MouseL.pressed())
            s = int(range * (Mouse::Pos().y - b.T.y) / b.T.h);
          else
            dragging = false;
        }
        // Wheel, keys and drag may all overshoot, so the limits come after them and before s is
        // used for the handle: s stays from 0 to range.
        s = std::max(s, 0);
        if (visibleHeight + s >= picture.height()) s = int(range);
        const Point up = b.arrows[0].center(), down = b.arrows[1].center();
        // The parameter k is an arrow's index and hides the outer k, which is the arrows' half
        // size.
        const auto arrowColour = [&](int k) {
          const bool keyed = heldKeys == (k == 0 ? -1 : 1);
          return keyed || Actions::PointerOver(b.arrows[k]) ? kHoverColour : idle;
        };
        upArrow.draw(Vec2(up), arrowColour(0));
        downArrow.draw(Vec2(down), arrowColour(1));
        Rect(b.T.x + l.W / 30, b.T.y + int(b.T.h * s / range) - l.H / 30, b.T.w - l.W / 15, l.H / 15)
            .draw(dragging ? kHoverColour : idle);
      }
    }

    drawReturnButton();
    if (b.returnButton.leftClicked() || Actions::Back()) {
      // Remembered because the click lasts one frame while the capture arrives later.
      returning = true;
      if (!ScreenCapture::HasNewFrame()) ScreenCapture::Request();
    }
    if (returning && ScreenCapture::HasNewFrame()) {
      const DynamicTexture capture(ScreenCapture::GetFrame(), TextureFormat::R8G8B8A8_Unorm);
      if (!fadeOutCapture(capture, 29, 8)) {
        closed = true;
        return false;
      }
      selected = -1;
      // Starts the list's fade-in again, which also keeps its return button from answering for
      // those frames.
      c = 60;
      return true;
    }

    if (!System::Update()) {
      closed = true;
      return false;
    }
  }
}

}  // namespace

// Decides from the day choices alone; whether the tip is already unlocked is for the caller to
// check. With days[4] at 3 and days[5] at 1, tips 0 and 7 are open and tip 2 is not. Tips 1 and 5
// have no condition, and a number without a case is never eligible.
bool TipIsEligible(int tip, const SlotList& days) {
  switch (tip) {
    case 0:
      return days[4] == 3 && days[5] == 1;
    case 1:
      return true;
    case 2:
      return days[5] != 1;
    case 3:
      return days.countOf(4) > 0;
    case 4:
      return days.countOf(6) > 0;
    case 5:
      return true;
    case 6:
      return days.countOf(8) > 0;
    case 7:
      return days[4] == 3;
    case 8:
      return days.countOf(5) > 0;
    case 9:
      return days.countOf(9) > 0;
    default:
      return false;
  }
}

namespace {

void announceTip(int tip) {
  GameState& game = Game();
  // Set before the animation, so the unlock is kept for the save even if the window is closed
  // halfway.
  game.tipFlags[tip] = 1;
  Log::Format(LogLevel::App, "Tip {} was unlocked", tip);
  const String& title = game.tipTitles[tip];
  TypewriterText& box = *game.textBox;
  box.clearText();
  box.setText(u"Tip \n" + title + u"\nwas unlocked.");
  // The title is blanked out with as many spaces, and a second text of the same three-line shape
  // draws it over the gap in its own colour.
  box.text = box.text.replaced(title, spaces(static_cast<int>(title.length())));
  TypewriterText second;
  second.setText(u"    \n" + title + u"\n             ");

  System::Update();
  System::Sleep(1000);
  const Layout l = Layout::Current();
  const int L = static_cast<int>(box.text.length());
  // Counts down 60 empty frames, then 2 * L + 179 frames with the text, so a longer title stays
  // longer. For L = 40 the first frame has j = 319, the text and its sound start at 259, and the
  // last 59 frames fade to the background.
  for (int j = 2 * L + 240;;) {
    --j;
    if (j < 1) break;
    if (j < 2 * L + 180) {
      if (j == 2 * L + 179) SoundAsset(u"seGetTips").playMulti(0.3);
      const Rect region = second.boxRegion(game.bodyFont, l.cx, l.cy);
      box.drawText(game.bodyFont, region.x, region.y, TextColor, false);
      second.drawText(game.bodyFont, l.cx, l.cy, TipTitleColor, true);
      // Tip 2's title begins with spaces, so this holds as soon as the typing has reached the
      // title's line, and the note does not show before it.
      if (tip == 2 && second.visibleText().indexOf(u"\n  ") >= 0)
        game.decorationFont(u"♪" + spaces(static_cast<int>(title.length()) - 6)).drawCenter(l.cx, l.cy, TipTitleColor);
      if (j < 60) FillBackground(255 - 4 * j);
    }
    if (!System::Update()) break;
  }
  System::Sleep(500);
}

}  // namespace

// False only when the browser could not be opened; a window closed during the visit still gives
// true.
bool RunTipsBrowser() {
  TipsBrowser browser;
  if (!browser.open()) return false;
  browser.run();
  return true;
}

// Picks at most two tips, lowest numbers first, and changes nothing outside. The first pick is
// marked in the local copy so that the second scan passes it: with no tips unlocked, days[4] at 3
// and days[5] at 1, the result is 0 and 1, and tip 7 waits for a later call.
std::vector<int> TipsToUnlock(const SlotList& tipFlags, const SlotList& dayChoices) {
  SlotList flags = tipFlags;
  std::vector<int> unlocked;
  for (int scan = 0; scan < 2; ++scan) {
    for (int i = 0; i < TipCount; ++i) {
      if (flags[i] == 0 && TipIsEligible(i, dayChoices)) {
        flags[i] = 1;
        unlocked.push_back(i);
        break;
      }
    }
  }
  return unlocked;
}

void UnlockTipsAndSave(const SlotList& dayChoices) {
  GameState& game = Game();
  // The list is complete before the first announcement, so the flags that announceTip() sets do
  // not alter it. Saving has to follow the loop to include them, and it runs even when nothing was
  // unlocked.
  for (int tip : TipsToUnlock(game.tipFlags, dayChoices)) announceTip(tip);
  if (storeTipsFlags(game.tipFlags))
    Log::Format(LogLevel::App, "The tips were saved at frame {}", System::FrameCount());
}

}  // namespace lanternfall
