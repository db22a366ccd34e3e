/*
 * Holds the state that passes between the engine and a backend. The backend puts in keys, text and
 * pointer events, and the engine takes them out with ReadKeyboard and the Take calls; the two
 * event queues fill only while editing is on. Yield joins both sides, working out how long Pump
 * may wait from WakeAt and from whether a picture was presented since the last yield. SetMode must
 * come before CreateFlipChain, and that before Flip or ShowFront has an effect.
 */
#include "platform/buffered_platform.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

#include "platform/cp437.h"
#include "platform/host.h"
#include "platform/keys.h"

namespace kelmo {

std::vector<DisplayMode> BufferedPlatform::ListModes() { return {std::begin(kDisplayModes), std::end(kDisplayModes)}; }

bool BufferedPlatform::SetMode(int width, int height, int bitsPerPixel) {
  mode_ = {width, height, bitsPerPixel};
  return true;
}

void BufferedPlatform::RestoreMode() { mode_ = {}; }

bool BufferedPlatform::CreateFlipChain() {
  if (mode_.width <= 0 || mode_.height <= 0) return false;
  front_.Allocate(mode_.width, mode_.height);
  back_.Allocate(mode_.width, mode_.height);
  chain_ = true;
  return true;
}

bool BufferedPlatform::Flip() {
  if (!chain_) return false;
  // The surfaces keep their addresses; their pictures (pixels and cells) change places.
  SwapPictures(front_, back_);
  // Present stands first in the `||` so that it runs even when the flag is already set.
  presentedSinceYield_ = Present(front_) || presentedSinceYield_;
  return true;
}

void BufferedPlatform::ShowFront() {
  if (chain_) presentedSinceYield_ = Present(front_) || presentedSinceYield_;
}

void BufferedPlatform::ReadKeyboard(uint8_t (&state)[256]) {
  if (keyboard_)
    std::memcpy(state, keys_, sizeof keys_);
  else
    std::memset(state, 0, sizeof state);
}

WindowEvent BufferedPlatform::Yield() {
  int32_t wait = waits_.unnamed;
  // A tick already past gives no wait, and a far one is cut to `longest`: with the default 100, a
  // wake 250 ticks ahead waits 100 and the engine is asked again.
  if (wakeNamed_) wait = std::clamp(TicksUntil(wakeAt_), 0, waits_.longest);
  if (presentedSinceYield_) wait = 0;
  // Both flags are cleared before pumping, so whatever is set during Pump counts for the next
  // yield.
  presentedSinceYield_ = false;
  wakeNamed_ = false;
  const WindowEvent event = Pump(static_cast<int32_t>(static_cast<uint32_t>(TickCount()) + static_cast<uint32_t>(wait)));
  // A signal that asks the program to end closes the window, whatever the backend.
  if (EndingSignal() != 0) return WindowEvent::Close;
  return editing_ && event == WindowEvent::MousePress ? WindowEvent::None : event;
}

// Switching either way empties both queues, so no event from before the switch is delivered after
// it.
void BufferedPlatform::SetEditing(bool on) {
  editing_ = on;
  pointer_.clear();
  pressed_.clear();
}

bool BufferedPlatform::TakeKeyPress(PressedKey& key) {
  if (pressed_.empty()) return false;
  key = pressed_.front();
  pressed_.pop_front();
  return true;
}

bool BufferedPlatform::QueueKeyPress(const PressedKey& key) {
  // At the limit the new press is dropped and the older ones stay. The outcome is stored for
  // KeyPressQueued.
  pressQueued_ = editing_ && pressed_.size() < kPointerQueue;
  if (pressQueued_) pressed_.push_back(key);
  return pressQueued_;
}

void BufferedPlatform::QueueText(std::string_view utf8, bool ofLastPress) {
  bool first = ofLastPress && !pressed_.empty();
  // Clears the character guessed from the US layout, so a press whose text yields nothing types
  // nothing.
  if (first) pressed_.back().typed = 0;
  while (!utf8.empty()) {
    const Utf8Character character = DecodeUtf8(utf8);
    // A malformed start has length 0; skipping at least one byte keeps the loop moving.
    utf8.remove_prefix(std::max<size_t>(character.length, 1));
    const int code = character.length == 0 ? -1 : Cp437FromTypedCharacter(character.codePoint);
    if (code < 0) continue;
    // `first` is used up by the first character the font has, not by one skipped above.
    if (std::exchange(first, false)) pressed_.back().typed = static_cast<uint8_t>(code);
    else QueueKeyPress({0, false, false, false, static_cast<uint8_t>(code)});
  }
}

bool BufferedPlatform::TakePointer(PointerEvent& event) {
  if (pointer_.empty()) return false;
  event = pointer_.front();
  pointer_.pop_front();
  return true;
}

void BufferedPlatform::QueuePointer(const PointerEvent& event) {
  if (!editing_) return;
  // Only the newest event is replaced, so moves keep their order relative to presses. This comes
  // before the size check, so a full queue still follows the pointer.
  if (event.action == PointerAction::Move && !pointer_.empty() && pointer_.back().action == PointerAction::Move &&
      pointer_.back().buttons == event.buttons) {
    pointer_.back() = event;
    return;
  }
  if (pointer_.size() < kPointerQueue) pointer_.push_back(event);
}

void BufferedPlatform::WakeAt(int32_t tick) {
  wakeAt_ = tick;
  wakeNamed_ = true;
}

double BufferedPlatform::SecondsSinceMidnight() { return LocalSecondsSinceMidnight(); }

bool BufferedPlatform::TakePrintScreen() { return std::exchange(printScreen_, false); }

std::string BufferedPlatform::TakeNote() { return std::exchange(note_, std::string()); }

bool BufferedPlatform::SetKey(uint8_t code, bool held) {
  const uint8_t state = held ? 128 : 0;
  const bool changed = keys_[code] != state;
  keys_[code] = state;
  // Reset first, so that KeyPressQueued speaks of this call even when no press is queued.
  pressQueued_ = false;
  if (changed && held) QueuePressOf(code);
  return changed;
}

void BufferedPlatform::RepeatKey(uint8_t code) {
  pressQueued_ = false;
  if (keys_[code] != 0) QueuePressOf(code);
}

void BufferedPlatform::QueuePressOf(uint8_t code) {
  // SetKey stores the key's state before calling here, so pressing Shift itself already reports
  // shift as held.
  const bool shift = keys_[KeyLeftShift] != 0 || keys_[KeyRightShift] != 0;
  const bool control = keys_[KeyLeftControl] != 0 || keys_[kRightControlKey] != 0;
  const bool alt = keys_[KeyLeftAlt] != 0 || keys_[kRightAltKey] != 0;
  QueueKeyPress({code, shift, control, alt, textReported_ ? uint8_t{0} : UsLayoutCharacter(code, shift, control, alt)});
}

void BufferedPlatform::ReleaseAllKeys() { std::memset(keys_, 0, sizeof keys_); }

int32_t BufferedPlatform::TicksUntil(int32_t tick) {
  // Unsigned subtraction survives the counter's wrap: from 2147483640 to -2147483640 is 16 ticks.
  return static_cast<int32_t>(static_cast<uint32_t>(tick) - static_cast<uint32_t>(TickCount()));
}

}  // namespace kelmo
