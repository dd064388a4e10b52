// Start-up: settings, window, archive, tips, music and named sounds; the maker's logo; and the
// fonts and text box that every pass of the menu cycle builds for the window's height.
#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/asset/SoundAsset.hpp"
#include "engine/audio/Wave.hpp"
#include "engine/core/Config.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Logger.hpp"
#include "engine/core/MessageBox.hpp"
#include "engine/core/System.hpp"
#include "engine/font/Font.hpp"
#include "engine/graphics/Graphics.hpp"
#include "engine/graphics/Image.hpp"
#include "engine/graphics/Presenter.hpp"
#include "engine/graphics/Renderer2D.hpp"
#include "engine/graphics/Texture.hpp"
#include "engine/io/FileArchive.hpp"
#include "engine/platform/Input.hpp"
#include "engine/platform/Window.hpp"
#include "game/scenes/Game.hpp"
#include "game/support/Actions.hpp"
#include "game/support/SaveData.hpp"

namespace lanternfall {

using namespace varnel;

namespace {

constexpr const char16_t* kArchivePath = u"/1010";
constexpr const char16_t* kSettingsPath = u"Save/settings.ini";
constexpr const char16_t* kMusicFolder = u"EngAssets/sound/original/original/";

const std::array<const char16_t*, TipCount> kTipTitles = {
    u"Imaginary Friend",
    u"Male elementary school student falls from public housing balcony",
    u"    Hanabira Rin's Anything Hour!",
    u"Child Poverty",
    u"Some Children Talking",
    u"Keepers of the Chill - Guild Chat",
    u"Excerpt From a Lyric Sheet",
    u"The Knock on Thursday",
    u"To Big Brother",
    u"A Story about a Mother",
};

struct NamedSound {
  const char16_t* name;
  const char16_t* entry;
  double volume;
};

const NamedSound kNamedSounds[] = {
    {u"seDiary", u"EngAssets/sound/se_old_pack00/paper01.wav", 1.0},
    {u"seChoseMenu", u"EngAssets/sound/freeSound/game01/game01/button01b.mp3", 0.3},
    {u"seTrashcan", u"EngAssets/sound/se_old_pack00/puu40.wav", 0.4},
    {u"seShelf", u"EngAssets/sound/se_old_pack00/drag01.wav", 1.0},
    {u"seRadio", u"EngAssets/sound/se_old_pack00/crash14.wav", 0.2},
    {u"seRadio1", u"EngAssets/sound/original/SE/gatyan2.wav", 0.1},
    {u"seCloset", u"EngAssets/sound/original/SE/osiire.wav", 0.3},
    {u"seGetTips", u"EngAssets/sound/pocketsound/soundlogo38.mp3", 0.5},
    {u"seChose", u"EngAssets/sound/freeSound/game01/game01/button03b.mp3", 0.2},
    {u"seNeighbor", u"EngAssets/sound/pocketsound/cancel7.mp3", 0.7},
};

constexpr const char16_t* kLogoEntry = u"EngAssets/circleLogo.png";

// What PrepareStartup decoded while the engine started. Written before the game thread begins
// and read only on it afterwards, so it needs no lock; empty when there was no such work.
struct Prepared {
  std::vector<std::shared_ptr<PreparedWave>> sounds;  // in kNamedSounds' order
  std::optional<Image> logo;
  std::vector<Log::HeldEntry> logoLog;
};

Prepared& Early() {
  static Prepared prepared;
  return prepared;
}

const char16_t* const kFontFiles[] = {
    u"EngAssets/Font/GenShinGothic-Normal.ttf",
    u"EngAssets/Font/YomogiFont.ttf",
    u"EngAssets/Font/LesliesHand.ttf",
};

}  // namespace

GameState& Game() {
  static GameState state;
  return state;
}

Layout Layout::Current() {
  const int w = Window::Width(), h = Window::Height();
  return {w, h, w / 2, h / 2};
}

Color withAlpha(Color c, int alpha) {
  c.a = static_cast<uint8_t>(std::clamp(alpha, 0, 255));
  return c;
}

void FillBackground(int alpha) {
  const Layout l = Layout::Current();
  Rect(0, 0, l.W, l.H).draw(withAlpha(BackgroundColor, alpha));
}

void PrepareStartup() {
  Prepared& early = Early();
  // A mount that fails is the game thread's to report, when it mounts the archive itself.
  std::vector<Log::HeldEntry> mountLog;
  Log::HoldOnThisThread(&mountLog);
  const FileArchive archive(kArchivePath);
  if (archive.isOpen()) {
    for (const auto& s : kNamedSounds) {
      auto prepared = std::make_shared<PreparedWave>();
      Log::HoldOnThisThread(&prepared->log);
      prepared->wave = DecodeWave(archive.load(s.entry));
      early.sounds.push_back(std::move(prepared));
    }
    Log::HoldOnThisThread(&early.logoLog);
    early.logo.emplace(archive.load(kLogoEntry));
  }
  Log::HoldOnThisThread(nullptr);
}

bool RunStartup() {
  GameState& game = Game();
  Config::SetInt(u"SIMD.CurrentSSE", 20);
  Window::SetTitle(u"Lanternfall");
  Window::SetBaseSize(ArtWidth, ArtHeight);
  Graphics::SetBackground(BackgroundColor);
  game.panelFrameOuter = 3;
  game.panelFrameInner = 1;

  if (!game.archive.open(kArchivePath)) {
    MessageBox::Show(u"Assets.vra could not be loaded.");
    return false;
  }
  // Milestones of the start-up, for reading its time off the log (bench/startup.cpp does).
  Log::Write(LogLevel::Info, std::string_view("Start-up: the archive is mounted"));
  for (int i = 0; i < TipCount; ++i) game.tipTitles[i] = kTipTitles[i];
  game.tipFlags = loadTipsFlags();

  const struct {
    MusicTrack* track;
    const char16_t* file;
    double volume;
  } music[] = {
      {&game.titleMusic, u"tsuki.mp3", 0.4},     {&game.roomMusic, u"oyasumi.mp3", 0.45},
      {&game.noWakeMusic, u"one_week.mp3", 0.2}, {&game.wind, u"kaze.wav", 0.35},
      {&game.tipsMusic, u"estate.mp3", 0.45},    {&game.creditsMusic, u"r.mp3", 0.45},
  };
  // The music is decoded on worker threads from the logo's first frame on; each track waits for
  // its piece, if at all, when it is first played.
  std::vector<TrackLoad> loads;
  for (const auto& m : music) loads.push_back({m.track, String(kMusicFolder) + m.file, m.volume});
  game.musicLoading = TrackLoading::Prepare(kArchivePath, loads);
  for (const auto& m : music)
    if (m.track != &game.creditsMusic) loopWholeTrack(*m.track);

  std::vector<std::shared_ptr<PreparedWave>> prepared = std::move(Early().sounds);
  prepared.resize(std::size(kNamedSounds));
  for (std::size_t i = 0; i < std::size(kNamedSounds); ++i) {
    const NamedSound& s = kNamedSounds[i];
    SoundAsset::Register(s.name, registerArchiveSound(kArchivePath, s.entry, std::move(prepared[i])));
    SoundAsset(s.name).setVolume(s.volume);
  }
  Log::Write(LogLevel::Info, std::string_view("Start-up: the sounds are registered"));

  // The display settings live beside the save data. The first start picks the largest window
  // that fits the display; a remembered scale is kept while it still fits.
  Window::UseSettingsFile(kSettingsPath);
  ApplyPlayerSettings();
  InstallSettingsScreen();
  const int fits = LargestScaleThatFits({ArtWidth, ArtHeight}, Window::AvailableSize(), 2);
  const int remembered = Window::RememberedScale();
  game.windowedScale = remembered >= 2 ? std::min(remembered, fits) : fits;
  game.windowScale = LayoutScale();
  Window::Resize(ArtWidth * game.windowScale, ArtHeight * game.windowScale, true);
  return true;
}

int LayoutScale() {
  if (Window::IsFullScreen() || Window::UserSized())
    return LargestScaleThatFits({ArtWidth, ArtHeight}, Window::DrawableSize(), 2);
  return Game().windowedScale;
}

bool RunLogo() {
  std::optional<Image> decoded = std::exchange(Early().logo, std::nullopt);
  if (decoded) {
    Log::WriteHeld(Early().logoLog);
  } else {
    decoded.emplace(Game().archive.load(kLogoEntry));
  }
  const Texture logo(*decoded);
  decoded.reset();
  const SamplerState saved = Graphics2D::GetSamplerState();
  Graphics2D::SetSamplerState(SamplerState::Point);
  int c = 80;
  if (System::Update()) {
    for (bool first = true;; first = false) {
      c -= 1;
      if (Actions::Next()) c -= 205;
      if (c <= -110) break;
      const int alpha = std::abs(c) <= 30 ? 255 : 345 - std::abs(3 * c);
      const Point centre = Window::Center();
      logo.scale(0.5).drawAt(centre.x, centre.y, Color(255, 255, 255, static_cast<uint8_t>(alpha)));
      if (!System::Update()) break;
      // The first picture is out: the music is decoded from here on, while the logo plays.
      if (first && Game().musicLoading) Game().musicLoading->start();
    }
  }
  Graphics2D::SetSamplerState(saved);
  return System::Update();
}

void SetUpMenuCycle() {
  GameState& game = Game();
  game.windowScale = LayoutScale();
  if (!Window::IsFullScreen()) {
    game.windowedScale = game.windowScale;
    Window::RememberScale(game.windowedScale);
  }
  Window::Resize(ArtWidth * game.windowScale, ArtHeight * game.windowScale, true);
  for (const char16_t* file : kFontFiles) FontManager::Register(*game.archive.load(file));
  const int H = Window::Height();
  game.bodyFont = Font(static_cast<int>(9.5 * H / 480.0), u"LesliesHand");
  game.decorationFont = Font(static_cast<int>(8.5 * H / 480.0), u"よもぎフォント");
  game.labelFont = Font(H * 10 / 480, u"源真ゴシック Normal");
  const int s = game.windowScale;
  // The page marker hangs above its place, its tip on it, so that with its bob it stays clear of
  // the frames the tips' message panel draws 8 pixels above its bottom edge.
  game.pageMarker = Polygon({Vec2(0, -(10 * s) / 3), Vec2((20 * s) / 3, -(10 * s) / 3), Vec2((10 * s) / 3, 0)});
  game.textBox.emplace();
  game.textBox->marker = game.pageMarker;
  // The title's own preparation: its music, then the menu font.
  if (!game.titleMusic.sound.isPlaying()) playWithFadeIn(game.titleMusic, 10);
  game.menuFont = Font(H * 12 / 480, u"LesliesHand");
  if (!game.titleShown) Log::Write(LogLevel::Info, std::string_view("Start-up: the title is ready"));
  game.titleShown = true;
}

void TearDownMenuCycle() {
  GameState& game = Game();
  game.textBox.reset();
  game.menuFont = Font();
  game.labelFont = Font();
  game.decorationFont = Font();
  game.bodyFont = Font();
}

}  // namespace lanternfall
