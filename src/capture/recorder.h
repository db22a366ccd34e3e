// Recording a live session as an automation script. The engine, through this wrapper,
// sees the clock and the keys change only at yields, as on the headless backend, and each
// change is written at once as script lines, so that the headless backend replays the
// session with every presented frame the same.
#pragma once
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "input/input.h"
#include "platform/files.h"
#include "platform/forwarding_platform.h"

namespace kelmo {

// What a recording's header names: the world file given at start (empty when the world
// was picked in the player), its SHA-256, the seed of the random generator, and the
// folder the selector lists when one was given (empty otherwise).
struct RecordingHeader {
  std::string worldPath;
  std::string worldSha256;
  double seed = 0;
  std::string folder;
  // The rules of input it was played under, one line each; a recording made before a rule
  // existed says nothing of it and replays without it.
  InputRules rules{};
  bool recording = false;  // the file starts as a recording does
};

// Reads the header's comment lines at the top of a recording; absent fields stay empty.
RecordingHeader ReadRecordingHeader(std::istream& in);

class RecordingPlatform final : public ForwardingPlatform {
 public:
  // Appends to `out` (opened; beside its target until Finish) as the session goes, starting
  // with the header, so that a kill leaves the session up to that moment. A write error
  // stops the session: the message shows on the message row for a few seconds, then the
  // application is closed; it is reported on stderr at once, or with `deferErrors` kept
  // for Finish (a terminal's screen would hide it).
  RecordingPlatform(Platform& live, SafeFile out, const RecordingHeader& header, bool deferErrors = false);
  // Ends the recording with the time up to the last yield and puts the file in place;
  // returns the errors kept back.
  std::vector<std::string> Finish();
  // Why a write failed ("No space left on device"): the recording is then lost and the
  // old file, if any, stays. Empty while every write has succeeded.
  const std::string& LostBecause() const { return out_.Reason(); }
  // Finishes the recording unless that was done, printing the errors kept back.
  ~RecordingPlatform() override;

  bool OpenKeyboard() override { return keyboardOpen_ = inner_.OpenKeyboard(); }
  void CloseKeyboard() override;
  // The keys as the last yield left them.
  void ReadKeyboard(uint8_t (&state)[256]) override;
  // The live yield, then the clock and key changes it brought, written as script lines.
  WindowEvent Yield() override;
  // Passed on in the live clock's terms, so the live backend may sleep until then.
  void WakeAt(int32_t tick) override;
  // Virtual milliseconds: one per yield, jumping ahead when the live clock is more than
  // a few milliseconds further on.
  int32_t TickCount() override { return static_cast<int32_t>(static_cast<uint32_t>(clock_)); }

 private:
  // Writes `lines`, due at the current yield, after the wait that leads up to it.
  void WriteDue(const std::string& lines, int64_t dueAt);
  void Write(const std::string& text);
  void Report(const std::string& error);
  // Shows why the session stops on the message row; true once it has shown long enough.
  bool ShowStopMessage();

  SafeFile out_;
  bool finished_ = false;
  int64_t stopShownAt_ = -1;  // the live time the message first showed
  int64_t stopDrawnAt_ = -1000000;
  bool deferErrors_;
  std::vector<std::string> errors_;
  bool keyboardOpen_ = false;
  uint8_t keys_[256]{};
  int64_t clock_ = 0;     // the engine's clock, as the headless replay will run it
  int64_t written_ = 0;   // the script time the lines written so far lead up to
  int64_t liveElapsed_ = 0;
  int32_t liveLast_ = 0;
  int snapshotsSeen_ = 0;
};

}  // namespace kelmo
