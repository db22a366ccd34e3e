// The platform layer: everything the engine needs from the operating system, the
// display and the keyboard. The engine sees only this interface; the backends
// (SDL window, headless) implement it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/keys.h"  // kPrintScreenKey, which the backends keep from the engine
#include "platform/pointer.h"
#include "platform/surface.h"
#include "platform/screen.h"

namespace kelmo {

struct DisplayMode {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
};

// The modes a backend that scales its picture offers: every height the engine knows.
inline constexpr DisplayMode kDisplayModes[] = {
    {kScreenPixelWidth, kScreenPixelHeight, 32}, {kScreenPixelWidth, 400, 32}, {kScreenPixelWidth, 480, 32}};

// What a yield to the window system reported.
enum class WindowEvent { None, MousePress, Close };

class Platform {
 public:
  virtual ~Platform() = default;

  // Shared root of the display and input devices.
  virtual bool CreateRoot() = 0;
  virtual void ReleaseRoot() = 0;

  // Display device.
  virtual bool CreateDisplayObject() = 0;
  virtual void ReleaseDisplayObject() = 0;
  virtual bool SetExclusive() = 0;
  virtual std::vector<DisplayMode> ListModes() = 0;
  virtual bool SetMode(int width, int height, int bitsPerPixel) = 0;
  virtual void RestoreMode() = 0;
  // Front and back buffer of the current mode's size; both stay owned by the platform.
  virtual bool CreateFlipChain() = 0;
  virtual void ReleaseFlipChain() = 0;
  virtual Surface* FrontBuffer() = 0;
  virtual Surface* BackBuffer() = 0;
  // Exchanges front and back buffer and shows the new front, waiting for the display.
  virtual bool Flip() = 0;
  // Makes the front buffer's current contents visible at once (drawing done directly on it).
  virtual void ShowFront() = 0;
  // An off-screen image of the display's pixel format; nullptr when it cannot be made.
  virtual Surface* CreateOffscreen(int width, int height) = 0;
  virtual void ReleaseOffscreen(Surface* surface) = 0;

  // Input devices.
  virtual bool CreateInput() = 0;
  virtual bool OpenKeyboard() = 0;
  virtual bool OpenMouse() = 0;
  virtual void CloseKeyboard() = 0;
  virtual void CloseMouse() = 0;
  // 256 entries indexed by DirectInput key code, 128 while held, 0 otherwise.
  virtual void ReadKeyboard(uint8_t (&state)[256]) = 0;

  // The editor's input. On: pointer presses, releases, moves and wheel turns are kept for
  // TakePointer, a press is no WindowEvent::MousePress, and a terminal reports its mouse
  // and hands over Ctrl+C (and every Ctrl and Alt combination) as keys. Off, as the
  // player runs: a press is a MousePress and no pointer event is kept.
  virtual void SetEditing(bool on) { (void)on; }
  // The oldest pointer event not yet taken; false when none waits.
  virtual bool TakePointer(PointerEvent& event) {
    (void)event;
    return false;
  }
  // While editing: the oldest key press not yet taken (presses and the keyboard's repeats,
  // in the order they came, which held keys alone cannot tell); false when none waits.
  virtual bool TakeKeyPress(PressedKey& key) {
    (void)key;
    return false;
  }

  // Processes pending window events once.
  virtual WindowEvent Yield() = 0;
  // The engine has nothing to do before TickCount() reaches `tick` unless an event comes,
  // so the next Yield may wait for one until then. Backends that cannot wait ignore it.
  virtual void WakeAt(int32_t tick) { (void)tick; }
  // Milliseconds, read as a signed 32-bit value.
  virtual int32_t TickCount() = 0;
  // True once after the user asked for a still picture (Print Screen, which the engine
  // never sees as a key); the layer above the backend saves it.
  virtual bool TakePrintScreen() { return false; }
  // After a start-up that could set no full-screen mode: makes the next start-up open a
  // window instead; false when the backend has no window to fall back to.
  virtual bool UseWindow() { return false; }
  // Something the backend has to tell the user (a switch to full screen that failed, a
  // picture saved), once; empty when there is nothing. The engine shows it on the
  // message row.
  virtual std::string TakeNote() { return {}; }
  // Names the world being played where the backend shows a title (the window's title bar).
  virtual void ShowWorldName(const std::string& name) { (void)name; }
  // Tells the backend which of the shell's screens (its AppState) is on show, whenever
  // that changes, for a backend whose controls follow the screen (the page's).
  virtual void ShowScreen(int32_t appState) { (void)appState; }
  // Tells the user of a problem the screens show only as a code (a world that cannot be
  // loaded): on standard error, or kept until the terminal is given back where standard
  // error is the terminal played in.
  virtual void Tell(const std::string& problem);
  // The folder that holds the executable (and the font), without a trailing separator.
  virtual std::string AppFolder() = 0;
  // Seconds since local midnight, with fraction.
  virtual double SecondsSinceMidnight() = 0;
};

// The platform the engine runs on; set once by the program (or a test) before start-up.
Platform& ThePlatform();
void SetPlatform(Platform* platform);

}  // namespace kelmo
