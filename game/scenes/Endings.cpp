/*
 * Plays the ending that the week led to, blocking until it is over or System::Update returns
 * false. RunEnding stops the room music and hands over to one function per ending. Their frame
 * loops are largely timed by a countdown c, decremented at the top of the frame; to hold a moment,
 * a loop sets c back up by one, so the next frame lands on the same value. Fades are
 * FillBackground calls drawn over the picture, and text goes through the room's text box.
 */
#include "game/scenes/Endings.hpp"

#include <cstdlib>
#include <optional>

#include "engine/core/Log.hpp"
#include "engine/core/System.hpp"
#include "engine/graphics/Renderer2D.hpp"
#include "engine/graphics/Texture.hpp"
#include "engine/platform/Input.hpp"
#include "game/scenes/Room.hpp"
#include "game/scenes/StoryText.hpp"
#include "game/support/Actions.hpp"
#include "game/support/Effects.hpp"
#include "game/support/LineScript.hpp"
#include "game/support/MyMovie.hpp"

namespace lanternfall {

using namespace varnel;

namespace {

// What a left click does to advance text, from any device.
bool clicked() { return Actions::Next(); }

// The name picks the folder and is also passed on as the movie's own name. The movie starts
// paused, and each ending sets it going after its fade-in. Its position is 8% of the height above
// the centre: 80 pixels when H is 1000.
std::unique_ptr<MyMovie> makeMovie(const String& name) {
  GameState& game = Game();
  const Layout l = Layout::Current();
  auto movie =
      std::make_unique<MyMovie>(game.archive, u"EngAssets/" + name + u"/", name, u"png", Vec2(l.cx, l.cy - 0.08 * l.H));
  movie->paused = true;
  movie->drawScale = game.windowScale;
  movie->overlay = Texture(*game.archive.load(u"EngAssets/trueend/waku.png"));
  return movie;
}

void noWakeEnding(Room& room) {
  GameState& game = Game();
  const Layout l = Layout::Current();
  System::Sleep(2000);
  playWithFadeIn(game.noWakeMusic, 35);
  System::Sleep(2000);
  room.textBox().setText(u"You never woke up again.");
  const Rect& A0 = room.textArea();
  if (System::Update()) {
    for (int c = 180;;) {
      if (c > 0) --c;
      if (c < 1) break;
      room.textBox().drawText(game.bodyFont, l.cx, l.cy, TextColor, true);
      room.textBox().drawMarker(A0.x + A0.w - 46, l.cy + A0.h - 12, TextColor);
      // Darkens from 7 at c = 62 to 251 at c = 1, the last frame drawn.
      if (c < 63) FillBackground(255 - 4 * c);
      // The last words stay until the player lets go of them.
      if (c == 63) {
        // Without a click, c goes to 64 and is 63 again next frame, before any darkening. A click
        // lets the countdown run on.
        if (clicked())
          game.noWakeMusic.sound.stop(1.0);
        else
          c = 64;
      }
      if (!System::Update()) break;
    }
  }
  game.wind.sound.stop(1.0);
}

void animatedBadEnding() {
  GameState& game = Game();
  System::Sleep(2000);
  System::Sleep(500);
  auto movie = makeMovie(u"badend");
  playWithFadeIn(game.wind, 20);
  if (System::Update()) {
    for (int c = 330;;) {
      if (c > 0) --c;
      if (c < 1) break;
      if (c < 254) {
        movie->updateAndDraw();
        // Fades in and out with one formula: 252 at c = 253, 0 at c = 127, and 252 again at c = 1.
        FillBackground(2 * std::abs(127 - c));
      }
      if (c == 128) movie->paused = false;
      // Holds the clear picture until the movie has finished. The decrement comes first, so c =
      // 128 is not seen again by the line above.
      if (c == 127 && !movie->isFinished()) c = 128;
      if (!System::Update()) break;
    }
  }
  movie.reset();
  game.wind.sound.stop(1.0);
}

// The credits picture rises from the top of the window; a click offers to skip it.
bool creditsRoll() {
  GameState& game = Game();
  const Layout l = Layout::Current();
  const int s = game.windowScale;
  Log::Format(LogLevel::App, "The credits roll at frame {}", System::FrameCount());
  const SamplerState saved = Graphics2D::GetSamplerState();
  Graphics2D::SetSamplerState(SamplerState::Point);
  const Texture picture(*game.archive.load(u"EngAssets/stuffed_roll.png"));
  playWithFadeIn(game.creditsMusic, 10);
  const int h = picture.height();
  const int R0 = 2 * h;
  // r and y fall together, so y stays r * s. The first y / 4 is h * s / 2, half the scaled height.
  int r = R0, y = R0 * s, k = 0;
  const int E = (-5 * R0) / 9;
  // At least 1, since it is a divisor and R0 / 9 is 0 for a picture under 5 pixels high.
  const int q = std::max(R0 / 9, 1);
  bool open = System::Update();
  while (open) {
    picture.scale(s).drawAt(l.cx, y / 4);
    // With h = 900, R0 is 1800, E is -1000 and q is 200: the fade gives 3 at r = -1002 and 255 at
    // r = -1200, after which the roll ends.
    if (r < E) FillBackground(255 - (255 * ((6 * R0) / 9 + r)) / q);
    if (k < 100) FillBackground(int(2.5 * (100 - R0 + r)));
    // Skipping leaves open true, so the closing text still follows; only a false System::Update
    // makes it false.
    if (clicked() && confirmDialog(u"Do you want to skip the credits?")) break;
    y -= 3 * s;
    r -= 3;
    k += 3;
    if (r < (-6 * R0) / 9) break;
    open = System::Update();
  }
  Graphics2D::SetSamplerState(saved);
  return open;
}

void trueEnding(Room& room) {
  GameState& game = Game();
  const Layout l = Layout::Current();
  const Rect& A0 = room.textArea();
  TypewriterText& box = room.textBox();
  System::Sleep(2500);
  auto movie = makeMovie(u"trueend");
  box.clearText();
  playWithFadeIn(game.wind, 20);

  const auto voiceBegins = [](int part) {
    Log::Format(LogLevel::App, "The mother's voice, part {} of 3, begins at frame {}", part, System::FrameCount());
  };
  // The mother's voice, while the animation stands still three times.
  const auto monologue = [&](int& m) {
    // The state advances and the movie resumes only if setText accepts the clearing; otherwise a
    // later click tries again.
    const auto resumeAfterClear = [&](int next) {
      if (clicked() && box.setText(u"")) {
        m = next;
        movie->paused = false;
      }
    };
    switch (m) {
      case 0:
        if (box.setText(story::kMonologue[0])) {
          m = 1;
          voiceBegins(1);
        }
        break;
      case 1:
        resumeAfterClear(2);
        break;
      case 2:
        if (box.setText(story::kMonologue[1])) {
          m = 3;
          voiceBegins(2);
        }
        break;
      case 12:
        resumeAfterClear(13);
        break;
      case 13:
        if (box.setText(story::kMonologue[11])) {
          m = 14;
          voiceBegins(3);
        }
        break;
      case 14:
        if (clicked() && box.setText(story::kMonologue[12])) m = 15;
        break;
      case 15:
        resumeAfterClear(16);
        break;
      default:
        if (m >= 3 && m <= 11 && clicked() && box.setText(story::kMonologue[m - 1])) ++m;
        break;
    }
  };

  bool open = System::Update();
  for (int c = 380, m = 0; open;) {
    if (c > 0) --c;
    box.drawText(game.bodyFont, l.cx / 7, l.cy + (62 * l.H) / 200, TextColor, false);
    if (!box.text.isEmpty()) box.drawMarker(A0.x + A0.w - 46, l.cy + (45 * l.H) / 100, TextColor);
    // The test on c keeps the speech from starting during the fade-in, when the movie is still
    // paused from makeMovie.
    if (movie->paused && c < 128) monologue(m);
    if (c < 254) {
      movie->updateAndDraw();
      if (c >= 128) FillBackground(2 * std::abs(127 - c));
      if (c == 128) {
        movie->paused = false;
      } else if (c == 127) {
        if (movie->isFinished()) break;
        // Next frame c is 127 again, so the branch that unpauses runs once and cannot cut short a
        // pause in the speech.
        c = 128;
      }
    }
    open = System::Update();
  }

  // Fade-out: the picture goes, particles rise through it, then everything goes dark.
  Log::Format(LogLevel::App, "The fade-out begins at frame {}", System::FrameCount());
  if (open) open = System::Update();
  for (int c = 322; open;) {
    // Fires at c = 300, 275 and so on down to 125, eight times, with the base climbing from about
    // 97% of the height to 40%.
    if (c % 25 == 0 && c > 110) {
      const Point base(0, int(l.H * c * 1.04 / 322));
      room.effects().add<effRiseParticles>(base);
      room.effects().add<effSteamLine>(base);
    }
    movie->updateAndDraw();
    // Drawn before the effects, so the picture darkens while the particles stay visible; the
    // second fill, from c = 99, covers both.
    if (c < 252) FillBackground(252 - c);
    room.effects().update();
    if (c == 100) game.wind.sound.stop(1.0);
    if (c < 100) FillBackground(int(2.55 * (100 - c)));
    if (c > 0) --c;
    if (c < 1) break;
    open = System::Update();
  }

  if (open) open = System::Update();
  System::Sleep(1500);
  if (open) open = creditsRoll();

  // The closing text, paragraph by paragraph.
  Log::Format(LogLevel::App, "The closing text begins at frame {}", System::FrameCount());
  // Needed here because creditsRoll returns with its music still playing, even when skipped.
  game.creditsMusic.sound.stop(1.0);
  LineScript closing;
  closing.load(game.archive, u"EngAssets/trueend/ending.txt");
  box.clearText();
  if (open) open = System::Update();
  System::Sleep(1000);
  for (int k = 100; open && System::Update();) {
    if (clicked() && closing.cursor >= closing.count && box.setText(u"")) break;
    box.drawText(game.bodyFont, l.cx / 6, l.cy + (58 * l.H) / 200, TextColor, false);
    if (!box.text.isEmpty()) box.drawMarker(A0.x + A0.w - 46, l.cy + (44 * l.H) / 100, TextColor);
    // The first text appears by itself at k = 10, after 90 frames; from then on each further one
    // needs a click. Once the script is used up, the click above ends the loop instead.
    if (k <= 10 && (k == 10 || clicked()) && box.setText(u"")) box.setText(closing.next(3));
    if (k > 0) --k;
  }
  System::Update();
  System::Sleep(500);
}

}  // namespace

void RunEnding(DayCycleResult ending, Room& room) {
  static constexpr const char* kNames[] = {"no-wake", "animated bad", "true"};
  // The name is looked up before the switch, so ending must be one of the three endings, with
  // enumerator values 0, 1 and 2 in the order of kNames.
  Log::Format(LogLevel::App, "The {} ending begins at frame {}", kNames[static_cast<int>(ending)],
              System::FrameCount());
  Game().roomMusic.sound.stop(1.0);
  switch (ending) {
    case DayCycleResult::NoWakeEnding:
      noWakeEnding(room);
      break;
    case DayCycleResult::AnimatedBadEnding:
      animatedBadEnding();
      break;
    case DayCycleResult::TrueEnding:
      trueEnding(room);
      break;
    default:
      break;
  }
}

}  // namespace lanternfall
