/*
 * Changes a board's tiles and stats together, so that a tile and the stat behind it do not drift
 * apart. Single-cell edits all pass through Plot, while filling and pasting first count the stats
 * they would free and add, and refuse before touching the board. Slot 0 of the stat list is the
 * player, who can be moved but not overwritten or removed. Other slots shift when a stat goes, so
 * links are mended on removal, and a slot number found earlier must not be used afterwards.
 */
#include "editor/board_edits.h"

#include <algorithm>
#include <vector>

#include "world/world_layout.h"

namespace kelmo::editor {
namespace {

constexpr int kPlayerSlot = 0;

std::string StatLimitText() {
  return "A board holds at most " + std::to_string(layout::kMaxStats) + " stats";
}
constexpr const char* kPlayerStays = "The player stays: place it elsewhere first";

bool OnBoard(int x, int y) { return InPlayArea(x, y); }

// Both the stat and the tile must agree: a cell that slot 0 names but that shows another element
// is not protected.
bool IsPlayerCell(const BoardRecord& board, int x, int y) {
  return !board.Stats.empty() && board.Stats[kPlayerSlot].X == x && board.Stats[kPlayerSlot].Y == y &&
         board.At(x, y).Element == Player;
}

// The tile a brush makes.
Tile TileOf(const Brush& brush) {
  // A text tile keeps its character in the colour field; its colours come from the element.
  return Tile{brush.element, IsTextElement(brush.element) ? brush.character : brush.colour};
}

// Puts `tile` on the cell and gives it the stat its element needs; the cell's old stat
// (not the player's) goes. The caller has checked the player and the stat limit.
void SetCell(BoardRecord& board, int x, int y, const Tile& tile, const Brush& brush) {
  if (const int old = StatAt(board, x, y); old > kPlayerSlot) RemoveStat(board, old);
  board.At(x, y) = tile;
  // The new stat goes at the end, so the existing slots keep their numbers.
  if (ElementTakesStat(tile.Element)) board.Stats.push_back(NewStat(tile.Element, x, y, brush));
}

void MovePlayer(BoardRecord& board, int x, int y, const Brush& brush) {
  if (board.Stats.empty()) {
    board.Stats.push_back(NewStat(Player, x, y, brush));
  } else {
    StatRecord& player = board.Stats[kPlayerSlot];
    // Puts back what the player stood on, unless the old cell no longer shows the player.
    if (OnBoard(player.X, player.Y) && board.At(player.X, player.Y).Element == Player)
      board.At(player.X, player.Y) = Tile{player.UnderElement, player.UnderColour};
    // Erasing a later slot does not move slot 0, so the `player` reference stays valid.
    if (const int old = StatAt(board, x, y); old > kPlayerSlot) RemoveStat(board, old);
    player.X = static_cast<uint8_t>(x);
    player.Y = static_cast<uint8_t>(y);
    player.UnderElement = Empty;
    player.UnderColour = 0;
  }
  board.At(x, y) = TileOf(brush);
  board.StartX = static_cast<uint8_t>(x);
  board.StartY = static_cast<uint8_t>(y);
}

// Plot asks for 0 slots when the cell's old stat will go, so a full board still lets one creature
// replace another.
bool FreeSlots(const BoardRecord& board, size_t wanted) {
  return board.Stats.size() + wanted <= static_cast<size_t>(layout::kMaxStats);
}

}  // namespace

// The player is left out because MovePlayer looks after slot 0. Passage is named apart so that it
// has a stat to hold its destination whatever its tick.
bool ElementTakesStat(uint8_t element) {
  return element != Player && (ElementOf(element).tick != Tick::None || element == Passage);
}

// The coordinates are narrowed to bytes unchecked, so callers pass a cell already known to be on
// the board.
StatRecord NewStat(uint8_t element, int x, int y, const Brush& brush) {
  StatRecord stat;
  stat.X = static_cast<uint8_t>(x);
  stat.Y = static_cast<uint8_t>(y);
  stat.Cycle = 1;
  switch (element) {
    case Object:
      stat.Cycle = 3;
      stat.P1 = brush.character;
      break;
    case Lion: stat.Cycle = 2; stat.P1 = 4; break;                 // intelligence
    case Tiger: stat.Cycle = 2; stat.P1 = 4; stat.P2 = 4; break;   // intelligence, firing rate
    case Bomb: stat.Cycle = 6; break;                               // unlit
    case Pusher: stat.Cycle = 4; stat.StepY = -1; break;            // pushes north
    case Passage: stat.Cycle = 0; break;                            // P3: the board it leads to
    default: break;
  }
  return stat;
}

// Gives the first stat on the cell, or -1. Callers compare with > kPlayerSlot, which rules out
// both "none" and the player.
int StatAt(const BoardRecord& board, int x, int y) {
  for (size_t i = 0; i < board.Stats.size(); ++i)
    if (board.Stats[i].X == x && board.Stats[i].Y == y) return static_cast<int>(i);
  return -1;
}

// Ignores slot 0 and slots out of range.
void RemoveStat(BoardRecord& board, int index) {
  if (index <= kPlayerSlot || index >= static_cast<int>(board.Stats.size())) return;
  board.Stats.erase(board.Stats.begin() + index);
  // Links name stats by slot; a shared program is a length of minus the slot sharing it.
  auto mend = [index](int16_t& slot) {
    // With slot 3 removed, a link to 3 becomes -1, 5 becomes 4, and 2 or -1 stays.
    if (slot == index) slot = -1;
    else if (slot > index) --slot;
  };
  for (StatRecord& s : board.Stats) {
    mend(s.LinkA);
    mend(s.LinkB);
    if (s.Length < 0) {
      int16_t shared = static_cast<int16_t>(-s.Length);
      mend(shared);
      // With slot 3 removed, a length of -5 becomes -4, and -3 becomes 0 because the program it
      // shared is gone.
      s.Length = shared < 0 ? 0 : static_cast<int16_t>(-shared);
    }
  }
}

// An empty result means the edit was accepted. The refusals come before the first change, so a
// refused edit leaves the board as it was.
EditRefusal Plot(BoardRecord& board, int x, int y, const Brush& brush) {
  if (!OnBoard(x, y)) return "Outside the board";
  if (brush.element == Player) {
    if (IsPlayerCell(board, x, y)) return {};
    board.SizeField.reset();
    MovePlayer(board, x, y, brush);
    return {};
  }
  if (IsPlayerCell(board, x, y)) return kPlayerStays;
  const int old = StatAt(board, x, y);
  const size_t freed = old > kPlayerSlot ? 1 : 0;
  if (ElementTakesStat(brush.element) && !FreeSlots(board, 1 - freed)) return StatLimitText();
  board.SizeField.reset();
  SetCell(board, x, y, TileOf(brush), brush);
  return {};
}

EditRefusal Erase(BoardRecord& board, int x, int y) {
  return Plot(board, x, y, Brush{Empty, 0, 0});
}

EditRefusal PlaceText(BoardRecord& board, int x, int y, uint8_t character, const Brush& brush) {
  // The text element whose background is the brush's foreground (its low three bits).
  uint8_t element = TextWhite;
  // Colour 12 has low bits 4 and picks the text element with background 4; colour 8 has low bits 0
  // and keeps white.
  for (const ElementInfo& e : NamedElements())
    if (e.look == Look::Text && ((e.attribute >> 4) & 7) == (brush.colour & 7) && (brush.colour & 7) != 0)
      element = e.code;
  return Plot(board, x, y, Brush{element, brush.colour, character});
}

// Fills the cells joined to (x, y) by their sides that hold an equal tile. The region is gathered
// in full before a cell changes, because the stat limit is judged for the whole fill.
EditRefusal FloodFill(BoardRecord& board, int x, int y, const Brush& brush) {
  if (!OnBoard(x, y)) return "Outside the board";
  if (brush.element == Player) return "The player is placed, not filled";
  const Tile from = board.At(x, y);
  const Tile to = TileOf(brush);
  if (from == to) return {};
  if (IsPlayerCell(board, x, y)) return kPlayerStays;
  std::vector<uint8_t> seen(kBoardWidth * kBoardHeight, 0);
  std::vector<std::pair<int, int>> region, todo{{x, y}};
  seen[(y - 1) * kBoardWidth + (x - 1)] = 1;
  while (!todo.empty()) {
    const auto [cx, cy] = todo.back();
    todo.pop_back();
    // The player's cell can match when the fill starts on another Player tile; it is neither
    // filled nor crossed.
    if (IsPlayerCell(board, cx, cy)) continue;
    region.emplace_back(cx, cy);
    for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      const int nx = cx + dx, ny = cy + dy;
      if (!OnBoard(nx, ny) || seen[(ny - 1) * kBoardWidth + (nx - 1)] || !(board.At(nx, ny) == from)) continue;
      // Marked when queued, not when visited, so a cell reached from two neighbours enters the
      // region once.
      seen[(ny - 1) * kBoardWidth + (nx - 1)] = 1;
      todo.emplace_back(nx, ny);
    }
  }
  size_t freed = 0;
  for (const auto& [cx, cy] : region) freed += StatAt(board, cx, cy) > kPlayerSlot ? 1 : 0;
  // With 40 stats on the board and 10 of them in a region of 25 cells, the fill would leave 40 -
  // 10 + 25 = 55.
  if (ElementTakesStat(brush.element) && board.Stats.size() - freed + region.size() > static_cast<size_t>(layout::kMaxStats))
    return StatLimitText();
  board.SizeField.reset();
  for (const auto& [cx, cy] : region) SetCell(board, cx, cy, to, brush);
  return {};
}

Brush BrushAt(const BoardRecord& board, int x, int y) {
  if (!OnBoard(x, y)) return {};
  const Tile t = board.At(x, y);
  Brush brush{t.Element, t.Colour, ElementOf(t.Element).character};
  if (IsTextElement(t.Element)) {
    brush.character = t.Colour;
    // Undoes PlaceText's choice: background 4 gives colour 4 | 8 = 12, whose low three bits lead
    // back to the same element.
    brush.colour = static_cast<uint8_t>(((ElementOf(t.Element).attribute >> 4) & 7) | 8);
  }
  if (const int s = StatAt(board, x, y); s >= 0 && t.Element == Object) brush.character = board.Stats[s].P1;
  return brush;
}

// The area must lie on the board with its edges in order, as nothing here checks it. Cells are
// stored row by row, and stat positions count from 1 within the clip.
Clip CopyArea(const BoardRecord& board, const Area& area) {
  Clip clip;
  clip.width = area.right - area.left + 1;
  clip.height = area.bottom - area.top + 1;
  for (int y = area.top; y <= area.bottom; ++y)
    for (int x = area.left; x <= area.right; ++x) clip.cells.push_back(board.At(x, y));
  for (size_t i = 1; i < board.Stats.size(); ++i) {
    StatRecord s = board.Stats[i];
    if (s.X < area.left || s.X > area.right || s.Y < area.top || s.Y > area.bottom) continue;
    // In an area starting at column 10, a stat in column 12 becomes 3; pasted at 20 it lands on 20
    // + 3 - 1 = 22.
    s.X = static_cast<uint8_t>(s.X - area.left + 1);
    s.Y = static_cast<uint8_t>(s.Y - area.top + 1);
    s.LinkA = s.LinkB = -1;  // the stats it followed stay behind
    // The slot it shared a program with means nothing outside this board.
    if (s.Length < 0) s.Length = 0;
    clip.stats.push_back(std::move(s));
  }
  // The player's stat is not copied, so a Player tile would have none behind it.
  for (size_t i = 0; i < clip.cells.size(); ++i)
    if (clip.cells[i].Element == Player) clip.cells[i] = Tile{};
  return clip;
}

void EraseArea(BoardRecord& board, const Area& area) {
  for (int y = area.top; y <= area.bottom; ++y)
    for (int x = area.left; x <= area.right; ++x)
      if (!IsPlayerCell(board, x, y)) Erase(board, x, y);
}

// Parts of the clip that fall off the board or on the player are left out without a refusal; too
// many stats refuse the whole paste.
EditRefusal Paste(BoardRecord& board, int x, int y, const Clip& clip) {
  auto fits = [&](int cx, int cy) { return OnBoard(cx, cy) && !IsPlayerCell(board, cx, cy); };
  size_t added = 0, freed = 0;
  for (const StatRecord& s : clip.stats) added += fits(x + s.X - 1, y + s.Y - 1) ? 1 : 0;
  for (int cy = 0; cy < clip.height; ++cy)
    for (int cx = 0; cx < clip.width; ++cx)
      if (fits(x + cx, y + cy)) freed += StatAt(board, x + cx, y + cy) > kPlayerSlot ? 1 : 0;
  if (board.Stats.size() - freed + added > static_cast<size_t>(layout::kMaxStats)) return StatLimitText();
  board.SizeField.reset();
  for (int cy = 0; cy < clip.height; ++cy) {
    for (int cx = 0; cx < clip.width; ++cx) {
      if (!fits(x + cx, y + cy)) continue;
      if (const int old = StatAt(board, x + cx, y + cy); old > kPlayerSlot) RemoveStat(board, old);
      board.At(x + cx, y + cy) = clip.cells[static_cast<size_t>(cy) * clip.width + cx];
    }
  }
  // Stats are added after the tiles, since the loop above would remove any that already stood on a
  // cell it had yet to reach. Each is a copy, so the clip can be pasted again.
  for (StatRecord s : clip.stats) {
    const int sx = x + s.X - 1, sy = y + s.Y - 1;
    if (!fits(sx, sy)) continue;
    s.X = static_cast<uint8_t>(sx);
    s.Y = static_cast<uint8_t>(sy);
    board.Stats.push_back(std::move(s));
  }
  return {};
}

}  // namespace kelmo::editor
