// The board list (B) with the settings of each board, and the world settings (I).
#pragma once

namespace kelmo::editor {

void ShowBoardList();
void EditBoardSettings(int board);
void EditWorldSettings();

}  // namespace kelmo::editor
