// The headless backend: memory buffers, a virtual clock that advances 1 ms per yield,
// and keys and mouse presses from a script. Used by the tests and by automation mode.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <istream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/script.h"
#include "platform/headless/script_pictures.h"
#include "platform/buffered_platform.h"

namespace kelmo {

// A recording writes the time the player idled through in one yield (until input or its
// next step; no backend waits longer than a second in one) as a `skip`, as it does the
// lag of a stall. A longer skip can only be a stall.
inline constexpr int64_t kLongestIdleSkip = 1000;

struct HeadlessConfig {
  std::vector<DisplayMode> modes{std::begin(kDisplayModes), std::end(kDisplayModes)};
  // Failures to inject, one per platform operation.
  bool failRoot = false;
  bool failDisplayObject = false;
  bool failExclusive = false;
  bool failSetMode = false;
  bool failFlipChain = false;
  bool failOffscreen = false;
  bool failInput = false;
  bool failKeyboard = false;
  bool failMouse = false;
  // A window to fall back to (UseWindow) after a start-up that set no mode: it offers
  // every mode and sets it.
  bool windowAfterFailure = false;
  // Empty: the folder of the running executable.
  std::string appFolder;
  int32_t startTick = 0;
  double secondsSinceMidnight = 43200.5;
  // Where the pictures of `screen`, `png` and `gif` lines go; none are made without it.
  ScriptPictures* pictures = nullptr;
  // A key pressed and released at the same moment is still seen by the next read of the
  // keyboard, as a window shows every key change to at least one read; off, such a tap
  // is lost.
  bool showEveryPress = false;
};

// What the backend saw, for tests that check set-up and teardown.
struct HeadlessStats {
  int setModeCalls = 0;
  int restoreModeCalls = 0;
  int flips = 0;
  int showFrontCalls = 0;
  int64_t yields = 0;
  bool rootAlive = false;
  bool displayObjectAlive = false;
  bool flipChainAlive = false;
  bool keyboardOpen = false;
  bool mouseOpen = false;
  int offscreensAlive = 0;
  DisplayMode mode;
};

class HeadlessPlatform : public BufferedPlatform {
 public:
  explicit HeadlessPlatform(HeadlessConfig config = {});

  // Runs `commands` inside Yield; once they are done, Yield reports a close request.
  // Without a script Yield only advances the clock.
  void SetScript(std::vector<ScriptCommand> commands);
  // The same for a script read from `in` as it runs; a malformed line met on the way ends
  // the script and counts as a write error.
  void SetScript(std::unique_ptr<std::istream> in);
  bool ScriptFinished() const { return scripted_ && queued_.empty() && elapsed_ >= nextDue_ && step_.key < 0; }
  // Drops the rest of the script: the next yield reports the close request.
  void EndScript();
  // What the script's `reload` runs: waits until the watched world source has been saved
  // and returns an empty text, or says why no save came. Unset, `reload` is an error.
  void SetReloadWait(std::function<std::string()> wait) { reloadWait_ = std::move(wait); }
  // What the script's `step` watches: a count of the game steps that read a held key.
  // Unset, `step` is an error.
  void SetKeyReads(std::function<uint32_t()> reads) { keyReads_ = std::move(reads); }

  // Direct control for tests.
  bool SetKey(uint8_t code, bool held);
  void AdvanceClock(int64_t ms) { elapsed_ += ms; }
  // The milliseconds of virtual time so far, and those that `skip` lines of more than
  // kLongestIdleSkip jumped over: stalls of the recording machine.
  int64_t ElapsedMs() const { return elapsed_; }
  int64_t StalledMs() const { return stalled_; }

  const HeadlessStats& Stats() const { return stats_; }
  // Failures of `screen`, `png` and `gif` file writes.
  const std::vector<std::string>& WriteErrors() const { return writeErrors_; }

  bool CreateRoot() override;
  void ReleaseRoot() override;
  bool CreateDisplayObject() override;
  void ReleaseDisplayObject() override;
  bool SetExclusive() override;
  bool UseWindow() override;
  std::vector<DisplayMode> ListModes() override;
  bool SetMode(int width, int height, int bitsPerPixel) override;
  void RestoreMode() override;
  bool CreateFlipChain() override;
  void ReleaseFlipChain() override;
  Surface* BackBuffer() override;
  bool Flip() override;
  void ShowFront() override;
  Surface* CreateOffscreen(int width, int height) override;
  void ReleaseOffscreen(Surface* surface) override;
  bool CreateInput() override;
  bool OpenKeyboard() override;
  bool OpenMouse() override;
  void CloseKeyboard() override;
  void CloseMouse() override;
  void ReadKeyboard(uint8_t (&state)[256]) override;
  int32_t TickCount() override;
  std::string AppFolder() override;
  double SecondsSinceMidnight() override;

 private:
  // Hands the picture to the GIF being written; nothing is shown.
  bool Present(const Surface& front) override;
  // Advances the clock by a millisecond and runs the script's commands due by then;
  // never waits.
  WindowEvent Pump(int32_t until) override;
  // Runs the commands due at the current time; true when one of them was a click.
  bool RunDueCommands();
  // Keeps the next command queued while the script has one, so the end is known ahead.
  void QueueNext();
  void WaitForReload(const ScriptCommand& command);
  // Keeps the error a call to the script's pictures returned.
  void Note(const std::string& error);

  HeadlessConfig config_;
  HeadlessStats stats_;
  bool unread_[256]{};  // pressed since the last read of the keyboard
  int64_t elapsed_ = 0;
  bool scripted_ = false;
  std::deque<ScriptCommand> queued_;
  std::unique_ptr<std::istream> scriptStream_;
  ScriptReader reader_;
  int64_t nextDue_ = 0;
  int64_t stalled_ = 0;
  std::vector<std::string> writeErrors_;
  std::function<std::string()> reloadWait_;
  std::function<uint32_t()> keyReads_;
  // The arrow a `step` holds until a game step reads it (key -1: none).
  struct HeldStep {
    int key = -1;
    uint32_t reads = 0;     // the count when it went down
    int64_t giveUpAt = 0;   // virtual time
    int line = 0;
  } step_;
  // Releases the step's arrow once a game step read it; true while it is still held.
  bool HoldStep();
  void StartStep(const ScriptCommand& command);
};

}  // namespace kelmo
