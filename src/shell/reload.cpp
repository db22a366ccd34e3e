/*
 * Swaps a new world into the running program. PollWorldReload asks the host through gReload.Poll
 * and hands a world's bytes to ReloadWorld, or an error text to ShowReloadFailure. ReloadWorld
 * sets the running world aside and loads into an empty one, then either puts the old world back or
 * carries over the board and, if asked, the player's cell and counters. A failure stays in
 * gReload.failure and is shown again on polls without news until a load succeeds.
 */
#include "shell/reload.h"

#include <utility>

#include "board/simulation.h"
#include "screens/screens.h"
#include "shell/shell.h"
#include "world/loader.h"
#include "world/world.h"

namespace kelmo {

ReloadState gReload;

namespace {

constexpr std::string_view kOldWorldNote = " (old world running)";
constexpr size_t kFlashRoom = 55;  // the characters a flash message shows

// True while a flash message counts down on the board.
bool FlashShowing(int16_t board) {
  const Board& b = gWorld.Boards[board];
  // A flash needs both a MessageTimer tile in corner cell (0, 0) and an active stat on it; with
  // either missing, ShowFailureAgain starts the message anew.
  if (b.Tiles[0][0].Element != MessageTimer) return false;
  for (const Stat& s : b.Stats) {
    if (s.Active && s.X == 0 && s.Y == 0) return true;
  }
  return false;
}

void ShowFailureAgain() {
  const int16_t board = gWorld.CurrentBoard;
  if (!gReload.failure.empty() && IsBoardIndex(board) && !FlashShowing(board)) ShowFlashMessage(gReload.failure, board);
}

}  // namespace

void PollWorldReload() {
  if (gReload.Poll == nullptr) return;
  const ReloadNews news = gReload.Poll();
  switch (news.kind) {
    case ReloadNews::Kind::None: ShowFailureAgain(); break;
    case ReloadNews::Kind::World:
      if (const int16_t code = ReloadWorld(news.world); code != kLoadOk) {
        ShowReloadFailure("The new world cannot be loaded");
        if (gReload.Refused != nullptr) gReload.Refused(code);
      } else {
        gReload.failure.clear();
      }
      break;
    case ReloadNews::Kind::Failed: ShowReloadFailure(news.text); break;
  }
}

bool MovePlayerTo(int16_t board, int x, int y) {
  if (!IsBoardIndex(board) || !InPlayArea(x, y)) return false;
  Board& b = gWorld.Boards[board];
  Stat& player = b.Stats[0];
  if (!InPlayArea(player.X, player.Y) || b.Tiles[player.Y][player.X].Element != Player) return false;
  if (player.X == x && player.Y == y) return true;
  const Tile target = b.Tiles[y][x];
  if (target.Element != Empty) return false;
  b.Tiles[y][x] = b.Tiles[player.Y][player.X];
  // The old cell gets back what lay under the player. This has to come before the two Under fields
  // are overwritten with the new cell's contents.
  b.Tiles[player.Y][player.X] = Tile{player.UnderElement, player.UnderColour};
  player.UnderElement = target.Element;
  player.UnderColour = target.Colour;
  player.X = static_cast<int16_t>(x);
  player.Y = static_cast<int16_t>(y);
  return true;
}

int16_t ReloadWorld(const std::vector<uint8_t>& world) {
  World previous = std::move(gWorld);
  const std::string previousResult = gShell.LoadResultText;
  gWorld = World{};
  const int16_t code = LoadWorldBytes(world.data(), world.size());
  gShell.LoadResultText = LoadResultTextOf(code);
  if (code != kLoadOk) {
    // WorldLoaded judges by LoadResultText, so the old text has to go back together with the old
    // world.
    gWorld = std::move(previous);
    gShell.LoadResultText = previousResult;
    return code;
  }
  const int16_t board = previous.CurrentBoard;
  const bool inGame = gShell.AppState == StateGame;
  const int16_t first = inGame ? static_cast<int16_t>(gWorld.StartBoard + 1) : 1;
  gWorld.CurrentBoard = IsBoardIndex(board) ? board : first;
  if (inGame && gReload.keepPlace && gWorld.CurrentBoard == board && static_cast<size_t>(board) < previous.Boards.size()) {
    const Stat& player = previous.Boards[board].Stats[0];
    // The result is not checked: when the cell is taken, the player stays where the new world puts
    // it and the counters still carry over.
    MovePlayerTo(board, player.X, player.Y);
    gWorld.Ammo = previous.Ammo;
    gWorld.Gems = previous.Gems;
    gWorld.Health = previous.Health;
    gWorld.Score = previous.Score;
    gWorld.Torches = previous.Torches;
    gWorld.Keys = previous.Keys;
  }
  if (inGame) {
    RedrawGameScreen();
  } else {
    RedrawTitleScreen();
  }
  return kLoadOk;
}

void ShowReloadFailure(const std::string& text) {
  // The note takes 20 of the 55 characters and leaves 35; a longer text is cut to 33 plus two
  // dots.
  const size_t room = kFlashRoom - kOldWorldNote.size();
  gReload.failure = (text.size() <= room ? text : text.substr(0, room - 2) + "..") + std::string(kOldWorldNote);
  if (IsBoardIndex(gWorld.CurrentBoard)) ShowFlashMessage(gReload.failure, gWorld.CurrentBoard);
}

}  // namespace kelmo
