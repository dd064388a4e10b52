// One day in the room: its objects, one room frame in its fixed order, the choice of the day's
// item and the ten item interactions, the day script with the diary, the neighbour's night,
// the closing fade and the diary log.
#include "game/scenes/Room.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/asset/SoundAsset.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/MessageBox.hpp"
#include "engine/core/System.hpp"
#include "engine/graphics/Graphics.hpp"
#include "engine/graphics/Image.hpp"
#include "engine/graphics/Renderer2D.hpp"
#include "engine/platform/Input.hpp"
#include "engine/platform/Window.hpp"
#include "game/scenes/StoryText.hpp"
#include "game/support/Actions.hpp"
#include "game/support/Effects.hpp"

namespace lanternfall {

using namespace varnel;

namespace {

// What a left click does to advance text, from any device.
bool clicked() { return Actions::Next(); }

// The moment a thing's own text appears in the box, for the log's reader and the picture runs.
void logItemText(int day, int id) {
  Log::Format(LogLevel::App, "Day {}: the {}'s text is shown at frame {}", day, String(story::kItemNames[id]).toUtf8(),
              System::FrameCount());
}

// The things of the room in the order the keys go round them: along the left and back walls,
// the calendar on the right-hand wall above the radio, then back along the front of the room.
constexpr int kCalendar = 0;
constexpr int kRoundTheRoom[] = {Item::GarbageBin, Item::Doll,  Item::Mirror,   Item::Shelf,  kCalendar,
                                 Item::Radio,      Item::Diary, Item::Backpack, Item::Closet, Item::CDCase};
constexpr std::size_t kRoundCount = std::size(kRoundTheRoom);

// The selection marker, in art pixels: a small arrow pointing down, lamp yellow with a dark
// edge so that it reads on the pale calendar and on the dark wall and floor alike.
constexpr const char* kMarkerRows[] = {
    "+++++++++", "+#######+", " +#####+ ", "  +###+  ", "   +#+   ", "    +    ",
};
constexpr int kMarkerWidth = 9;
constexpr int kMarkerHeight = static_cast<int>(std::size(kMarkerRows));
// Art pixels between the arrow's point and the top of the ring round the thing it points at.
constexpr int kMarkerGap = 1;
// The warm yellow of the desk lamp's light: the arrow and the ring round the selected thing.
constexpr Color kMarkerColor{246, 200, 122, 255};

// Whether a sheet pixel counts as drawn.
bool opaqueAt(const Image& sheet, int x, int y) {
  return x >= 0 && y >= 0 && x < sheet.width() && y < sheet.height() && sheet.at(x, y).a >= 128;
}

// The body of a sheet frame's picture, relative to the frame's corner: the opaque pixels of the
// rows that hold at least three, so that a thin aerial or stem does not count; the whole frame
// when there are none or the sheet is missing.
Rect bodyBounds(const Image& sheet, const Rect& frame) {
  int left = frame.w, top = frame.h, right = -1, bottom = -1;
  for (int y = 0; y < frame.h; ++y) {
    int first = -1, last = -1, count = 0;
    for (int x = 0; x < frame.w; ++x) {
      if (!opaqueAt(sheet, frame.x + x, frame.y + y)) continue;
      if (first < 0) first = x;
      last = x;
      ++count;
    }
    if (count < 3) continue;
    left = std::min(left, first);
    right = std::max(right, last);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  if (right < 0) return Rect(0, 0, frame.w, frame.h);
  return Rect(left, top, right - left + 1, bottom - top + 1);
}

// The first row of a frame that holds a drawn pixel in its columns x0 <= x < x1 (all columns
// by default), or else in any column; the frame's height when none does.
int firstDrawnRow(const Image& sheet, const Rect& frame, int x0 = 0, int x1 = -1) {
  if (x1 < 0) x1 = frame.w;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, frame.w);
  for (int y = 0; y < frame.h; ++y)
    for (int x = x0; x < x1; ++x)
      if (opaqueAt(sheet, frame.x + x, frame.y + y)) return y;
  return x0 == 0 && x1 == frame.w ? frame.h : firstDrawnRow(sheet, frame);
}

// The LOG button's plate: darker than the night, with a muted edge and rounded corners.
constexpr Color kPlateFill{6, 12, 22, 235};
constexpr Color kPlateEdge{60, 54, 80, 255};

void drawPlate(const Rect& plate, int radius, Color fill, Color edge) {
  // How far row i of a rounded corner stands in from the side.
  const auto inset = [radius](int i) {
    const double dy = radius - i - 0.5;
    return radius - static_cast<int>(std::lround(std::sqrt(double(radius * radius) - dy * dy)));
  };
  // Corner row i (0 on the plate's edge) at window row y: filled across, edged all along on the
  // edge row, and on the others from its own inset to the inset of the row outside it, so the
  // curve is closed.
  const auto cornerRow = [&](int i, int y) {
    const int from = inset(i);
    Rect(plate.x + from, y, plate.w - 2 * from, 1).draw(fill);
    if (i == 0) {
      Rect(plate.x + from, y, plate.w - 2 * from, 1).draw(edge);
      return;
    }
    const int run = std::max(1, inset(i - 1) - from);
    Rect(plate.x + from, y, run, 1).draw(edge);
    Rect(plate.x + plate.w - from - run, y, run, 1).draw(edge);
  };
  for (int i = 0; i < radius; ++i) {
    cornerRow(i, plate.y + i);
    cornerRow(i, plate.y + plate.h - 1 - i);
  }
  const int sideH = plate.h - 2 * radius;
  Rect(plate.x, plate.y + radius, plate.w, sideH).draw(fill);
  Rect(plate.x, plate.y + radius, 1, sideH).draw(edge);
  Rect(plate.x + plate.w - 1, plate.y + radius, 1, sideH).draw(edge);
}

// Where a sheet frame lands in the window, as the selection ring places it.
Rect screenRect(const SpriteFrame& frame) {
  return Rect(frame.centre.x - frame.source.w / 2 * frame.scale, frame.centre.y - frame.source.h / 2 * frame.scale,
              frame.source.w * frame.scale, frame.source.h * frame.scale);
}

// The window pixels that sprites drawn after the selected thing cover: the ring is left out
// there, as if it had been drawn under them.
class FrontMask {
 public:
  void add(const Image& sheet, const SpriteFrame& frame, const Color& colour) {
    if (colour.a == 0) return;  // an invisible stand-in (the CD case) hides nothing
    pieces_.push_back({&sheet, frame.source, screenRect(frame), frame.scale, colour.a});
  }
  // Whether any covering sprite reaches into the rows y0 <= y < y1 between x0 <= x < x1.
  bool reaches(int x0, int y0, int x1, int y1) const {
    for (const Piece& p : pieces_)
      if (p.onScreen.x < x1 && x0 < p.onScreen.x + p.onScreen.w && p.onScreen.y < y1 &&
          y0 < p.onScreen.y + p.onScreen.h)
        return true;
    return false;
  }
  bool covers(int x, int y) const {
    for (const Piece& p : pieces_) {
      if (!p.onScreen.contains(Point(x, y))) continue;
      const int sx = p.source.x + (x - p.onScreen.x) / p.scale, sy = p.source.y + (y - p.onScreen.y) / p.scale;
      if (sx < 0 || sy < 0 || sx >= p.sheet->width() || sy >= p.sheet->height()) continue;
      // Drawn at least half opaque, as the sprite's colour fades it.
      if (p.sheet->at(sx, sy).a * p.alpha >= 128 * 255) return true;
    }
    return false;
  }

 private:
  struct Piece {
    const Image* sheet;
    Rect source;
    Rect onScreen;
    int scale;
    int alpha;
  };
  std::vector<Piece> pieces_;
};

// Rings a shape of w x h art pixels whose corner is at the window pixel (left, top): a lamp
// yellow ring on the pixels outside it that touch it (corners too), and a dark ring round that,
// so that it stands out on dark and pale ground alike. Only the shape's body is ringed: a pixel
// counts when it is part of a solid two-by-two block, so a thin aerial, stem or stray pixel
// gets no spike of ring of its own. Holes inside the shape get no ring, and the window pixels
// the mask covers none either.
template <class Solid>
void drawRing(int left, int top, int w, int h, int scale, Solid solid, const FrontMask& mask) {
  constexpr int kBorder = 2;
  const int gw = w + 2 * kBorder, gh = h + 2 * kBorder;
  // 0 inside the shape or enclosed by it, 1 outside, 2 the bright ring, 3 the dark ring.
  std::vector<uint8_t> cell(static_cast<std::size_t>(gw * gh), 0);
  const auto at = [&](int x, int y) -> uint8_t& { return cell[static_cast<std::size_t>(y * gw + x)]; };
  const auto solidAt = [&](int sx, int sy) { return sx >= 0 && sy >= 0 && sx < w && sy < h && solid(sx, sy); };
  std::vector<uint8_t> body(static_cast<std::size_t>(w * h), 0);
  for (int sy = 0; sy + 1 < h; ++sy)
    for (int sx = 0; sx + 1 < w; ++sx)
      if (solidAt(sx, sy) && solidAt(sx + 1, sy) && solidAt(sx, sy + 1) && solidAt(sx + 1, sy + 1))
        for (const auto& [bx, by] : {std::pair{sx, sy}, {sx + 1, sy}, {sx, sy + 1}, {sx + 1, sy + 1}})
          body[static_cast<std::size_t>(by * w + bx)] = 1;
  const auto inShape = [&](int x, int y) {
    const int sx = x - kBorder, sy = y - kBorder;
    return sx >= 0 && sy >= 0 && sx < w && sy < h && body[static_cast<std::size_t>(sy * w + sx)] != 0;
  };
  // The outside: everything reached from the border without crossing the shape.
  std::vector<Point> todo{Point(0, 0)};
  at(0, 0) = 1;
  while (!todo.empty()) {
    const Point p = todo.back();
    todo.pop_back();
    constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& d : kSteps) {
      const int x = p.x + d[0], y = p.y + d[1];
      if (x < 0 || y < 0 || x >= gw || y >= gh || at(x, y) != 0 || inShape(x, y)) continue;
      at(x, y) = 1;
      todo.push_back(Point(x, y));
    }
  }
  const auto touches = [&](int x, int y, auto&& test) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = x + dx, ny = y + dy;
        if ((dx || dy) && nx >= 0 && ny >= 0 && nx < gw && ny < gh && test(nx, ny)) return true;
      }
    return false;
  };
  for (int y = 0; y < gh; ++y)
    for (int x = 0; x < gw; ++x)
      if (at(x, y) == 1 && touches(x, y, inShape)) at(x, y) = 2;
  for (int y = 0; y < gh; ++y)
    for (int x = 0; x < gw; ++x)
      if (at(x, y) == 1 && touches(x, y, [&](int nx, int ny) { return at(nx, ny) == 2; })) at(x, y) = 3;
  const auto colourOf = [](uint8_t kind) { return kind == 2 ? kMarkerColor : BackgroundColor; };
  const int gridLeft = left - kBorder * scale;
  for (int y = 0; y < gh; ++y) {
    const int rowTop = top + (y - kBorder) * scale;
    if (!mask.reaches(gridLeft, rowTop, gridLeft + gw * scale, rowTop + scale)) {
      // Nothing stands in front of this row: runs of one colour, one rectangle each.
      for (int x = 0; x < gw;) {
        const uint8_t kind = at(x, y);
        int end = x + 1;
        while (end < gw && at(end, y) == kind) ++end;
        if (kind >= 2) Rect(gridLeft + x * scale, rowTop, (end - x) * scale, scale).draw(colourOf(kind));
        x = end;
      }
      continue;
    }
    // Something does: window pixel rows, leaving out the pixels it covers.
    for (int py = rowTop; py < rowTop + scale; ++py)
      for (int px = 0; px < gw * scale;) {
        const uint8_t kind = at(px / scale, y);
        const bool shown = kind >= 2 && !mask.covers(gridLeft + px, py);
        int end = px + 1;
        while (end < gw * scale && at(end / scale, y) == kind &&
               (kind >= 2 && !mask.covers(gridLeft + end, py)) == shown)
          ++end;
        if (shown) Rect(gridLeft + px, py, end - px, 1).draw(colourOf(kind));
        px = end;
      }
  }
}

// The smallest rectangle holding both.
Rect unionRect(const Rect& a, const Rect& b) {
  const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
  return Rect(left, top, std::max(a.x + a.w, b.x + b.w) - left, std::max(a.y + a.h, b.y + b.h) - top);
}

// The pixels a text's letters cover in a font, relative to the top-left corner of its region
// (which also holds the line's leading); the whole region when nothing is drawn.
Rect inkBounds(const Font& font, const String& text) {
  const auto drawn = font(text);
  const Rect region = drawn.region();
  Image picture(std::max(region.w, 1), std::max(region.h, 1), Color(0, 0, 0, 0));
  drawn.overwrite(picture, Point(0, 0));
  int left = picture.width(), top = picture.height(), right = -1, bottom = -1;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (picture.at(x, y).a >= 64) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  return right < 0 ? region : Rect(left, top, right - left + 1, bottom - top + 1);
}

struct ItemPlacement {
  double x, y;
  int row;
  int frameW;
  bool visible;
};

// Where each item stands on the floor and which row of the item sheet it is.
constexpr ItemPlacement kItems[10] = {
    {0.0, 2.0, 0, 33, false}, {7.65, 0.35, 0, 66, true},  {5.2, 3.76, 1, 66, true}, {5.9, 0.6, 2, 66, true},
    {0.2, 5.0, 4, 33, true},  {0.03, 1.25, 5, 66, true},  {7.6, 7.0, 8, 33, true},  {6.7, 8.9, 6, 66, true},
    {6.7, 8.9, 6, 66, false}, {1.48, 0.285, 3, 33, true},
};

}  // namespace

Room::Room() : grid_(0.0, 11 * Game().windowScale, static_cast<int>(0.62 * Layout::Current().cy)) {
  const FileArchive& archive = game_.archive;
  // The sheets and the room picture are decoded once: their pixels are kept for the selection
  // marker, and the textures are made from them.
  itemPixels_ = Image(*archive.load(u"EngAssets/furniture a1.png"));
  itemSheet_ = Texture(itemPixels_);
  childPixels_ = Image(*archive.load(u"EngAssets/character1.png"));
  childSheet_ = Texture(childPixels_);
  neighbourPixels_ = Image(*archive.load(u"EngAssets/neighbor/0315rinjin1.png"));
  neighbourSheet_ = Texture(neighbourPixels_);
  roomPixels_ = Image(*archive.load(u"EngAssets/room.png"));
  roomPicture_ = Texture(roomPixels_);

  // The calendar: a dimmed window with the calendar picture in its middle.
  Image overlay(l_.W, l_.H, withAlpha(BackgroundColor, 180));
  const Image calendar(*archive.load(u"EngAssets/calendar.png"));
  calendar.overwrite(overlay, Point(l_.W / 2 - calendar.width() / 2, l_.H / 2 - calendar.height() / 2),
                     Color(205, 205, 205, 255));
  calendar_.texture = Texture(overlay);
  calendar_.drawScale = s_;

  A0_ = Rect(int(0.146 * l_.cx), int(0.24 * l_.cy), int(1.71 * l_.cx), int(0.318 * l_.cy));
  A1_ = inflateRect(A0_, -7);
  grid_.pixelScale = s_;
  nightBox_.marker = game_.pageMarker;
  logButton_ = Rect(7 * l_.W / 8, 0, l_.W / 6, l_.H / 14);
  logInk_ = inkBounds(game_.labelFont, u"LOG");

  for (int id = 0; id < 10; ++id) {
    GridSprite& it = items_[id];
    it = GridSprite{};
    it.frameW = 33;
    it.frameH = 73;
    it.blocksCell = true;
    it.snap = true;
    it.x = kItems[id].x;
    it.y = kItems[id].y;
    it.sheetY = 73 * kItems[id].row;
    it.frameW = kItems[id].frameW;
    it.visible = kItems[id].visible;
  }
  items_[Item::Shelf].zOffset = 1.0;
  items_[Item::Doll].sheetX = 66;
  items_[Item::Closet].zOffset = -s_ - 0.16438 * 73 * s_;
  items_[Item::Closet].blocksCell = false;
  items_[Item::CDCase] = items_[Item::Closet];
  items_[Item::CDCase].color = Color(255, 255, 255, 0);
  items_[Item::CDCase].visible = false;

  calendarArea_ = items_[Item::Radio];
  calendarArea_.x += 0.33;
  calendarArea_.zOffset = -0.09 * l_.H;
  calendarArea_.frameW = static_cast<int>(0.5 * 66);
  calendarArea_.frameH = static_cast<int>(0.5 * 73);

  for (int id : {Item::Radio, Item::Shelf, Item::GarbageBin, Item::Doll, Item::Backpack, Item::Closet})
    remaining_.add(id);

  neighbour_.frameW = 48;
  neighbour_.frameH = 32;
}

String Room::todaysDate() const { return weekdayStem(d_ + 7) + u"day, december " + Format(d_ + 25); }

String Room::yesterdaysDate() const { return weekdayStem(d_ + 6) + u"day, december " + Format(d_ + 24); }

Room::DayStart Room::startDay(int d) {
  d_ = d;
  child_.x = 2.0;
  child_.y = 2.0;
  child_.zOffset = 1.0;
  child_.sheetY = 73;
  child_.visible = false;
  S_ = 0;
  phase_ = 0;
  Q_ = 0;
  E_ = 0;
  frameCounter_ = 0;

  items_[Item::Diary].sheetX = 0;
  items_[Item::Shelf].sheetX = 0;
  items_[Item::Shelf].x = 5.9;
  items_[Item::Doll].sheetX = 0;
  setRow(items_[Item::Doll], 9);

  calendar_.level = 0;
  effects_.clear();
  textBox().clearText();

  if (d == 6) {
    remaining_.clear();
    remaining_.add(Item::Diary);
  }
  remaining_.compact();

  diary_ = LineScript();
  bool loaded = diary_.load(game_.archive, u"EngAssets/Diary/" + Format(d) + u".txt");
  if (loaded && d >= 1 && d <= 4) {
    const char* extra = dayChoices_[d - 1] == Item::Radio   ? "brokenRadio1to4.txt"
                        : dayChoices_[d - 1] == Item::Shelf ? "movedShelf.txt"
                                                            : nullptr;
    if (extra) {
      loaded = diary_.load(game_.archive, u"EngAssets/Diary/" + String::FromUtf8(extra));
      if (loaded) Log::Format(LogLevel::App, "The diary of day {} goes on with {}", d, extra);
    }
  }
  if (!loaded) {
    MessageBox::Show(u"Diary could not be loaded.");
    return DayStart::DiaryMissing;
  }

  Log::Format(LogLevel::App, "Day {} ({}) begins at frame {}", d, todaysDate().toUtf8(), System::FrameCount());
  System::Sleep(1000);

  // The date card.
  textBox().setText(todaysDate());
  if (!System::Update()) return DayStart::Closed;
  for (int n = 200;;) {
    --n;
    if (n < 1) break;
    if (n < 180) {
      if (clicked()) n = 0;
      textBox().drawText(game_.bodyFont, l_.cx, l_.cy - 20, TextColor, true);
      if (n < 60) FillBackground(4 * (63 - n));
    }
    if (!System::Update()) return DayStart::Closed;
  }

  textBox().clearText();
  if (!game_.roomMusic.sound.isPlaying()) playWithFadeIn(game_.roomMusic, 40);
  t_ = 120;
  if (!System::Update()) return DayStart::Closed;
  return DayStart::Ready;
}

void Room::drawTextBox() {
  // An open overlay (the calendar, the diary log) stands for itself: the prompt under it waits.
  // Both open only while the player chooses. The calendar is hovered (and faded in) later in the
  // frame, so the prompt already waits in a frame whose fade-in may bring the calendar up.
  const bool choosing = phase_ == 1 && dayChoices_[d_] == 0;
  const bool calendarMayShow = calendar_.level + 2.0 / calendar_.fadeFrames > 0;
  if (choosing && (logRequest_ || calendarMayShow)) return;
  TypewriterText& box = textBox();
  box.drawText(game_.bodyFont, l_.cx, A1_.y + l_.H / 80, TextColor, true);
  if (!box.text.isEmpty() && t_ == 0 && (phase_ == 0 || dayChoices_[d_] != 0))
    box.drawMarker(A0_.x + A0_.w - 46, A0_.y + A0_.h - 12, TextColor);
}

Point Room::roomPictureCentre() const {
  return Point(l_.cx, l_.cy + int(0.62 * l_.cy) - int(0.258 * s_ * roomPicture_.height()) - 1);
}

void Room::drawDateLabel() const {
  // The label alone, in its muted colour on the night below the room: it stands so low that its
  // descenders reach the window's last rows, so any plate round it would be cut off there.
  game_.labelFont(todaysDate()).draw(int(0.02 * l_.W), int(0.96 * l_.H), DateColor);
}

FrameOutcome Room::frame() {
  if (Actions::QuitToTitle()) {
    effects_.pause();
    if (confirmDialog(u"Do you want to return to the main menu?")) return FrameOutcome::ReturnToTitle;
    effects_.resume();
  }
  if (E_ == 3) return FrameOutcome::DayOver;
  if (t_ > 0) --t_;
  frameCounter_ = (frameCounter_ + 1) % 3600;

  child_.updateMotion();
  if (neighbour_.visible) neighbour_.updateMotion();

  drawTextBox();

  const SamplerState saved = Graphics2D::GetSamplerState();
  Graphics2D::SetSamplerState(SamplerState::Point);
  const Point centre = roomPictureCentre();
  roomPicture_.scale(s_).drawAt(centre.x, centre.y);
  Graphics2D::SetSamplerState(saved);

  drawDateLabel();

  grid_.resetLabels();
  child_.updateDepth(grid_);
  if (neighbour_.visible) neighbour_.updateDepth(grid_);
  for (GridSprite& it : items_) {
    if (!it.visible) continue;
    it.updateDepth(grid_);
    it.roundCell();
    if (it.blocksCell) grid_.blockArea(it.x, it.y);
  }
  grid_.blockArea(items_[Item::Doll].x, items_[Item::Doll].y + 1.0);

  for (const DrawnSprite& drawn : spritesBackToFront()) drawn.sprite->drawSprite(grid_, *drawn.sheet);

  effects_.update();

  if (logRequest_) runDiaryLog();

  closingFade();

  if (E_ == 0) {
    if (phase_ == 0)
      scriptStep();
    else if (dayChoices_[d_] == 0)
      choiceStep();
    else
      interactionStep();
  }

  return System::Update() ? FrameOutcome::Continue : FrameOutcome::Closed;
}

std::vector<Room::DrawnSprite> Room::spritesBackToFront() const {
  std::vector<DrawnSprite> order;
  for (int key = grid_.depthMin; key < grid_.depthMax; ++key) {
    if (child_.visible && child_.depth == key) order.push_back({&child_, &childSheet_, &childPixels_});
    if (neighbour_.visible && neighbour_.depth == key)
      order.push_back({&neighbour_, &neighbourSheet_, &neighbourPixels_});
    for (const GridSprite& it : items_)
      if (it.visible && it.depth == key) order.push_back({&it, &itemSheet_, &itemPixels_});
  }
  return order;
}

void Room::closingFade() {
  if (E_ == 1) t_ = 127;
  if (E_ == 1 || E_ == 2) {
    FillBackground(255 - 2 * t_);
    E_ = t_ == 0 ? 3 : 2;
  }
}

void Room::walkChild(double x, double y) { child_.walkTo(grid_, 9, static_cast<int>(x), static_cast<int>(y)); }

void Room::scriptStep() {
  GridSprite& bed = items_[Item::Doll];
  GridSprite& diary = items_[Item::Diary];
  switch (S_) {
    case 0:
      FillBackground(2 * t_ + 10);
      if (t_ != 1) break;
      S_ = 1;
      [[fallthrough]];
    case 1:
      S_ = 2;
      t_ = 180;
      break;
    case 2:
      if (t_ >= 49 && t_ <= 95) setColumn(bed, (t_ / 16) % 2);
      if (clicked() && t_ >= 97) t_ = 96;
      if (t_ == 1) {
        S_ = 3;
        t_ = 64;
      }
      break;
    case 3:
      if (t_ == 16) {
        child_.visible = true;
        setColumn(bed, 2);
        setRow(bed, 5);
        S_ = 4;
        t_ = 40;
      } else {
        setColumn(bed, (64 - t_) / 16 + 1);
      }
      break;
    case 4:
      if (t_ == 2) {
        walkChild(diary.cellX, diary.cellY + 1);
        S_ = 5;
      }
      break;
    case 5:
      t_ = 2;
      if (!child_.isBusy()) S_ = 6;
      break;
    case 6:
      setRow(child_, 0);
      S_ = 7;
      t_ = 40;
      break;
    case 7:
      if (t_ == 1) {
        S_ = 8;
        t_ = 60;
      }
      break;
    case 8:
      setColumn(diary, (60 - t_) / 15);
      if (t_ == 38) SoundAsset(u"seDiary").play(0);
      if (t_ == 1) {
        S_ = 9;
        t_ = 40;
      }
      break;
    case 9:
      if (t_ == 1 && setText(yesterdaysDate())) S_ = 10;
      break;
    case 10:
      if (clicked() && clearBox() && setText(diary_.next(3))) S_ = 11;
      break;
    case 11:
      if (diary_.cursor < diary_.count) {
        S_ = 10;
      } else {
        S_ = 12;
        t_ = 2;
      }
      break;
    case 12:
      if (clicked()) {
        // On the neighbour's night the wait only starts with a click that empties the box.
        if (d_ != 4) t_ = 60;
        if (clearBox()) {
          if (d_ == 4) t_ = 60;
          S_ = 13;
        }
      }
      break;
    case 13:
      if (t_ == 1 && setText(u"what should I do today?")) S_ = 14;
      break;
    case 14:
      phase_ = 1;
      S_ = 15;
      cursor_ = ChoiceCursor();
      Log::Format(LogLevel::App, "Day {}: the choice opens at frame {}", d_, System::FrameCount());
      break;
    case 15:
      walkChild(2, 2);
      S_ = 16;
      t_ = 2;
      break;
    case 16:
      if (child_.isBusy()) {
        t_ = 2;
      } else if (clearBox()) {
        S_ = 17;
        t_ = 40;
      }
      break;
    case 17:
      if (t_ == 1 && clearBox()) {
        S_ = 18;
        child_.visible = false;
        setColumn(bed, 4);
        setRow(bed, 9);
        t_ = 80;
      }
      break;
    case 18:
      setColumn(bed, (t_ / 16) % 2);
      if (t_ == 1) {
        S_ = 19;
        t_ = 40;
      }
      break;
    default:
      if (d_ == 4) {
        nightStep();
      } else if (S_ == 19 && t_ == 2 && clearBox()) {
        S_ = 20;
        E_ = 1;
      }
      break;
  }
}

// The night of day 4: unless the shelf blocks the door, the screen goes dark and something
// comes in.
void Room::nightStep() {
  const auto nightText = [this] {
    FillBackground(255);
    nightBox_.drawText(game_.bodyFont, l_.cx, A1_.y + l_.H / 80, TextColor, true);
    nightBox_.drawMarker(A0_.x + A0_.w - 46, A0_.y + A0_.h - 12, TextColor);
  };
  switch (S_) {
    case 19:
      if (t_ == 2 && clearBox()) {
        S_ = 20;
        if (dayChoices_[4] == Item::Shelf) {
          E_ = 1;
        } else {
          Log::Format(LogLevel::App, "The neighbour's night begins at frame {}", System::FrameCount());
          game_.roomMusic.sound.stop(1.0);
          t_ = 127;
        }
      }
      break;
    case 20:
      FillBackground(255 - 2 * t_);
      if (t_ == 1) {
        S_ = 21;
        t_ = 254;
      }
      break;
    case 21:
      FillBackground(255);
      if (t_ == 1) {
        S_ = 22;
        t_ = 127;
      }
      break;
    case 22:
      if (t_ == 1) {
        neighbour_.x = 3.0;
        neighbour_.y = 1.0;
        neighbour_.visible = true;
        neighbour_.sheetY = 128;
        neighbour_.zOffset = -0.4 * 32 * s_;
        neighbour_.color = Color(255, 255, 255, 0);
        neighbour_.framesPerStep = 36.0;
        SoundAsset(u"seNeighbor").play(0);
        S_ = 23;
        t_ = 155;
      } else {
        FillBackground(2 * t_);
      }
      break;
    case 23:
      if (t_ < 125) {
        neighbour_.color = Color(255, 255, 255, 255);
        setColumn(neighbour_, (125 - t_) / 21);
      }
      if (t_ == 1) {
        S_ = 24;
        t_ = 2;
      }
      break;
    case 24:
      if (t_ == 1) {
        setColumn(neighbour_, 0);
        neighbour_.sheetY = 64;
        neighbour_.walkTo(grid_, 9, 1, 2);
        S_ = 25;
        t_ = 2;
      }
      break;
    case 25:
      if (neighbour_.isBusy()) {
        t_ = 2;
      } else {
        neighbour_.x -= 0.47;
        neighbour_.sheetY = 0;
        setColumn(neighbour_, 3);
        neighbour_.zOffset = -0.55 * 32 * s_;
        S_ = 26;
        t_ = 396;
      }
      break;
    case 26:
      if (t_ < 127) FillBackground(255 - 2 * t_);
      if (t_ % 72 == 0) setColumn(neighbour_, 4);
      if ((t_ + 18) % 72 == 0 || (t_ + 54) % 72 == 0) setColumn(neighbour_, 3);
      if ((t_ + 36) % 72 == 0) setColumn(neighbour_, 5);
      if (t_ == 1) {
        nightBox_.setText(story::kNeighbourLines[0]);
        S_ = 27;
      }
      break;
    case 27:
    case 28:
    case 29:
      nightText();
      if (clicked() && nightBox_.setText(story::kNeighbourLines[S_ - 26])) ++S_;
      break;
    case 30:
      nightText();
      if (clicked() && nightBox_.setText(u"")) {
        S_ = 31;
        E_ = 3;
      }
      break;
    default:
      break;
  }
}

void Room::choiceStep() {
  const int slots = std::min(7, SlotList::Capacity);
  // The offered items by slot, and the first of them under the pointer.
  int slotOf[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  int hoveredItem = 0;
  for (int slot = 0; slot < slots; ++slot) {
    const int id = remaining_[slot];
    if (id <= 0 || id > 9 || !items_[id].visible) continue;
    const Rect hit = items_[id].hitRect(grid_);
    if (frameCounter_ % 180 == 0) effects_.add<effGlitter>(hit.center(), Color(255, 255, 255, 255), s_ / 3.0);
    if (slotOf[id] < 0) slotOf[id] = slot;
    if (!hoveredItem && hit.mouseOver()) hoveredItem = id;
  }
  const bool overCalendar = calendarArea_.hitRect(grid_).mouseOver();

  // The same choice made with the keys, round the room.
  bool offered[kRoundCount];
  int hovered = -1;
  for (std::size_t i = 0; i < kRoundCount; ++i) {
    const int id = kRoundTheRoom[i];
    offered[i] = id == kCalendar || slotOf[id] >= 0;
    if (id == (hoveredItem ? hoveredItem : overCalendar ? kCalendar : -1)) hovered = static_cast<int>(i);
  }
  const int shown = cursor_.update(offered, kRoundCount, hovered);
  const bool keys = Actions::KeysSelect();
  const int selectedItem = keys ? (shown >= 0 ? kRoundTheRoom[shown] : 0) : hoveredItem;

  if (selectedItem) {
    const int id = selectedItem;
    TypewriterText& box = textBox();
    box.clearText();
    box.setText(u"should I choose the " + String(story::kItemNames[id]) + u"?");
    box.shownTicks = box.ticksPerChar * static_cast<int>(box.text.length());
    if (Keys::MouseL.clicked() || cursor_.chosen()) {
      box.clearText();
      dayChoices_[d_] = id;
      ++dayChoices_.used;
      Log::Format(LogLevel::App, "Day {}: the {} was chosen at frame {}", d_, String(story::kItemNames[id]).toUtf8(),
                  System::FrameCount());
      remaining_[slotOf[id]] = 0;
      Q_ = 0;
    }
  }

  if (shown >= 0 && !logRequest_) drawSelectionMarker(kRoundTheRoom[shown]);

  const Point logCentre = logButton_.center();
  const auto log = game_.labelFont(u"LOG");
  // On a plate like the date's, with rounded corners, its edge lit while the pointer is on it,
  // so it reads as a button. The plate is fitted to the letters rather than to their line,
  // whose leading would bring it up to the window's top edge.
  const RectF logText = log.regionCenter(Vec2(logCentre.x, logCentre.y));
  const Rect logFrame = inflateRect(
      Rect(int(std::floor(logText.x)) + logInk_.x, int(std::floor(logText.y)) + logInk_.y, logInk_.w, logInk_.h),
      std::max(4, l_.H / 72));
  drawPlate(logFrame, std::max(2, l_.H / 192), kPlateFill,
            Actions::PointerOver(logButton_) ? withAlpha(TextColor, 200) : kPlateEdge);
  log.drawCenter(logCentre.x, logCentre.y, withAlpha(TextColor, 155));
  if (!logRequest_ && (logButton_.leftClicked() || Actions::Log())) logRequest_ = true;

  if (keys ? selectedItem == 0 && shown >= 0 : overCalendar) calendar_.fadeIn();
  calendar_.drawOverlay(Vec2(l_.cx, l_.cy));
}

void Room::drawSelectionMarker(int selected) const {
  // The ring round the thing, and where the arrow points: the middle of its body, above the top
  // of the ring. All in art pixels on the window's pixel grid.
  int tipX = 0, ringTop = 0;
  // What stands in front: the sprites drawn after the thing. The calendar is part of the room's
  // picture, and the radio's sprite paints the wall and the calendar's foot round itself, so its
  // ring goes round the whole sheet as before and only the characters walking past cover it.
  // The calendar's sheet is looked for only where no sprite at all stands before it.
  FrontMask inFront, allSprites;
  bool behind = false;
  for (const DrawnSprite& drawn : spritesBackToFront()) {
    const SpriteFrame frame = drawn.sprite->frameOnScreen(grid_);
    const bool character = drawn.sprite == &child_ || drawn.sprite == &neighbour_;
    if (behind || (selected == kCalendar && character)) inFront.add(*drawn.pixels, frame, drawn.sprite->color);
    if (selected == kCalendar) allSprites.add(*drawn.pixels, frame, drawn.sprite->color);
    if (selected != kCalendar && drawn.sprite == &items_[selected]) behind = true;
  }
  if (selected == kCalendar) {
    // The calendar is part of the room's picture: the ring goes round its pale sheet, found
    // within its place on the wall (the whole place when the picture is missing), as far as it
    // is seen: the shelf's corner and the radio stand before its edge and foot.
    const Rect hit = calendarArea_.hitRect(grid_);
    const Point centre = roomPictureCentre();
    const int roomW = roomPixels_.width() * s_, roomH = roomPixels_.height() * s_;
    const int roomLeft = static_cast<int>(std::floor(centre.x - roomW / 2.0));
    const int roomTop = static_cast<int>(std::floor(centre.y - roomH / 2.0));
    const int x0 = (hit.x - roomLeft) / s_, y0 = (hit.y - roomTop) / s_;
    const int x1 = (hit.x + hit.w - roomLeft) / s_, y1 = (hit.y + hit.h - roomTop) / s_;
    int left = x1, top = y1, right = x0 - 1, bottom = y0 - 1;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        if (x < 0 || y < 0 || x >= roomPixels_.width() || y >= roomPixels_.height()) continue;
        const Color c = roomPixels_.at(x, y);
        if (c.r + c.g + c.b < 480) continue;
        if (allSprites.covers(roomLeft + x * s_ + s_ / 2, roomTop + y * s_ + s_ / 2)) continue;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    Rect sheet(hit.x, hit.y, hit.w / s_, hit.h / s_);
    if (right >= left) sheet = Rect(roomLeft + left * s_, roomTop + top * s_, right - left + 1, bottom - top + 1);
    drawRing(
        sheet.x, sheet.y, sheet.w, sheet.h, s_, [](int, int) { return true; }, inFront);
    tipX = sheet.x + sheet.w / 2 * s_ + s_ / 2;
    ringTop = sheet.y - 2 * s_;
  } else {
    const GridSprite& it = items_[selected];
    const SpriteFrame frame = it.frameOnScreen(grid_);
    const Rect inside = bodyBounds(itemPixels_, frame.source);
    const Rect onScreen = screenRect(frame);
    const int left = onScreen.x, top = onScreen.y;
    drawRing(
        left, top, frame.source.w, frame.source.h, frame.scale,
        [&](int x, int y) { return opaqueAt(itemPixels_, frame.source.x + x, frame.source.y + y); }, inFront);
    // The arrow stands over the highest part of the thing under its whole width and a column
    // either side (where the ring runs): over the table top beside the lamp rather than up at
    // the height of the lamp's shade, yet clear of the ring round the shade.
    const int middle = inside.x + inside.w / 2;
    tipX = left + middle * frame.scale + frame.scale / 2;
    const int reach = kMarkerWidth / 2 + 1;
    const int under = firstDrawnRow(itemPixels_, frame.source, middle - reach, middle + reach + 1);
    ringTop = top + (under - 2) * frame.scale;
  }
  // It bobs by one art pixel, in step with the text box's page marker.
  const int bob = (frameCounter_ / 30) % 2;
  const int x0 = tipX - kMarkerWidth / 2 * s_ - s_ / 2;
  const int y0 = ringTop - (kMarkerGap + kMarkerHeight + bob) * s_;
  for (int row = 0; row < kMarkerHeight; ++row)
    for (int col = 0; col < kMarkerWidth; ++col) {
      const char c = kMarkerRows[row][col];
      if (c == ' ') continue;
      Rect(x0 + col * s_, y0 + row * s_, s_, s_).draw(c == '#' ? kMarkerColor : BackgroundColor);
    }
}

void Room::interactionStep() {
  const int id = dayChoices_[d_];
  GridSprite& it = items_[id];
  GridSprite& bed = items_[Item::Doll];
  const auto walk = [&](int dx, int dy) {
    walkChild(it.cellX + dx, it.cellY + dy);
    Q_ = 2;
  };
  const auto wait = [&] {
    t_ = 2;
    if (!child_.isBusy()) Q_ = 3;
  };
  const auto describe = [&] {
    if (t_ == 1 && setText(story::kItemDescriptions[id])) {
      logItemText(d_, id);
      ++Q_;
    }
  };
  const auto finish = [&] {
    if (clicked() && clearBox()) phase_ = 0;
  };
  // At the end of the timer: a new timer and the next step.
  const auto atTimerEnd = [&](int timer, int next) {
    if (t_ == 1) {
      t_ = timer;
      Q_ = next;
    }
  };
  const auto faceAfter = [&](int row, int next) {
    setRow(child_, row);
    t_ = 40;
    Q_ = next;
  };
  // The items that are only looked at: walk there, face them, say a few lines, wait for a click.
  const auto lookAndTell = [&](int dx, int dy, int row) {
    switch (Q_) {
      case 1:
        walk(dx, dy);
        break;
      case 2:
        wait();
        break;
      case 3:
        faceAfter(row, 4);
        break;
      case 4:
        describe();
        break;
      case 5:
        finish();
        break;
    }
  };

  if (Q_ == 0) {
    if (clearBox()) Q_ = 1;
    return;
  }

  switch (id) {
    case Item::Radio:
      switch (Q_) {
        case 1:
          walk(0, 2);
          break;
        case 2:
          t_ = 2;
          if (!child_.isBusy()) {
            child_.visible = false;
            setRow(it, 7);
            Q_ = 3;
          }
          break;
        case 3:
          atTimerEnd(60, 4);
          break;
        case 4:
          setColumn(it, (60 - t_) / 20);
          if (t_ == 1) {
            t_ = 80;
            Q_ = 5;
          }
          break;
        case 5:
          if (t_ < 40) setColumn(it, (100 - t_) / 20);
          if (t_ == 38) SoundAsset(u"seRadio1").play(0);
          if (t_ == 35) SoundAsset(u"seRadio").play(0);
          if (t_ == 1) {
            child_.visible = true;
            setRow(child_, 0);
            setRow(it, 0);
            setColumn(it, 1);
            phase_ = 0;
            t_ = 2;
          }
          break;
      }
      break;

    case Item::Diary:
      switch (Q_) {
        case 1:
          walk(0, 1);
          break;
        case 2:
          wait();
          break;
        case 3:
          faceAfter(0, 4);
          break;
        case 4:
          atTimerEnd(60, 5);
          break;
        case 5:
          setColumn(it, t_ / 15);
          if (t_ == 1) {
            t_ = 40;
            child_.visible = false;
            setColumn(it, 5);
            Q_ = 6;
          }
          break;
        case 6:
          setColumn(it, (40 - t_) / 20 + 5);
          if (t_ == 1) {
            t_ = 20;
            Q_ = 7;
          }
          break;
        case 7:
          if (t_ == 2) {
            child_.visible = true;
            walkChild(1, 7);
            it.sheetY = 0;
            Q_ = 8;
          }
          break;
        case 8:
          t_ = 2;
          if (!child_.isBusy()) {
            t_ = 215;
            Q_ = 9;
          }
          break;
        case 9:
          if (t_ == 165) setColumn(child_, 3);
          if (t_ == 160) setColumn(child_, 4);
          if (t_ == 135) setColumn(child_, 5);
          if (t_ == 110) setColumn(child_, 6);
          if (t_ == 1) {
            setColumn(child_, 0);
            t_ = 60;
            Q_ = 10;
          }
          break;
        case 10:
          if (t_ == 2) phase_ = 0;
          break;
      }
      break;

    case Item::Shelf:
      switch (Q_) {
        case 1:
          walk(1, 0);
          break;
        case 2:
          t_ = 2;
          if (!child_.isBusy()) {
            child_.visible = false;
            child_.x = 5.0;
            child_.y = 1.0;
            setColumn(it, 1);
            it.snap = false;
            Q_ = 3;
          }
          break;
        case 3:
          faceAfter(3, 4);
          break;
        case 4:
          atTimerEnd(520, 5);
          break;
        case 5: {
          // Pushing: the shelf moves while the child leans in, in beats of 80 frames.
          if ((t_ - 20) % 160 == 0) setColumn(it, 2);
          if ((t_ + 20) % 80 == 0) setColumn(it, 1);
          if ((t_ + 60) % 160 == 0) setColumn(it, 3);
          if (it.sheetX != it.frameW || (t_ + 20) % 80 > 76) {
            const int r = (t_ - 20) % 80;
            if (r < 76) it.x -= 0.0098;
            if (r == 74 || r == -6) SoundAsset(u"seShelf").playMulti(0.3);
          }
          if (t_ == 1) {
            child_.visible = true;
            setRow(child_, 3);
            setColumn(it, 0);
            it.snap = true;
            t_ = 40;
            Q_ = 6;
          }
          break;
        }
        case 6:
          if (t_ == 2) phase_ = 0;
          break;
      }
      break;

    case Item::GarbageBin:
      switch (Q_) {
        case 1:
          walk(0, 1);
          break;
        case 2:
          wait();
          break;
        case 3:
          faceAfter(0, 4);
          break;
        case 4:
          atTimerEnd(80, 5);
          break;
        case 5:
          setColumn(it, (80 - t_) / 20);
          if (t_ == 60) it.x += 0.1;
          if (t_ == 40) {
            it.x += 1.1;
            SoundAsset(u"seTrashcan").play(0);
          }
          if (t_ == 1) {
            setRow(child_, 1);
            t_ = 40;
            Q_ = 6;
          }
          break;
        case 6:
          describe();
          break;
        case 7:
          if (clicked() && clearBox()) Q_ = 8;
          break;
        case 8:
          walkChild(2, 2);
          Q_ = 9;
          break;
        case 9:
          t_ = 2;
          if (!child_.isBusy()) {
            Q_ = 10;
            child_.visible = false;
            setColumn(bed, 4);
            setRow(bed, 9);
            t_ = 80;
          }
          break;
        case 10:
          setColumn(bed, t_ / 16);
          setColumn(items_[Item::Mirror], (80 - t_) / 20 + 1);
          if (t_ == 2) {
            phase_ = 0;
            Q_ = 11;
            remaining_.add(Item::Mirror);
            // The child went to bed by itself: the script carries on with the night.
            S_ = 18;
          }
          break;
      }
      break;

    case Item::Doll:
      lookAndTell(2, 1, 3);
      break;

    case Item::Backpack:
      switch (Q_) {
        case 1:
          walk(-2, 0);
          break;
        case 2:
          wait();
          break;
        case 3:
          faceAfter(1, 4);
          break;
        case 4:
          atTimerEnd(100, 5);
          break;
        case 5:
          setColumn(it, (100 - t_) / 20);
          if (t_ == 1) {
            t_ = 40;
            Q_ = 6;
          }
          break;
        case 6:
          describe();
          break;
        case 7:
          finish();
          break;
      }
      break;

    case Item::Closet:
      switch (Q_) {
        case 1:
          walk(0, -1);
          break;
        case 2:
          wait();
          break;
        case 3:
          faceAfter(2, 4);
          break;
        case 4:
          if (t_ == 1) {
            t_ = 80;
            SoundAsset(u"seCloset").play(0);
            Q_ = 5;
          }
          break;
        case 5:
          setColumn(it, (80 - t_) / 20);
          if (t_ == 1) {
            t_ = 40;
            Q_ = 6;
          }
          break;
        case 6:
          if (t_ == 1 && setText(story::kItemDescriptions[Item::Closet])) {
            logItemText(d_, Item::Closet);
            remaining_.add(Item::CDCase);
            items_[Item::CDCase].visible = true;
            Q_ = 7;
          }
          break;
        case 7:
          if (clicked() && clearBox()) {
            t_ = 80;
            SoundAsset(u"seCloset").play(0);
            Q_ = 8;
          }
          break;
        case 8:
          setColumn(it, t_ / 20);
          if (t_ == 1) {
            t_ = 40;
            Q_ = 9;
          }
          break;
        case 9:
          if (t_ == 2) phase_ = 0;
          break;
      }
      break;

    // The CD case shares the closet's place: the child stands in front of the closet.
    case Item::CDCase:
      lookAndTell(0, -1, 2);
      break;

    case Item::Mirror:
      lookAndTell(1, 2, 0);
      break;

    default:
      phase_ = 0;
      break;
  }
}

void Room::runDiaryLog() {
  if (!ScreenCapture::HasNewFrame()) {
    ScreenCapture::Request();
    return;
  }
  effects_.pause();
  const int n = static_cast<int>(diary_.allText().count(u'\n'));
  const int P = ((n + 1) / 16) + 1;

  LineScript copy = diary_;
  copy.cursor = 0;
  std::vector<String> pages;
  for (int i = 0; i < P; ++i) {
    String page = i == 0 ? yesterdaysDate() + u"\n" : String();
    page += copy.nextPage(P);
    pages.push_back(page.replaced(u"..", u". .").replaced(u"..", u". ."));
    if (copy.cursor >= copy.count) break;
  }

  // Each page is centred in the window (its place comes from its own size); the sheet they lie
  // on is one for all of them: the letters of every page, not the pages' regions (which also
  // hold leading and trailing line feeds), with an even margin round the widest and tallest, so
  // the sheet stays put while the pages turn. It stays whole inside the window.
  std::vector<Point> places;
  Rect sheet;
  for (const String& page : pages) {
    const Rect region = game_.bodyFont(page).region(Point(0, 0), 1.0);
    const Point at(l_.cx - region.w / 2, l_.cy - region.h / 2);
    const Rect ink = inkBounds(game_.bodyFont, page);
    const Rect letters(at.x + ink.x, at.y + ink.y, ink.w, ink.h);
    sheet = places.empty() ? letters : unionRect(sheet, letters);
    places.push_back(at);
  }
  const int margin = std::max(8, l_.H / 24);
  sheet = inflateRect(sheet, margin);
  sheet.x = std::max(sheet.x, 1);
  sheet.y = std::max(sheet.y, 1);
  sheet.w = std::min(sheet.w, l_.W - 2 - sheet.x);
  sheet.h = std::min(sheet.h, l_.H - 2 - sheet.y);
  const int lineH = game_.bodyFont.height();
  const int dot = 2 * std::max(2, l_.H / 192);

  const DynamicTexture capture(ScreenCapture::GetFrame(), TextureFormat::R8G8B8A8_Unorm);
  int D = 0;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    const bool last = p + 1 == pages.size();
    Log::Format(LogLevel::App, "The diary log shows page {} of {} at frame {}", p + 1, pages.size(),
                System::FrameCount());
    const Point at = places[p];
    int a = 0;
    bool fadingIn = true;
    bool shown = false;
    for (;;) {
      capture.draw(0, 0);
      FillBackground((D * 190) / 255);
      const int level = std::clamp(a, 0, 255);
      // A page of the diary on the night: ruled under this page's lines across the sheet, with
      // a margin line down its left side and, when there are more pages, a dot for each, this
      // one lit. The room's lines under the dimmed capture never run through the letters.
      sheet.draw(withAlpha(BackgroundColor, (level * 225) / 255));
      sheet.drawFrame(1, 0, withAlpha(DateColor, (level * 160) / 255));
      const Color rule = withAlpha(DateColor, (level * 45) / 255);
      for (int y = at.y + lineH - 1; y < sheet.y + sheet.h - dot; y += lineH)
        if (y > sheet.y + dot) Rect(sheet.x + margin / 2, y, sheet.w - margin, 1).draw(rule);
      for (int y = at.y - lineH - 1; y > sheet.y + dot; y -= lineH)
        Rect(sheet.x + margin / 2, y, sheet.w - margin, 1).draw(rule);
      Rect(sheet.x + margin / 2, sheet.y + 1, 1, sheet.h - 2).draw(withAlpha(Color(176, 78, 78), (level * 120) / 255));
      if (pages.size() > 1)
        for (std::size_t k = 0; k < pages.size(); ++k) {
          const int x =
              sheet.x + sheet.w / 2 + (2 * static_cast<int>(k) - static_cast<int>(pages.size()) + 1) * 2 * dot;
          Rect(x - dot / 2, sheet.y + sheet.h - margin / 2 - dot / 2, dot, dot)
              .draw(withAlpha(DateColor, (level * (k == p ? 230 : 70)) / 255));
        }
      game_.bodyFont(pages[p]).draw(at.x, at.y, withAlpha(TextColor, a), 1.0);
      if (clicked()) fadingIn = false;
      a += fadingIn ? 10 : -10;
      if (a > D && a > 0) D = a;
      if (last && shown && a < D) D = std::max(a, 0);
      if (a > 255) {
        a = 255;
        shown = true;
      }
      if (a < 0) break;
      if (!System::Update()) break;
    }
  }
  effects_.resume();
  logRequest_ = false;
}

void Room::tearDown() { game_.roomMusic.sound.stop(1.0); }

}  // namespace lanternfall
