#include "platform/sdl/sdl_platform.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <poll.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "platform/keys.h"
#include "platform/buffered_platform.h"
#include "platform/sdl/sdl_gamepad.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/scaled_picture.h"
#include "platform/sdl/display_connection.h"
#include "platform/host.h"

namespace kelmo {
namespace {

// The longest an idle yield waits for input before it hands control back, and the
// slice it sleeps in when it cannot watch the display connection.
constexpr int32_t kLongestIdleWaitMs = 100;
constexpr int32_t kIdleSliceMs = 5;

// True when the renderer draws through an OpenGL that is emulated on the processor (no
// GPU, as under a virtual X server): scaling each picture there costs about twice what
// plain software scaling into the window costs.
bool EmulatedGpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const GLubyte*(GLAPIENTRY*)(GLenum);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const GLubyte* name = getString ? getString(GL_RENDERER) : nullptr;
  if (!name) return false;
  const std::string_view text(reinterpret_cast<const char*>(name));
  for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"}) {
    if (text.find(software) != std::string_view::npos) return true;
  }
  return false;
}

class SdlPlatform final : public BufferedPlatform {
 public:
  explicit SdlPlatform(bool windowed)
      : BufferedPlatform({.unnamed = 1, .longest = kLongestIdleWaitMs}), fullScreen_(!windowed) {
    ReportTextTyped();
  }

  // The editor reads the characters typed through the window's text input, in the
  // keyboard's own layout.
  void SetEditing(bool on) override {
    BufferedPlatform::SetEditing(on);
    if (on) SDL_StartTextInput();
  }
  ~SdlPlatform() override {
    DestroyWindow();
    SDL_Quit();
  }

  bool CreateDisplayObject() override {
    const Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 720, flags);
    if (!window_) return false;
    SDL_SetWindowMinimumSize(window_, 320, 240);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Without a GPU, SDL's software renderer writing straight to the window is the cheaper
    // way; a renderer the user chose by name is kept.
    if (renderer_ && !SDL_GetHint(SDL_HINT_RENDER_DRIVER) && EmulatedGpu(renderer_)) {
      SDL_DestroyRenderer(renderer_);
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) {
      DestroyWindow();
      return false;
    }
    SDL_RendererInfo info;
    scaleHere_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    displayConnection_ = DisplayConnection(window_);
    return true;
  }
  void ReleaseDisplayObject() override { DestroyWindow(); }

  bool SetExclusive() override { return window_ != nullptr; }

  bool SetMode(int width, int height, int bitsPerPixel) override {
    if (!renderer_ || bitsPerPixel != 32) return false;
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!texture_) return false;
    ApplyFullScreen();
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
    return BufferedPlatform::SetMode(width, height, bitsPerPixel);
  }
  void RestoreMode() override {
    if (window_) {
      SDL_SetWindowFullscreen(window_, 0);
      SDL_HideWindow(window_);
    }
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    DestroyScaledTexture();
    BufferedPlatform::RestoreMode();
  }

  bool CreateFlipChain() override { return texture_ && BufferedPlatform::CreateFlipChain(); }

  void ShowWorldName(const std::string& name) override {
    title_ = "Kelmo - " + name;
    if (window_) SDL_SetWindowTitle(window_, title_.c_str());
  }

  // The gamepads are read with the keyboard: they hold keys as it does.
  bool OpenKeyboard() override {
    OpenGamepads(gamepads_);
    return BufferedPlatform::OpenKeyboard();
  }
  void CloseKeyboard() override {
    CloseGamepads(gamepads_);
    BufferedPlatform::CloseKeyboard();
  }
  void ReadKeyboard(uint8_t (&state)[256]) override {
    BufferedPlatform::ReadKeyboard(state);
    for (int code = 0; code < 256; ++code) state[code] |= gamepads_.held[code];
  }

  int32_t TickCount() override { return static_cast<int32_t>(SDL_GetTicks()); }

  std::string AppFolder() override {
    std::string folder;
    if (char* base = SDL_GetBasePath()) {
      folder = base;
      SDL_free(base);
    }
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder.empty() ? ExecutableFolder() : folder;
  }

 private:
  WindowEvent Pump(int32_t until) override {
    WindowEvent result = WindowEvent::None;
    SDL_Event event;
    bool any = false;
    // At most one key changes state per yield, so that a press and its release that
    // arrive together are still seen by one poll of the keyboard.
    bool keyChanged = false;
    while (result == WindowEvent::None && !keyChanged && SDL_PollEvent(&event)) {
      any = true;
      result = Handle(event, keyChanged);
    }
    // The text a key press typed is the event after it: it goes with the press.
    if (keyChanged && SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
        event.type == SDL_TEXTINPUT && SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT) == 1)
      Handle(event, keyChanged);
    if (result == WindowEvent::None && !any) WaitForInput(until);
    if (repaint_ && HaveFlipChain()) Present(Front());
    return result;
  }

  WindowEvent Handle(const SDL_Event& event, bool& keyChanged) {
    if (event.type == SDL_TEXTINPUT) {
      QueueText(event.text.text, std::exchange(pressTypes_, false));
      return WindowEvent::None;
    }
    pressTypes_ = false;
    switch (event.type) {
      case SDL_QUIT: return WindowEvent::Close;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
      case SDL_MOUSEMOTION:
      case SDL_MOUSEWHEEL: return HandlePointer(event);
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) return WindowEvent::Close;
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          ReleaseAllKeys();
          keys_ = {};
        }
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          repaint_ = true;
        return WindowEvent::None;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const SDL_Scancode code = event.key.keysym.scancode;
        if (event.type == SDL_KEYDOWN && (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER) &&
            (event.key.keysym.mod & KMOD_ALT)) {
          if (!event.key.repeat) {
            fullScreen_ = !fullScreen_;
            ApplyFullScreen();
          }
          return WindowEvent::None;
        }
        if (code == SDL_SCANCODE_PRINTSCREEN) {  // a still picture; the engine never sees the key
          if (event.type == SDL_KEYDOWN && !event.key.repeat) NotePrintScreen();
          return WindowEvent::None;
        }
        if (const uint8_t dik = KeyOfEvent(keys_, event.key, gKeyOptions.mapping)) {
          keyChanged = SetKey(dik, event.type == SDL_KEYDOWN);
          const Uint16 mod = event.key.keysym.mod;
          if (event.type == SDL_KEYDOWN && event.key.repeat)  // the keyboard's repeat: a press again
            QueueKeyPress({dik, (mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0, (mod & KMOD_ALT) != 0});
          pressTypes_ = event.type == SDL_KEYDOWN && KeyPressQueued();
        }
        return WindowEvent::None;
      }
      default:
        keyChanged = HandleGamepadEvent(gamepads_, event);
        return WindowEvent::None;
    }
  }

  // Queues a mouse event as a pointer event on the picture's cells; a press is also the
  // player's click. A press beside the picture (on the bars) is dropped.
  WindowEvent HandlePointer(const SDL_Event& event) {
    if (event.type == SDL_MOUSEWHEEL) {
      if (event.wheel.y == 0) return WindowEvent::None;
      const PointerCell cell = CellAtWindowPoint(lastPoint_[0], lastPoint_[1]);
      QueuePointer({PointerAction::Wheel, cell.column, cell.row, 0, static_cast<int8_t>(event.wheel.y > 0 ? 1 : -1)});
      return WindowEvent::None;
    }
    if (event.type == SDL_MOUSEMOTION) {
      lastPoint_[0] = event.motion.x;
      lastPoint_[1] = event.motion.y;
      const PointerCell cell = CellAtWindowPoint(event.motion.x, event.motion.y);
      uint8_t held = 0;
      if (event.motion.state & SDL_BUTTON_LMASK) held |= kPointerLeft;
      if (event.motion.state & SDL_BUTTON_RMASK) held |= kPointerRight;
      if (event.motion.state & SDL_BUTTON_MMASK) held |= kPointerMiddle;
      QueuePointer({PointerAction::Move, cell.column, cell.row, held, 0});
      return WindowEvent::None;
    }
    const uint8_t button = event.button.button == SDL_BUTTON_LEFT    ? kPointerLeft
                           : event.button.button == SDL_BUTTON_RIGHT ? kPointerRight
                           : event.button.button == SDL_BUTTON_MIDDLE ? kPointerMiddle
                                                                      : 0;
    const PointerCell cell = CellAtWindowPoint(event.button.x, event.button.y);
    const bool press = event.type == SDL_MOUSEBUTTONDOWN;
    if (button != 0 && (cell.inside || !press))
      QueuePointer({press ? PointerAction::Press : PointerAction::Release, cell.column, cell.row, button, 0});
    return press ? WindowEvent::MousePress : WindowEvent::None;
  }

  // The cell under a point of the window (in the window's coordinates, which on a
  // high-density display are fewer than the renderer's pixels).
  PointerCell CellAtWindowPoint(int x, int y) {
    int windowW = 0, windowH = 0;
    SDL_GetWindowSize(window_, &windowW, &windowH);
    const SDL_Rect shown = ShownRect();
    const Surface& front = Front();
    if (windowW <= 0 || windowH <= 0 || front.width <= 0) return {};
    int outputW = 0, outputH = 0;
    SDL_GetRendererOutputSize(renderer_, &outputW, &outputH);
    return CellAtShownPoint(static_cast<double>(x) * outputW / windowW, static_cast<double>(y) * outputH / windowH,
                            shown.x, shown.y, shown.w, shown.h, front.width, front.height, front.glyphTop);
  }

  // Where the picture is shown in the renderer's output.
  SDL_Rect ShownRect() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const ShownArea area = LargestFourByThree(w, h);
    return {area.x, area.y, area.width, area.height};
  }

  // Full screen is asked of the window manager. The window is first laid over its whole
  // display, so that without a window manager (which would do that) it still covers the
  // screen the picture is laid out for; leaving full screen gives the window its place back.
  void ApplyFullScreen() {
    const bool isFullScreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_Rect display;
    if (fullScreen_ && !isFullScreen &&
        SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display) == 0) {
      SDL_GetWindowPosition(window_, &windowedPlace_.x, &windowedPlace_.y);
      SDL_GetWindowSize(window_, &windowedPlace_.w, &windowedPlace_.h);
      SDL_SetWindowPosition(window_, display.x, display.y);
      SDL_SetWindowSize(window_, display.w, display.h);
    }
    if (SDL_SetWindowFullscreen(window_, fullScreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0 && fullScreen_) {
      fullScreen_ = false;
      Say("Full screen is not available here: playing in a window");
    }
    if (!fullScreen_ && isFullScreen && windowedPlace_.w > 0) {
      SDL_SetWindowSize(window_, windowedPlace_.w, windowedPlace_.h);
      SDL_SetWindowPosition(window_, windowedPlace_.x, windowedPlace_.y);
    }
    SDL_ShowCursor(fullScreen_ ? SDL_DISABLE : SDL_ENABLE);
    repaint_ = true;
  }

  // Shows the front buffer in the largest 4:3 rectangle that fits the window, black elsewhere.
  // A picture equal to the one on show is not sent again, so a still screen costs little.
  bool Present(const Surface& front) override {
    if (!repaint_ && front.pixels == shown_) return false;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_Rect target = ShownRect();
    SDL_Rect rows{0, 0, target.w, target.h};  // of the scaled picture
    RowBand band;
    const bool scaledHere = scaleHere_ && UpdateScaledTexture(front, target.w, target.h, band);
    // The software renderer draws straight into the window's pixels, which keep the last
    // picture: unless the window lost it, only the rows that changed are copied.
    const bool changedRowsOnly = scaledHere && !repaint_;
    if (changedRowsOnly) {
      rows = SDL_Rect{0, band.first, target.w, band.last - band.first};
      target.y += band.first;
      target.h = rows.h;
    } else if (target.w != w || target.h != h) {  // black bars where the picture leaves some
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      SDL_RenderClear(renderer_);
    }
    if (scaledHere) {
      if (rows.h > 0) SDL_RenderCopy(renderer_, scaledTexture_, &rows, &target);
    } else {
      SDL_UpdateTexture(texture_, nullptr, front.pixels.data(), front.width * 4);
      SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    }
    shown_ = front.pixels;
    SDL_RenderPresent(renderer_);
    repaint_ = false;
    return true;
  }

  // A yield with no event waits until `until`, but no longer than input takes to arrive. On X11 that is a poll of the display connection, which SDL has just read dry.
  // Not SDL_WaitEventTimeout: on X11 it answers every event that arrives during the wait
  // with a wake-up message to the window over a second display connection, which the
  // server may handle after the window is gone; the BadWindow error that follows ends the
  // process at SDL_Quit with status 1.
  void WaitForInput(int32_t until) {
    const int32_t wait = TicksUntil(until);
    if (wait <= 0) return;
    if (displayConnection_ >= 0) {
      pollfd connection{displayConnection_, POLLIN, 0};
      poll(&connection, 1, wait);
    } else {
      SDL_Delay(static_cast<Uint32>(std::min(wait, kIdleSliceMs)));
    }
  }

  // SDL's software renderer scales every pixel of every picture; here only the rows that
  // changed since the picture last shown are scaled, into a texture of the target's size
  // that is then copied as it is.
  bool UpdateScaledTexture(const Surface& front, int w, int h, RowBand& band) {
    const uint32_t* previous = shown_.size() == front.pixels.size() ? shown_.data() : nullptr;
    if (!scaledTexture_ || scaled_.width != w || scaled_.height != h) {
      DestroyScaledTexture();
      scaledTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
      if (!scaledTexture_) return false;
      previous = nullptr;
    }
    band = ScalePicture(scaled_, front.pixels.data(), previous, front.width, front.height, w, h);
    if (band.last > band.first) {
      const SDL_Rect rows{0, band.first, w, band.last - band.first};
      SDL_UpdateTexture(scaledTexture_, &rows, scaled_.pixels.data() + static_cast<size_t>(band.first) * w, w * 4);
    }
    return true;
  }

  void DestroyScaledTexture() {
    if (scaledTexture_) SDL_DestroyTexture(scaledTexture_);
    scaledTexture_ = nullptr;
    scaled_ = {};
  }

  void DestroyWindow() {
    DestroyScaledTexture();
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    displayConnection_ = -1;
  }

  bool fullScreen_;
  std::string title_ = "Kelmo";
  SDL_Rect windowedPlace_{0, 0, 0, 0};
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  bool scaleHere_ = false;  // the renderer is SDL's software one
  SDL_Texture* scaledTexture_ = nullptr;
  ScaledPicture scaled_;
  std::vector<uint32_t> shown_;
  bool repaint_ = false;
  int displayConnection_ = -1;  // the X display's socket, watched by idle yields
  WindowKeys keys_;
  Gamepads gamepads_;
  int lastPoint_[2] = {0, 0};  // where the mouse was last seen, for the wheel
  bool pressTypes_ = false;    // the last event kept a key press, whose text may follow
};

}  // namespace

std::unique_ptr<Platform> MakeSdlPlatform(bool windowed, std::string& error) {
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // SIGINT and SIGTERM are the program's own (CatchEndingSignals), so they end the run
  // with their status rather than as a closed window.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display: ") + SDL_GetError();
    return nullptr;
  }
  // Without a display SDL falls back to drivers that show nothing; those count as no
  // display unless the user asked for one by name.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* requested = SDL_getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && !(requested && driver == requested)) {
    SDL_Quit();
    error = "no display";
    return nullptr;
  }
  return std::make_unique<SdlPlatform>(windowed);
}

}  // namespace kelmo
