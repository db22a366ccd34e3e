#include "platform/terminal/terminal_platform.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string_view>
#include <thread>
#include <utility>

#include "input/keys.h"
#include "platform/host.h"
#include "capture/snapshot.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/key_hold.h"
#include "platform/terminal/terminal_screen.h"
#include "platform/terminal/terminal_session.h"

namespace kelmo {
namespace {

constexpr int kModeWidth = 640;
constexpr int kModeHeight = 350;
// How long a yield waits for a key when none is there: the screens' loops poll on
// every pass, and this keeps a waiting screen from spinning a core. When the engine
// names the tick it next has work at, a yield waits up to then, but no longer than the
// longest wait.
constexpr int kYieldWait = 5;
constexpr int32_t kLongestYieldWait = 100;
// A flip waits for the next frame of a 60 Hz display, as a window's flip does.
constexpr int32_t kFrameInterval = 16;

bool TerminalBigEnough(const TerminalSize& size) {
  return size.columns >= kShownColumns && size.rows >= kShownRows;
}

std::string TooSmallText(const TerminalSize& size) {
  return "Kelmo needs a terminal of at least 80 x 25 characters (this one is " +
         std::to_string(size.columns) + " x " + std::to_string(size.rows) + ")";
}

ColourDepth DepthFromEnvironment() {
  const char* colourTerm = std::getenv("COLORTERM");
  const std::string_view value = colourTerm ? colourTerm : "";
  return value == "truecolor" || value == "24bit" ? ColourDepth::TrueColour : ColourDepth::Ansi16;
}

class TerminalPlatform final : public Platform {
 public:
  explicit TerminalPlatform(ColourDepth depth) : start_(std::chrono::steady_clock::now()) {
    picture_.depth = depth;
  }
  ~TerminalPlatform() override { RestoreTerminal(); }

  bool CreateRoot() override { return true; }
  void ReleaseRoot() override {}
  bool CreateDisplayObject() override { return true; }
  void ReleaseDisplayObject() override {}
  bool SetExclusive() override { return true; }
  std::vector<DisplayMode> ListModes() override { return {{kModeWidth, kModeHeight, 32}}; }

  bool SetMode(int width, int height, int bitsPerPixel) override {
    if (width != kModeWidth || height != kModeHeight || bitsPerPixel != 32) return false;
    EnterAltScreen();
    altScreen_ = true;
    QueryKeyEvents();
    Layout();
    return true;
  }
  void RestoreMode() override {
    LeaveAltScreen();
    altScreen_ = false;
    exactKeys_ = false;
  }

  bool CreateFlipChain() override {
    front_.Allocate(kModeWidth, kModeHeight);
    back_.Allocate(kModeWidth, kModeHeight);
    haveBuffers_ = true;
    return true;
  }
  void ReleaseFlipChain() override { haveBuffers_ = false; }
  Surface* FrontBuffer() override { return haveBuffers_ ? &front_ : nullptr; }
  Surface* BackBuffer() override { return haveBuffers_ ? &back_ : nullptr; }

  bool Flip() override {
    if (!haveBuffers_) return false;
    for (int32_t waited = Elapsed(lastFlip_); waited < kFrameInterval; waited = Elapsed(lastFlip_))
      Pump(kFrameInterval - waited);
    lastFlip_ = TickCount();
    // The buffers keep their addresses; their contents change places.
    SwapPictures(front_, back_);
    Show();
    return true;
  }
  void ShowFront() override { Show(); }

  Surface* CreateOffscreen(int width, int height) override { return offscreens_.Create(width, height); }
  void ReleaseOffscreen(Surface* surface) override { offscreens_.Release(surface); }

  bool CreateInput() override { return true; }
  bool OpenKeyboard() override { return keyboard_ = EnterRawMode(); }
  // A terminal's mouse is not used; nothing depends on the mouse device.
  bool OpenMouse() override { return false; }
  void CloseKeyboard() override {
    LeaveRawMode();
    keyboard_ = false;
  }
  void CloseMouse() override {}

  void ReadKeyboard(uint8_t (&state)[256]) override {
    Pump(0);
    ReadHeldKeys(hold_, TickCount(), state);
  }

  void WakeAt(int32_t tick) override {
    wakeAt_ = tick;
    wakeAtSet_ = true;
  }

  WindowEvent Yield() override {
    int wait = kYieldWait;
    if (std::exchange(wakeAtSet_, false)) wait = std::clamp(-Elapsed(wakeAt_), 0, kLongestYieldWait);
    Pump(wait);
    // Taken here rather than where the key is read (a flip reads keys too), so the picture
    // is the one on show at a yield, where a recording notes it.
    if (std::exchange(snapshotWanted_, false) && haveBuffers_) {
      std::string error;
      SaveSnapshot(front_, error);  // nowhere to show a failure
    }
    if (hangup_) return WindowEvent::Close;
    if (decoder_.interrupt) {
      decoder_.interrupt = false;
      return WindowEvent::Close;
    }
    return WindowEvent::None;
  }

  int32_t TickCount() override {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start_)
                        .count();
    return static_cast<int32_t>(static_cast<uint32_t>(ms));
  }
  std::string AppFolder() override { return ExecutableFolder(); }
  double SecondsSinceMidnight() override { return LocalSecondsSinceMidnight(); }

 private:
  int32_t Elapsed(int32_t since) {
    return static_cast<int32_t>(static_cast<uint32_t>(TickCount()) - static_cast<uint32_t>(since));
  }

  // Reads what the keyboard sent (waiting up to `waitMs` for it) into the held keys.
  void Pump(int waitMs) {
    if (TakeResized() && altScreen_) {
      Layout();
      Show();
    }
    if (!keyboard_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
      return;
    }
    const int32_t escapeWait = EscapeWait(decoder_, TickCount());
    if (escapeWait >= 0 && escapeWait < waitMs) waitMs = escapeWait;
    const std::string bytes = ReadTerminal(waitMs, hangup_);
    const int32_t now = TickCount();
    DecodeKeys(decoder_, bytes, now, presses_);
    ExpireEscape(decoder_, now, presses_);
    if (decoder_.keyEventsOffered && altScreen_ && !exactKeys_) {
      EnableKeyEvents();
      exactKeys_ = true;
    }
    for (const KeyPress& press : presses_) {
      if (press.code == kPrintScreenKey) {  // a still picture, taken at the yield; the engine never sees it
        snapshotWanted_ = snapshotWanted_ || !press.release;
        continue;
      }
      if (exactKeys_) {
        // Shift comes with presses and releases of its own.
        if (press.release) ReleaseKey(hold_, press.code);
        else HoldKey(hold_, press.code, now);
      } else if (!press.release) {
        PressKey(hold_, press.code, now);
        if (press.shift) PressKey(hold_, KeyLeftShift, now);
      }
    }
    presses_.clear();
  }

  // Places the picture in the middle of the terminal and forgets what the terminal shows.
  void Layout() {
    if (!QueryTerminalSize(size_)) size_ = {kShownColumns, kShownRows};
    picture_.originColumn = TerminalBigEnough(size_) ? (size_.columns - kShownColumns) / 2 + 1 : 1;
    picture_.originRow = TerminalBigEnough(size_) ? (size_.rows - kShownRows) / 2 + 1 : 1;
    picture_.valid = false;
    WriteTerminal("\x1b[0m\x1b[2J");
  }

  void Show() {
    if (!altScreen_ || !haveBuffers_) return;
    if (!TerminalBigEnough(size_)) {
      if (!picture_.valid) WriteTerminal("\x1b[0m\x1b[2J\x1b[1;1H" + TooSmallText(size_));
      picture_.valid = true;  // until the next change of size
      return;
    }
    ReadShownPicture(front_, cells_);
    output_.clear();
    RenderPicture(picture_, cells_, output_);
    WriteTerminal(output_);
  }

  const std::chrono::steady_clock::time_point start_;
  Surface front_;
  Surface back_;
  bool haveBuffers_ = false;
  bool altScreen_ = false;
  OffscreenPool offscreens_;
  bool keyboard_ = false;
  bool hangup_ = false;
  bool exactKeys_ = false;  // the terminal reports releases
  bool snapshotWanted_ = false;
  int32_t lastFlip_ = 0;
  int32_t wakeAt_ = 0;
  bool wakeAtSet_ = false;  // since the last yield
  KeyDecoder decoder_;
  KeyHold hold_;
  std::vector<KeyPress> presses_;
  TerminalSize size_;
  TerminalPicture picture_;
  ShownPicture cells_{};
  std::string output_;
};

}  // namespace

bool TerminalAvailable() { return TerminalIsUsable(); }

std::unique_ptr<Platform> MakeTerminalPlatform(std::string& error) {
  if (!TerminalIsUsable()) {
    error = "standard input and output are not a terminal";
    return nullptr;
  }
  TerminalSize size;
  if (!QueryTerminalSize(size)) {
    error = "cannot read the terminal's size";
    return nullptr;
  }
  if (!TerminalBigEnough(size)) {
    error = TooSmallText(size);
    return nullptr;
  }
  if (!OpenTerminalSession(error)) return nullptr;
  return std::make_unique<TerminalPlatform>(DepthFromEnvironment());
}

}  // namespace kelmo
