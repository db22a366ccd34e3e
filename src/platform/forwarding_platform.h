// A platform that passes every call on to another one, for wrappers (recording, replay)
// that change a few calls and leave the rest to the platform they wrap.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace kelmo {

// Each override hands its arguments to the same method of inner_ and returns the answer unchanged,
// so a wrapper overrides just the calls it alters. A virtual method added to Platform needs a line
// here too, or a wrapper would miss the inner platform's version of it. Calls that the inner
// platform makes on itself do not pass through the wrapper.
class ForwardingPlatform : public Platform {
 public:
  // The inner platform is borrowed, not owned, and must outlive this object.
  explicit ForwardingPlatform(Platform& inner) : inner_(inner) {}

  bool CreateRoot() override { return inner_.CreateRoot(); }
  void ReleaseRoot() override { inner_.ReleaseRoot(); }
  bool CreateDisplayObject() override { return inner_.CreateDisplayObject(); }
  void ReleaseDisplayObject() override { inner_.ReleaseDisplayObject(); }
  bool SetExclusive() override { return inner_.SetExclusive(); }
  std::vector<DisplayMode> ListModes() override { return inner_.ListModes(); }
  bool SetMode(int width, int height, int bitsPerPixel) override { return inner_.SetMode(width, height, bitsPerPixel); }
  void RestoreMode() override { inner_.RestoreMode(); }
  bool CreateFlipChain() override { return inner_.CreateFlipChain(); }
  void ReleaseFlipChain() override { inner_.ReleaseFlipChain(); }
  // The pointer is the inner platform's own surface, so what is drawn through it does not pass
  // through the wrapper.
  Surface* FrontBuffer() override { return inner_.FrontBuffer(); }
  Surface* BackBuffer() override { return inner_.BackBuffer(); }
  bool Flip() override { return inner_.Flip(); }
  void ShowFront() override { inner_.ShowFront(); }
  Surface* CreateOffscreen(int width, int height) override { return inner_.CreateOffscreen(width, height); }
  // The inner platform gets back the very pointer its CreateOffscreen gave out. A wrapper that
  // hands out a different surface there must translate it here.
  void ReleaseOffscreen(Surface* surface) override { inner_.ReleaseOffscreen(surface); }
  bool CreateInput() override { return inner_.CreateInput(); }
  bool OpenKeyboard() override { return inner_.OpenKeyboard(); }
  bool OpenMouse() override { return inner_.OpenMouse(); }
  void CloseKeyboard() override { inner_.CloseKeyboard(); }
  void CloseMouse() override { inner_.CloseMouse(); }
  // The inner platform fills the caller's array, so a wrapper that records or changes keys does so
  // after this call.
  void ReadKeyboard(uint8_t (&state)[256]) override { inner_.ReadKeyboard(state); }
  void SetEditing(bool on) override { inner_.SetEditing(on); }
  bool TakePointer(PointerEvent& event) override { return inner_.TakePointer(event); }
  bool TakeKeyPress(PressedKey& key) override { return inner_.TakeKeyPress(key); }
  WindowEvent Yield() override { return inner_.Yield(); }
  void WakeAt(int32_t tick) override { inner_.WakeAt(tick); }
  void Tell(const std::string& problem) override { inner_.Tell(problem); }
  int32_t TickCount() override { return inner_.TickCount(); }
  std::string AppFolder() override { return inner_.AppFolder(); }
  double SecondsSinceMidnight() override { return inner_.SecondsSinceMidnight(); }
  bool TakePrintScreen() override { return inner_.TakePrintScreen(); }
  bool UseWindow() override { return inner_.UseWindow(); }
  std::string TakeNote() override { return inner_.TakeNote(); }
  void ShowWorldName(const std::string& name) override { inner_.ShowWorldName(name); }
  void ShowScreen(int32_t appState) override { inner_.ShowScreen(appState); }

 protected:
  // Protected, so that a derived wrapper can call the inner platform from its own overrides.
  Platform& inner_;
};

}  // namespace kelmo
