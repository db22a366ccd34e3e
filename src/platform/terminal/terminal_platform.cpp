#include "platform/terminal/terminal_platform.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/keys.h"
#include "platform/buffered_platform.h"
#include "platform/host.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/key_hold.h"
#include "platform/terminal/terminal_screen.h"
#include "platform/terminal/terminal_session.h"
#include "platform/screen.h"

namespace kelmo {
namespace {

constexpr int kModeWidth = kScreenPixelWidth;
constexpr int kModeHeight = kScreenPixelHeight;
// How long a yield waits for a key when none is there: the screens' loops poll on
// every pass, and this keeps a waiting screen from spinning a core. When the engine
// names the tick it next has work at, a yield waits up to then, but no longer than the
// longest wait.
constexpr IdleWaits kYieldWaits{.unnamed = 5, .longest = 100};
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

class TerminalPlatform final : public BufferedPlatform {
 public:
  explicit TerminalPlatform(ColourDepth depth)
      : BufferedPlatform(kYieldWaits), start_(std::chrono::steady_clock::now()) {
    picture_.depth = depth;
  }
  ~TerminalPlatform() override {
    RestoreTerminal();
    for (const std::string& problem : told_) PrintMessage(problem);
  }

  // Standard error is most often this terminal, whose screen would hide (and be spoilt by)
  // a message: what is told waits until the terminal is given back.
  void Tell(const std::string& problem) override {
    constexpr size_t kMostKept = 20;
    if (isatty(STDERR_FILENO) == 0) PrintMessage(problem);
    else if (told_.size() < kMostKept) told_.push_back(problem);
  }

  std::vector<DisplayMode> ListModes() override { return {{kModeWidth, kModeHeight, 32}}; }

  bool SetMode(int width, int height, int bitsPerPixel) override {
    if (width != kModeWidth || height != kModeHeight || bitsPerPixel != 32) return false;
    EnterAltScreen();
    altScreen_ = true;
    if (editing_) EnableMouseReports();
    QueryKeyEvents();
    Layout();
    return BufferedPlatform::SetMode(width, height, bitsPerPixel);
  }
  void RestoreMode() override {
    LeaveAltScreen();
    altScreen_ = false;
    exactKeys_ = false;
    BufferedPlatform::RestoreMode();
  }

  bool Flip() override {
    if (!HaveFlipChain()) return false;
    for (int32_t waited = Elapsed(lastFlip_); waited < kFrameInterval; waited = Elapsed(lastFlip_))
      Read(kFrameInterval - waited);
    lastFlip_ = TickCount();
    return BufferedPlatform::Flip();
  }

  bool OpenKeyboard() override {
    keyboard_ = EnterRawMode();
    return keyboard_ && BufferedPlatform::OpenKeyboard();
  }
  // The player uses no terminal mouse; the editor turns its reports on (SetEditing).
  bool OpenMouse() override { return false; }

  void SetEditing(bool on) override {
    BufferedPlatform::SetEditing(on);
    decoder_.controlCIsKey = on;
    editing_ = on;
    if (on && altScreen_) EnableMouseReports();
    if (!on) DisableMouseReports();
  }
  void CloseKeyboard() override {
    LeaveRawMode();
    keyboard_ = false;
    BufferedPlatform::CloseKeyboard();
  }

  void ReadKeyboard(uint8_t (&state)[256]) override {
    Read(0);
    ReadHeldKeys(hold_, TickCount(), state);
  }

  int32_t TickCount() override {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start_)
                        .count();
    return static_cast<int32_t>(static_cast<uint32_t>(ms));
  }
  std::string AppFolder() override { return ExecutableFolder(); }

 private:
  WindowEvent Pump(int32_t until) override {
    Read(std::max(TicksUntil(until), 0));
    if (hangup_) return WindowEvent::Close;
    if (decoder_.interrupt) {
      decoder_.interrupt = false;
      return WindowEvent::Close;
    }
    return WindowEvent::None;
  }

  int32_t Elapsed(int32_t since) {
    return static_cast<int32_t>(static_cast<uint32_t>(TickCount()) - static_cast<uint32_t>(since));
  }

  // Reads what the keyboard sent (waiting up to `waitMs` for it) into the held keys.
  void Read(int waitMs) {
    if (TakeResized() && altScreen_) {
      Layout();
      if (HaveFlipChain()) Present(Front());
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
        if (!press.release) NotePrintScreen();
        continue;
      }
      if (press.code == 0) {  // a character with no key
        if (!press.release) QueueKeyPress({0, false, false, false, press.typed});
        continue;
      }
      // The decoder found the key by the character received, which the US layout's types.
      if (!press.release)
        QueueKeyPress({press.code, press.shift, press.control, press.alt,
                       UsLayoutCharacter(press.code, press.shift, press.control, press.alt)});
      if (exactKeys_) {
        // Shift comes with presses and releases of its own.
        if (press.release) ReleaseKey(hold_, press.code);
        else HoldKey(hold_, press.code, now);
      } else if (!press.release) {
        PressKey(hold_, press.code, now);
        if (press.shift) PressKey(hold_, KeyLeftShift, now);
        if (press.control) PressKey(hold_, KeyLeftControl, now);
        if (press.alt) PressKey(hold_, KeyLeftAlt, now);
      }
    }
    presses_.clear();
    for (const TerminalPointer& p : decoder_.pointers) QueueTerminalPointer(p);
    decoder_.pointers.clear();
  }

  // A mouse report on the picture's cells; a press beside the picture is dropped.
  void QueueTerminalPointer(const TerminalPointer& p) {
    const int column = p.column - picture_.originColumn + 1;
    const int row = p.row - picture_.originRow + 1;
    const bool inside = column >= 1 && column <= kPointerColumns && row >= 1 && row <= kPointerRows;
    if (!inside && p.action == PointerAction::Press) return;
    QueuePointer({p.action, static_cast<uint8_t>(std::clamp(column, 1, kPointerColumns)),
                  static_cast<uint8_t>(std::clamp(row, 1, kPointerRows)), p.buttons, p.wheel});
  }

  // Places the picture in the middle of the terminal and forgets what the terminal shows.
  void Layout() {
    if (!QueryTerminalSize(size_)) size_ = {kShownColumns, kShownRows};
    picture_.originColumn = TerminalBigEnough(size_) ? (size_.columns - kShownColumns) / 2 + 1 : 1;
    picture_.originRow = TerminalBigEnough(size_) ? (size_.rows - kShownRows) / 2 + 1 : 1;
    picture_.valid = false;
    WriteTerminal("\x1b[0m\x1b[2J");
  }

  bool Present(const Surface& front) override {
    if (!altScreen_) return false;
    if (!TerminalBigEnough(size_)) {
      if (!picture_.valid) WriteTerminal("\x1b[0m\x1b[2J\x1b[1;1H" + TooSmallText(size_));
      picture_.valid = true;  // until the next change of size
      return false;
    }
    ReadShownPicture(front, cells_);
    output_.clear();
    RenderPicture(picture_, cells_, output_);
    WriteTerminal(output_);
    return !output_.empty();
  }

  const std::chrono::steady_clock::time_point start_;
  bool altScreen_ = false;
  bool keyboard_ = false;
  std::vector<std::string> told_;
  bool hangup_ = false;
  bool exactKeys_ = false;  // the terminal reports releases
  bool editing_ = false;
  int32_t lastFlip_ = 0;
  KeyDecoder decoder_;
  KeyHold hold_;
  std::vector<KeyPress> presses_;
  TerminalSize size_;
  TerminalPicture picture_;
  ShownPicture cells_{};
  std::string output_;
};

}  // namespace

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
