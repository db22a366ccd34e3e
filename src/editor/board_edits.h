// Changes to one board of the world record: plotting, erasing, flood fills, text and
// pasting, each keeping the board's stats in step with its cells (a stat for every
// element that needs one, none left on a cell that lost its element, the stat limit
// kept) so that every board stays one the player loads.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "editor/document.h"

namespace kelmo::editor {

// What a plot puts down: an element, its colour, and the character an object shows (a
// text element's character is its colour byte, taken from here too).
struct Brush {
  uint8_t element = Solid;
  uint8_t colour = 0x0E;
  uint8_t character = 2;
  bool operator==(const Brush&) const = default;
};

// The stat a new element of this code gets, with its usual settings; false for the
// elements that have none.
bool ElementTakesStat(uint8_t element);
StatRecord NewStat(uint8_t element, int x, int y, const Brush& brush);

// The stat standing on (x, y), or -1.
int StatAt(const BoardRecord& board, int x, int y);
// Takes stat `index` away (never the player's, slot 0), mending the stats that named
// those after it (links and shared programs).
void RemoveStat(BoardRecord& board, int index);

// The outcome of a change: empty when done, else why nothing changed.
using EditRefusal = std::string;

// Puts the brush on (x, y). The player is moved there rather than copied; the player's
// own cell cannot be overwritten.
EditRefusal Plot(BoardRecord& board, int x, int y, const Brush& brush);
// Empties (x, y).
EditRefusal Erase(BoardRecord& board, int x, int y);
// Fills the cells joined to (x, y) that hold its element and colour with the brush.
EditRefusal FloodFill(BoardRecord& board, int x, int y, const Brush& brush);
// Puts the character as text on (x, y), in the text element nearest the brush's colour.
EditRefusal PlaceText(BoardRecord& board, int x, int y, uint8_t character, const Brush& brush);
// The brush that plots the cell (x, y) again (element, colour, and an object's character).
Brush BrushAt(const BoardRecord& board, int x, int y);

// A rectangle of cells with their stats, as copied.
struct Clip {
  int width = 0;
  int height = 0;
  std::vector<Tile> cells;             // row by row
  std::vector<StatRecord> stats;       // X, Y relative to the clip's corner (from 1)
  bool empty() const { return width == 0; }
};
struct Area {
  int left = 1, top = 1, right = 1, bottom = 1;  // inclusive
};
Clip CopyArea(const BoardRecord& board, const Area& area);
// Empties the area (the player's cell stays).
void EraseArea(BoardRecord& board, const Area& area);
// Puts the clip down with its corner on (x, y), cut at the board's edges. The player is
// never pasted; refused when the board would hold more stats than allowed.
EditRefusal Paste(BoardRecord& board, int x, int y, const Clip& clip);

}  // namespace kelmo::editor
