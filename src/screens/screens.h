// The screen routines run by the state loop, one per AppState value.
#pragma once

namespace kelmo {

void TitleScreen();
void FileSelector();
void QuitPrompt();
void GameScreen();
void ExitGamePrompt();

// The whole title or game screen drawn afresh for the world now loaded, as on entry.
void RedrawTitleScreen();
void RedrawGameScreen();

}  // namespace kelmo
