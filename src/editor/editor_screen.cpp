/*
 * Draws the editor's screen and feeds the loops of its screens with events. The board on show is
 * copied into the engine's world when engineStale is set; its cells are drawn from there with the
 * cursor and selection inverted, then the sidebar, then any message over the bottom row. Drawing
 * and presenting are separate steps, so a frame is finished before ShowFrame. Event loops go
 * through NextEventOrBlink, which hands out pointer events before key strokes. The state shared is
 * gEditor: code that changes the board must set engineStale, or the old cells stay on show.
 */
#include "editor/editor_screen.h"

#include <algorithm>

#include "board/board_view.h"
#include "display/text_screen.h"
#include "editor/editor_state.h"
#include "editor/palette.h"
#include "input/input.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "world/world.h"
#include "world/world_layout.h"

namespace kelmo::editor {
namespace {

constexpr int16_t kShownBoard = 1;  // the engine's world holds the board on show as its first
constexpr bool kPlayMode = false;  // DrawTile as in a game, the player shown
constexpr uint8_t kMessageText = 0x4F;

// Takes the sign of the wrapped difference, so the order holds when the 32-bit tick count
// overflows: now -2147483648 against tick 2147483647 gives 1, which is after. Equal ticks count as
// after too. The two must lie less than 2^31 apart.
bool After(int32_t now, int32_t tick) {
  return static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(tick)) >= 0;
}

// Ink and paper swapped, so a cell shows whatever it holds.
uint8_t Inverted(uint8_t attribute) {
  // The low three bits of ink and paper trade places, bit 0x08 stays where it is and bit 0x80 is
  // dropped: 0x1F gives 0x79. Where both are the same colour, as in 0x11, a swap would leave the
  // cell unreadable, so 0x70 is used.
  const uint8_t swapped = static_cast<uint8_t>(((attribute & 0x07) << 4) | ((attribute >> 4) & 0x07) | (attribute & 0x08));
  return (swapped & 0x07) == ((swapped >> 4) & 0x07) ? 0x70 : swapped;
}

bool InSelection(int x, int y) {
  const EditorState& e = gEditor;
  if (!e.selecting) return false;
  // The anchor may lie on either side of the cursor, hence min and max; both corners belong to the
  // selection.
  return x >= std::min(e.x, e.anchorX) && x <= std::max(e.x, e.anchorX) && y >= std::min(e.y, e.anchorY) &&
         y <= std::max(e.y, e.anchorY);
}

void DrawBoardCells() {
  SyncEngineBoard();
  for (int y = 1; y <= kBoardHeight; ++y) {
    for (int x = 1; x <= kBoardWidth; ++x) {
      Appearance a = TileAppearance(kShownBoard, static_cast<int16_t>(x), static_cast<int16_t>(y), kPlayMode);
      const bool cursor = x == gEditor.x && y == gEditor.y && gEditor.cursorShown;
      // Inside a selection the cursor's cell is drawn normal rather than inverted, so it still
      // stands out from its neighbours and blinks.
      if (InSelection(x, y) != cursor) a.attribute = Inverted(a.attribute);
      DrawCell(x, y, a.character, a.attribute);
    }
  }
}

std::string Modes() {
  const EditorState& e = gEditor;
  // Both corner cells count, hence the 1 added: a cursor at x 3 with the anchor at x 5 is 3 wide.
  if (e.selecting)
    return "Select " + std::to_string(std::abs(e.x - e.anchorX) + 1) + "x" + std::to_string(std::abs(e.y - e.anchorY) + 1);
  switch (e.mode) {
    case EditMode::Draw: return "Mode: draw";
    case EditMode::Text: return "Mode: text";
    case EditMode::Plot: break;
  }
  return "Mode: plot";
}

void DrawSidebar() {
  const EditorState& e = gEditor;
  const BoardRecord& board = CurrentBoard();
  const int c = kSidebarLeft, w = kSidebarWidth;
  const Tile under = board.At(e.x, e.y);
  // A text element's tile carries its character in the colour byte, so the brush's character goes
  // there instead of its colour.
  const Appearance brush = OwnAppearance(
      Tile{e.brush.element, IsTextElement(e.brush.element) ? e.brush.character : e.brush.colour}, kPlayMode);
  const uint8_t brushCharacter = e.brush.element == Object ? e.brush.character : brush.character;
  std::string saved = AtSaved(e.history) ? "Saved" : "Modified";
  if (e.history.cut) saved += ", history cut";
  const std::string lines[] = {
      "    Board editor",
      "",
      "Board " + std::to_string(e.board) + " (" + std::to_string(e.doc.world.Boards.size()) + " in all)",
      board.Title,
      "Stats " + std::to_string(board.Stats.size()) + "/" + std::to_string(layout::kMaxStats),
      "Size " + std::to_string(worldtools::BoardBytes(board)) + "/" + std::to_string(layout::kMaxBoardBytes),
      "",
      "Cursor " + std::to_string(e.x) + "," + std::to_string(e.y),
      ElementLabel(under.Element),
      ColourLabel(under.Colour),
      "",
      "Brush",
      ElementLabel(e.brush.element),
      ColourLabel(e.brush.colour),
      Modes(),
      saved,
      "",
  };
  int row = 1;
  for (const std::string& line : lines) DrawField(c, row++, line, kSidebarText, w);
  // Row 12 is the twelfth of the lines above, "Brush", and c + 6 leaves one blank after its five
  // letters. A line added or removed before it needs this row changed too.
  DrawCell(c + 6, 12, brushCharacter, brush.attribute);
  const char* const keys[] = {"F1 help  Esc leave", "Spc plot  Tab draw", "E elem C col K char", "F fill G grab T text",
                              "B boards  I world",  "^Z undo  ^Y redo",  "^S save  F5 play",   "^C ^X ^V clip"};
  for (const char* k : keys) DrawField(c, row++, k, kSidebarKey, w);
  while (row <= kBoardHeight) DrawField(c, row++, "", kSidebarText, w);
}

}  // namespace

void SyncEngineBoard() {
  if (!gEditor.engineStale) return;
  const BoardRecord& record = CurrentBoard();
  // Starting from an empty world keeps tiles and stats of the board shown before from lingering.
  // Two entries are made because the board on show goes into entry 1.
  gWorld = World{};
  gWorld.Boards.resize(2);
  gWorld.BoardCount = 1;
  gWorld.CurrentBoard = kShownBoard;
  Board& board = gWorld.Boards[kShownBoard];
  for (int y = 1; y <= kBoardHeight; ++y)
    for (int x = 1; x <= kBoardWidth; ++x) board.Tiles[y][x] = record.At(x, y);
  for (int x = 0; x < kGridWidth; ++x) board.Tiles[0][x] = board.Tiles[kGridHeight - 1][x] = Tile{BoardEdge, 0x1F};
  for (int y = 0; y < kGridHeight; ++y) board.Tiles[y][0] = board.Tiles[y][kGridWidth - 1] = Tile{BoardEdge, 0x1F};
  // The engine's stats may have fewer places than the record has stats; those past the end are
  // left out here, and the record keeps them.
  const size_t stats = std::min(record.Stats.size(), board.Stats.size());
  for (size_t i = 0; i < stats; ++i) {
    const StatRecord& s = record.Stats[i];
    Stat& stat = board.Stats[i];
    stat.Active = true;
    stat.X = s.X;
    stat.Y = s.Y;
    stat.StepX = s.StepX;
    stat.StepY = s.StepY;
    stat.P1 = s.P1;
    stat.P2 = s.P2;
    stat.P3 = s.P3;
    stat.Cycle = s.Cycle;
  }
  gEditor.engineStale = false;
}

void DrawField(int column, int row, std::string_view text, uint8_t attribute, int width) {
  // A negative width counts as 0, since the cast to size_t would turn it into a huge length.
  std::string field(text.substr(0, static_cast<size_t>(std::max(width, 0))));
  field.resize(static_cast<size_t>(std::max(width, 0)), ' ');
  DrawString(column, row, field, attribute);
}

void DrawFrame(int left, int top, int right, int bottom, std::string_view title) {
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      uint8_t c = ' ';
      // Later tests overwrite earlier ones: a corner passes both edge tests first, so the corner
      // characters have to be set last.
      if (y == top || y == bottom) c = 205;
      if (x == left || x == right) c = 186;
      if (y == top && x == left) c = 201;
      if (y == top && x == right) c = 187;
      if (y == bottom && x == left) c = 200;
      if (y == bottom && x == right) c = 188;
      DrawCell(x, y, c, kDialogText);
    }
  }
  if (!title.empty()) {
    // The title is cut so that it and its two blanks leave the corners free: from column 1 to 80
    // at most 76 characters stay, 78 with the blanks, and they start at column 2.
    const std::string shown = " " + std::string(title.substr(0, static_cast<size_t>(std::max(right - left - 3, 0)))) + " ";
    DrawString(left + (right - left + 1 - static_cast<int>(shown.size())) / 2, top, shown, kDialogText);
  }
}

void DrawEditorScreen() {
  DrawBoardCells();
  DrawSidebar();
  const int32_t now = ThePlatform().TickCount();
  if (!gEditor.message.empty() && After(now, gEditor.messageUntil)) gEditor.message.clear();  // seen at a blink
  if (!gEditor.message.empty()) DrawField(1, kBoardHeight, " " + gEditor.message, kMessageText, kBoardWidth);
}

void ShowMessage(std::string text) {
  gEditor.message = std::move(text);
  gEditor.messageUntil = ThePlatform().TickCount() + kMessageTime;
}

bool BlinkDue() {
  const int32_t now = ThePlatform().TickCount();
  if (!After(now, gEditor.nextBlink)) return false;
  gEditor.cursorShown = !gEditor.cursorShown;
  // Counted from now and not from the tick that was due, so a long pause brings one toggle and not
  // a run of them to catch up.
  gEditor.nextBlink = now + kBlinkInterval;
  return true;
}

void ShowFrame() { PresentFrame(); }

void ScrollByWheel(const PointerEvent& wheel, int count, int rows, int& first, int& chosen) {
  // With 30 entries and 19 rows, first stays within 0 to 11: from 10, a notch of -1 asks for 13
  // and gets 11.
  first = std::clamp(first - wheel.wheel * kWheelLines, 0, std::max(count - rows, 0));
  // The outer max keeps the upper bound from falling below first: an empty list would give -1, and
  // clamp needs its bounds in order.
  chosen = std::clamp(chosen, first, std::max(first, std::min(first + rows, count) - 1));
}

bool NextEventOrBlink(EditorEvent& event, bool& redraw) {
  if (NextEvent(event)) {
    redraw = true;
    return true;
  }
  redraw = BlinkDue();
  return false;
}

bool NextEvent(EditorEvent& event) {
  Platform& platform = ThePlatform();
  // The first pass takes what is already waiting; if there is nothing, it idles until the next
  // blink and the second pass looks once more. So a call waits at most once before it returns
  // false.
  for (int pass = 0; pass < 2; ++pass) {
    if (platform.TakePointer(event.pointer)) {
      event.isKey = false;
      return true;
    }
    // Strokes are read in a batch but handed out one a call; the rest wait in gEditor.strokes, and
    // the platform is asked again only when that is empty.
    if (gEditor.strokes.empty()) {
      std::vector<KeyStroke> read;
      ReadStrokes(read);
      gEditor.strokes.insert(gEditor.strokes.end(), read.begin(), read.end());
    }
    if (!gEditor.strokes.empty()) {
      event.isKey = true;
      event.key = gEditor.strokes.front();
      gEditor.strokes.pop_front();
      return true;
    }
    if (pass == 0) IdleUntil(gEditor.nextBlink);
  }
  return false;
}

}  // namespace kelmo::editor
