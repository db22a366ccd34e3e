#include "platform/web/web_platform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "input/keys.h"
#include "capture/recent_pictures.h"
#include "platform/web/web_bridge.h"
#include "shell/shell.h"

namespace kelmo {
namespace {

// How long a yield with nothing to do leaves the page to the browser when no event comes
// and the engine has named no time of its own, and the longest it waits for one it named
// or, on a screen whose picture stands still, for the next event.
constexpr int32_t kIdleWaitMs = 15;
constexpr int32_t kLongestWaitMs = 250;
// A replay yields to the page when it is a few milliseconds ahead of real time.
constexpr int32_t kReplayWaitMs = 4;

// The pictures the page showed lately, kept across runs of the player.
RecentPictures gRecent;

int64_t NowMs() { return static_cast<int64_t>(std::floor(kelmo_web_now())); }

// The front buffer's 0x00RRGGBB pixel as the canvas's bytes R, G, B, A in memory order.
uint32_t CanvasPixel(uint32_t p) {
  return 0xFF000000u | (p & 0x0000FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
}

class WebPlatform : public Platform {
 public:
  explicit WebPlatform(WebYields yields) : yields_(yields) {}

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
  // few milliseconds, instead of spinning. A screen that named no time and presented the
  // same picture again at two yields in a row (the file selector waiting for a key; a
  // stepping screen names the time of its next step at every other yield at least) waits
  // for the next event, so it compares its picture a few times a second, not every few
  // milliseconds.
  WindowEvent Yield() override {
    if (gShell.AppState != screen_) {
      screen_ = gShell.AppState;
      kelmo_web_screen(screen_);
    }
    bool any = false;
    bool keyChanged = false;
    char code[32];
    while (!keyChanged) {
      const int32_t type = kelmo_web_next_event(code, sizeof code);
      if (type == WebEventNone) break;
      any = true;
      if (type == WebEventMousePress) return WindowEvent::MousePress;
      if (type == WebEventClose) return WindowEvent::Close;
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
    const bool still = !wakeNamed_ && sameSinceYield_ && !putSinceYield_;
    stillYields_ = still ? stillYields_ + 1 : 0;
    kelmo_web_wait(any ? 0 : IdleWait());
    wakeNamed_ = false;
    putSinceYield_ = false;
    sameSinceYield_ = false;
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
    if (yields_ == WebYields::ForReplay) return kReplayWaitMs;
    if (!wakeNamed_) return stillYields_ >= 2 ? kLongestWaitMs : kIdleWaitMs;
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
      if (top == bottom) {
        sameSinceYield_ = true;
        return;
      }
    }
    neverShown_ = false;
    const size_t from = static_cast<size_t>(top) * width;
    const size_t to = static_cast<size_t>(bottom) * width;
    std::copy(front_.pixels.begin() + from, front_.pixels.begin() + to, shown_.begin() + from);
    std::transform(front_.pixels.begin() + from, front_.pixels.begin() + to, canvas_.begin() + from, CanvasPixel);
    kelmo_web_put(reinterpret_cast<const uint8_t*>(canvas_.data()), width_, height_, top, bottom);
    RememberPicture(gRecent, front_.pixels.data(), width_, height_, top, bottom, NowMs());
    putSinceYield_ = true;
  }

  const WebYields yields_;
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
  // Since the last yield: a picture went onto the canvas; a picture was found unchanged.
  bool putSinceYield_ = false;
  bool sameSinceYield_ = false;
  int stillYields_ = 0;  // yields in a row that followed such a still pass
  int32_t screen_ = -1;
};

}  // namespace

std::unique_ptr<Platform> MakeWebPlatform(WebYields yields) { return std::make_unique<WebPlatform>(yields); }

bool SaveRecentGif(const std::string& path, std::string& error) { return WriteRecentGif(gRecent, path, NowMs(), error); }

}  // namespace kelmo
