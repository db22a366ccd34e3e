#include "capture/replay.h"

#include <algorithm>
#include <thread>
#include <utility>

#include "platform/headless/script.h"

namespace kelmo {
namespace {

// The live display is sent a picture at most this often, as a display shows them.
constexpr int64_t kFrameInterval = 16;
// The live window's events are handled at least this often, and whenever the replay is
// far enough ahead of real time to wait anyway (a terminal's yield waits a few ms).
constexpr int64_t kLiveYieldInterval = 50;
constexpr int64_t kLiveYieldAhead = 5;

}  // namespace

ReplayPlatform::ReplayPlatform(Platform& live, HeadlessConfig config)
    : HeadlessPlatform(std::move(config)), live_(live), start_(std::chrono::steady_clock::now()) {}

bool ReplayPlatform::CreateRoot() { return live_.CreateRoot() && HeadlessPlatform::CreateRoot(); }
void ReplayPlatform::ReleaseRoot() {
  HeadlessPlatform::ReleaseRoot();
  live_.ReleaseRoot();
}
bool ReplayPlatform::CreateDisplayObject() {
  return live_.CreateDisplayObject() && HeadlessPlatform::CreateDisplayObject();
}
void ReplayPlatform::ReleaseDisplayObject() {
  HeadlessPlatform::ReleaseDisplayObject();
  live_.ReleaseDisplayObject();
}
bool ReplayPlatform::SetMode(int width, int height, int bitsPerPixel) {
  return live_.SetMode(width, height, bitsPerPixel) && HeadlessPlatform::SetMode(width, height, bitsPerPixel);
}
void ReplayPlatform::RestoreMode() {
  HeadlessPlatform::RestoreMode();
  live_.RestoreMode();
}
bool ReplayPlatform::CreateFlipChain() {
  livePicture_ = live_.CreateFlipChain() && HeadlessPlatform::CreateFlipChain();
  return livePicture_;
}
void ReplayPlatform::ReleaseFlipChain() {
  if (changed_) ShowLive();
  livePicture_ = false;
  HeadlessPlatform::ReleaseFlipChain();
  live_.ReleaseFlipChain();
}

bool ReplayPlatform::Flip() {
  changed_ = true;
  return HeadlessPlatform::Flip();
}
void ReplayPlatform::ShowFront() {
  changed_ = true;
  HeadlessPlatform::ShowFront();
}

bool ReplayPlatform::OpenKeyboard() {
  liveKeyboard_ = live_.OpenKeyboard();
  return HeadlessPlatform::OpenKeyboard();
}
void ReplayPlatform::CloseKeyboard() {
  HeadlessPlatform::CloseKeyboard();
  if (liveKeyboard_) live_.CloseKeyboard();
  liveKeyboard_ = false;
}

int64_t ReplayPlatform::RealElapsed() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_).count();
}

void ReplayPlatform::ShowLive() {
  Surface* back = live_.BackBuffer();
  const Surface* front = FrontBuffer();
  if (!livePicture_ || !back || !front || back->pixels.size() != front->pixels.size()) return;
  *back = *front;
  live_.Flip();
  changed_ = false;
  lastShown_ = RealElapsed();
}

WindowEvent ReplayPlatform::Yield() {
  // The virtual time this yield brings, and how far that lies ahead of real time. The
  // player's idle waits are waited out again, a stall of the recorded session is not.
  const int64_t due = ElapsedMs() + 1 - StalledMs();
  int64_t ahead = due - RealElapsed();
  if (changed_ && (ahead > 0 || RealElapsed() - lastShown_ >= kFrameInterval)) ShowLive();
  if (ahead >= kLiveYieldAhead || RealElapsed() - lastLiveYield_ >= kLiveYieldInterval) {
    lastLiveYield_ = RealElapsed();
    if (live_.Yield() == WindowEvent::Close) return WindowEvent::Close;
    uint8_t keys[256];
    if (liveKeyboard_) {
      live_.ReadKeyboard(keys);
      static const int escape = KeyCodeByName("Escape");
      if (escape > 0 && keys[escape]) {
        EndScript();
        stopped_ = true;
      }
    }
  }
  ahead = due - RealElapsed();
  // In slices, so the live window keeps being served whatever the recording says.
  if (ahead > 1) std::this_thread::sleep_for(std::chrono::milliseconds(std::min(ahead, kLiveYieldInterval)));
  const WindowEvent event = HeadlessPlatform::Yield();
  // The session's last picture stays as long as it was shown, unless Escape ended it.
  const int64_t rest = ElapsedMs() - StalledMs() - RealElapsed();
  if (event == WindowEvent::Close && !stopped_ && rest > 0) {
    if (changed_) ShowLive();
    std::this_thread::sleep_for(std::chrono::milliseconds(rest));
  }
  return event;
}

}  // namespace kelmo
