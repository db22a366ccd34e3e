// The checks of boards and stats: the player's stat, stats that do nothing, doors no key
// opens and boards no exit leads to.
#include <algorithm>
#include <cstdio>
#include <set>
#include <utility>

#include "board/board_view.h"
#include "board/simulation.h"
#include "worldtext/check_context.h"
#include "world/elements.h"
#include "world/world.h"

namespace kelmo::worldtools {
namespace {

// True when a #change of the door's board turns doors like it into something else.
bool OpenedByChange(const CheckContext& context, int fileBoard, const Tile& door) {
  // A from colour of 0 matches a door of any colour; otherwise only the ink (low four bits) is
  // compared, so a change from colour 0x0E covers door 0x1E but not 0x1F. The list is filled while
  // programs are read, so they must be read first.
  return std::any_of(context.changes.begin(), context.changes.end(), [&](const Change& c) {
    return c.board == fileBoard && c.from.Element == Door && c.to.Element != Door &&
           (c.from.Colour == 0 || (door.Colour & 0x0F) == c.from.Colour);
  });
}

}  // namespace

bool DrawnInvisible(const Tile& tile) {
  const Appearance look = OwnAppearance(tile, false);
  // A blank character shows no ink, so its colours can't hide anything.
  const bool blank = look.character == 0 || look.character == ' ' || look.character == 255;
  // The background is taken as three bits and the top bit is dropped: 0x11 and 0x91 both give ink
  // 1 on background 1 and count as invisible, while 0x99 gives ink 9 on 1 and does not.
  return !blank && (look.attribute & 0x0F) == ((look.attribute >> 4) & 0x07);
}

// Tiles drawn in their background's colour, once for each element and colour of a board.
void CheckInvisibleTiles(CheckContext& context, int fileBoard) {
  // The loaded world holds file board n at index n + 1, while places and the record use n itself.
  const Board& b = gWorld.Boards[fileBoard + 1];
  std::set<std::pair<uint8_t, uint8_t>> reported;
  for (int y = 1; y <= kBoardHeight; ++y) {
    for (int x = 1; x <= kBoardWidth; ++x) {
      const Tile& t = b.Tiles[y][x];
      // The insert has to come last: it runs only for tiles already found invisible, and fails for
      // a pair seen before, which leaves one finding at the first such tile in row order.
      if (t.Element == Empty || !DrawnInvisible(t) || !reported.insert({t.Element, t.Colour}).second) continue;
      char colour[8];
      std::snprintf(colour, sizeof colour, "0x%02X", t.Colour);
      context.Add(false, context.places->Cell(fileBoard, x, y),
                  "this " + std::string(ElementOf(t.Element).name) + " is drawn in colour " + colour +
                      ", its ink the colour of its background: it cannot be seen");
    }
  }
}

// The game takes a board's first stat for the player: a player tile should carry it.
void CheckPlayers(CheckContext& context, int fileBoard) {
  const auto board = static_cast<int16_t>(fileBoard + 1);
  const Board& b = gWorld.Boards[board];
  bool player = false;
  for (int y = 1; y <= kBoardHeight; ++y) {
    for (int x = 1; x <= kBoardWidth; ++x) {
      if (b.Tiles[y][x].Element != Player) continue;
      // Set before the stat is looked up, so a player tile with a missing or later stat gets its
      // own finding and not also the one about a board without a player tile.
      player = true;
      const int16_t slot = FindStatAt(board, x, y);
      if (slot < 0) {
        context.Add(false, context.places->Cell(fileBoard, x, y),
            "this player tile has no stat: it never moves; give it the board's first stat line");
      } else if (slot > 0) {
        context.Add(false, context.places->Stat(fileBoard, slot),
            "this player's stat is stat " + std::to_string(slot) +
                ", not the board's first: the game takes the first stat for the player, so the board plays with two "
                "faces; put this stat line first");
      }
    }
  }
  // The title board plays without a player, unless the game starts on it.
  if (player || (fileBoard == 0 && context.record.StartBoard != 0)) return;
  const Stat& first = b.Stats[0];
  context.Add(false, context.places->Board(fileBoard),
              "this board has no player tile: in play the game takes its first stat for the player" +
                  (first.Active ? " (the one at " + std::to_string(first.X) + "," + std::to_string(first.Y) + ")"
                                      : std::string(", and it has none")) +
                  "; draw a player and give it the board's first stat line");
}

// Stats on elements for which nothing acts in this player (the element table's tick).
void CheckStandingStill(CheckContext& context, int fileBoard) {
  const Board& b = gWorld.Boards[fileBoard + 1];
  for (int slot = 0; slot < kStatSlots; ++slot) {
    const Stat& s = b.Stats[slot];
    // The position is tested before it indexes Tiles, since a stat may lie outside the playing
    // area.
    if (!s.Active || !InPlayArea(s.X, s.Y)) continue;
    const ElementInfo& element = ElementOf(b.Tiles[s.Y][s.X].Element);
    if (element.tick != Tick::None || element.code == Empty || element.name.empty()) continue;
    context.Add(false, context.places->Stat(fileBoard, slot),
        "this " + std::string(element.name) + " stands still in this player: its stat neither moves nor acts" +
            (element.code == Passage ? ", and it takes the player to no board" : ""));
  }
}


// Works in two passes, because a key on a later board can open a door on an earlier one: all key
// tiles are gathered before any door is judged. Keys and changes made by programs must already be
// in the context, or their doors are reported wrongly.
void CheckDoors(CheckContext& context) {
  for (int fileBoard = 0; fileBoard < static_cast<int>(context.record.Boards.size()); ++fileBoard) {
    const Board& b = gWorld.Boards[fileBoard + 1];
    for (int y = 1; y <= kBoardHeight; ++y) {
      for (int x = 1; x <= kBoardWidth; ++x) {
        if (b.Tiles[y][x].Element == Key) context.keys[KeyOfKeyTile(b.Tiles[y][x].Colour)] = true;
      }
    }
  }
  static const char* const kKeyNames[8] = {"", "blue", "green", "cyan", "red", "purple", "yellow", "white"};
  for (int fileBoard = 0; fileBoard < static_cast<int>(context.record.Boards.size()); ++fileBoard) {
    const Board& b = gWorld.Boards[fileBoard + 1];
    // Starts afresh for each board, giving at most one finding per key colour and board.
    std::array<bool, 8> reported{};
    for (int y = 1; y <= kBoardHeight; ++y) {
      for (int x = 1; x <= kBoardWidth; ++x) {
        const Tile& t = b.Tiles[y][x];
        const int k = KeyOfDoorTile(t.Colour);
        // A door that a #change opens is passed over without marking its key colour, so a later
        // door with the same background but another ink can still be reported.
        if (t.Element != Door || context.keys[k] || reported[k] || OpenedByChange(context, fileBoard, t)) continue;
        reported[k] = true;
        // Index 0 has no key name, so black backgrounds must be dealt with before the names are
        // used.
        if (k == 0) {
          context.Add(false, context.places->Cell(fileBoard, x, y),
                      "this door is on a black background, which no key opens: " + std::string(kDoorColourHint));
          continue;
        }
        context.Add(false, context.places->Cell(fileBoard, x, y), std::string("no ") + kKeyNames[k] +
                                                       " key anywhere in the world opens this " + kKeyNames[k] + " door");
      }
    }
  }
}

// Boards no exit leads to from the start board. The first board is the title screen's.
void CheckReachableBoards(CheckContext& context) {
  const int boards = static_cast<int>(context.record.Boards.size());
  std::vector<bool> reached(static_cast<size_t>(boards), false);
  std::vector<int> queue;
  // Both the title board and the start board are seeds. When they are the same board, the reached
  // test keeps it from being queued twice; a start board out of range is ignored.
  for (const int start : {0, static_cast<int>(context.record.StartBoard)}) {
    if (start >= 0 && start < boards && !reached[start]) reached[start] = true, queue.push_back(start);
  }
  // Boards are marked when queued, not when taken out, so each enters at most once and loops of
  // exits end. Taking from the back changes only the order of the walk, not the set reached.
  while (!queue.empty()) {
    const BoardRecord& board = context.record.Boards[queue.back()];
    queue.pop_back();
    for (const int exit : {board.ExitNorth, board.ExitSouth, board.ExitWest, board.ExitEast}) {
      // An exit of 0 means no exit, and one past the last board is dropped: with 3 boards, an exit
      // to 3 is ignored. The comma keeps the marking and the queueing under the same condition.
      if (exit != 0 && exit < boards && !reached[exit]) reached[exit] = true, queue.push_back(exit);
    }
  }
  // Passages are kept apart from the walk: they don't make a board reached, they only add an
  // explanation to its finding.
  std::vector<bool> passageTarget(static_cast<size_t>(boards), false);
  for (int b = 0; b < boards; ++b) {
    const Board& board = gWorld.Boards[b + 1];
    for (const Stat& s : board.Stats) {
      // The bound on P3 keeps a passage that names a board the world lacks from writing past the
      // vector.
      if (s.Active && InPlayArea(s.X, s.Y) && board.Tiles[s.Y][s.X].Element == Passage && s.P3 < boards) {
        passageTarget[s.P3] = true;
      }
    }
  }
  for (int b = 0; b < boards; ++b) {
    if (reached[b]) continue;
    context.Add(false, context.places->Board(b), std::string("no exit leads to this board from the start board") +
                                      (passageTarget[b] ? " (a passage names it, but passages take the player to no "
                                                          "board in this player)"
                                                        : ""));
  }
}


}  // namespace kelmo::worldtools
