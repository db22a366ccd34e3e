/*
 * Runs the program without a window or input devices, on a clock that moves only when told to.
 * Commands come from a vector or a stream into queued_, and each Pump adds a millisecond to
 * elapsed_ and runs those that nextDue_ allows, turning them into keys, pointer events, pictures
 * or clock jumps. Set-up calls can be made to fail through config_ and leave their traces in
 * stats_. Problems met by the script collect in writeErrors_ instead of stopping the program. The
 * callbacks for reload and step must be set before the script reaches such a line.
 */
#include "platform/headless/headless_platform.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/host.h"

namespace kelmo {

// The clock is virtual and never waits, so the idle waits are unused.
HeadlessPlatform::HeadlessPlatform(HeadlessConfig config) : BufferedPlatform(IdleWaits{}), config_(std::move(config)) {}

void HeadlessPlatform::SetScript(std::vector<ScriptCommand> commands) {
  queued_.assign(std::make_move_iterator(commands.begin()), std::make_move_iterator(commands.end()));
  scriptStream_.reset();
  reader_ = {};
  scripted_ = true;
  // With elapsed_ at 500 the first command is due at 501, which the next Pump reaches.
  nextDue_ = elapsed_ + 1;  // the script's time 0 is the next yield
}

void HeadlessPlatform::SetScript(std::unique_ptr<std::istream> in) {
  // The empty list drops the old script and restarts the timeline; QueueNext then loads the first
  // command, so that ScriptFinished knows whether there is one.
  SetScript(std::vector<ScriptCommand>{});
  scriptStream_ = std::move(in);
  reader_.in = scriptStream_.get();
  QueueNext();
}

void HeadlessPlatform::QueueNext() {
  // A script given as a vector has no reader, so this returns at once for it.
  if (!queued_.empty() || !reader_.in) return;
  ScriptCommand command;
  if (ReadScriptCommand(reader_, command)) {
    queued_.push_back(std::move(command));
    return;
  }
  // The normal end and a malformed line both drop the stream, but only the latter leaves an error
  // text.
  if (!reader_.error.empty()) writeErrors_.push_back("script " + reader_.error);
  reader_.in = nullptr;
  scriptStream_.reset();
}

void HeadlessPlatform::EndScript() {
  queued_.clear();
  reader_.in = nullptr;
  scriptStream_.reset();
  // Makes the end due now instead of after a pending wait. A key held by a step still delays it
  // until HoldStep lets go.
  nextDue_ = elapsed_;
}

bool HeadlessPlatform::CreateRoot() {
  if (config_.failRoot) return false;
  stats_.rootAlive = true;
  return BufferedPlatform::CreateRoot();
}
void HeadlessPlatform::ReleaseRoot() { stats_.rootAlive = false; }

bool HeadlessPlatform::CreateDisplayObject() {
  if (config_.failDisplayObject) return false;
  stats_.displayObjectAlive = true;
  return BufferedPlatform::CreateDisplayObject();
}
void HeadlessPlatform::ReleaseDisplayObject() { stats_.displayObjectAlive = false; }

bool HeadlessPlatform::SetExclusive() { return !config_.failExclusive; }

bool HeadlessPlatform::UseWindow() {
  // The flag is cleared as it is read, so the fallback works once and a second call returns false.
  if (!std::exchange(config_.windowAfterFailure, false)) return false;
  config_.modes.assign(std::begin(kDisplayModes), std::end(kDisplayModes));
  config_.failSetMode = false;
  return true;
}
std::vector<DisplayMode> HeadlessPlatform::ListModes() { return config_.modes; }

bool HeadlessPlatform::SetMode(int width, int height, int bitsPerPixel) {
  // Counted before the failure check, so refused attempts are included.
  ++stats_.setModeCalls;
  if (config_.failSetMode) return false;
  stats_.mode = {width, height, bitsPerPixel};
  return BufferedPlatform::SetMode(width, height, bitsPerPixel);
}
void HeadlessPlatform::RestoreMode() {
  ++stats_.restoreModeCalls;
  stats_.mode = {};
  BufferedPlatform::RestoreMode();
}

bool HeadlessPlatform::CreateFlipChain() {
  if (config_.failFlipChain || !BufferedPlatform::CreateFlipChain()) return false;
  stats_.flipChainAlive = true;
  return true;
}
void HeadlessPlatform::ReleaseFlipChain() {
  if (config_.pictures) Note(config_.pictures->ClockAt(elapsed_, true));
  stats_.flipChainAlive = false;
  BufferedPlatform::ReleaseFlipChain();
}
// Cells drawn since the last frame are put into the pixels first, so that whoever reads
// the back buffer sees them.
Surface* HeadlessPlatform::BackBuffer() {
  Surface* back = BufferedPlatform::BackBuffer();
  if (back) back->Settle();
  return back;
}

bool HeadlessPlatform::Flip() {
  if (!BufferedPlatform::Flip()) return false;
  ++stats_.flips;
  return true;
}
void HeadlessPlatform::ShowFront() {
  ++stats_.showFrontCalls;
  BufferedPlatform::ShowFront();
}
bool HeadlessPlatform::Present(const Surface& front) {
  if (config_.pictures) Note(config_.pictures->Presented(front, elapsed_));
  return false;
}

Surface* HeadlessPlatform::CreateOffscreen(int width, int height) {
  if (config_.failOffscreen) return nullptr;
  Surface* s = BufferedPlatform::CreateOffscreen(width, height);
  if (s != nullptr) ++stats_.offscreensAlive;
  return s;
}
void HeadlessPlatform::ReleaseOffscreen(Surface* surface) {
  // The count drops only for a surface that ReleaseLent accepts.
  if (ReleaseLent(surface)) --stats_.offscreensAlive;
}

bool HeadlessPlatform::CreateInput() { return !config_.failInput; }
bool HeadlessPlatform::OpenKeyboard() {
  if (config_.failKeyboard) return false;
  stats_.keyboardOpen = true;
  return BufferedPlatform::OpenKeyboard();
}
bool HeadlessPlatform::OpenMouse() {
  if (config_.failMouse) return false;
  stats_.mouseOpen = true;
  return true;
}
void HeadlessPlatform::CloseKeyboard() {
  stats_.keyboardOpen = false;
  BufferedPlatform::CloseKeyboard();
}
void HeadlessPlatform::CloseMouse() { stats_.mouseOpen = false; }

bool HeadlessPlatform::SetKey(uint8_t code, bool held) {
  // A release leaves the mark alone, so a tap that goes down and up between two reads is not
  // forgotten.
  if (held) unread_[code] = config_.showEveryPress;
  return BufferedPlatform::SetKey(code, held);
}

void HeadlessPlatform::ReadKeyboard(uint8_t (&state)[256]) {
  BufferedPlatform::ReadKeyboard(state);
  if (stats_.keyboardOpen)
    for (int key = 0; key < 256; ++key)
      if (unread_[key]) state[key] = 128;
  // Cleared even while the keyboard is closed, so that old presses do not turn up in a later read.
  std::fill(std::begin(unread_), std::end(unread_), false);
}

WindowEvent HeadlessPlatform::Pump(int32_t /*until*/) {
  ++stats_.yields;
  ++elapsed_;
  if (config_.pictures) Note(config_.pictures->ClockAt(elapsed_, false));
  // The click wins over the end: when it is the script's last command, this Pump returns
  // MousePress and the next one Close.
  if (RunDueCommands()) return WindowEvent::MousePress;
  if (ScriptFinished()) return WindowEvent::Close;
  return WindowEvent::None;
}

bool HeadlessPlatform::HoldStep() {
  if (step_.key < 0) return false;
  // Compared for inequality, so a counter that wraps round still counts as read. The callback must
  // stay set while a step is held.
  const bool read = keyReads_() != step_.reads;
  if (!read && elapsed_ < step_.giveUpAt) return true;
  if (!read) writeErrors_.push_back("line " + std::to_string(step_.line) + ": no game step read the key within 10 seconds");
  SetKey(static_cast<uint8_t>(step_.key), false);
  step_.key = -1;
  // If a step due at 100 is read at 140, a following wait of 50 ends at 190 and not at 150.
  nextDue_ = std::max(nextDue_, elapsed_);  // the script goes on from the moment of the step
  return false;
}

void HeadlessPlatform::StartStep(const ScriptCommand& command) {
  if (!keyReads_) {
    writeErrors_.push_back("line " + std::to_string(command.line) + ": step needs the game to run");
    return;
  }
  SetKey(static_cast<uint8_t>(command.value), true);
  // The count is taken after the key goes down, so only later reads end the step. It gives up
  // after 10000 ms of virtual time.
  step_ = {command.value, keyReads_(), elapsed_ + 10000, command.line};
}

bool HeadlessPlatform::RunDueCommands() {
  // While a step holds its key, no further command runs.
  if (!scripted_ || HoldStep()) return false;
  while (!queued_.empty() && elapsed_ >= nextDue_) {
    const ScriptCommand c = std::move(queued_.front());
    queued_.pop_front();
    // Refilled right after the pop, so that an empty queue really means the end of the script.
    QueueNext();
    switch (c.op) {
      // Waits of 5 and 10 from a due time of 101 give 106 and 116, whichever moment the commands
      // actually ran.
      case ScriptOp::Wait: nextDue_ += c.value; break;  // waits add up on the script's own timeline
      case ScriptOp::Skip:
        // The clock jumps with no yield in between, and the script's timeline with it.
        elapsed_ += c.value;
        nextDue_ += c.value;
        // A skip of exactly 1000 is still idle time; one of 1500 moves both times on and adds 1500
        // to stalled_.
        if (c.value > kLongestIdleSkip) stalled_ += c.value;
        break;
      case ScriptOp::Down: SetKey(static_cast<uint8_t>(c.value), true); break;
      case ScriptOp::Up: SetKey(static_cast<uint8_t>(c.value), false); break;
      // Commands after the click that are already due stay queued for the next Pump.
      case ScriptOp::Click: return true;
      case ScriptOp::Pointer:
        QueuePointer(c.pointer);
        if (c.pointer.action == PointerAction::Press) return true;  // a click, as the player hears it
        break;
      case ScriptOp::Screen:
      case ScriptOp::Png:
        if (config_.pictures) Note(config_.pictures->Capture(c, Front()));
        break;
      case ScriptOp::Gif:
        if (config_.pictures) Note(config_.pictures->StartGif(c, Front(), elapsed_));
        break;
      case ScriptOp::Seed: break;  // read by the program before start-up
      case ScriptOp::Reload: WaitForReload(c); break;
      case ScriptOp::Step:
        StartStep(c);
        // When StartStep refused the step no key is held, and the script simply goes on.
        if (step_.key >= 0) return false;
        break;
    }
  }
  return false;
}

void HeadlessPlatform::WaitForReload(const ScriptCommand& command) {
  // The virtual clock stands still while the host waits, so what follows sees the new
  // world at the same script time however long the save took.
  const std::string why = reloadWait_ ? reloadWait_() : "reload needs a watched world source (--watch)";
  if (!why.empty()) writeErrors_.push_back("line " + std::to_string(command.line) + ": " + why);
}

// An empty text means success, so callers can pass a result straight in.
void HeadlessPlatform::Note(const std::string& error) {
  if (!error.empty()) writeErrors_.push_back(error);
}

// Added as unsigned because signed overflow is undefined: a start tick of 2147483647 becomes
// -2147483648 after one millisecond.
int32_t HeadlessPlatform::TickCount() {
  // The counter wraps like a 32-bit system tick count.
  return static_cast<int32_t>(static_cast<uint32_t>(config_.startTick) + static_cast<uint32_t>(elapsed_));
}

std::string HeadlessPlatform::AppFolder() {
  return config_.appFolder.empty() ? ExecutableFolder() : config_.appFolder;
}

double HeadlessPlatform::SecondsSinceMidnight() { return config_.secondsSinceMidnight; }

}  // namespace kelmo
