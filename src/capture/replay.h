// Playing a recording back on a live backend. The engine runs on the headless backend's
// virtual clock and scripted keys, held back to real time, and every picture it presents
// goes to the live display. The live keyboard is read only for Escape, which ends the
// script there; closing the window ends the application.
#pragma once
#include <chrono>

#include "platform/headless/headless_platform.h"

namespace kelmo {

class ReplayPlatform final : public HeadlessPlatform {
 public:
  ReplayPlatform(Platform& live, HeadlessConfig config);

  bool CreateRoot() override;
  void ReleaseRoot() override;
  bool CreateDisplayObject() override;
  void ReleaseDisplayObject() override;
  bool SetMode(int width, int height, int bitsPerPixel) override;
  void RestoreMode() override;
  bool CreateFlipChain() override;
  void ReleaseFlipChain() override;
  bool Flip() override;
  void ShowFront() override;
  bool OpenKeyboard() override;
  void CloseKeyboard() override;
  WindowEvent Yield() override;
  // The live backend's controls follow the screen replayed.
  void ShowScreen(int32_t appState) override { live_.ShowScreen(appState); }

 private:
  int64_t RealElapsed() const;
  // Sends the picture last presented to the live display.
  void ShowLive();

  Platform& live_;
  const std::chrono::steady_clock::time_point start_;
  bool liveKeyboard_ = false;
  bool stopped_ = false;      // Escape on the live keyboard ended the replay
  bool livePicture_ = false;  // the live display is set up
  bool changed_ = false;      // a picture was presented since the live display last showed one
  int64_t lastShown_ = 0;
  int64_t lastLiveYield_ = 0;
};

}  // namespace kelmo
