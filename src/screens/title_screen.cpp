/*
 * Runs the title screen, where the loaded world moves beside the command list. TitleScreen draws
 * everything on entry unless it returns from the quit prompt, then loops over yielding, keys,
 * reload polling and steps until a key puts another state in gShell.AppState. Up and Down change
 * gWorld.CurrentBoard, which a game entered from here sets to the start board again.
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

constexpr bool kTitleMode = true;

void DrawTitleSidebar() {
  DrawBanner();
  for (int32_t row : {4, 5, 6, 8, 10, 11, 12, 16, 20, 23, 24, 25}) DrawBlankRow(row);
  DrawString(kSidebarColumn, 7, "  Pick a command:   ", 27);
  DrawCommand(9, " W ", 48, " World:        ", 30);
  DrawCommand(13, " P ", 48, " Play          ", 31);
  DrawCommand(14, " R ", 112, " Restore       ", 30);
  DrawCommand(15, " Q ", 48, " Quit          ", 30);
  DrawCommand(17, " A ", 48, " About Kelmo   ", 31);
  DrawCommand(18, " H ", 112, " High Scores   ", 30);
  DrawCommand(19, " E ", 48, " Board Editor  ", 30);
  DrawCommand(21, " C ", 48, " Configuration ", 31);
  DrawCommand(22, " S ", 112, " Game Speed    ", 30);
}

// Shows the board just browsed to. It is drawn as in play, the player visible, until
// the steps redraw the cells they change.
void ShowBrowsedBoard(uint8_t key) {
  if (!WorldLoaded()) return;
  DrawBoard(gWorld.CurrentBoard, false);
  PresentFrame();
  // KeyHeld stays true while the key is down; without this wait one press would run through
  // several boards.
  WaitKeyRelease(key);
}

}  // namespace

void RedrawTitleScreen() {
  ClearScreen();
  DrawTitleSidebar();
  DrawString(1, 1, gShell.LoadResultText, 15);
  if (WorldLoaded()) DrawBoard(gWorld.CurrentBoard, kTitleMode);
}

void TitleScreen() {
  // Back from the quit prompt only row 7 is repaired, so the board shown stays the one stepped.
  if (gShell.PreviousState != StateQuitPrompt) gWorld.CurrentBoard = 1;
  if (gShell.PreviousState == StateQuitPrompt) {
    DrawString(kSidebarColumn, 7, "  Pick a command:   ", 27);
  } else {
    RedrawTitleScreen();
  }
  gShell.PreviousState = StateTitle;

  while (gShell.AppState == StateTitle) {
    YieldToSystem();
    PollKeyboard();
    if (KeyPressed(KeyEscape)) gShell.AppState = StateQuitPrompt;
    if (KeyPressed(KeyW)) gShell.AppState = StateSelector;
    if (KeyPressed(KeyQ)) gShell.AppState = StateQuitPrompt;
    if (KeyPressed(KeyP)) gShell.AppState = StateGame;
    // Browsing stops at both ends: with a BoardCount of 3, Up goes from 1 to 2 to 3 and no
    // further.
    if (KeyHeld(KeyUp) && gWorld.CurrentBoard < gWorld.BoardCount) {
      ++gWorld.CurrentBoard;
      ShowBrowsedBoard(KeyUp);
    }
    if (KeyHeld(KeyDown) && gWorld.CurrentBoard > 1) {
      --gWorld.CurrentBoard;
      ShowBrowsedBoard(KeyDown);
    }
    PollWorldReload();
    if (StepDue()) {
      DrawNote(kTitleMode);
      PresentFrame();
      // The tick comes after the frame, the reverse of the game screen's order. Without a world it
      // is skipped, but notes still show.
      if (WorldLoaded()) GameTick(kTitleMode);
    }
  }
}

}  // namespace kelmo
