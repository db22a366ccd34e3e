// The editor's screen: the board drawn by the engine's own board drawing, the cursor and
// selection over it, the sidebar, the message row; and the pieces dialogs are drawn with.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/pointer.h"
#include "editor/editor_input.h"

namespace kelmo::editor {

inline constexpr int kSidebarLeft = 61;
inline constexpr int kSidebarWidth = 20;
inline constexpr uint8_t kSidebarText = 0x1F;
inline constexpr uint8_t kSidebarKey = 0x1E;
inline constexpr uint8_t kDialogText = 0x1F;
inline constexpr uint8_t kDialogChosen = 0x71;
inline constexpr int32_t kBlinkInterval = 270;
inline constexpr int32_t kMessageTime = 4000;

// Puts the board on show into the engine's world, for DrawTile.
void SyncEngineBoard();
// Draws the whole editor screen (not yet presented).
void DrawEditorScreen();
// Shows a message on the bottom row for a while.
void ShowMessage(std::string text);

// `text` from (column, row), cut or padded with blanks to `width` characters.
void DrawField(int column, int row, std::string_view text, uint8_t attribute, int width);
// Blanks the rectangle and draws a frame round it with the title in its top edge.
void DrawFrame(int left, int top, int right, int bottom, std::string_view title);

// The entries a notch of the wheel scrolls a list, the help or a program by.
inline constexpr int kWheelLines = 3;
// A turn of the wheel over a list of `count` entries shown `rows` at a time from `first`:
// kWheelLines entries a notch, back towards the start when turned away from the user.
// `chosen` follows onto the rows on show when it would leave them.
void ScrollByWheel(const PointerEvent& wheel, int count, int rows, int& first, int& chosen);

// One thing the user did: a key, or the pointer.
struct EditorEvent {
  bool isKey = true;
  KeyStroke key;
  PointerEvent pointer;
};
// The next event, waiting for one up to the cursor's next blink; false when none came.
bool NextEvent(EditorEvent& event);
// One pass of a screen's loop: true with the next event (the screen is then to be drawn
// again); false when none came in time, `redraw` then telling whether the cursor's blink
// wants the screen drawn again.
bool NextEventOrBlink(EditorEvent& event, bool& redraw);
// Toggles the cursor's blink when it is due; true then (the screen is to be drawn again).
bool BlinkDue();
// Presents the frame drawn.
void ShowFrame();

}  // namespace kelmo::editor
