// What every backend shares: the device life cycle, the front and back buffer, the
// off-screen surfaces, the held keys and the wait until the engine's next due time. A
// backend supplies presenting a picture, pumping its events (waiting for one until a
// given tick), its clock and its folder; it overrides a device call only to do more there
// (open a window, enter raw mode), calling this class's version for the common part.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace kelmo {

// How long a yield with nothing to do may wait for an event: when the engine named no
// tick of its own, and at most when it named one.
// The most pointer events kept for the editor between two of its reads.
inline constexpr size_t kPointerQueue = 256;

struct IdleWaits {
  int32_t unnamed = 1;
  int32_t longest = 100;
};

class BufferedPlatform : public Platform {
 public:
  explicit BufferedPlatform(IdleWaits waits) : waits_(waits) {}

  bool CreateRoot() override { return true; }
  void ReleaseRoot() override {}
  bool CreateDisplayObject() override { return true; }
  void ReleaseDisplayObject() override {}
  bool SetExclusive() override { return true; }
  std::vector<DisplayMode> ListModes() override;
  // Remembers the mode the flip chain is made for.
  bool SetMode(int width, int height, int bitsPerPixel) override;
  void RestoreMode() override;
  // Fails without a mode set.
  bool CreateFlipChain() override;
  void ReleaseFlipChain() override { chain_ = false; }
  Surface* FrontBuffer() override { return chain_ ? &front_ : nullptr; }
  Surface* BackBuffer() override { return chain_ ? &back_ : nullptr; }
  bool Flip() override;
  void ShowFront() override;
  Surface* CreateOffscreen(int width, int height) override { return offscreens_.Create(width, height); }
  void ReleaseOffscreen(Surface* surface) override { ReleaseLent(surface); }
  bool CreateInput() override { return true; }
  bool OpenKeyboard() override { return keyboard_ = true; }
  bool OpenMouse() override { return true; }
  void CloseKeyboard() override { keyboard_ = false; }
  void CloseMouse() override {}
  // The held keys as the backend left them; none while the keyboard is closed.
  void ReadKeyboard(uint8_t (&state)[256]) override;
  // Pumps the backend's events, letting it wait for one until the tick named by WakeAt
  // (or a short while when none was named), but not after a picture was presented since
  // the last yield.
  WindowEvent Yield() override;
  void SetEditing(bool on) override;
  bool TakePointer(PointerEvent& event) override;
  bool TakeKeyPress(PressedKey& key) override;
  void WakeAt(int32_t tick) override;
  double SecondsSinceMidnight() override;
  bool TakePrintScreen() override;
  std::string TakeNote() override;

 protected:
  // Shows `front` (just flipped, or drawn on directly); false when nothing changed on show.
  virtual bool Present(const Surface& front) = 0;
  // Handles pending events; with none pending it may wait for one until TickCount()
  // reaches `until`. Returns what the engine is to hear of.
  virtual WindowEvent Pump(int32_t until) = 0;

  // Keeps a pointer event for TakePointer while editing; dropped otherwise, and when
  // kPointerQueue events wait already. A move after a move with the same buttons
  // replaces it.
  void QueuePointer(const PointerEvent& event);
  bool Editing() const { return editing_; }
  // Keeps a key press for TakeKeyPress while editing (at most kPointerQueue wait); true
  // when it was kept. SetKey keeps one for every key it sets down; a backend adds the
  // keyboard's repeats, and a backend whose held keys come from elsewhere each press.
  bool QueueKeyPress(const PressedKey& key);
  // Text the keyboard typed (UTF-8, as a window's text input gives it), while editing:
  // with `ofLastPress` the newest press kept typed the first character and nothing else
  // (nothing when the text is empty or the font lacks it); every other character is a
  // press of no key. Characters the font lacks, and control characters, are dropped.
  void QueueText(std::string_view utf8, bool ofLastPress);
  // A backend that reports the text typed (QueueText) sets this: the presses SetKey keeps
  // then type nothing of their own, instead of what a US layout types.
  void ReportTextTyped() { textReported_ = true; }

  // Sets a key (by DirectInput code) held or not; true when its state changed. A key set
  // down is also a key press for the editor, with the modifiers held then (see
  // KeyPressQueued).
  bool SetKey(uint8_t code, bool held);
  // The keyboard's repeat of a key held: a key press again, as SetKey keeps one.
  void RepeatKey(uint8_t code);
  // Whether the latest SetKey or QueueKeyPress kept a press.
  bool KeyPressQueued() const { return pressQueued_; }
  // Releases an off-screen surface; false when it was not lent by this platform.
  bool ReleaseLent(const Surface* surface) { return offscreens_.Release(surface); }
  void ReleaseAllKeys();
  // The user asked for a still picture (see TakePrintScreen).
  void NotePrintScreen() { printScreen_ = true; }
  // Something to tell the user (see TakeNote).
  void Say(std::string note) { note_ = std::move(note); }
  bool HaveFlipChain() const { return chain_; }
  // The front buffer's picture, also after the flip chain was released.
  const Surface& Front() const { return front_; }
  // Milliseconds from TickCount() to `tick`, modulo 2^32.
  int32_t TicksUntil(int32_t tick);

 private:
  // Keeps a press of the key, with the modifiers held now.
  void QueuePressOf(uint8_t code);

  const IdleWaits waits_;
  DisplayMode mode_;
  bool chain_ = false;
  Surface front_;
  Surface back_;
  OffscreenPool offscreens_;
  bool keyboard_ = false;
  uint8_t keys_[256]{};
  bool presentedSinceYield_ = false;
  bool printScreen_ = false;
  std::string note_;
  bool editing_ = false;
  std::deque<PointerEvent> pointer_;
  std::deque<PressedKey> pressed_;
  bool pressQueued_ = false;
  bool textReported_ = false;
  int32_t wakeAt_ = 0;
  bool wakeNamed_ = false;  // since the last yield
};

}  // namespace kelmo
