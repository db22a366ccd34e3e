#include "platform/web/web_platform.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/buffered_platform.h"
#include "platform/changed_rows.h"
#include "platform/keys.h"
#include "platform/pointer.h"
#include "platform/web/web_bridge.h"

namespace kelmo {
namespace {

// How long a yield with nothing to do leaves the page to the browser when no event comes
// and the engine has named no time of its own, and the longest it waits for one it named.
constexpr IdleWaits kLiveWaits{.unnamed = 15, .longest = 250};
// A replay holds the engine back to real time itself: it yields to the page briefly.
constexpr IdleWaits kReplayWaits{.unnamed = 4, .longest = 4};

// The front buffer's 0x00RRGGBB pixel as the canvas's bytes R, G, B, A in memory order.
uint32_t CanvasPixel(uint32_t p) {
  return 0xFF000000u | (p & 0x0000FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
}

// MouseEvent.button as the pointer's button; 0 for others.
uint8_t ButtonOf(double button) {
  for (const WebButton& b : kWebButtons)
    if (button == b.button) return b.pointer;
  return 0;
}

// MouseEvent.buttons as the pointer's buttons held.
uint8_t ButtonsOf(double buttons) {
  const int held = std::isfinite(buttons) && buttons >= 0 && buttons < 256 ? static_cast<int>(buttons) : 0;
  uint8_t pointer = 0;
  for (const WebButton& b : kWebButtons)
    if ((held & b.heldBit) != 0) pointer |= b.pointer;
  return pointer;
}

class WebPlatform final : public BufferedPlatform {
 public:
  explicit WebPlatform(WebYields yields)
      : BufferedPlatform(yields == WebYields::ForReplay ? kReplayWaits : kLiveWaits) {}

  bool SetMode(int width, int height, int bitsPerPixel) override {
    if (bitsPerPixel != 32 || width <= 0 || height <= 0) return false;
    return BufferedPlatform::SetMode(width, height, bitsPerPixel);
  }

  // A new flip chain's first picture is put whole.
  bool CreateFlipChain() override {
    shown_.clear();
    return BufferedPlatform::CreateFlipChain();
  }

  int32_t TickCount() override {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(std::floor(kelmo_web_now()))));
  }

  // The font is placed here in the page's file system when the page is built.
  std::string AppFolder() override { return kWebAppFolder; }

  double SecondsSinceMidnight() override { return kelmo_web_seconds_since_midnight(); }

  // The page's controls and hints follow the screen on show.
  void ShowScreen(int32_t appState) override { kelmo_web_screen(appState); }

  // The page sends the pointer only while the editor reads it.
  void SetEditing(bool on) override {
    BufferedPlatform::SetEditing(on);
    kelmo_web_editing(on ? 1 : 0);
  }

 private:
  // Every yield returns to the browser, so the page stays alive while a screen loops. At
  // most one key changes state per yield, so that a press and its release that arrive
  // together are still seen by one poll of the keyboard. A yield with nothing to do waits
  // for the next event, or until `until`, instead of spinning. The text a key typed comes
  // just before its down event, so that the press and its text are read in one yield.
  WindowEvent Pump(int32_t until) override {
    bool any = false;
    bool keyChanged = false;
    char code[32];
    while (!keyChanged) {
      double pointer[WebPointerFields] = {};
      const int32_t type = kelmo_web_next_event(code, sizeof code, pointer);
      if (type == WebEventNone) break;
      any = true;
      code[sizeof code - 1] = '\0';
      if (type == WebEventText) {
        if (pointer[WebTextOfNextKey] == 1) nextKeyTyped_ = code;
        else QueueText(code, false);
        continue;
      }
      // What a key typed is its press's; when it makes no press, a press of its own.
      const std::optional<std::string> typed = std::exchange(nextKeyTyped_, std::nullopt);
      if (type == WebEventPointer) {
        QueueBrowserPointer(code, pointer);
        continue;
      }
      if (type == WebEventMousePress) return WindowEvent::MousePress;
      if (type == WebEventClose) return WindowEvent::Close;
      if (type == WebEventFocusLost) {
        ReleaseAllKeys();
        continue;
      }
      const uint8_t dik = DirectInputCodeFromHidUsage(HidUsageFromKeyName(code));
      const bool down = type == WebEventKeyDown || type == WebEventKeyRepeat;
      if (dik != 0 && type == WebEventKeyRepeat) RepeatKey(dik);
      else if (dik != 0) keyChanged = SetKey(dik, down);
      if (typed) QueueText(*typed, dik != 0 && down && KeyPressQueued());
    }
    kelmo_web_wait(any ? 0 : std::max(TicksUntil(until), 0));
    return WindowEvent::None;
  }

  // Queues a pointer event of the page on the cell under its point. A press beside the
  // picture is dropped; a drag that leaves it stays on its edge.
  void QueueBrowserPointer(std::string_view type, const double* p) {
    if (!std::isfinite(p[WebPointerX]) || !std::isfinite(p[WebPointerY])) return;
    const Surface& front = Front();
    const PointerCell cell = CellAtPixel(p[WebPointerX], p[WebPointerY], front.width, front.height, front.glyphTop);
    if (type == "wheel") {
      const double delta = p[WebPointerDeltaY];
      if (std::isfinite(delta) && delta != 0)
        QueuePointer({PointerAction::Wheel, cell.column, cell.row, 0, static_cast<int8_t>(delta < 0 ? 1 : -1)});
    } else if (type == "pointermove") {
      QueuePointer({PointerAction::Move, cell.column, cell.row, ButtonsOf(p[WebPointerButtons]), 0});
    } else if (type == "pointerdown" || type == "pointerup") {
      const bool press = type == "pointerdown";
      const uint8_t button = ButtonOf(p[WebPointerButton]);
      if (button != 0 && (cell.inside || !press))
        QueuePointer({press ? PointerAction::Press : PointerAction::Release, cell.column, cell.row, button, 0});
    }
  }

  // Puts the rows that differ from the picture on show on the canvas (converting only
  // those); a picture equal to it costs only the comparison.
  bool Present(const Surface& front) override {
    TakeChangedRows(front, shown_, changed_);
    if (changed_.rows.empty()) return false;
    if (canvas_.size() != front.pixels.size()) canvas_.assign(front.pixels.size(), 0);
    const size_t width = static_cast<size_t>(front.width);
    for (const int y : changed_.rows) {
      const size_t at = static_cast<size_t>(y) * width;
      std::transform(front.pixels.data() + at, front.pixels.data() + at + width, canvas_.data() + at, CanvasPixel);
    }
    kelmo_web_put(reinterpret_cast<const uint8_t*>(canvas_.data()), front.width, front.height, changed_.top,
                  changed_.bottom);
    return true;
  }

  std::optional<std::string> nextKeyTyped_;  // what the key whose down event comes next typed
  std::vector<uint32_t> shown_;   // the picture on show
  std::vector<uint32_t> canvas_;  // the same as the canvas's bytes
  ChangedRows changed_;
};

}  // namespace

std::unique_ptr<Platform> MakeWebPlatform(WebYields yields) { return std::make_unique<WebPlatform>(yields); }

}  // namespace kelmo
