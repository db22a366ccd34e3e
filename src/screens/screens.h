// The screen routines run by the state loop, one per AppState value.
#pragma once

namespace kelmo {

void TitleScreen();
void FileSelector();
void QuitPrompt();
void GameScreen();
void ExitGamePrompt();

}  // namespace kelmo
