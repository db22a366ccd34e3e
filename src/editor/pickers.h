// The editor's dialogs: the element palette, the colour and character pickers, yes-or-no
// questions, a line of text, and the help screen.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace kelmo::editor {

// Each returns false when Escape closed it with nothing chosen.
bool PickElement(uint8_t& element);
bool PickColour(uint8_t& colour);
bool PickCharacter(uint8_t& character);
// Asks on the bottom row; true for Y.
bool AskYesNo(std::string_view question);
// Edits `text` on the bottom row (at most `longest` characters); false on Escape.
bool AskText(std::string_view prompt, std::string& text, size_t longest);
// Every key and mouse action of the editor's key table.
void ShowHelp();

}  // namespace kelmo::editor
