#include "display/text_screen.h"
#include "input/input.h"
#include "screens/screens.h"
#include "screens/sidebar.h"
#include "shell/shell.h"

namespace kelmo {
namespace {

struct PromptShape {
  AppStateValue state;
  const char* text;
  int32_t row;
  AppStateValue onYes;
  AppStateValue onNo;
  AppStateValue onEscape;
};

// One line over a sidebar row of the screen beneath, then wait for Y, N or Escape.
// Y acts while held; N and Escape act once, on release.
void RunPrompt(const PromptShape& p) {
  DrawString(kSidebarColumn, p.row, p.text, 27);
  gShell.PreviousState = p.state;
  while (gShell.AppState == p.state) {
    IdleForInput();
    PresentFrame();
    PollKeyboard();
    if (KeyHeld(KeyY)) {
      gShell.AppState = p.onYes;
      MarkKeyUsed(KeyY);
    }
    if (KeyPressed(KeyN)) gShell.AppState = p.onNo;
    if (KeyPressed(KeyEscape)) gShell.AppState = p.onEscape;
  }
}

}  // namespace

void QuitPrompt() {
  RunPrompt({StateQuitPrompt, "  Quit y/n:         ", 7, StateStop, StateTitle, StateTitle});
}

void ExitGamePrompt() {
  RunPrompt({StateExitGamePrompt, "  Exit game: y/n    ", 5, StateTitle, StateGame, StateGame});
}

}  // namespace kelmo
