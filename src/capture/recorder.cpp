#include "capture/recorder.h"

#include <cstring>

#include "platform/headless/script.h"
#include "capture/snapshot.h"
#include "display/display.h"
#include "display/text_screen.h"
#include "platform/console.h"

namespace kelmo {
namespace {

// How far the engine's clock may fall behind the live one before it jumps to catch up.
// Each jump is a line of the recording; the engine's steps are late by at most this much.
constexpr int64_t kMostLag = 8;

// `op amount` as lines the script reads back: each amount fits a 32-bit number.
std::string TimeLines(const char* op, int64_t amount) {
  constexpr int64_t kLargest = 1'000'000'000;
  std::string lines;
  for (; amount > 0; amount -= kLargest)
    lines += std::string(op) + " " + std::to_string(amount < kLargest ? amount : kLargest) + "\n";
  return lines;
}

constexpr std::string_view kRecordingFirstLine = "# A Kelmo session:";
// The lines that name the rules of input.
constexpr std::string_view kTapsKeptEvenUsedLine = "# taps: kept";
constexpr std::string_view kTapsKeptLine = "# taps: kept unless a screen used them, with their shift";
constexpr std::string_view kWindowLine = "# message window: waits for a new press";

std::string FieldAfter(const std::string& line, const std::string& prefix) {
  return line.rfind(prefix, 0) == 0 ? line.substr(prefix.size()) : std::string();
}

}  // namespace

RecordingHeader ReadRecordingHeader(std::istream& in) {
  RecordingHeader header;
  std::string line;
  for (bool first = true; in.peek() == '#' && ReadScriptLine(in, line) == ScriptLine::Read; first = false) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (first && line.rfind(kRecordingFirstLine, 0) == 0) header.recording = true;
    if (line == kTapsKeptEvenUsedLine) header.rules.taps = TapRule::KeptEvenUsed;
    if (line == kTapsKeptLine) header.rules.taps = TapRule::Kept;
    if (line == kWindowLine) header.rules.windowWaitsForNewPress = true;
    if (const std::string world = FieldAfter(line, "# world: "); !world.empty()) header.worldPath = world;
    if (const std::string hash = FieldAfter(line, "# sha256: "); !hash.empty()) header.worldSha256 = hash;
    if (const std::string folder = FieldAfter(line, "# dir: "); !folder.empty()) header.folder = folder;
  }
  return header;
}

RecordingPlatform::RecordingPlatform(Platform& live, SafeFile out, const RecordingHeader& header,
                                     bool deferErrors)
    : ForwardingPlatform(live), out_(std::move(out)), deferErrors_(deferErrors), liveLast_(live.TickCount()), snapshotsSeen_(gSnapshot.saved) {
  char seed[64];
  std::snprintf(seed, sizeof seed, "%.17g", header.seed);
  std::string text = std::string(kRecordingFirstLine) + " kelmo --replay FILE WORLD plays it back.\n";
  // A name with a line break in it would end the comment and start script lines.
  auto fits = [](const std::string& name) { return !name.empty() && name.find_first_of("\r\n") == std::string::npos; };
  if (fits(header.worldPath)) {
    text += "# world: " + header.worldPath + "\n";
    text += "# sha256: " + header.worldSha256 + "\n";
  }
  if (fits(header.folder)) text += "# dir: " + header.folder + "\n";
  text += std::string("# seed: ") + seed + "\n";
  if (header.rules.taps == TapRule::KeptEvenUsed) text += std::string(kTapsKeptEvenUsedLine) + "\n";
  if (header.rules.taps == TapRule::Kept) text += std::string(kTapsKeptLine) + "\n";
  if (header.rules.windowWaitsForNewPress) text += std::string(kWindowLine) + "\n";
  text += std::string("seed ") + seed + "\n";
  Write(text);
}

std::vector<std::string> RecordingPlatform::Finish() {
  if (finished_) return {};
  finished_ = true;
  // The replay's script ends, and closes the application, at the session's last yield.
  Write(TimeLines("wait", clock_ - 1 - written_));
  if (out_.Reason().empty()) {
    if (const std::string error = out_.Commit(); !error.empty()) {
      Report(error + "; the recording is lost");
    }
  }
  return std::move(errors_);
}

RecordingPlatform::~RecordingPlatform() {
  for (const std::string& error : Finish()) WriteText(stderr, "kelmo: " + error + "\n");
}

void RecordingPlatform::CloseKeyboard() {
  inner_.CloseKeyboard();
  keyboardOpen_ = false;
}

void RecordingPlatform::ReadKeyboard(uint8_t (&state)[256]) { std::memcpy(state, keys_, sizeof keys_); }

WindowEvent RecordingPlatform::Yield() {
  const WindowEvent event = inner_.Yield();
  const int32_t now = inner_.TickCount();
  liveElapsed_ += static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(liveLast_));
  liveLast_ = now;
  if (!out_.Reason().empty()) {
    std::memset(keys_, 0, sizeof keys_);
    return ShowStopMessage() || event == WindowEvent::Close ? WindowEvent::Close : WindowEvent::None;
  }

  // On the headless backend this yield brings the clock to clock_ + 1; a `skip` there
  // makes the rest of the jump.
  const int64_t dueAt = clock_;
  std::string lines;
  ++clock_;
  if (liveElapsed_ - clock_ > kMostLag) {
    lines += TimeLines("skip", liveElapsed_ - clock_);
    clock_ = liveElapsed_;
  }
  if (keyboardOpen_) {
    uint8_t held[256];
    inner_.ReadKeyboard(held);
    for (int code = 0; code < 256; ++code) {
      if ((held[code] != 0) == (keys_[code] != 0)) continue;
      lines += (held[code] ? "down " : "up ") + KeyNameByCode(code) + "\n";
      keys_[code] = held[code] ? 128 : 0;
    }
  }
  // A still picture saved during this yield shows what a `png` at this line would write.
  if (gSnapshot.saved != snapshotsSeen_) {
    snapshotsSeen_ = gSnapshot.saved;
    lines += "# Print Screen: " + gSnapshot.lastName + "\n";
  }
  if (event == WindowEvent::MousePress) lines += "click\n";
  if (!lines.empty()) WriteDue(lines, dueAt);
  return event;
}

void RecordingPlatform::WakeAt(int32_t tick) {
  const int64_t wait = static_cast<int32_t>(static_cast<uint32_t>(tick) - static_cast<uint32_t>(clock_));
  inner_.WakeAt(static_cast<int32_t>(static_cast<uint32_t>(liveLast_) + static_cast<uint32_t>(wait)));
}

void RecordingPlatform::WriteDue(const std::string& lines, int64_t dueAt) {
  const std::string text = TimeLines("wait", dueAt - written_);
  written_ = clock_ - 1;
  Write(text + lines);
}

void RecordingPlatform::Write(const std::string& text) {
  if (!out_.Reason().empty() || text.empty()) return;
  if (out_.Write(text)) return;
  Report(out_.Error() + "; the session stops, and the recording is lost");
}

bool RecordingPlatform::ShowStopMessage() {
  constexpr int64_t kShownMs = 3000;
  constexpr uint8_t kWhiteOnRed = 0x4F;
  constexpr int32_t kMessageRow = 25;
  if (!gDisplay.ready) return true;  // failed before the screen was set up
  constexpr int64_t kRedrawMs = 250;  // in case the screen drew over it
  if (stopShownAt_ < 0) stopShownAt_ = liveElapsed_;
  if (liveElapsed_ >= stopDrawnAt_ + kRedrawMs) {
    stopDrawnAt_ = liveElapsed_;
    const std::string shown = (" Recording stopped: " + out_.Reason() + " ").substr(0, 60);
    DrawString(31 - static_cast<int32_t>(shown.size()) / 2, kMessageRow, shown, kWhiteOnRed);
    PresentFrame();
  }
  return liveElapsed_ - stopShownAt_ >= kShownMs;
}

void RecordingPlatform::Report(const std::string& error) {
  if (deferErrors_)
    errors_.push_back(error);
  else
    WriteText(stderr, "kelmo: " + error + "\n");
}

}  // namespace kelmo
