/*
 * Starts the program, runs one screen at a time and ends it. Form_Load brings up input and
 * display, opens the world named at start and enters RunStateLoop, which calls the routine for
 * gShell.AppState until that state is no longer positive. The screens call back here:
 * YieldToSystem takes window events, StepDue paces the simulation and DrawNote shows short
 * messages. The end comes as a thrown ApplicationEnded, so a yield that meets a mouse press or a
 * close event does not return to its caller.
 */
#include "shell/shell.h"

#include <string_view>
#include <utility>

#include "board/random.h"
#include "board/simulation.h"
#include "display/display.h"
#include "display/text_screen.h"
#include "input/input.h"
#include "object/object.h"
#include "platform/cp437.h"
#include "platform/host.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "screens/screens.h"
#include "shell/reload.h"
#include "world/listing.h"
#include "world/loader.h"
#include "world/world.h"

namespace kelmo {

ShellState gShell;

void Form_Load() {
  if (InitInput() < 0) {
    gShell.Failed = StartFailure::Input;
    throw ApplicationEnded{};
  }
  if (StartDisplay() < 0) {
    // InputReady is not set yet, so Form_Unload would leave input running; it is shut down here
    // instead.
    ShutdownInput();
    gShell.Failed = StartFailure::Display;
    throw ApplicationEnded{};
  }
  gShell.DisplayReady = true;
  gShell.InputReady = true;
  // A yield can end the program through Form_Unload, so both ready flags are set before this first
  // one.
  YieldToSystem();
  SeedRandom(gShell.haveSeed ? gShell.seed : TimeOfDaySeed(ThePlatform().SecondsSinceMidnight()));
  if (!gShell.StartWorldPath.empty()) OpenWorld(gShell.StartWorldPath);
  // The start board counts from 0 and board indexes from 1, so 2 means board 3. The -1 set below
  // makes RunStateLoop open the title.
  if (gShell.StartBoard >= 0 && WorldLoaded() && IsBoardIndex(gShell.StartBoard + 1)) {
    gWorld.StartBoard = gShell.StartBoard;
    if (gShell.StartX > 0) MovePlayerTo(static_cast<int16_t>(gShell.StartBoard + 1), gShell.StartX, gShell.StartY);
  } else {
    gShell.StartBoard = -1;
  }
  RunStateLoop();
}

void Form_MouseDown() { Form_Unload(); }

void Form_Unload() {
  if (gShell.DisplayReady) {
    // Cleared before the stop, so that a second call does not stop the display again.
    gShell.DisplayReady = false;
    StopDisplay();
  }
  if (gShell.InputReady) {
    gShell.InputReady = false;
    ShutdownInput();
  }
  throw ApplicationEnded{};
}

void RunStateLoop() {
  gShell.NextStepTime = ThePlatform().TickCount();
  // Naming the title as the previous state makes GameScreen go to the start board.
  gShell.PreviousState = gShell.StartBoard >= 0 ? StateTitle : StateStop;
  gShell.AppState = gShell.StartBoard >= 0 ? StateGame : StateTitle;
  while (gShell.AppState > 0) {
    // The next screen draws at once: a step time named by the screen left does not hold it.
    ThePlatform().WakeAt(ThePlatform().TickCount());
    YieldToSystem();
    ForgetTapsOnScreenChange();
    switch (gShell.AppState) {
      case StateTitle: TitleScreen(); break;
      case StateSelector: FileSelector(); break;
      case StateQuitPrompt: QuitPrompt(); break;
      case StateGame: GameScreen(); break;
      case StateExitGamePrompt: ExitGamePrompt(); break;
      default: gShell.AppState = StateStop; break;
    }
  }
  YieldToSystem();
  Form_Unload();
}

void RunPlayTest(int16_t board, int x, int y) {
  gSimulation = {};
  gObject = {};
  // Nothing is loaded here, as the world is expected in gWorld already; without the success text
  // GameScreen could find no world and leave at once.
  gShell.LoadResultText = LoadResultTextOf(kLoadOk);
  gWorld.StartBoard = static_cast<int16_t>(board - 1);
  if (x > 0) MovePlayerTo(board, x, y);
  gShell.NextStepTime = ThePlatform().TickCount();
  gShell.PreviousState = StateTitle;
  gShell.AppState = StateGame;
  while (gShell.AppState == StateGame || gShell.AppState == StateExitGamePrompt) {
    ThePlatform().WakeAt(ThePlatform().TickCount());
    YieldToSystem();
    if (gShell.AppState == StateGame) GameScreen();
    else ExitGamePrompt();
  }
  gShell.AppState = StateStop;
}

void YieldToSystem() {
  if (gShell.AppState != gShell.ShownState) {
    gShell.ShownState = gShell.AppState;
    ThePlatform().ShowScreen(gShell.AppState);
  }
  const WindowEvent event = ThePlatform().Yield();
  if (std::string note = ThePlatform().TakeNote(); !note.empty()) ShowNote(note);
  switch (event) {
    case WindowEvent::MousePress: Form_MouseDown(); break;
    case WindowEvent::Close: Form_Unload(); break;
    case WindowEvent::None: break;
  }
}

void IdleUntil(int32_t tick) {
  ThePlatform().WakeAt(tick);
  YieldToSystem();
}

void IdleForInput() {
  // Longer than any backend waits in one yield: each wakes on input or its own limit.
  constexpr int32_t kInputWait = 1000;
  IdleUntil(static_cast<int32_t>(static_cast<uint32_t>(ThePlatform().TickCount()) + kInputWait));
}

void OpenWorld(const std::string& path) {
  std::string problem;
  const int16_t code = LoadWorld(path, &problem);
  gShell.LoadResultText = LoadResultTextOf(code);
  gShell.WorldPath = code == 0 ? path : "";
  if (code == 0) ThePlatform().ShowWorldName(WorldTitleName(path));
  else ThePlatform().Tell(problem);
}

std::string WorldTitleName(const std::string& path) {
  std::string name(FileNameOf(path));
  if (const size_t dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) name.resize(dot);
  std::string title;
  for (char c : Cp437FromUtf8(name)) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // Where char is signed, codes above 127 are negative; the test for c >= 0 keeps them from
    // becoming question marks.
    if ((c >= 0 && c < ' ') || c == 127) c = '?';
    title += Cp437ToUtf8(static_cast<uint8_t>(c));
  }
  return title;
}

void ShowNote(const std::string& text) {
  constexpr int32_t kNoteMilliseconds = 4000;
  gShell.Note = text;
  gShell.NoteUntil = static_cast<int32_t>(static_cast<uint32_t>(ThePlatform().TickCount()) + kNoteMilliseconds);
}

void DrawNote(bool titleMode) {
  constexpr int32_t kMessageRow = 25;
  constexpr size_t kRoom = 56;  // with a blank on each side, within the board's 60 columns
  constexpr uint8_t kNoteColour = 0x1F;  // white on blue, unlike the world's own messages
  const auto left = static_cast<int32_t>(static_cast<uint32_t>(gShell.NoteUntil) -
                                         static_cast<uint32_t>(ThePlatform().TickCount()));
  if (!gShell.Note.empty() && left > 0) {
    const std::string shown = " " + gShell.Note.substr(0, kRoom) + " ";
    // A note of 10 characters is 12 wide with its blanks and starts at column 24; the full 56 make
    // 58 and start at column 1.
    DrawString(30 - static_cast<int32_t>(shown.size()) / 2, kMessageRow, shown, kNoteColour);
    gShell.NoteOnScreen = true;
    return;
  }
  gShell.Note.clear();
  // The row is repaired once, when the note has run out, and not again at each later step.
  if (!std::exchange(gShell.NoteOnScreen, false)) return;
  if (WorldLoaded() && IsBoardIndex(gWorld.CurrentBoard)) {
    ClearMessageRow(gWorld.CurrentBoard, titleMode);
  } else {
    DrawString(1, kMessageRow, std::string(kBoardWidth, ' '), 0);
  }
}

bool StepDue() {
  const int32_t now = ThePlatform().TickCount();
  // The difference is taken modulo 2^32, so a tick count that passes the largest
  // signed value or wraps keeps the clock running at its usual pace.
  auto behind = [&] {
    return static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(gShell.NextStepTime));
  };
  // After a long gap the missed steps are dropped: the clock restarts at now, and the next step
  // falls due one tick later.
  if (behind() > ResyncThreshold) {
    PresentFrame();
    gShell.NextStepTime = now;
  }
  if (behind() <= 0) {
    // A NextStepTime of 1000 is not yet due at tick 1000 but is at 1001, hence the wake one past
    // it.
    ThePlatform().WakeAt(static_cast<int32_t>(static_cast<uint32_t>(gShell.NextStepTime) + 1));
    return false;
  }
  // Counting from the planned time, not from now, keeps a slightly late step from delaying those
  // after it.
  gShell.NextStepTime = static_cast<int32_t>(static_cast<uint32_t>(gShell.NextStepTime) + StepInterval);
  return true;
}

// This also sets gReload.Poll back to null, so a host that watches a source has to set it again.
void ResetModuleStates() {
  gShell = {};
  gInput = {};
  gDisplay = {};
  gTextScreen = {};
  gWorld = {};
  gListing = {};
  gSimulation = {};
  gObject = {};
  ResetLabelSearches();
  gReload = {};
  gKeyOptions = {};
}

// Judges by the text of the last load result: " 0" counts as loaded, while an empty text or
// another code does not.
bool WorldLoaded() {
  std::string_view t = gShell.LoadResultText;
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  return t == "0";
}

std::string LoadResultTextOf(int16_t code) { return (code >= 0 ? " " : "") + std::to_string(code); }

}  // namespace kelmo
