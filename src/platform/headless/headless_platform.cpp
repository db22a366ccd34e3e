#include "platform/headless/headless_platform.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <utility>

#include "display/text_screen.h"
#include "capture/screen_text.h"
#include "platform/host.h"
#include "capture/png_writer.h"

namespace kelmo {

HeadlessPlatform::HeadlessPlatform(HeadlessConfig config) : config_(std::move(config)) {}

void HeadlessPlatform::SetScript(std::vector<ScriptCommand> commands) {
  queued_.assign(std::make_move_iterator(commands.begin()), std::make_move_iterator(commands.end()));
  scriptStream_.reset();
  reader_ = {};
  scripted_ = true;
  nextDue_ = elapsed_ + 1;  // the script's time 0 is the next yield
}

void HeadlessPlatform::SetScript(std::unique_ptr<std::istream> in) {
  SetScript(std::vector<ScriptCommand>{});
  scriptStream_ = std::move(in);
  reader_.in = scriptStream_.get();
  QueueNext();
}

void HeadlessPlatform::QueueNext() {
  if (!queued_.empty() || !reader_.in) return;
  ScriptCommand command;
  if (ReadScriptCommand(reader_, command)) {
    queued_.push_back(std::move(command));
    return;
  }
  if (!reader_.error.empty()) writeErrors_.push_back("script " + reader_.error);
  reader_.in = nullptr;
  scriptStream_.reset();
}

void HeadlessPlatform::EndScript() {
  queued_.clear();
  reader_.in = nullptr;
  scriptStream_.reset();
  nextDue_ = elapsed_;
}

bool HeadlessPlatform::CreateRoot() {
  if (config_.failRoot) return false;
  stats_.rootAlive = true;
  return true;
}
void HeadlessPlatform::ReleaseRoot() { stats_.rootAlive = false; }

bool HeadlessPlatform::CreateDisplayObject() {
  if (config_.failDisplayObject) return false;
  stats_.displayObjectAlive = true;
  return true;
}
void HeadlessPlatform::ReleaseDisplayObject() { stats_.displayObjectAlive = false; }

bool HeadlessPlatform::SetExclusive() { return !config_.failExclusive; }
std::vector<DisplayMode> HeadlessPlatform::ListModes() { return config_.modes; }

bool HeadlessPlatform::SetMode(int width, int height, int bitsPerPixel) {
  ++stats_.setModeCalls;
  if (config_.failSetMode) return false;
  stats_.mode = {width, height, bitsPerPixel};
  return true;
}
void HeadlessPlatform::RestoreMode() {
  ++stats_.restoreModeCalls;
  stats_.mode = {};
}

bool HeadlessPlatform::CreateFlipChain() {
  if (config_.failFlipChain || stats_.mode.width <= 0 || stats_.mode.height <= 0) return false;
  front_.Allocate(stats_.mode.width, stats_.mode.height);
  back_.Allocate(stats_.mode.width, stats_.mode.height);
  stats_.flipChainAlive = true;
  return true;
}
void HeadlessPlatform::ReleaseFlipChain() {
  EndGif();
  stats_.flipChainAlive = false;
}
Surface* HeadlessPlatform::FrontBuffer() { return stats_.flipChainAlive ? &front_ : nullptr; }
// Cells drawn since the last frame are put into the pixels first, so that whoever reads
// the back buffer sees them.
Surface* HeadlessPlatform::BackBuffer() {
  if (!stats_.flipChainAlive) return nullptr;
  back_.Settle();
  return &back_;
}

bool HeadlessPlatform::Flip() {
  if (!stats_.flipChainAlive) return false;
  // The surfaces keep their addresses; their contents (pixels and cells) change places.
  SwapPictures(front_, back_);
  ++stats_.flips;
  FeedGif();
  return true;
}
void HeadlessPlatform::ShowFront() {
  ++stats_.showFrontCalls;
  FeedGif();
}

Surface* HeadlessPlatform::CreateOffscreen(int width, int height) {
  if (config_.failOffscreen) return nullptr;
  Surface* s = offscreens_.Create(width, height);
  if (s != nullptr) ++stats_.offscreensAlive;
  return s;
}
void HeadlessPlatform::ReleaseOffscreen(Surface* surface) {
  if (offscreens_.Release(surface)) --stats_.offscreensAlive;
}

bool HeadlessPlatform::CreateInput() { return !config_.failInput; }
bool HeadlessPlatform::OpenKeyboard() {
  if (config_.failKeyboard) return false;
  stats_.keyboardOpen = true;
  return true;
}
bool HeadlessPlatform::OpenMouse() {
  if (config_.failMouse) return false;
  stats_.mouseOpen = true;
  return true;
}
void HeadlessPlatform::CloseKeyboard() { stats_.keyboardOpen = false; }
void HeadlessPlatform::CloseMouse() { stats_.mouseOpen = false; }

void HeadlessPlatform::ReadKeyboard(uint8_t (&state)[256]) {
  if (stats_.keyboardOpen) {
    for (int key = 0; key < 256; ++key) state[key] = keys_[key] != 0 || unread_[key] ? 128 : 0;
  } else {
    std::memset(state, 0, sizeof state);
  }
  std::fill(std::begin(unread_), std::end(unread_), false);
}

WindowEvent HeadlessPlatform::Yield() {
  ++stats_.yields;
  ++elapsed_;
  if (GifActive(gif_) && elapsed_ >= gifEnd_) EndGif();
  if (RunDueCommands() || std::exchange(mousePending_, false)) return WindowEvent::MousePress;
  if (ScriptFinished()) return WindowEvent::Close;
  return WindowEvent::None;
}

bool HeadlessPlatform::HoldStep() {
  if (step_.key < 0) return false;
  const bool read = keyReads_() != step_.reads;
  if (!read && elapsed_ < step_.giveUpAt) return true;
  if (!read) writeErrors_.push_back("line " + std::to_string(step_.line) + ": no game step read the key within 10 seconds");
  SetKey(static_cast<uint8_t>(step_.key), false);
  step_.key = -1;
  nextDue_ = std::max(nextDue_, elapsed_);  // the script goes on from the moment of the step
  return false;
}

void HeadlessPlatform::StartStep(const ScriptCommand& command) {
  if (!keyReads_) {
    writeErrors_.push_back("line " + std::to_string(command.line) + ": step needs the game to run");
    return;
  }
  SetKey(static_cast<uint8_t>(command.value), true);
  step_ = {command.value, keyReads_(), elapsed_ + 10000, command.line};
}

bool HeadlessPlatform::RunDueCommands() {
  if (!scripted_ || HoldStep()) return false;
  while (!queued_.empty() && elapsed_ >= nextDue_) {
    const ScriptCommand c = std::move(queued_.front());
    queued_.pop_front();
    QueueNext();
    switch (c.op) {
      case ScriptOp::Wait: nextDue_ += c.value; break;  // waits add up on the script's own timeline
      case ScriptOp::Skip:
        // The clock jumps with no yield in between, and the script's timeline with it.
        elapsed_ += c.value;
        nextDue_ += c.value;
        skipped_ += c.value;
        break;
      case ScriptOp::Down: SetKey(static_cast<uint8_t>(c.value), true); break;
      case ScriptOp::Up: SetKey(static_cast<uint8_t>(c.value), false); break;
      case ScriptOp::Click: return true;
      case ScriptOp::Screen:
      case ScriptOp::Png: Capture(c); break;
      case ScriptOp::Gif: StartGifCapture(c); break;
      case ScriptOp::Seed: break;  // read by the program before start-up
      case ScriptOp::Reload: WaitForReload(c); break;
      case ScriptOp::Step:
        StartStep(c);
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

void HeadlessPlatform::StartGifCapture(const ScriptCommand& command) {
  EndGif();
  if (!config_.writeFiles) return;
  std::string error;
  BuildColourTables();  // the display's palette, also when the display is not set up yet
  if (!StartGif(gif_, command.path, front_, elapsed_, gTextScreen.Palette, error)) {
    writeErrors_.push_back(error);
    return;
  }
  gifEnd_ = elapsed_ + command.value;
}

void HeadlessPlatform::FeedGif() {
  if (!GifActive(gif_)) return;
  if (elapsed_ >= gifEnd_) {
    EndGif();
    return;
  }
  AddGifFrame(gif_, front_, elapsed_);
}

void HeadlessPlatform::EndGif() {
  if (!GifActive(gif_)) return;
  std::string error;
  if (!FinishGif(gif_, std::min(elapsed_, gifEnd_), error)) writeErrors_.push_back(error);
}

void HeadlessPlatform::Capture(const ScriptCommand& command) {
  Surface& shot = captures_[command.path];
  shot = front_;
  if (!config_.writeFiles) return;
  std::string error;
  if (command.op == ScriptOp::Png) {
    if (!WritePng(command.path, shot, error)) writeErrors_.push_back(error);
    return;
  }
  std::ofstream out(command.path, std::ios::binary);
  out << ScreenText(shot);
  if (!out.flush()) writeErrors_.push_back("cannot write " + command.path);
}

int32_t HeadlessPlatform::TickCount() {
  // The counter wraps like a 32-bit system tick count.
  return static_cast<int32_t>(static_cast<uint32_t>(config_.startTick) + static_cast<uint32_t>(elapsed_));
}

std::string HeadlessPlatform::AppFolder() {
  return config_.appFolder.empty() ? ExecutableFolder() : config_.appFolder;
}

double HeadlessPlatform::SecondsSinceMidnight() { return config_.secondsSinceMidnight; }

}  // namespace kelmo
