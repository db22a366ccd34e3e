#include "platform/web/web_platform.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "capture/recent_pictures.h"
#include "platform/keys.h"
#include "platform/buffered_platform.h"
#include "platform/web/web_bridge.h"
#include "shell/shell.h"

namespace kelmo {
namespace {

// How long a yield with nothing to do leaves the page to the browser when no event comes
// and the engine has named no time of its own, and the longest it waits for one it named.
constexpr IdleWaits kLiveWaits{.unnamed = 15, .longest = 250};
// A replay holds the engine back to real time itself: it yields to the page briefly.
constexpr IdleWaits kReplayWaits{.unnamed = 4, .longest = 4};

// The pictures the page showed lately, kept across runs of the player.
RecentPictures gRecent;

int64_t NowMs() { return static_cast<int64_t>(std::floor(kelmo_web_now())); }

// The front buffer's 0x00RRGGBB pixel as the canvas's bytes R, G, B, A in memory order.
uint32_t CanvasPixel(uint32_t p) {
  return 0xFF000000u | (p & 0x0000FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
}

class WebPlatform final : public BufferedPlatform {
 public:
  explicit WebPlatform(WebYields yields)
      : BufferedPlatform(yields == WebYields::ForReplay ? kReplayWaits : kLiveWaits) {}

  bool SetMode(int width, int height, int bitsPerPixel) override {
    if (bitsPerPixel != 32 || width <= 0 || height <= 0) return false;
    return BufferedPlatform::SetMode(width, height, bitsPerPixel);
  }

  bool CreateFlipChain() override {
    if (!BufferedPlatform::CreateFlipChain()) return false;
    shown_.assign(Front().pixels.size(), 0);
    canvas_.assign(Front().pixels.size(), 0);
    neverShown_ = true;
    return true;
  }

  int32_t TickCount() override {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(std::floor(kelmo_web_now()))));
  }

  // The font is placed here in the page's file system when the page is built.
  std::string AppFolder() override { return "/kelmo"; }

  double SecondsSinceMidnight() override { return kelmo_web_seconds_since_midnight(); }

 private:
  // Every yield returns to the browser, so the page stays alive while a screen loops. At
  // most one key changes state per yield, so that a press and its release that arrive
  // together are still seen by one poll of the keyboard. A yield with nothing to do waits
  // for the next event, or until `until`, instead of spinning. The page hears of each
  // screen the application shows, for the controls and hints that follow it.
  WindowEvent Pump(int32_t until) override {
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
        ReleaseAllKeys();
        continue;
      }
      code[sizeof code - 1] = '\0';
      if (const uint8_t dik = DirectInputCodeFromHidUsage(HidUsageFromKeyName(code)))
        keyChanged = SetKey(dik, type == WebEventKeyDown);
    }
    kelmo_web_wait(any ? 0 : std::max(TicksUntil(until), 0));
    return WindowEvent::None;
  }

  // Puts the rows that differ from the picture on show on the canvas; a picture equal to
  // it costs only the comparison.
  bool Present(const Surface& front) override {
    const size_t width = static_cast<size_t>(front.width);
    int top = 0;
    int bottom = front.height;
    if (!neverShown_) {
      auto rowSame = [&](int y) {
        const size_t at = static_cast<size_t>(y) * width;
        return std::equal(front.pixels.begin() + at, front.pixels.begin() + at + width, shown_.begin() + at);
      };
      while (top < bottom && rowSame(top)) ++top;
      while (bottom > top && rowSame(bottom - 1)) --bottom;
      if (top == bottom) return false;
    }
    neverShown_ = false;
    const size_t from = static_cast<size_t>(top) * width;
    const size_t to = static_cast<size_t>(bottom) * width;
    std::copy(front.pixels.begin() + from, front.pixels.begin() + to, shown_.begin() + from);
    std::transform(front.pixels.begin() + from, front.pixels.begin() + to, canvas_.begin() + from, CanvasPixel);
    kelmo_web_put(reinterpret_cast<const uint8_t*>(canvas_.data()), front.width, front.height, top, bottom);
    RememberPicture(gRecent, front.pixels.data(), front.width, front.height, top, bottom, NowMs());
    return true;
  }

  std::vector<uint32_t> shown_;
  std::vector<uint32_t> canvas_;
  bool neverShown_ = true;
  int32_t screen_ = -1;
};

}  // namespace

std::unique_ptr<Platform> MakeWebPlatform(WebYields yields) { return std::make_unique<WebPlatform>(yields); }

bool SaveRecentGif(const std::string& path, std::string& error) { return WriteRecentGif(gRecent, path, NowMs(), error); }

}  // namespace kelmo
