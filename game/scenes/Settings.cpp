// The settings screen: the player's volumes, mute, reading pace and the window, over whatever
// scene is waiting for input. It runs inside System::Update, so the scene under it is simply not
// called meanwhile: its counters stand still, its picture stays (dimmed) and its sounds go on at
// the new levels. O, F1 or the controller's Back open it anywhere, the title's gear button too;
// M mutes anywhere, with a small speaker mark for a moment.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/asset/SoundAsset.hpp"
#include "engine/audio/Sound.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/System.hpp"
#include "engine/core/VarnelEngine.hpp"
#include "engine/font/Font.hpp"
#include "engine/graphics/Graphics.hpp"
#include "engine/graphics/Presenter.hpp"
#include "engine/graphics/Renderer2D.hpp"
#include "engine/graphics/Texture.hpp"
#include "engine/platform/Input.hpp"
#include "engine/platform/Window.hpp"
#include "game/scenes/Game.hpp"
#include "game/support/Actions.hpp"

namespace lanternfall {

using namespace varnel;

namespace {

// The speaker mark stays this many frames after M (1.5 s).
constexpr int kSpeakerFrames = 90;
// The scene under the screen is darkened by the background colour at this alpha: it stays
// recognisable round the panel, well below the panel's own text.
constexpr int kDimAlpha = 190;

enum Row { MusicRow, EffectsRow, MuteRow, TextSpeedRow, FullScreenRow, ScaleRow, DefaultsRow, RowCount };

constexpr const char16_t* kRowLabels[RowCount] = {
    u"Music volume", u"Effects volume", u"Mute", u"Text speed", u"Fullscreen", u"Window scale", u"Restore defaults"};
constexpr const char16_t* kSpeedNames[] = {u"slow", u"normal", u"fast", u"instant"};

int g_speakerFrames = 0;
bool g_requested = false;

// Small pixel-art pictures drawn enlarged like the game's own: '#' is the text colour.
Texture pictureFrom(std::initializer_list<const char*> rows) {
  const int h = static_cast<int>(rows.size());
  const int w = static_cast<int>(std::string_view(*rows.begin()).size());
  Image image(w, h, Color(0, 0, 0, 0));
  int y = 0;
  for (const char* row : rows) {
    for (int x = 0; x < w; ++x)
      if (row[x] == '#') image.at(x, y) = TextColor;
    ++y;
  }
  return Texture(image);
}

struct Pictures {
  Texture speakerOn, speakerOff;
  // The gear is drawn at the window's own pixel size, not in art pixels, so that its teeth and
  // hole stay as fine as the frames and letters round it; remade when the window size changes.
  Texture gear;
  int gearSide = 0;
};
// Made when the screen is installed, with the engine that draws them.
std::optional<Pictures> g_pictures;

// clang-format off
Pictures makePictures() {
  Pictures p;
  p.speakerOn = pictureFrom({
      "....#.......",
      "...##...#...",
      "..###....#..",
      "####..#..#..",
      "####...#..#.",
      "####...#..#.",
      "####...#..#.",
      "####..#..#..",
      "..###....#..",
      "...##...#...",
      "....#.......",
  });
  p.speakerOff = pictureFrom({
      "....#.......",
      "...##.......",
      "..###.......",
      "####..#...#.",
      "####...#.#..",
      "####....#...",
      "####...#.#..",
      "####..#...#.",
      "..###.......",
      "...##.......",
      "....#.......",
  });
  return p;
}
// clang-format on

// A settings gear `side` pixels across in the text colour: eight square teeth round a solid
// ring with a round hole, its edges smoothed by 4 x 4 samples per pixel.
Texture gearPicture(int side) {
  Image image(side, side, Color(0, 0, 0, 0));
  constexpr int kTeeth = 8, kSamples = 4;
  constexpr double kBody = 0.70, kHole = 0.30, kToothHalfWidth = 0.19, kPi = 3.14159265358979323846;
  const double r = side / 2.0, step = 2 * kPi / kTeeth;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      int inside = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          const double px = (x + (sx + 0.5) / kSamples - r) / r, py = (y + (sy + 0.5) / kSamples - r) / r;
          const double d = std::hypot(px, py);
          if (d < kHole || d > 1.0) continue;
          // Turn the sample onto the axis of its nearest tooth: u along the tooth, v across it.
          const double a = std::atan2(py, px) + kPi / kTeeth;
          const double axis = std::round(a / step) * step - kPi / kTeeth;
          const double u = px * std::cos(axis) + py * std::sin(axis);
          const double v = -px * std::sin(axis) + py * std::cos(axis);
          const bool tooth = u <= 0.98 && std::abs(v) <= kToothHalfWidth;
          if (d <= kBody || tooth) ++inside;
        }
      if (inside == 0) continue;
      Color c = TextColor;
      c.a = static_cast<uint8_t>(TextColor.a * inside / (kSamples * kSamples));
      image.at(x, y) = c;
    }
  return Texture(image);
}

void drawPixelArt(const Texture& picture, Point centre, double scale) {
  const SamplerState saved = Graphics2D::GetSamplerState();
  Graphics2D::SetSamplerState(SamplerState::Point);
  picture.scale(scale).drawAt(centre.x, centre.y);
  Graphics2D::SetSamplerState(saved);
}

// One art pixel at the current window size (the frame is 240 art pixels wide).
double artPixel() { return std::max(1.0, static_cast<double>(Window::Height()) / ArtHeight); }

void toggleMute() {
  DisplaySettings s = Window::Settings();
  s.muted = !s.muted;
  PlayerVolume::SetMuted(s.muted);
  Window::SetPlayerSettings(s);
  g_speakerFrames = kSpeakerFrames;
  Log::Format(LogLevel::App, "Sound {} at frame {}", s.muted ? "muted" : "unmuted", System::FrameCount());
}

bool openKey() { return Keys::O.clicked() || Keys::F1.clicked() || PadKey(Pad::Back).clicked(); }

class SettingsScreen {
 public:
  bool run();

 private:
  struct Rows {
    Rect panel;
    std::array<Rect, RowCount> rows;
    std::array<Rect, 2> bars;
    Rect returnButton;
  };
  Rows layOut() const;
  void draw(const Rows& r, int shown);
  // A change of the row's value by one step (-1, +1) or its action (0: Enter, a click).
  void change(int row, int step);
  void setVolume(int row, int percent);
  // The window's scale when not fullscreen, remembered; the window takes it at once.
  void setScale(int scale);
  void apply(const DisplaySettings& s, bool effectsChanged);
  std::vector<int> scales() const;

  Texture under_;
  Texture returnPicture_;
  Font font_;
  int fontHeight_ = 0;
  int keysRow_ = 0;
  int dragging_ = -1;
};

std::vector<int> SettingsScreen::scales() const {
  const int fits = LargestScaleThatFits({ArtWidth, ArtHeight}, Window::AvailableSize(), 2);
  std::vector<int> out;
  for (int s = 2; s <= std::max(2, fits); ++s) out.push_back(s);
  return out;
}

SettingsScreen::Rows SettingsScreen::layOut() const {
  const Layout l = Layout::Current();
  Rows r;
  r.panel = Rect(int(0.1 * l.W), int(0.08 * l.H), int(0.8 * l.W), int(0.84 * l.H));
  const int top = int(0.2 * l.H), rowH = int(0.085 * l.H);
  for (int i = 0; i < RowCount; ++i)
    r.rows[i] = Rect(int(0.14 * l.W), top + i * rowH + (i == DefaultsRow ? rowH / 3 : 0), int(0.72 * l.W), rowH - 4);
  for (int i = 0; i < 2; ++i) {
    const Rect& row = r.rows[i];
    r.bars[i] = Rect(int(0.5 * l.W), row.y + row.h / 2 - int(0.012 * l.H), int(0.24 * l.W), int(0.024 * l.H) + 1);
  }
  // Inside the panel's lower right corner, clear of the last row and of the title's lines under it.
  r.returnButton = Rect(int(0.83 * l.W), int(0.84 * l.H), int(0.05 * l.W), int(0.05 * l.H));
  return r;
}

void SettingsScreen::apply(const DisplaySettings& s, bool effectsChanged) {
  PlayerVolume::Set(VoiceGroup::Music, s.musicVolume / 100.0);
  PlayerVolume::Set(VoiceGroup::Effects, s.effectsVolume / 100.0);
  PlayerVolume::SetMuted(s.muted);
  SetTextSpeed(s.textSpeed);
  Window::SetPlayerSettings(s);
  // One effect at the level just chosen, so the player hears it.
  if (effectsChanged) {
    const SoundAsset effect(u"seChose");
    effect.playMulti(effect.getVolume());
  }
}

void SettingsScreen::setVolume(int row, int percent) {
  DisplaySettings s = Window::Settings();
  int& field = row == MusicRow ? s.musicVolume : s.effectsVolume;
  percent = std::clamp(percent, 0, 100) / DisplaySettings::kVolumeStep * DisplaySettings::kVolumeStep;
  if (field == percent) return;
  field = percent;
  apply(s, row == EffectsRow);
}

void SettingsScreen::setScale(int scale) {
  GameState& game = Game();
  if (scale == game.windowedScale) return;
  game.windowedScale = scale;
  Window::RememberScale(scale);
  if (!Window::IsFullScreen()) {
    Window::ClearUserSize();
    Window::Resize(ArtWidth * scale, ArtHeight * scale, true);
  }
}

void SettingsScreen::change(int row, int step) {
  DisplaySettings s = Window::Settings();
  switch (row) {
    case MusicRow:
    case EffectsRow: {
      const int now = row == MusicRow ? s.musicVolume : s.effectsVolume;
      // Enter goes up and round from 100 to 0, so the keys alone reach every level.
      const int next = step == 0 ? (now >= 100 ? 0 : now + 10) : now + 10 * step;
      setVolume(row, next);
      return;
    }
    case MuteRow:
      toggleMute();
      return;
    case TextSpeedRow: {
      const int n = static_cast<int>(s.textSpeed) + (step == 0 ? 1 : step);
      s.textSpeed = static_cast<TextSpeed>(step == 0 ? n % 4 : std::clamp(n, 0, 3));
      apply(s, false);
      return;
    }
    case FullScreenRow:
      Window::SetFullScreen(!Window::IsFullScreen());
      return;
    case ScaleRow: {
      const std::vector<int> choices = scales();
      auto it = std::find(choices.begin(), choices.end(), Game().windowedScale);
      int i = it == choices.end() ? 0 : static_cast<int>(it - choices.begin());
      i = step == 0 ? (i + 1) % static_cast<int>(choices.size())
                    : std::clamp(i + step, 0, static_cast<int>(choices.size()) - 1);
      setScale(choices[i]);
      return;
    }
    case DefaultsRow: {
      const DisplaySettings defaults;
      s.musicVolume = defaults.musicVolume;
      s.effectsVolume = defaults.effectsVolume;
      s.muted = defaults.muted;
      s.textSpeed = defaults.textSpeed;
      apply(s, false);
      // The display as at a first start: a window, the largest that fits.
      if (Window::IsFullScreen()) Window::SetFullScreen(false);
      setScale(scales().back());
      return;
    }
    default:
      return;
  }
}

void SettingsScreen::draw(const Rows& r, int shown) {
  const Layout l = Layout::Current();
  under_.scale(double(l.W) / std::max(1, under_.width()), double(l.H) / std::max(1, under_.height())).draw(0, 0);
  FillBackground(kDimAlpha);
  // Opaque, so nothing of the scene shows between the rows.
  r.panel.draw(BackgroundColor);
  r.panel.drawFrame(2, 0, TextColor);
  if (fontHeight_ != l.H) {
    fontHeight_ = l.H;
    font_ = Font(l.H * 12 / 480, u"LesliesHand");
  }
  font_(u"Settings").drawCenter(l.cx, int(0.13 * l.H), TextColor);

  const DisplaySettings s = Window::Settings();
  const int scale = Game().windowedScale;
  for (int i = 0; i < RowCount; ++i) {
    const Rect& row = r.rows[i];
    const int midY = row.y + row.h / 2;
    if (i == DefaultsRow) {
      font_(kRowLabels[i]).drawCenter(row.x + row.w / 2, midY, TextColor);
    } else {
      const Rect label = font_(kRowLabels[i]).region(Point(0, 0));
      font_(kRowLabels[i]).draw(row.x + 8, midY - label.h / 2, TextColor);
    }
    String value;
    switch (i) {
      case MusicRow:
      case EffectsRow: {
        const int percent = i == MusicRow ? s.musicVolume : s.effectsVolume;
        const Rect& bar = r.bars[i];
        bar.drawFrame(1, 0, TextColor);
        Rect(bar.x + 2, bar.y + 2, (bar.w - 4) * percent / 100, bar.h - 4).draw(TextColor);
        value = Format(percent) + u"%";
        break;
      }
      case MuteRow:
        value = String(s.muted ? u"on" : u"off");
        break;
      case TextSpeedRow:
        value = String(kSpeedNames[static_cast<int>(s.textSpeed)]);
        break;
      case FullScreenRow:
        value = String(Window::IsFullScreen() ? u"on" : u"off");
        break;
      case ScaleRow:
        value = u"x" + Format(scale) + u" (" + Format(ArtWidth * scale) + u" x " + Format(ArtHeight * scale) + u")";
        break;
      default:
        break;
    }
    if (!value.isEmpty()) {
      const Rect region = font_(value).region(Point(0, 0));
      font_(value).draw(row.x + row.w - 8 - region.w, midY - region.h / 2, TextColor);
    }
    if (i == shown) row.drawFrame(2, 0, TextColor);
  }

  const Point centre = r.returnButton.center();
  returnPicture_.scale(1.2 * l.W / 720).drawAt(centre.x, centre.y);
  if (Actions::PointerOver(r.returnButton)) r.returnButton.drawFrame(1, 0, TextColor);
}

bool SettingsScreen::run() {
  auto* graphics = VarnelEngine::GetGraphics();
  // The scene target still holds the scene's last picture.
  under_ = graphics ? Texture(graphics->readSceneTarget()) : Texture();
  if (Game().archive.isOpen()) returnPicture_ = Texture(*Game().archive.load(u"EngAssets/returnButton.png"));
  Log::Format(LogLevel::App, "The settings screen opens at frame {}", System::FrameCount());

  bool first = true;
  for (;;) {
    const Rows r = layOut();
    int hovered = -1;
    for (int i = 0; i < RowCount; ++i)
      if (Actions::PointerOver(r.rows[i])) hovered = i;
    // While the pointer owns the selection the keys start from the row under it.
    if (!Actions::KeysSelect() && hovered >= 0) keysRow_ = hovered;
    // What was selected before this frame's keys: the first key pressed with nothing selected
    // only shows where the keys start, as on the title.
    const int before = Actions::KeysSelect() ? keysRow_ : hovered;
    if (!first) {
      if (Keys::M.clicked()) toggleMute();
      if (openKey() || Actions::Back() || r.returnButton.leftClicked()) break;
      if (const int move = Actions::MoveUpDown(); move != 0)
        keysRow_ = before < 0 ? 0 : (before + move + RowCount) % RowCount;
    }
    const int step = first ? 0 : Actions::MoveLeftRight();
    const bool choose = !first && Actions::Choose();
    if (before < 0 && (step != 0 || choose)) {
      keysRow_ = 0;
      Actions::KeysSelectNow();
    }
    const int shown = Actions::KeysSelect() ? keysRow_ : hovered;
    if (!first && before >= 0) {
      if (step != 0 && shown != DefaultsRow) change(shown, step);
      if (choose) change(shown, 0);
    }
    if (!first) {
      const int wheel = Mouse::Wheel();
      if (wheel != 0 && hovered >= 0 && hovered != DefaultsRow) change(hovered, wheel < 0 ? 1 : -1);
      // A bar follows the pointer while the button is held from a press on it.
      if (Keys::MouseL.clicked()) {
        dragging_ = -1;
        for (int i = 0; i < 2; ++i)
          if (inflateRect(r.bars[i], 6).mouseOver()) dragging_ = i;
        if (dragging_ < 0 && hovered >= 0 && hovered != MusicRow && hovered != EffectsRow) change(hovered, 0);
      }
      if (!Keys::MouseL.pressed()) dragging_ = -1;
      if (dragging_ >= 0) {
        const Rect& bar = r.bars[dragging_];
        const double t = (Mouse::PosF().x - bar.x) / std::max(1, bar.w);
        setVolume(dragging_, static_cast<int>(std::lround(std::clamp(t, 0.0, 1.0) * 10)) * 10);
      }
    }
    first = false;
    draw(layOut(), shown);
    if (!System::Update()) return false;
  }
  Log::Format(LogLevel::App, "The settings screen closes at frame {}", System::FrameCount());
  // One frame of the scene's own picture takes the closing press, so the scene does not see it.
  const Layout l = Layout::Current();
  under_.scale(double(l.W) / std::max(1, under_.width()), double(l.H) / std::max(1, under_.height())).draw(0, 0);
  return System::Update();
}

// Runs after the input of every frame, whatever the scene.
bool afterInput() {
  if (Keys::M.clicked()) toggleMute();
  const bool open = g_requested || openKey();
  g_requested = false;
  if (!open) return true;
  SettingsScreen screen;
  return screen.run();
}

void overlay() {
  if (g_speakerFrames <= 0) return;
  --g_speakerFrames;
  const double px = artPixel();
  const int margin = static_cast<int>(10 * px);
  if (g_pictures)
    drawPixelArt(PlayerVolume::Muted() ? g_pictures->speakerOff : g_pictures->speakerOn,
                 Point(Window::Width() - margin, margin), px);
}

}  // namespace

void ApplyPlayerSettings() {
  const DisplaySettings s = Window::Settings();
  PlayerVolume::Set(VoiceGroup::Music, s.musicVolume / 100.0);
  PlayerVolume::Set(VoiceGroup::Effects, s.effectsVolume / 100.0);
  PlayerVolume::SetMuted(s.muted);
  SetTextSpeed(s.textSpeed);
}

void InstallSettingsScreen() {
  g_pictures = makePictures();
  SetGameFrameHooks({afterInput, overlay});
}

void RequestSettingsScreen() { g_requested = true; }

Rect GearButtonRect() {
  // A square a little larger than the gear, 12 art pixels across, centred 10 art pixels in from the
  // window's bottom left corner as the sound mark is from the top right, so that neither the
  // gear nor its hover frame touches the edge at any size.
  const Layout l = Layout::Current();
  const double px = artPixel();
  const int side = static_cast<int>(14 * px), inset = static_cast<int>(10 * px);
  return Rect(inset - side / 2, l.H - inset - side / 2, side, side);
}

void DrawGearButton() {
  const Rect r = GearButtonRect();
  if (g_pictures) {
    const int side = static_cast<int>(std::lround(12 * artPixel()));
    if (g_pictures->gearSide != side) {
      g_pictures->gear = gearPicture(side);
      g_pictures->gearSide = side;
    }
    drawPixelArt(g_pictures->gear, r.center(), 1.0);
  }
  if (Actions::PointerOver(r)) r.drawFrame(1, 0, TextColor);
}

}  // namespace lanternfall
