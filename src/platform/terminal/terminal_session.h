// The controlling terminal: its size, raw keyboard mode, the alternate screen with
// a hidden cursor, and putting both back on every way out (a normal end, exit(), an
// abort, an uncaught exception, or a signal that ends the program).
#pragma once
#include <string>
#include <string_view>

namespace kelmo {

struct TerminalSize {
  int columns = 0;
  int rows = 0;
};

// True when standard input and output are both a terminal that takes escape sequences.
bool TerminalIsUsable();
bool QueryTerminalSize(TerminalSize& size);

// Saves the terminal's settings and installs the handlers that restore them.
bool OpenTerminalSession(std::string& error);
// Keys arrive byte by byte, unechoed, without signals from Ctrl+C or Ctrl+Z.
bool EnterRawMode();
void LeaveRawMode();
// The alternate screen, cleared, with the cursor hidden and line wrap off.
void EnterAltScreen();
void LeaveAltScreen();
// Asks whether the terminal can report key presses, repeats and releases; one that
// can answers with a sequence the key decoder recognises.
void QueryKeyEvents();
// Turns those reports on for every key, until the alternate screen is left.
void EnableKeyEvents();
// Mouse reports (presses, releases, moves with a button held, the wheel) in xterm's SGR
// form, until turned off or the alternate screen is left.
void EnableMouseReports();
void DisableMouseReports();
// Undoes whatever of these is active; safe to call from a signal handler.
void RestoreTerminal();

void WriteTerminal(std::string_view bytes);
// Waits up to `timeoutMs` for input and returns what arrived (possibly nothing).
// `hangup` is set when the terminal has gone away.
std::string ReadTerminal(int timeoutMs, bool& hangup);
// True once after each change of the terminal's size.
bool TakeResized();

}  // namespace kelmo
