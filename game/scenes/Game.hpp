// State that lives for the whole run of the game's main function, the state of one menu cycle,
// and the scenes the main function runs in order. Every scene is a frame loop around
// System::Update; layouts are computed from the current window size, so a change of
// WindowScale re-lays out everything.
#pragma once

#include <array>
#include <optional>

#include "engine/base/Color.hpp"
#include "engine/base/String.hpp"
#include "engine/font/Font.hpp"
#include "engine/graphics/Polygon.hpp"
#include "engine/io/FileArchive.hpp"
#include "game/support/Music.hpp"
#include "game/support/SaveData.hpp"
#include "game/support/SlotList.hpp"
#include "game/support/TextPresentation.hpp"

namespace lanternfall {

using varnel::Color;
using varnel::String;

inline constexpr Color BackgroundColor{10, 25, 44, 255};
inline constexpr Color TextColor{237, 226, 209, 255};
inline constexpr Color DateColor{133, 120, 141, 255};
inline constexpr Color TipTitleColor{84, 166, 185, 255};

struct GameState {
  // Size factor of the frame: the client area is 240 * windowScale by 192 * windowScale. It is
  // chosen on every pass of the menu cycle (LayoutScale) and kept until the next title.
  int windowScale = 3;
  // The scale of the window when not fullscreen: picked at the first start as the largest whose
  // window fits the display, switched by F4, remembered in the display settings.
  int windowedScale = 3;
  varnel::FileArchive archive;
  std::array<String, TipCount> tipTitles;
  SlotList tipFlags;
  // Frame thicknesses of the tips browser's panels.
  int panelFrameOuter = 3;
  int panelFrameInner = 1;

  MusicTrack titleMusic, roomMusic, noWakeMusic, wind, tipsMusic, creditsMusic;
  // The music's decoding, started at the logo's first frame (each track keeps it until it plays).
  std::shared_ptr<TrackLoading> musicLoading;
  // Whether a title has been set up yet (its first one ends the start-up).
  bool titleShown = false;

  // Rebuilt on every pass of the menu cycle, for the window height of that pass.
  varnel::Font bodyFont, decorationFont, labelFont, menuFont;
  std::optional<TypewriterText> textBox;
  varnel::Polygon pageMarker;
};

GameState& Game();

// The window's size and centre, read afresh wherever a layout needs them.
struct Layout {
  int W, H, cx, cy;
  static Layout Current();
};

// The colour with its alpha set, clamped to 0..255 (fades compute alphas that overshoot).
Color withAlpha(Color c, int alpha);
// A full-window fill in the background colour: every fade of the game.
void FillBackground(int alpha);

// How the title ended.
enum class TitleResult { Start, Tips, Quit, SwitchScale, Relayout, Closed };

// The frame is 240 x 192 art pixels enlarged by the layout scale.
inline constexpr int ArtWidth = 240;
inline constexpr int ArtHeight = 192;
// The scale the game lays itself out at now: fullscreen, or in a window the player sized, the
// largest (at least 2) whose frame fits the window; otherwise the windowed scale.
int LayoutScale();

// The settings screen over any scene (Settings.cpp): installed once at start-up; the player's
// volumes, mute and text speed applied from the settings file; the title's gear button, whose
// click opens the screen at the end of the frame.
void InstallSettingsScreen();
void ApplyPlayerSettings();
void RequestSettingsScreen();
varnel::Rect GearButtonRect();
void DrawGearButton();

// How a Start pass through the day cycle ended.
enum class DayCycleResult { NoWakeEnding, AnimatedBadEnding, TrueEnding, ReturnedToTitle, Closed, Failed };

// Work that needs no engine service, run while the engine starts (RunApplication's start-up work):
// decodes the named sounds and the maker's logo from the archive, so that RunStartup and RunLogo
// only take them. Without it they decode as they go, with the same results and log.
void PrepareStartup();

// Scenes, in the order the main function runs them. A false return means "the program ends".
bool RunStartup();
bool RunLogo();
void SetUpMenuCycle();
void TearDownMenuCycle();
TitleResult RunTitle();
DayCycleResult RunDayCycle();
// False when the tips configuration could not be read (the program then ends).
bool RunTipsBrowser();

void Main();

}  // namespace lanternfall
