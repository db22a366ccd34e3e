// The page's side of the browser backend (web_library.js).
#pragma once
#include <cstdint>

#include "platform/pointer.h"

// Folders of the page's file system: the world files the page is given, the worlds of
// links and of the site it plays without keeping, and the font and demo the build embeds.
inline constexpr const char* kWebWorldFolder = "/worlds";
inline constexpr const char* kWebVisitFolder = "/visit";
inline constexpr const char* kWebAppFolder = "/kelmo";

// The mouse's buttons as the browser numbers them: MouseEvent.button, the button's bit in
// MouseEvent.buttons, the pointer's button it is, and the page's name for it.
struct WebButton {
  int32_t button;
  int32_t heldBit;
  uint8_t pointer;
  const char* name;
};
inline constexpr WebButton kWebButtons[] = {
    {0, 1, kelmo::kPointerLeft, "left"}, {1, 4, kelmo::kPointerMiddle, "middle"}, {2, 2, kelmo::kPointerRight, "right"}};

extern "C" {

// What the page's event queue holds next; the key's browser name is copied into `code`.
enum WebEventType : int32_t {
  WebEventNone = 0,
  WebEventKeyDown = 1,
  WebEventKeyUp = 2,
  WebEventFocusLost = 3,
  WebEventMousePress = 4,
  WebEventClose = 5,  // the page ends the player, as closing its window does
  // A pointer event on the picture: `code` is the browser's event type (pointerdown,
  // pointerup, pointermove, wheel), `pointer` holds its numbers.
  WebEventPointer = 6,
  // A character typed, in UTF-8 in `code` (none when it is empty). With
  // `pointer[WebTextOfNextKey]` 1 it is what the key whose down event comes next typed (the
  // keyboard while editing says what each key typed); else it is a press of no key (the
  // on-screen keyboard's é, a character typed with AltGr).
  WebEventText = 7,
  // The keyboard's repeat of the key held under the name in `code`, while editing.
  WebEventKeyRepeat = 8,
};
// A text event's number: whether it goes with the next key's press.
enum WebTextField : int32_t {
  WebTextOfNextKey = 0,
};
// A pointer event's numbers: the point in the picture's own pixels, MouseEvent.button,
// MouseEvent.buttons and, for the wheel, a notch (1 towards the user, -1 away) as the page
// counts them from WheelEvent.deltaY.
enum WebPointerField : int32_t {
  WebPointerX = 0,
  WebPointerY = 1,
  WebPointerButton = 2,
  WebPointerButtons = 3,
  WebPointerDeltaY = 4,
  WebPointerFields = 5,
};
int32_t kelmo_web_next_event(char* code, int32_t capacity, double* pointer);
// Returns to the browser for up to `ms` milliseconds, sooner when an event arrives.
void kelmo_web_wait(int32_t ms);
// Puts rows [top, bottom) of the RGBA picture (width x height) on the canvas.
void kelmo_web_put(const uint8_t* rgba, int32_t width, int32_t height, int32_t top, int32_t bottom);
// The browser's monotonic clock in milliseconds, and the local time of day in seconds.
double kelmo_web_now();
double kelmo_web_seconds_since_midnight();
// Tells the page which screen the player shows now (the shell's state), when it changes.
void kelmo_web_screen(int32_t state);
// Tells the page whether the editor reads the pointer (1) or a click ends the player (0).
void kelmo_web_editing(int32_t on);
}
