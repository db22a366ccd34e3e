// The program's messages on standard error.
#pragma once
#include <string>

namespace kelmo {

// Prints "kelmo: " and `text` on standard error, with the control characters of names and
// of lines it quotes from files shown as '?', so that none reaches the terminal.
void PrintMessage(const std::string& text);

}  // namespace kelmo
