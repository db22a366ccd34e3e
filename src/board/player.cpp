/*
 * Carries out the player's turn: the sampled key becomes a step or, with shift, a shot, and the
 * touch kind of the tile ahead decides what a step does. PlayerTick takes LastKey and ShiftHeld
 * from gSimulation, so GameTick has to read the keys before it runs the stats. Results go to the
 * world's counters and keys, the tiles and stats of the board, and the sidebar. Steps and edge
 * crossings move stat slot 0, whichever slot was ticked, and the tile a stat covers is kept in its
 * under fields until it leaves.
 */
#include "board/board_view.h"
#include "board/simulation.h"
#include "display/text_screen.h"
#include "input/input.h"
#include "object/object.h"
#include "world/world.h"

namespace kelmo {
namespace {

constexpr Tile kPlayerTile{Player, 31};
constexpr Tile kClearedTile{Empty, 15};

struct Step {
  int16_t dx = 0;
  int16_t dy = 0;
};

// Rows grow downwards, so up is -1. Any other key, including 0 for no key, returns false and ends
// the turn in PlayerTick.
bool StepForKey(int key, Step& step) {
  switch (key) {
    case KeyUp: step = {0, -1}; return true;
    case KeyDown: step = {0, 1}; return true;
    case KeyLeft: step = {-1, 0}; return true;
    case KeyRight: step = {1, 0}; return true;
    default: return false;
  }
}

void DrawIfInPlay(int16_t board, int x, int y, bool titleMode) {
  if (InPlayArea(x, y)) DrawTile(board, static_cast<int16_t>(x), static_cast<int16_t>(y), titleMode);
}

// Moves the board's player (slot 0) to (tx, ty), leaving its under tile behind.
void StepPlayer(int16_t board, int tx, int ty, Tile under, bool titleMode) {
  Board& b = gWorld.Boards[board];
  Stat& p = b.Stats[0];
  const int oldX = p.X;
  const int oldY = p.Y;
  // This has to come before the under fields are overwritten, as they still hold the tile the
  // player stood on. A player outside the playing area covers nothing that could be put back.
  if (InPlayArea(oldX, oldY)) b.Tiles[oldY][oldX] = Tile{p.UnderElement, p.UnderColour};
  p.X = static_cast<int16_t>(tx);
  p.Y = static_cast<int16_t>(ty);
  p.UnderElement = under.Element;
  p.UnderColour = under.Colour;
  b.Tiles[ty][tx] = kPlayerTile;
  DrawIfInPlay(board, oldX, oldY, titleMode);
  DrawIfInPlay(board, tx, ty, titleMode);
}

// Walking onto the border ring: the player enters the neighbouring board, if there is one
// and its entry cell lets it in. An exit naming no board of the world is no exit.
void CrossEdge(int16_t board, Step step) {
  const Board& from = gWorld.Boards[board];
  const Stat& p = from.Stats[0];
  int16_t exit = 0;
  int ex = p.X;
  int ey = p.Y;
  // The coordinate along the edge is kept and the other jumps to the opposite side: leaving east
  // from row 12 enters the next board at column 1, row 12.
  if (step.dx == 1) {
    exit = from.Info.ExitEast;
    ex = 1;
  } else if (step.dx == -1) {
    exit = from.Info.ExitWest;
    ex = kBoardWidth;
  } else if (step.dy == 1) {
    exit = from.Info.ExitSouth;
    ey = 1;
  } else {
    exit = from.Info.ExitNorth;
    ey = kBoardHeight;
  }
  if (!IsBoardIndex(exit) || !InPlayArea(ex, ey)) return;
  Board& to = gWorld.Boards[exit];
  const Tile entry = to.Tiles[ey][ex];
  Tile under{};
  switch (ElementOf(entry.Element).touch) {
    case Touch::Walk: under = entry; break;
    // Entering through forest clears it: the player will leave an empty cell behind, in the
    // forest's colour.
    case Touch::Forest: under = Tile{Empty, entry.Colour}; break;
    default:
      // A cell that already shows the player lets him in too, and that board's tiles and stat then
      // stay as they are.
      if (entry.Element != Player) return;
      break;
  }
  if (entry.Element != Player) {
    Stat& q = to.Stats[0];
    // The board entered has a player stat of its own, perhaps still standing where he last left
    // that board. Its covered tile goes back first, or a second player tile would remain there.
    if (InPlayArea(q.X, q.Y)) to.Tiles[q.Y][q.X] = Tile{q.UnderElement, q.UnderColour};
    q.X = static_cast<int16_t>(ex);
    q.Y = static_cast<int16_t>(ey);
    q.UnderElement = under.Element;
    q.UnderColour = under.Colour;
    to.Tiles[ey][ex] = kPlayerTile;
  }
  // GameTick looks up the current board for each slot, so the slots after this one already act on
  // the new board in the same tick.
  gWorld.CurrentBoard = exit;
  DrawBoard(exit, false);
}

void Shoot(int16_t board, int px, int py, Step step, bool titleMode) {
  if (gWorld.Ammo < 1) return;
  Board& b = gWorld.Boards[board];
  const int tx = px + step.dx;
  const int ty = py + step.dy;
  // With every slot below 150 in use the shot is not fired: no stat is overwritten.
  const int16_t slot = FindFreeStat(board);
  // Ammo is spent only when a bullet really starts, so firing straight at a wall costs nothing.
  if (InPlayArea(tx, ty) && b.Tiles[ty][tx].Element == Empty && slot < kCreatableSlots) {
    --gWorld.Ammo;
    Stat bullet{};
    bullet.Active = true;
    bullet.UnderElement = Empty;
    bullet.UnderColour = b.Tiles[ty][tx].Colour;
    bullet.X = static_cast<int16_t>(tx);
    bullet.Y = static_cast<int16_t>(ty);
    bullet.StepX = step.dx;
    bullet.StepY = step.dy;
    // With a cycle of 1 the bullet acts every tick, starting with this one if its slot comes after
    // the player's.
    bullet.Cycle = 1;
    b.Stats[slot] = bullet;
    b.Tiles[ty][tx] = Tile{Bullet, 15};
    DrawTile(board, static_cast<int16_t>(tx), static_cast<int16_t>(ty), titleMode);
  }
  DrawCounter(kAmmoRow, gWorld.Ammo);
}

// Walks into the pushable tile T at (tx, ty) when the row beyond gives way.
void PushAndStep(int16_t board, int px, int py, Step step, int tx, int ty, Tile t,
                 bool titleMode) {
  // The push has already moved the tile on by the time the player steps, so its colour comes from
  // the copy in t.
  if (PushAhead(board, static_cast<int16_t>(px), static_cast<int16_t>(py), step.dx, step.dy)) {
    StepPlayer(board, tx, ty, Tile{Empty, t.Colour}, titleMode);
  }
}

}  // namespace

int16_t FindFreeStat(int16_t board) {
  if (!IsBoardIndex(board)) return kCreatableSlots;
  const auto& stats = gWorld.Boards[board].Stats;
  for (int16_t slot = 0; slot < kCreatableSlots; ++slot) {
    // Unlike FindTimerSlot, this passes over active timers, so a shot does not cut a message
    // short.
    if (!stats[slot].Active) return slot;
  }
  return kCreatableSlots;
}

void PlayerTick(int16_t board, int16_t slot, bool titleMode) {
  if (!IsBoardIndex(board) || slot < 0 || slot >= kStatSlots) return;
  Board& b = gWorld.Boards[board];
  const int px = b.Stats[slot].X;
  const int py = b.Stats[slot].Y;
  if (!InPlayArea(px, py)) return;
  Step step;
  if (!StepForKey(gSimulation.LastKey, step)) return;
  // With shift held the direction only aims, and the turn ends without a step even if no shot
  // could be fired.
  if (gSimulation.ShiftHeld) {
    Shoot(board, px, py, step, titleMode);
    return;
  }
  const int tx = px + step.dx;
  const int ty = py + step.dy;
  // Beyond the playing area lies the board edge, whatever the border ring holds.
  const Tile t = InPlayArea(tx, ty) ? b.Tiles[ty][tx] : Tile{BoardEdge, 0};
  switch (ElementOf(t.Element).touch) {
    case Touch::Walk:
      StepPlayer(board, tx, ty, t, titleMode);
      break;
    case Touch::Edge:
      CrossEdge(board, step);
      break;
    case Touch::Ammo:
      gWorld.Ammo = SaturatingAdd(gWorld.Ammo, 5);
      // The cleared tile becomes what lies under the player, so the item is gone once he steps
      // off. The other pickups and opened doors work the same way.
      StepPlayer(board, tx, ty, kClearedTile, titleMode);
      DrawCounter(kAmmoRow, gWorld.Ammo);
      break;
    case Touch::Torch:
      gWorld.Torches = SaturatingAdd(gWorld.Torches, 1);
      StepPlayer(board, tx, ty, kClearedTile, titleMode);
      DrawCounter(kTorchesRow, gWorld.Torches);
      ShowFlashMessage("Torch - Used for lighting in the underground", board);
      break;
    case Touch::Gem:
      gWorld.Gems = SaturatingAdd(gWorld.Gems, 1);
      gWorld.Score = SaturatingAdd(gWorld.Score, 10);
      gWorld.Health = SaturatingAdd(gWorld.Health, 1);
      StepPlayer(board, tx, ty, kClearedTile, titleMode);
      DrawCounter(kHealthRow, gWorld.Health);
      DrawCounter(kGemsRow, gWorld.Gems);
      DrawCounter(kScoreRow, gWorld.Score);
      break;
    case Touch::Key: {
      // Colour 0 and 8 name no key: such a key cannot be taken and blocks.
      const int k = KeyOfKeyTile(t.Colour);
      // One key of each colour can be held, so a second one stays on the board and blocks.
      if (k == 0 || gWorld.Keys[k]) break;
      gWorld.Keys[k] = true;
      DrawKeyCell(k, true);
      StepPlayer(board, tx, ty, kClearedTile, titleMode);
      break;
    }
    case Touch::Door: {
      // A door on a black background names no key and stays shut.
      const int k = KeyOfDoorTile(t.Colour);
      // Opening uses up the key. A door of colour 31 gives (31 & 112) / 16 = 1, which matches a
      // key of colour 9, since 9 & 7 = 1.
      if (k == 0 || !gWorld.Keys[k]) break;
      gWorld.Keys[k] = false;
      DrawKeyCell(k, false);
      StepPlayer(board, tx, ty, kClearedTile, titleMode);
      break;
    }
    case Touch::Bomb: {
      const int16_t s = FindStatAt(board, tx, ty);
      if (s < 0) break;
      // The first touch only sets P1 to 9 and the player stays where he is; while P1 is not 0, a
      // touch pushes the tile instead.
      if (b.Stats[s].P1 == 0) {
        b.Stats[s].P1 = 9;
      } else {
        PushAndStep(board, px, py, step, tx, ty, t, titleMode);
      }
      break;
    }
    case Touch::Forest:
      StepPlayer(board, tx, ty, kClearedTile, titleMode);
      break;
    case Touch::Push:
      PushAndStep(board, px, py, step, tx, ty, t, titleMode);
      break;
    case Touch::Object: {
      const int16_t s = FindStatAt(board, tx, ty);
      // The player stays put and the object is sent a label instead, but only while its P2 is 0.
      // Slot 0 is excluded because it is the player's own stat.
      if (s > 0 && b.Stats[s].P2 == 0) SendLabel(board, s, "touch");
      break;
    }
    case Touch::Block:
      break;
  }
}

}  // namespace kelmo
