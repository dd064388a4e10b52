// The room where the week is played: ten items and the child (one night also the neighbour) on
// a 9 x 9 isometric floor, the text box at the top, the date at the bottom left. One day runs
// as a loop of room frames; the day script pauses once so the player can choose an item, whose
// short interaction then plays.
#pragma once

#include <array>
#include <vector>

#include "engine/effect/EffectService.hpp"
#include "engine/graphics/Image.hpp"
#include "engine/graphics/Texture.hpp"
#include "game/scenes/Game.hpp"
#include "game/support/Actions.hpp"
#include "game/support/LineScript.hpp"
#include "game/support/RoomGrid.hpp"
#include "game/support/SlotList.hpp"
#include "game/support/TextPresentation.hpp"

namespace lanternfall {

namespace Item {
constexpr int Radio = 1, Diary = 2, Shelf = 3, GarbageBin = 4, Doll = 5, Backpack = 6, Closet = 7, CDCase = 8,
              Mirror = 9;
}  // namespace Item

// How a room frame left the day.
enum class FrameOutcome { Continue, DayOver, ReturnToTitle, Closed };

class Room {
 public:
  Room();

  // Day loop: start day d (resets, diary, date card). False when the diary could not be loaded
  // (the program ends) or the window was closed.
  enum class DayStart { Ready, Closed, DiaryMissing };
  DayStart startDay(int d);
  FrameOutcome frame();
  void tearDown();

  int day() const { return d_; }
  const SlotList& dayChoices() const { return dayChoices_; }
  TypewriterText& textBox() { return *Game().textBox; }
  varnel::Effect& effects() { return effects_; }
  const varnel::Rect& textArea() const { return A0_; }

 private:
  // One step of each: the day script, the choice, the chosen item's interaction.
  void scriptStep();
  void nightStep();
  void choiceStep();
  void interactionStep();
  void closingFade();
  void drawDateLabel() const;
  // The letters of a date in the label font, relative to its top-left corner (kept for the day).
  // Where the room's picture is drawn centred: low in the window, its floor on the grid.
  varnel::Point roomPictureCentre() const;
  void runDiaryLog();
  void drawTextBox();
  // The ring round the thing the pointer, the keys or a controller select, an item or the
  // calendar (0), and the arrow over it. The ring lies under whatever is drawn in front of the
  // thing, so it never runs across the child standing before it.
  void drawSelectionMarker(int selected) const;

  // A sprite as the room draws it: its record, its sheet and the sheet's pixels.
  struct DrawnSprite {
    const GridSprite* sprite;
    const varnel::Texture* sheet;
    const varnel::Image* pixels;
  };
  // The visible sprites in the order the room frame draws them, back to front: by depth key,
  // and within a key the child, the neighbour, then the items by id.
  std::vector<DrawnSprite> spritesBackToFront() const;

  // Helpers shared by the interactions.
  GridSprite& item(int id) { return items_[id]; }
  void setColumn(GridSprite& s, int column) { s.sheetX = column * s.frameW; }
  void setRow(GridSprite& s, int row) { s.sheetY = 73 * row; }
  void walkChild(double x, double y);
  bool setText(const String& text) { return textBox().setText(text); }
  bool clearBox() { return textBox().setText(u""); }
  String todaysDate() const;
  String yesterdaysDate() const;

  GameState& game_ = Game();
  Layout l_ = Layout::Current();
  int s_ = Game().windowScale;

  varnel::Texture itemSheet_, childSheet_, neighbourSheet_, roomPicture_;
  // The sheets' pixels: where a frame's picture begins, its outline, and what of the selection
  // ring the sprites in front of the selected thing hide.
  varnel::Image itemPixels_, childPixels_, neighbourPixels_;
  // The room picture's pixels, to find the calendar's sheet on the wall.
  varnel::Image roomPixels_;
  FadeOverlay calendar_;
  GridSprite calendarArea_;
  varnel::Rect A0_, A1_, logButton_;
  // The letters of "LOG" within their line, for the button's frame.
  varnel::Rect logInk_;
  RoomGrid grid_;
  std::array<GridSprite, 10> items_;
  WalkingSprite child_, neighbour_;
  TypewriterText nightBox_;
  varnel::Effect effects_;
  SlotList dayChoices_;
  SlotList remaining_;
  LineScript diary_;
  ChoiceCursor cursor_;

  int d_ = -1;
  int frameCounter_ = 0;
  int t_ = 0;
  int phase_ = 0;
  int Q_ = 0;
  int E_ = 0;
  int S_ = 0;
  bool logRequest_ = false;
};

}  // namespace lanternfall
