// The title: the logo over rising particles and steam, a fade-in, the menu (Start, Tips once a
// tip is unlocked, Quit), a fade-out into the chosen scene. F4 switches the window size; the gear
// in the corner opens the settings screen.
#include <algorithm>
#include <cmath>

#include "engine/asset/SoundAsset.hpp"
#include "engine/base/Random.hpp"
#include "engine/core/System.hpp"
#include "engine/effect/EffectService.hpp"
#include "engine/graphics/Renderer2D.hpp"
#include "engine/graphics/Texture.hpp"
#include "engine/platform/Input.hpp"
#include "engine/platform/Window.hpp"
#include "game/scenes/Game.hpp"
#include "game/support/Actions.hpp"
#include "game/support/Effects.hpp"

namespace lanternfall {

using namespace varnel;

namespace {

enum Entry { Start = 0, Tips = 1, Quit = 2 };

struct Menu {
  std::array<const char16_t*, 3> labels{u"Start", u"Tips", u"Quit"};
  std::array<Rect, 3> rects;
  bool tipsShown = false;
};

Menu layOutMenu(const Layout& l, int unlockedCount) {
  Menu menu;
  menu.tipsShown = unlockedCount >= 1;
  for (int i = 0; i < 3; ++i) {
    const double offset = menu.tipsShown ? (i + 1.8) * (l.H / 13) : ((i / 2) + 1.6) * (l.H / 10);
    menu.rects[i] =
        Rect(static_cast<int>(0.8 * l.cx), static_cast<int>(l.cy + offset), static_cast<int>(0.4 * l.cx), l.H / 16);
  }
  return menu;
}

// On a screen wider or taller than the frame (fullscreen), the frame sits in a surround of the
// background colour and the mist's straight cut at the frame's edge shows: it fades out over the
// last eighth of the frame's height instead. Drawn over the effects, under everything else.
void featherMistAtFrameEdges(const Layout& l) {
  const Point screen = Window::DrawableSize();
  const bool across = screen.x > l.W, down = screen.y > l.H;
  if (!across && !down) return;
  const int band = l.H / 8, steps = 32;
  for (int i = 0; i < steps; ++i) {
    const double t = 1.0 - double(i) / steps;  // 1 at the frame's edge
    const Color veil = withAlpha(BackgroundColor, static_cast<int>(255 * std::pow(t, 1.5)));
    const int from = band * i / steps, to = band * (i + 1) / steps;
    if (across) {
      Rect(from, 0, to - from, l.H).draw(veil);
      Rect(l.W - to, 0, to - from, l.H).draw(veil);
    }
    if (down) Rect(0, l.H - to, l.W, to - from).draw(veil);
  }
}

}  // namespace

TitleResult RunTitle() {
  GameState& game = Game();
  const Layout l = Layout::Current();
  const Menu menu = layOutMenu(l, game.tipFlags.countOf(1));
  const Texture title(*game.archive.load(u"EngAssets/titleLogo.png"));
  Effect effects;
  int particleTimer = 60, steamTimer = 60;
  int c = 120;
  int choice = -1;
  ChoiceCursor cursor;
  bool marked = false;
  int keysEntry = Start;  // where the mark rests while the pointer is over no entry

  if (!System::Update()) return TitleResult::Closed;
  for (;;) {
    if (c > 0) --c;
    effects.update();
    featherMistAtFrameEdges(l);
    title.scale(0.7 * l.H / 720).drawAt(l.cx, static_cast<int>(0.64 * l.cy));

    if (choice == -1) {
      if (c > 0) {
        FillBackground(2 * c);
        if (Actions::Next()) c = 0;
      } else {
        const bool offered[3] = {true, menu.tipsShown, true};
        int hovered = -1;
        for (int i = 0; i < 3 && hovered < 0; ++i)
          if (offered[i] && menu.rects[i].mouseOver()) hovered = i;
        // The menu opens with Start marked, so the keys and the controller see where they are.
        if (!marked && hovered < 0) cursor.preselect(Start);
        marked = true;
        // A pointer resting over no entry (clicks through an ending end that way) leaves the
        // mark on the entry last selected, Start at first, and a key then acts on that entry.
        if (hovered < 0 && cursor.shown() < 0 && (Actions::Choose() || Actions::Move() != 0))
          cursor.preselect(keysEntry);
        const int shown = cursor.update(offered, 3, hovered);
        if (shown >= 0) keysEntry = shown;
        const int mark = shown >= 0 ? shown : keysEntry;
        for (int i = 0; i < 3; ++i) {
          if (!offered[i]) continue;
          const Rect& r = menu.rects[i];
          game.menuFont(menu.labels[i]).drawCenter(r.x + r.w / 2, r.y + r.h / 2, TextColor);
          if (mark != i) continue;
          // Two pixels at the windows' sizes; as heavy as the menu's letters where the title is
          // laid out larger (fullscreen).
          r.drawFrame(std::max(2, l.H / 288), 0, TextColor);
          if (shown == i && (Keys::MouseL.clicked() || cursor.chosen())) {
            choice = i;
            if (i == Quit) return TitleResult::Quit;
            SoundAsset(u"seChoseMenu").play(0);
            c = 127;
          }
        }
        const auto presented = game.decorationFont(u"Presented by Tidewell");
        const int px = static_cast<int>(1.7 * l.cx), py = static_cast<int>(1.95 * l.cy);
        presented.drawCenter(px, py, TextColor);
        DrawGearButton();
        if (choice == -1 && GearButtonRect().leftClicked()) RequestSettingsScreen();
      }
      if (choice == -1 && Keys::F4.clicked()) return TitleResult::SwitchScale;
      // Fullscreen switched or the window sized so that another scale fits: lay out again.
      if (choice == -1 && LayoutScale() != game.windowScale) return TitleResult::Relayout;
    } else {
      if (Actions::Next()) c = 0;
      FillBackground(255 - 2 * c);
      if (c == 0) {
        if (choice != Tips) game.titleMusic.sound.stop(1.0);
        System::Update();
        return choice == Tips ? TitleResult::Tips : TitleResult::Start;
      }
    }

    if (particleTimer > 163) {
      effects.add<effRiseParticles>(Point(0, static_cast<int>(1.04 * l.H)));
      particleTimer -= Random(142, 163);
    } else {
      ++particleTimer;
    }
    if (steamTimer > 95) {
      effects.add<effSteamLine>(Point(0, static_cast<int>(1.04 * l.H)));
      steamTimer -= Random(40, 95);
    } else {
      ++steamTimer;
    }

    if (!System::Update()) return TitleResult::Closed;
  }
}

}  // namespace lanternfall
