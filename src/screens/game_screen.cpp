/*
 * Plays the world on its current board until another screen is asked for. GameScreen draws the
 * sidebar, board and counters once, then loops: yield, read the keys, poll for a reloaded world
 * and, when StepDue says so, run one GameTick and present the frame. On entry gShell.PreviousState
 * decides whether play starts on the start board or goes on; a new value in gShell.AppState ends
 * the loop.
 */
#include "board/board_view.h"
#include "board/simulation.h"
#include "display/text_screen.h"
#include "input/input.h"
#include "screens/screens.h"
#include "screens/sidebar.h"
#include "shell/reload.h"
#include "shell/shell.h"
#include "world/world.h"

namespace kelmo {
namespace {

constexpr bool kPlayMode = false;

void DrawGameSidebar() {
  DrawBanner();
  for (int32_t row : {4, 5, 6, 13, 17, 21, 24, 25}) DrawBlankRow(row);
  DrawString(kSidebarColumn, 7, "     Health:        ", kSidebarAttr);
  DrawString(kSidebarColumn, 8, "       Ammo:        ", kSidebarAttr);
  DrawString(kSidebarColumn, 9, "    Torches:        ", kSidebarAttr);
  DrawString(kSidebarColumn, 10, "       Gems:        ", kSidebarAttr);
  DrawString(kSidebarColumn, 11, "      Score:        ", kSidebarAttr);
  DrawString(kSidebarColumn, kKeysRow, "       Keys:        ", kSidebarAttr);
  DrawCommand(14, " T ", 48, " Light Torch   ", 30);
  DrawCommand(15, " B ", 112, " Toggle Sound  ", 30);
  DrawCommand(16, " P ", 48, " Pause         ", 30);
  DrawCommand(18, " S ", 48, " Save          ", 30);
  DrawCommand(19, " H ", 112, " Help          ", 30);
  DrawCommand(20, " Q ", 48, " Quit          ", 30);
  DrawCommand(22, " \x18\x19\x1a\x1b ", 48, "  Move      ", 30);
  DrawCommand(23, " Space ", 112, " Fire      ", 30);
}

void DrawCounters() {
  DrawCounter(7, gWorld.Health);
  DrawCounter(8, gWorld.Ammo);
  DrawCounter(9, gWorld.Torches);
  DrawCounter(10, gWorld.Gems);
  DrawCounter(11, gWorld.Score);
  // Keys held on entry, for example from a saved game, drawn as picking them up draws them.
  for (int k = 1; k <= 7; ++k) {
    if (gWorld.Keys[k]) DrawKeyCell(k, true);
  }
}

}  // namespace

void RedrawGameScreen() {
  ClearScreen();
  DrawGameSidebar();
  DrawBoard(gWorld.CurrentBoard, kPlayMode);
  DrawCounters();
}

void GameScreen() {
  // Back from the exit-game prompt play goes on where it was; a new game starts on the start board.
  if (gShell.PreviousState == StateTitle) {
    // StartBoard counts from 0 and CurrentBoard from 1, so a StartBoard of 0 opens board 1.
    gWorld.CurrentBoard = static_cast<int16_t>(gWorld.StartBoard + 1);
    ClearScreen();
    DrawGameSidebar();
  }
  // Row 5 is where ExitGamePrompt wrote its line; the rest of the sidebar is still on the screen.
  if (gShell.PreviousState == StateExitGamePrompt) DrawBlankRow(5);
  // PreviousState is set before leaving so that TitleScreen does not take this for a return from
  // the quit prompt and draws itself in full.
  if (!WorldLoaded()) {
    gShell.PreviousState = StateGame;
    gShell.AppState = StateTitle;
    return;
  }
  DrawBoard(gWorld.CurrentBoard, kPlayMode);
  DrawCounters();
  gShell.PreviousState = StateGame;
  ForgetTaps();  // keys pressed on another screen do not move the player

  while (gShell.AppState == StateGame) {
    YieldToSystem();
    PollKeyboard();
    if (KeyPressed(KeyEscape)) gShell.AppState = StateTitle;
    if (KeyPressed(KeyQ)) gShell.AppState = StateExitGamePrompt;
    if (KeyHeld(KeyF12)) {
      DrawBoard(gWorld.CurrentBoard, kPlayMode);
      WaitKeyRelease(KeyF12);
    }
    PollWorldReload();
    if (StepDue()) {
      GameTick(kPlayMode);
      // The note is drawn after the tick so that it lies over what the tick may have put on that
      // row.
      DrawNote(kPlayMode);
      PresentFrame();
    }
  }
}

}  // namespace kelmo
