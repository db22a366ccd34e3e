#include "platform/web/web_platform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "input/keys.h"
#include "platform/web/web_bridge.h"

namespace kelmo {
namespace {

// How long a yield with nothing to do leaves the page to the browser when no event comes
// and the engine has named no time of its own, and the longest it waits for one it named.
constexpr int32_t kIdleWaitMs = 15;
constexpr int32_t kLongestWaitMs = 250;

// The front buffer's 0x00RRGGBB pixel as the canvas's bytes R, G, B, A in memory order.
uint32_t CanvasPixel(uint32_t p) {
  return 0xFF000000u | (p & 0x0000FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
}

class WebPlatform : public Platform {
 public:
  bool CreateRoot() override { return true; }
  void ReleaseRoot() override {}

  bool CreateDisplayObject() override { return true; }
  void ReleaseDisplayObject() override {}
  bool SetExclusive() override { return true; }

  // CSS scales the canvas to the page, so every height the engine knows is offered.
  std::vector<DisplayMode> ListModes() override { return {{640, 350, 32}, {640, 400, 32}, {640, 480, 32}}; }

  bool SetMode(int width, int height, int bitsPerPixel) override {
    if (bitsPerPixel != 32 || width <= 0 || height <= 0) return false;
    width_ = width;
    height_ = height;
    return true;
  }
  void RestoreMode() override {}

  bool CreateFlipChain() override {
    if (width_ == 0) return false;
    front_.Allocate(width_, height_);
    back_.Allocate(width_, height_);
    shown_.assign(front_.pixels.size(), 0);
    canvas_.assign(front_.pixels.size(), 0);
    neverShown_ = true;
    chain_ = true;
    return true;
  }
  void ReleaseFlipChain() override { chain_ = false; }
  Surface* FrontBuffer() override { return chain_ ? &front_ : nullptr; }
  Surface* BackBuffer() override { return chain_ ? &back_ : nullptr; }

  bool Flip() override {
    if (!chain_) return false;
    SwapPictures(front_, back_);
    Present();
    return true;
  }
  void ShowFront() override {
    if (chain_) Present();
  }

  Surface* CreateOffscreen(int width, int height) override { return offscreens_.Create(width, height); }
  void ReleaseOffscreen(Surface* surface) override { offscreens_.Release(surface); }

  bool CreateInput() override { return true; }
  bool OpenKeyboard() override { return true; }
  bool OpenMouse() override { return true; }
  void CloseKeyboard() override {}
  void CloseMouse() override {}
  void ReadKeyboard(uint8_t (&state)[256]) override { std::memcpy(state, keys_, sizeof keys_); }

  // Every yield returns to the browser, so the page stays alive while a screen loops. At
  // most one key changes state per yield, so that a press and its release that arrive
  // together are still seen by one poll of the keyboard. A yield with nothing to do waits
  // for the next event, or until the time the engine named (its next step), or else a
  // few milliseconds, instead of spinning.
  WindowEvent Yield() override {
    bool any = false;
    bool keyChanged = false;
    char code[32];
    while (!keyChanged) {
      const int32_t type = kelmo_web_next_event(code, sizeof code);
      if (type == WebEventNone) break;
      any = true;
      if (type == WebEventMousePress) return WindowEvent::MousePress;
      if (type == WebEventFocusLost) {
        std::memset(keys_, 0, sizeof keys_);
        continue;
      }
      code[sizeof code - 1] = '\0';
      if (const uint8_t dik = DirectInputCodeFromHidUsage(HidUsageFromKeyName(code))) {
        const uint8_t held = type == WebEventKeyDown ? 128 : 0;
        keyChanged = keys_[dik] != held;
        keys_[dik] = held;
      }
    }
    kelmo_web_wait(any ? 0 : IdleWait());
    wakeNamed_ = false;
    return WindowEvent::None;
  }

  void WakeAt(int32_t tick) override {
    wakeTick_ = tick;
    wakeNamed_ = true;
  }

  int32_t TickCount() override {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(std::floor(kelmo_web_now()))));
  }

  // The font is placed here in the page's file system when the page is built.
  std::string AppFolder() override { return "/kelmo"; }

  double SecondsSinceMidnight() override { return kelmo_web_seconds_since_midnight(); }

 private:
  int32_t IdleWait() {
    if (!wakeNamed_) return kIdleWaitMs;
    const int32_t until = static_cast<int32_t>(static_cast<uint32_t>(wakeTick_) - static_cast<uint32_t>(TickCount()));
    return std::clamp(until, 0, kLongestWaitMs);
  }

  // Puts the rows that differ from the picture on show on the canvas; a picture equal to
  // it costs only the comparison.
  void Present() {
    const size_t width = static_cast<size_t>(width_);
    int top = 0;
    int bottom = height_;
    if (!neverShown_) {
      auto rowSame = [&](int y) {
        const size_t at = static_cast<size_t>(y) * width;
        return std::equal(front_.pixels.begin() + at, front_.pixels.begin() + at + width, shown_.begin() + at);
      };
      while (top < bottom && rowSame(top)) ++top;
      while (bottom > top && rowSame(bottom - 1)) --bottom;
      if (top == bottom) return;
    }
    neverShown_ = false;
    const size_t from = static_cast<size_t>(top) * width;
    const size_t to = static_cast<size_t>(bottom) * width;
    std::copy(front_.pixels.begin() + from, front_.pixels.begin() + to, shown_.begin() + from);
    std::transform(front_.pixels.begin() + from, front_.pixels.begin() + to, canvas_.begin() + from, CanvasPixel);
    kelmo_web_put(reinterpret_cast<const uint8_t*>(canvas_.data()), width_, height_, top, bottom);
  }

  int width_ = 0;
  int height_ = 0;
  bool chain_ = false;
  Surface front_;
  Surface back_;
  std::vector<uint32_t> shown_;
  std::vector<uint32_t> canvas_;
  bool neverShown_ = true;
  OffscreenPool offscreens_;
  uint8_t keys_[256]{};
  int32_t wakeTick_ = 0;
  bool wakeNamed_ = false;
};

}  // namespace

std::unique_ptr<Platform> MakeWebPlatform() { return std::make_unique<WebPlatform>(); }

}  // namespace kelmo
