/*
 * Drains SDL's event queue on the main thread and turns it into exit flags for the system object
 * and input state in SharedInput. PumpWindowEvents sorts the events: window events go to
 * handleWindowEvent, input goes to handleInputEvent, and device changes go to the controller code.
 * Exit flags are raised even while a script injects input, but keys, cursor and text are then left
 * to the script. After the queue, each pass may also look up a cursor that has left the window.
 */
#include "engine/platform/sdl/EventPump.hpp"

#include <SDL.h>

#include "engine/core/System.hpp"
#include "engine/core/VarnelEngine.hpp"
#include "engine/platform/SharedInput.hpp"
#include "engine/platform/Window.hpp"
#include "engine/platform/sdl/Controllers.hpp"

namespace varnel {

// Runs of consecutive codes are mapped by offset, the rest one by one: SDLK_c is SDLK_a + 2 and
// gives 'A' + 2 = 'C'. Letters and punctuation go by keycode, so the keyboard layout decides them.
uint8_t VirtualKeyFromSdl(int32_t keycode, int32_t scancode) {
  if (keycode >= SDLK_a && keycode <= SDLK_z) return static_cast<uint8_t>('A' + (keycode - SDLK_a));
  if (keycode >= SDLK_0 && keycode <= SDLK_9) return static_cast<uint8_t>('0' + (keycode - SDLK_0));
  if (keycode >= SDLK_F1 && keycode <= SDLK_F12) return static_cast<uint8_t>(VK::F1 + (keycode - SDLK_F1));
  if (keycode >= SDLK_F13 && keycode <= SDLK_F24) return static_cast<uint8_t>(0x7C + (keycode - SDLK_F13));
  // Keypad digits are recognised by scancode. SDL numbers keypad 0 after 9, so it is outside this
  // run and has its own case below; keypad 5 gives 0x61 + 4 = 0x65.
  if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9)
    return static_cast<uint8_t>(0x61 + (scancode - SDL_SCANCODE_KP_1));
  switch (keycode) {
    case SDLK_BACKSPACE:
      return VK::Back;
    case SDLK_TAB:
      return VK::Tab;
    case SDLK_CLEAR:
      return 0x0C;
    // Win32 has one virtual key for both Enter keys.
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return VK::Return;
    case SDLK_PAUSE:
      return VK::Pause;
    case SDLK_CAPSLOCK:
      return VK::Capital;
    case SDLK_ESCAPE:
      return VK::Escape;
    case SDLK_SPACE:
      return VK::Space;
    case SDLK_PAGEUP:
      return VK::Prior;
    case SDLK_PAGEDOWN:
      return VK::Next;
    case SDLK_END:
      return VK::End;
    case SDLK_HOME:
      return VK::Home;
    case SDLK_LEFT:
      return VK::Left;
    case SDLK_UP:
      return VK::Up;
    case SDLK_RIGHT:
      return VK::Right;
    case SDLK_DOWN:
      return VK::Down;
    case SDLK_PRINTSCREEN:
      return VK::Snapshot;
    case SDLK_INSERT:
      return VK::Insert;
    case SDLK_DELETE:
      return VK::Delete;
    case SDLK_LSHIFT:
      return VK::LShift;
    case SDLK_RSHIFT:
      return VK::RShift;
    case SDLK_LCTRL:
      return VK::LControl;
    case SDLK_RCTRL:
      return VK::RControl;
    case SDLK_LALT:
      return VK::LMenu;
    case SDLK_RALT:
      return VK::RMenu;
    case SDLK_NUMLOCKCLEAR:
      return 0x90;
    case SDLK_SCROLLLOCK:
      return 0x91;
    case SDLK_KP_0:
      return 0x60;
    case SDLK_KP_MULTIPLY:
      return 0x6A;
    case SDLK_KP_PLUS:
      return 0x6B;
    case SDLK_KP_MINUS:
      return 0x6D;
    case SDLK_KP_PERIOD:
      return 0x6E;
    case SDLK_KP_DIVIDE:
      return 0x6F;
    case SDLK_SEMICOLON:
      return 0xBA;
    case SDLK_EQUALS:
      return 0xBB;
    case SDLK_COMMA:
      return 0xBC;
    case SDLK_MINUS:
      return 0xBD;
    case SDLK_PERIOD:
      return 0xBE;
    case SDLK_SLASH:
      return 0xBF;
    case SDLK_BACKQUOTE:
      return 0xC0;
    case SDLK_LEFTBRACKET:
      return 0xDB;
    case SDLK_BACKSLASH:
      return 0xDC;
    case SDLK_RIGHTBRACKET:
      return 0xDD;
    case SDLK_QUOTE:
      return 0xDE;
    default:
      return 0;
  }
}

namespace {

// Passes of the main loop between two looks at the cursor while it is outside the window (the
// window gets no motion events then); about 60 times a second at the loop's 1 ms sleep.
constexpr int kOutsideCursorPolls = 16;

// Sets one key, then recomputes the generic modifiers from both sides. With both Shift keys held,
// releasing the left one leaves VK::Shift down because the right one still is. A code of 0 means
// the key has no Win32 equivalent and changes nothing.
void setKey(uint8_t vk, bool down) {
  if (vk == 0) return;
  SharedInput& shared = GetSharedInput();
  shared.setKey(vk, down);
  // The generic Shift/Ctrl/Alt codes follow either side.
  auto both = [&](uint8_t generic, uint8_t l, uint8_t r) {
    shared.setKey(generic, shared.keys[l].load() || shared.keys[r].load());
  };
  both(VK::Shift, VK::LShift, VK::RShift);
  both(VK::Control, VK::LControl, VK::RControl);
  both(VK::Menu, VK::LMenu, VK::RMenu);
}

// Returns 0 for a button without a virtual key; the callers then record no press or release.
uint8_t buttonKey(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return VK::LButton;
    case SDL_BUTTON_RIGHT:
      return VK::RButton;
    case SDL_BUTTON_MIDDLE:
      return VK::MButton;
    case SDL_BUTTON_X1:
      return VK::XButton1;
    case SDL_BUTTON_X2:
      return VK::XButton2;
    default:
      return 0;
  }
}

// Without a system object the flags are dropped, not kept for later.
void raise(uint32_t flags) {
  if (auto* system = VarnelEngine::GetSystem()) system->onEvent(flags);
}

// The lock guards the string against a reader on another thread; text is added at the end, so
// typing order is kept.
void appendText(const std::u16string& text) {
  SharedInput& shared = GetSharedInput();
  std::lock_guard lock(shared.textMutex);
  shared.typedText += text;
}

// The keys that type a control character of their own (what WM_CHAR delivers for them).
char16_t controlCharacter(uint8_t vk) {
  switch (vk) {
    case VK::Back:
      return u'\b';
    case VK::Tab:
      return u'\t';
    case VK::Return:
      return u'\r';
    case VK::Escape:
      return 0x1B;
    default:
      return 0;
  }
}

// One count per event, whatever its size; `towardUser` is the sign of rotation toward the user.
int wheelStep(float amount, bool flipped, int towardUser) {
  // A flipped wheel reports its sign reversed, so it is turned back before the direction is
  // judged.
  if (flipped) amount = -amount;
  if (amount == 0.0f) return 0;
  // The size is ignored: with towardUser +1, an amount of 3.0 gives -1 and -0.25 gives +1.
  return amount < 0.0f ? towardUser : -towardUser;
}

void handleWindowEvent(const SDL_WindowEvent& w) {
  SharedInput& shared = GetSharedInput();
  // Under a script, real focus and pointer changes must not overwrite the scripted state.
  // Geometry, size and minimized state still follow the real window.
  const bool injected = shared.injected.load();
  switch (w.event) {
    case SDL_WINDOWEVENT_CLOSE:
      raise(ExitEvent::CloseButton);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      if (!injected) shared.focused = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      if (!injected) {
        shared.focused = false;
        // Button releases go to whoever has the focus now; nothing stays held for us.
        for (auto& k : shared.keys) k = 0;
      }
      // Raised for injected input too, since exit flags are kept apart from the input state.
      raise(ExitEvent::Unfocus);
      break;
    case SDL_WINDOWEVENT_ENTER:
      if (!injected) shared.cursorInWindow = true;
      break;
    case SDL_WINDOWEVENT_LEAVE:
      if (!injected) shared.cursorInWindow = false;
      break;
    // Falls through so that a new size is also published as geometry.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      shared.resized = true;
      [[fallthrough]];
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_EXPOSED:
      PublishWindowGeometry(SDL_GetWindowFromID(w.windowID));
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      // Minimized and maximized are kept exclusive: setting one clears the other, and restoring
      // clears both.
      shared.minimized = true;
      shared.maximized = false;
      break;
    case SDL_WINDOWEVENT_MAXIMIZED:
      shared.maximized = true;
      shared.minimized = false;
      shared.resized = true;
      break;
    case SDL_WINDOWEVENT_RESTORED:
      shared.minimized = shared.maximized = false;
      shared.resized = true;
      break;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      shared.displayChanged = true;
      break;
    default:
      break;
  }
}

// Input events change the shared state only when it is not written by a script.
void handleInputEvent(const SDL_Event& e) {
  SharedInput& shared = GetSharedInput();
  switch (e.type) {
    case SDL_KEYDOWN: {
      const uint8_t vk = VirtualKeyFromSdl(e.key.keysym.sym, e.key.keysym.scancode);
      setKey(vk, true);
      // SDL's text events carry no control characters, so these are added from the key press. Key
      // repeats arrive as further SDL_KEYDOWN events, so a held Backspace types again each time.
      if (const char16_t c = controlCharacter(vk)) appendText(std::u16string(1, c));
      break;
    }
    case SDL_KEYUP:
      setKey(VirtualKeyFromSdl(e.key.keysym.sym, e.key.keysym.scancode), false);
      break;
    case SDL_TEXTINPUT:
      // The event holds UTF-8, while typedText is UTF-16; one event may bring several characters.
      appendText(String::FromUtf8(e.text.text).str());
      break;
    case SDL_MOUSEMOTION:
      shared.cursorX = e.motion.x;
      shared.cursorY = e.motion.y;
      break;
    case SDL_MOUSEBUTTONDOWN:
      shared.cursorX = e.button.x;
      shared.cursorY = e.button.y;
      // Counted with its place: a tap's release may come before the game looks.
      if (const uint8_t vk = buttonKey(e.button.button)) shared.setMouseButton(vk, true, e.button.x, e.button.y);
      // Capture, so that the release is seen wherever it happens.
      SDL_CaptureMouse(SDL_TRUE);
      break;
    case SDL_MOUSEBUTTONUP:
      // The release carries its own position, so a drag can end somewhere other than where it
      // began.
      if (const uint8_t vk = buttonKey(e.button.button)) shared.setMouseButton(vk, false, e.button.x, e.button.y);
      SDL_CaptureMouse(SDL_FALSE);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
      // Reached through the default case of PumpWindowEvents, and so not while input is injected.
      HandleControllerEvent(e);
      break;
    case SDL_MOUSEWHEEL: {
      const bool flipped = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED;
      // SDL's positive y is away from the user: toward the user counts +1.
      if (const int step = wheelStep(e.wheel.preciseY, flipped, +1)) shared.wheel.fetch_add(step);
      // Tilted left counts -1, right +1.
      if (const int step = wheelStep(e.wheel.preciseX, flipped, -1)) shared.horizontalWheel.fetch_add(step);
      break;
    }
    default:
      break;
  }
}

// While the pointer is outside the window no motion reaches us; ask where it is now and then,
// so that the client position keeps following it as GetCursorPos would.
void followCursorOutside(SDL_Window* window) {
  // Counts passes with the pointer outside and lasts between calls. Passes inside leave it as it
  // was, so the first look after leaving can come sooner than the full 16.
  static int passes = 0;
  SharedInput& shared = GetSharedInput();
  if (!window || shared.injected.load() || shared.cursorInWindow.load()) return;
  if (++passes < kOutsideCursorPolls) return;
  passes = 0;
  if (SDL_GetMouseState(nullptr, nullptr) != 0) return;  // Captured: motion events still come.
  int x = 0, y = 0, wx = 0, wy = 0;
  // Global coordinates minus the window's position give client coordinates, which may be negative:
  // a pointer at 500 with the window at 620 publishes -120.
  SDL_GetGlobalMouseState(&x, &y);
  SDL_GetWindowPosition(window, &wx, &wy);
  shared.cursorX = x - wx;
  shared.cursorY = y - wy;
}

}  // namespace

// Republishes position, frame and both sizes together, so a caller need not know which of them
// changed. A null window, as SDL returns for an unknown window id, is ignored.
void PublishWindowGeometry(SDL_Window* window) {
  if (!window) return;
  SharedInput& shared = GetSharedInput();
  int x = 0, y = 0, top = 0, left = 0, bottom = 0, right = 0;
  SDL_GetWindowPosition(window, &x, &y);
  // Where SDL cannot tell the borders, the frame counts as having no thickness.
  if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) top = left = bottom = 0;
  shared.clientOriginX = x;
  shared.clientOriginY = y;
  shared.frameLeft = left;
  shared.frameTop = top;
  shared.frameBottom = bottom;
  int w = 0, h = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window, &w, &h);
  SDL_GL_GetDrawableSize(window, &dw, &dh);
  shared.windowW = w;
  shared.windowH = h;
  // The window size is in points and the drawable in pixels; on a high-density display 640 points
  // may be 1280 pixels. Without a usable drawable size the two are taken as equal.
  shared.drawableW = dw > 0 ? dw : w;
  shared.drawableH = dh > 0 ? dh : h;
}

// A result equal to maxEvents means the limit was reached and more events may be waiting; a
// smaller one means the queue ran empty.
int PumpWindowEvents(int maxEvents) {
  SharedInput& shared = GetSharedInput();
  // Controllers are the player's; a script plays without them.
  static const bool controllers = !shared.injected.load() && StartControllers();
  SDL_Event e;
  int handled = 0;
  // The limit is tested first: SDL_PollEvent removes the event it returns, so polling beyond the
  // limit would lose one.
  while (handled < maxEvents && SDL_PollEvent(&e)) {
    ++handled;
    switch (e.type) {
      case SDL_QUIT:
        raise(ExitEvent::CloseButton);
        break;
      case SDL_WINDOWEVENT:
        handleWindowEvent(e.window);
        break;
      case SDL_KEYDOWN: {
        const uint8_t vk = VirtualKeyFromSdl(e.key.keysym.sym, e.key.keysym.scancode);
        // Escape raises its own flag as well as the general one. A key without a virtual code
        // gives 0 and raises neither.
        if (vk == VK::Escape)
          raise(ExitEvent::EscapeKey | ExitEvent::AnyKey);
        else if (vk > 7)
          raise(ExitEvent::AnyKey);
        if (!shared.injected.load()) handleInputEvent(e);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
        // The exit flag is raised before the injected check, so a real click still counts while a
        // script plays.
        if (e.button.button == SDL_BUTTON_LEFT) raise(ExitEvent::LeftClick);
        if (e.button.button == SDL_BUTTON_RIGHT) raise(ExitEvent::RightClick);
        if (!shared.injected.load()) handleInputEvent(e);
        break;
      case SDL_DISPLAYEVENT:
        shared.displayChanged = true;
        break;
      case SDL_JOYDEVICEADDED:
      case SDL_JOYDEVICEREMOVED:
      case SDL_CONTROLLERDEVICEADDED:
      case SDL_CONTROLLERDEVICEREMOVED:
        // Counts joystick and controller events alike, so one device can raise it more than once;
        // a change in the number is what matters. HandleControllerEvent ignores the joystick
        // kinds.
        shared.deviceChanges.fetch_add(1);
        if (controllers && !shared.injected.load()) HandleControllerEvent(e);
        break;
      default:
        if (!shared.injected.load()) handleInputEvent(e);
        break;
    }
  }
  // Runs once per call, after the events, so that an enter or leave just handled is already taken
  // into account.
  if (auto* window = VarnelEngine::GetWindow()) followCursorOutside(window->getHandle());
  return handled;
}

}  // namespace varnel
