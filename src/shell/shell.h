// The application shell: start-up, the state loop, the step clock and shutdown.
#pragma once
#include <cstdint>
#include <string>

#include "platform/screen.h"

namespace kelmo {

inline constexpr int32_t StepInterval = kStepPeriodMs;
inline constexpr int32_t ResyncThreshold = 1000;

enum AppStateValue : int32_t {
  StateStop = 0,
  StateTitle = 1,
  StateSelector = 2,
  StateQuitPrompt = 3,
  StateGame = 4,
  StateExitGamePrompt = 5,
};

enum class StartFailure { None, Input, Display };

struct ShellState {
  AppStateValue AppState = StateStop;
  // The AppState the platform last heard of (-1: none yet).
  int32_t ShownState = -1;
  AppStateValue PreviousState = StateStop;
  int32_t NextStepTime = 0;
  std::string LoadResultText;
  bool DisplayReady = false;
  bool InputReady = false;
  // Folder searched for world files; the application's folder unless the user named another.
  std::string WorldSearchFolder;
  // A world file named on the command line, loaded before the title screen first shows.
  std::string StartWorldPath;
  // The file the world in play was loaded from ("" while none is): what the page shares.
  std::string WorldPath;
  // Replaces the time-of-day seed when set.
  bool haveSeed = false;
  double seed = 0;
  // A game started at once, without the title screen, on this board (numbered from 0 as
  // in the file; -1: none), with the player moved to (StartX, StartY) when StartX > 0.
  int16_t StartBoard = -1;
  int16_t StartX = 0;
  int16_t StartY = 0;
  // Why the last start-up ended the application before any screen ran.
  StartFailure Failed = StartFailure::None;
  // A note of the program's own on the message row (ShowNote), until the tick NoteUntil;
  // NoteOnScreen while the row shows it.
  std::string Note;
  int32_t NoteUntil = 0;
  bool NoteOnScreen = false;
};

extern ShellState gShell;

// Thrown by Form_Unload: the application has ended and nothing below it continues.
struct ApplicationEnded {};

// Shows `text` (the font's codes) on the message row for a few seconds, from the next step
// of the title or the game screen; the row then shows the board again.
void ShowNote(const std::string& text);
// The note on the message row while it lasts, and the board's row once it is over.
void DrawNote(bool titleMode);

void Form_Load();
void Form_MouseDown();
void Form_Unload();
void RunStateLoop();

// The editor's play-test: plays the world loaded into gWorld as a new game on board
// `board` (from 1), the player moved to (x, y) when x > 0 and that cell is empty, until
// the game is left (Escape, or Q and Y); then returns, the display as the game left it.
// A close request still ends the application.
void RunPlayTest(int16_t board, int x, int y);

// One pass of the window system's events; a mouse press or a close request ends the
// application. The platform hears of a screen change first.
void YieldToSystem();
// A yield of a screen that waits for a key: the platform may sleep until input arrives or
// its clock reaches `tick`.
void IdleUntil(int32_t tick);
// The same for a screen with nothing to do until a key comes.
void IdleForInput();

// Loads the world file at `path` into LoadResultText and names a loaded world in the
// window's title.
void OpenWorld(const std::string& path);
// The name the title shows for the world file at `path` (on Windows also one with backslashes):
// its file name without the extension, ASCII letters in capitals, as UTF-8 of the
// characters the font has ('?' for the others and for control characters).
std::string WorldTitleName(const std::string& path);

// The step clock: resynchronises after a long stay (presenting a frame) and reports
// whether a step is due, advancing NextStepTime by one step when it is.
bool StepDue();

// Every module's state as a fresh start has it, the engine's and that of the layers below
// (the world, the platform's key options); tests and benchmarks run the application many
// times in one process. The capture layer's is ResetCaptureStates (capture/snapshot.h).
void ResetModuleStates();

// A world is loaded exactly when LoadResultText trims to "0".
bool WorldLoaded();
// LoadWorld's result code as LoadResultText shows it: a blank before a code of 0 or more.
std::string LoadResultTextOf(int16_t code);

}  // namespace kelmo
