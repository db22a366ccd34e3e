// The program's text output on standard output and standard error, in UTF-8 wherever it
// goes: a Windows console is written through its wide-character calls, so that what it
// shows does not depend on its code page; a file, a pipe or a POSIX terminal gets the bytes.
#pragma once
#include <cstdio>
#include <string_view>

namespace kelmo {

// A Windows program of the window subsystem has no console of its own: when started from
// one with nothing redirected, its output goes to that console. Elsewhere does nothing.
void AttachParentConsole();

// Writes `text` (UTF-8) to `stream` (stdout or stderr); on Windows, with nowhere to write
// it (a program started from Explorer), shows it in a message box.
void WriteText(std::FILE* stream, std::string_view text);

}  // namespace kelmo
