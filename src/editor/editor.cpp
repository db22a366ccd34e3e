/*
 * Runs the editor: an event loop that turns keys and pointer events into changes of the document
 * in gEditor. Keys go through HandleKey to text entry or to Act, pointer events to HandlePointer,
 * and both change cells through ChangeBoard, which records each change in the history. A stroke is
 * one history step held open over many plots, so whatever must see a finished history calls
 * EndStroke first. Saving and play testing load the document into the engine and mark the engine's
 * copy stale. RunEditor sets up the state and the platform, and writes the recovery copy if the
 * application ends in the middle.
 */
#include "editor/editor.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "display/display.h"
#include "editor/board_edits.h"
#include "editor/editor_keys.h"
#include "editor/editor_screen.h"
#include "editor/editor_state.h"
#include "editor/palette.h"
#include "editor/pickers.h"
#include "editor/lists.h"
#include "editor/recovery.h"
#include "editor/stat_settings.h"
#include "editor/world_dialogs.h"
#include "input/input.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "shell/shell.h"

namespace kelmo::editor {

// Global so that the dialogs and the drawing share it, and so that the document outlives the
// exception that ends EditLoop and can still be written for recovery.
EditorState gEditor;

namespace {

constexpr int kJump = 10;
constexpr uint8_t kBackspace = 14;
constexpr size_t kLongestPath = 200;

StepPlace Here() { return {gEditor.board, gEditor.x, gEditor.y}; }

// Does nothing when no stroke is open, so callers need not check first.
void EndStroke() {
  if (!gEditor.stroke) return;
  gEditor.stroke = false;
  EndChange(gEditor.history);
}

// Runs `change` on the board on show as one step of the history (or as part of the stroke
// under way); a refusal is shown and changes nothing.
template <typename Change>
bool ChangeBoard(const char* what, Change change) {
  History& h = gEditor.history;
  BeginChange(h, what, Here());
  // The history has to be told before `change` runs, while the board still holds its old contents.
  WillChangeBoard(h, gEditor.doc.world, gEditor.board);
  const EditRefusal refusal = change(CurrentBoard());
  gEditor.engineStale = true;
  // Inside a stroke the step is neither closed nor cancelled here. EndStroke closes it, and a
  // refused cell does not take back the cells already drawn.
  if (!gEditor.stroke) {
    if (refusal.empty()) EndChange(h);
    else CancelChange(h, gEditor.doc.world);
  }
  if (!refusal.empty()) ShowMessage(refusal);
  return refusal.empty();
}

void PlotHere() {
  ChangeBoard("plot", [](BoardRecord& b) { return Plot(b, gEditor.x, gEditor.y, gEditor.brush); });
}

void StartStroke() {
  EndStroke();
  BeginChange(gEditor.history, "draw", Here());
  // Set before PlotHere, or ChangeBoard would close the step after the first cell.
  gEditor.stroke = true;
  gEditor.strokeX = gEditor.x;
  gEditor.strokeY = gEditor.y;
  PlotHere();
}

// Plots every cell of the line from the stroke's last cell to (x, y).
void StrokeTo(int x, int y) {
  // Steps along the line by an error term, so a fast drag leaves no gaps. From (1,1) to (4,2) dx
  // is 3, dy is -1 and the error starts at 2; the cells plotted are (2,1), (3,2) and (4,2). The
  // first cell is left out because the stroke has already plotted it.
  int cx = gEditor.strokeX, cy = gEditor.strokeY;
  const int dx = std::abs(x - cx), dy = -std::abs(y - cy), sx = cx < x ? 1 : -1, sy = cy < y ? 1 : -1;
  int error = dx + dy;
  while (cx != x || cy != y) {
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      cx += sx;
    }
    if (twice <= dx) {
      error += dx;
      cy += sy;
    }
    // PlotHere works at the cursor, so the cursor travels along the line.
    gEditor.x = cx;
    gEditor.y = cy;
    PlotHere();
  }
  gEditor.strokeX = x;
  gEditor.strokeY = y;
}

void MoveCursor(int dx, int dy, bool select) {
  EditorState& e = gEditor;
  // The anchor is set only by the move that starts a selection; later ones stretch the area from
  // it, and a move without select drops it.
  if (select && !e.selecting) {
    e.selecting = true;
    e.anchorX = e.x;
    e.anchorY = e.y;
  } else if (!select) {
    e.selecting = false;
  }
  const int x = std::clamp(e.x + dx, 1, kBoardWidth), y = std::clamp(e.y + dy, 1, kBoardHeight);
  if (e.mode == EditMode::Draw && e.stroke) {
    StrokeTo(x, y);
  } else {
    e.x = x;
    e.y = y;
  }
}

// The anchor may lie on any side of the cursor, so each edge is the smaller or larger of the two.
// Meaningful only while `selecting` is set.
Area Selection() {
  const EditorState& e = gEditor;
  return {std::min(e.x, e.anchorX), std::min(e.y, e.anchorY), std::max(e.x, e.anchorX), std::max(e.y, e.anchorY)};
}

void CopySelection(bool cut) {
  if (!gEditor.selecting) {
    ShowMessage("Select with Shift+arrows first");
    return;
  }
  const Area area = Selection();
  // The copy must come before the erase, which would leave nothing to copy. Only a cut goes into
  // the history.
  gEditor.clip = CopyArea(CurrentBoard(), area);
  if (cut)
    ChangeBoard("cut", [&](BoardRecord& b) {
      EraseArea(b, area);
      return EditRefusal{};
    });
  ShowMessage((cut ? "Cut " : "Copied ") + std::to_string(gEditor.clip.width) + "x" + std::to_string(gEditor.clip.height));
  gEditor.selecting = false;
}

void EraseHere() {
  if (gEditor.selecting) {
    const Area area = Selection();
    ChangeBoard("erase", [&](BoardRecord& b) {
      EraseArea(b, area);
      return EditRefusal{};
    });
    gEditor.selecting = false;
    return;
  }
  ChangeBoard("erase", [](BoardRecord& b) { return Erase(b, gEditor.x, gEditor.y); });
}

void UndoOrRedo(bool redo) {
  // An open stroke is closed first, so that undo takes it back as one whole step.
  EndStroke();
  StepPlace place;
  std::string what;
  const bool done = redo ? Redo(gEditor.history, gEditor.doc.world, place, what)
                         : Undo(gEditor.history, gEditor.doc.world, place, what);
  if (!done) {
    ShowMessage(redo ? "Nothing to redo" : gEditor.history.cut ? "Nothing to undo: older steps were dropped"
                                                                 : "Nothing to undo");
    return;
  }
  // The step's board number is held within the list as it now is, since CurrentBoard needs a board
  // that exists.
  gEditor.board = std::clamp(place.board, 0, static_cast<int>(gEditor.doc.world.Boards.size()) - 1);
  gEditor.x = place.x;
  gEditor.y = place.y;
  gEditor.selecting = false;
  gEditor.engineStale = true;
  ShowMessage((redo ? "Redone: " : "Undone: ") + what);
}

bool HasExtension(const std::string& path) {
  const size_t slash = path.find_last_of('/'), dot = path.find_last_of('.');
  return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

void Save() {
  EndStroke();
  Document& d = gEditor.doc;
  if (d.savePath.empty()) {
    std::string typed = "world.zzt";
    if (!AskText("Save as:", typed, kLongestPath) || typed.empty()) return;
    std::string name;  // the characters typed, as the file system names them
    // Typed characters are CP437 bytes and file names are UTF-8, so each is converted on its own.
    // "maze" then becomes "maze.zzt", while "maze.brd" keeps its ending and makes SavedBytes write
    // a lone board.
    for (const char c : typed) name += Cp437ToUtf8(static_cast<uint8_t>(c));
    if (!HasExtension(name)) name += ".zzt";
    // The name stays even if a later step fails, so the next save does not ask for it again.
    d.savePath = name;
  }
  // Asked until it is agreed to once, because the save goes to a different file from the one
  // opened.
  if (d.kind == DocumentKind::Source && !gEditor.confirmedSaveBeside) {
    if (!AskYesNo("Save the world as " + d.savePath + "? The source stays as it is")) return;
    gEditor.confirmedSaveBeside = true;
  }
  // The player's loader gets its say before the file is written, so a refused world does not
  // replace a good file on disk.
  const std::string problem = LoadIntoEngine(d.world);
  gEditor.engineStale = true;  // the check loaded the world into the engine
  if (!problem.empty()) {
    ShowMessage("Not saved: " + problem);
    return;
  }
  std::vector<uint8_t> bytes;
  // The load above has already tried DocumentBytes, but SavedBytes also throws when a board file
  // would hold more than one board.
  try {
    bytes = SavedBytes(d);
  } catch (const std::runtime_error& e) {
    ShowMessage(std::string("Not saved: ") + e.what());
    return;
  }
  if (const std::string error = WriteFileWhole(d.savePath, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
      !error.empty()) {
    ShowMessage("Not saved: " + error);
    return;
  }
  if (d.kind == DocumentKind::New) d.kind = DocumentKind::World;
  // The history is marked and the recovery copy dropped only after the write has succeeded; until
  // then that copy may be the only record of the changes.
  MarkSaved(gEditor.history);
  DropRecovery();
  ShowMessage("Saved " + Cp437FromUtf8(d.savePath));
}

// Keys pressed and clicks made while the game ran are not the editor's.
void ForgetInputOfThePlay() {
  ForgetStrokes();
  gEditor.strokes.clear();
  // The loop has no body because TakePointer removes an event each time, until none is left.
  for (PointerEvent p; ThePlatform().TakePointer(p);) {
  }
}

void PlayTest() {
  EndStroke();
  // Plays the document as it stands in memory, so unsaved changes are included and no file is
  // written.
  const std::string problem = LoadIntoEngine(gEditor.doc.world);
  gEditor.engineStale = true;
  if (!problem.empty()) {
    ShowMessage("Cannot play: " + problem);
    return;
  }
  RunPlayTest(static_cast<int16_t>(gEditor.board + 1), gEditor.x, gEditor.y);
  ForgetInputOfThePlay();
}

void Leave() {
  EditorState& e = gEditor;
  EndStroke();
  // Steps back one level at a time: a selection is dropped first, then text mode ends, and only
  // then does the editor close. With unsaved changes it asks first, and the recovery copy is
  // written before the loop is told to stop.
  if (e.selecting) {
    e.selecting = false;
  } else if (e.mode != EditMode::Plot) {
    e.mode = EditMode::Plot;
  } else if (AtSaved(e.history) || AskYesNo("Leave without saving? The changes stay in " + RecoveryPath(e.doc))) {
    KeepRecovery(ThePlatform().TickCount(), true);
    e.leave = true;
  }
}

void PickElementForBrush() {
  // The picker works on a copy, so backing out of it leaves the brush alone.
  uint8_t element = gEditor.brush.element;
  if (!PickElement(element)) return;
  gEditor.brush.element = element;
  // A text element shows the brush's character as text, and the codes below space are symbols
  // rather than letters; the brush's starting character 2 would become 'A'.
  if (IsTextElement(element) && gEditor.brush.character < ' ') gEditor.brush.character = 'A';
}

void EditCell() {
  if (EditStatAtCursor()) return;
  if (CurrentBoard().At(gEditor.x, gEditor.y).Element == Empty) PickElementForBrush();
  else ShowMessage("This cell has no stat: Space plots the brush, G takes the cell into it");
}

void TypeText(const KeyStroke& key) {
  EditorState& e = gEditor;
  if (key.code == KeyEnter) {
    // Enter returns to the column where text entry began, not to the board's edge: text started in
    // column 12 goes on in column 12 of the next row.
    e.x = e.textColumn;
    e.y = std::min(e.y + 1, kBoardHeight);
  } else if (key.code == kBackspace) {
    // The cursor moves first, so the cell to its left is the one erased; in column 1 it stays and
    // erases the cell it is on.
    e.x = std::max(e.x - 1, 1);
    ChangeBoard("erase", [](BoardRecord& b) { return Erase(b, gEditor.x, gEditor.y); });
  } else if (key.typed != 0) {
    // The cursor advances only when the character was placed. In the last column it stays, and the
    // next character goes on the same cell.
    if (ChangeBoard("text", [&](BoardRecord& b) {
          return PlaceText(b, e.x, e.y, static_cast<uint8_t>(key.typed), e.brush);
        }))
      e.x = std::min(e.x + 1, kBoardWidth);
  }
}

void PlaceCursorOnPlayer() {
  const BoardRecord& board = CurrentBoard();
  // Slot 0 is the player's stat. If an opened file puts it off the board, the cursor stays where
  // it was.
  if (!board.Stats.empty() && InPlayArea(board.Stats[0].X, board.Stats[0].Y)) {
    gEditor.x = board.Stats[0].X;
    gEditor.y = board.Stats[0].Y;
  }
}

void Act(EditorAction action) {
  EditorState& e = gEditor;
  using A = EditorAction;
  // Only plotting and single steps go on drawing. Other actions, jumps and selecting included,
  // close the stroke and leave Draw mode first, so they do not become part of its history step.
  if (action != A::Plot && action != A::ToggleDraw && action != A::MoveUp && action != A::MoveDown &&
      action != A::MoveLeft && action != A::MoveRight && e.mode == EditMode::Draw) {
    EndStroke();
    e.mode = EditMode::Plot;
  }
  switch (action) {
    case A::MoveUp: MoveCursor(0, -1, false); break;
    case A::MoveDown: MoveCursor(0, 1, false); break;
    case A::MoveLeft: MoveCursor(-1, 0, false); break;
    case A::MoveRight: MoveCursor(1, 0, false); break;
    case A::SelectUp: MoveCursor(0, -1, true); break;
    case A::SelectDown: MoveCursor(0, 1, true); break;
    case A::SelectLeft: MoveCursor(-1, 0, true); break;
    case A::SelectRight: MoveCursor(1, 0, true); break;
    case A::JumpUp: MoveCursor(0, -kJump, false); break;
    case A::JumpDown: MoveCursor(0, kJump, false); break;
    case A::JumpLeft: MoveCursor(-kJump, 0, false); break;
    case A::JumpRight: MoveCursor(kJump, 0, false); break;
    case A::Plot: PlotHere(); break;
    case A::ToggleDraw:
      if (e.mode == EditMode::Draw) {
        EndStroke();
        e.mode = EditMode::Plot;
      } else {
        e.mode = EditMode::Draw;
        StartStroke();
      }
      break;
    case A::Erase: EraseHere(); break;
    case A::Fill: ChangeBoard("fill", [](BoardRecord& b) { return FloodFill(b, gEditor.x, gEditor.y, gEditor.brush); }); break;
    case A::PickElement: PickElementForBrush(); break;
    case A::PickColour: PickColour(e.brush.colour); break;
    case A::PickCharacter: PickCharacter(e.brush.character); break;
    case A::Grab: e.brush = BrushAt(CurrentBoard(), e.x, e.y); break;
    case A::TypeText:
      e.mode = EditMode::Text;
      e.textColumn = e.x;
      break;
    case A::EditCell: EditCell(); break;
    case A::Undo: UndoOrRedo(false); break;
    case A::Redo: UndoOrRedo(true); break;
    case A::Copy: CopySelection(false); break;
    case A::Cut: CopySelection(true); break;
    case A::Paste:
      if (e.clip.empty()) ShowMessage("Nothing copied yet");
      else ChangeBoard("paste", [](BoardRecord& b) { return Paste(b, gEditor.x, gEditor.y, gEditor.clip); });
      break;
    case A::BoardList: {
      const int shown = e.board;
      ShowBoardList();
      // The cursor moves only if another board was chosen; closing the list on the same board
      // keeps the place.
      if (e.board != shown) PlaceCursorOnPlayer();
      break;
    }
    case A::WorldSettings: EditWorldSettings(); break;
    case A::StatList: ShowStatList(); break;
    case A::Checker: ShowCheckerList(); break;
    case A::Save: Save(); break;
    case A::PlayTest: PlayTest(); break;
    case A::Help: ShowHelp(); break;
    case A::Leave: Leave(); break;
    default: break;
  }
}

// In text mode only typed characters and plain Enter and Backspace are text. Other keys, such as
// the arrows, still reach Act, so the cursor can move without leaving the mode.
void HandleKey(const KeyStroke& key) {
  // A character typed with AltGr holds Alt: what a press typed is text whatever is held.
  if (gEditor.mode == EditMode::Text &&
      (key.typed != 0 || ((key.modifiers & (kControl | kAlt)) == 0 && (key.code == KeyEnter || key.code == kBackspace)))) {
    TypeText(key);
    return;
  }
  Act(ActionOfKey(key.code, key.modifiers));
}

void HandlePointer(const PointerEvent& p) {
  EditorState& e = gEditor;
  const bool onBoard = p.column <= kBoardWidth;
  switch (p.action) {
    case PointerAction::Press:
      if (!onBoard) return;
      e.selecting = false;
      if (p.buttons == kPointerRight) {
        EndStroke();
        e.x = p.column;
        e.y = p.row;
        e.brush = BrushAt(CurrentBoard(), e.x, e.y);
      } else if (p.buttons == kPointerLeft) {
        // A drag with the button is a stroke of its own: Draw mode ends, and StartStroke closes
        // any stroke still open before it begins the new one.
        e.mode = EditMode::Plot;
        e.x = p.column;
        e.y = p.row;
        StartStroke();
      } else if (p.buttons == kPointerMiddle) {
        // The cursor only, and the corner a drag selects from.
        EndStroke();
        e.x = e.anchorX = p.column;
        e.y = e.anchorY = p.row;
      }
      break;
    case PointerAction::Move:
      if (e.stroke && (p.buttons & kPointerLeft) != 0) {
        // A drag that runs past the board's right edge keeps drawing in the last column.
        StrokeTo(std::min<int>(p.column, kBoardWidth), p.row);
      } else if (!e.stroke && p.buttons == kPointerMiddle) {
        e.x = std::min<int>(p.column, kBoardWidth);
        e.y = p.row;
        // Dragging back to the starting corner leaves no selection, so a plain middle click only
        // moves the cursor.
        e.selecting = e.x != e.anchorX || e.y != e.anchorY;
      }
      break;
    case PointerAction::Release:
      if (p.buttons == kPointerLeft) EndStroke();
      break;
    case PointerAction::Wheel: break;  // the board fits the screen: nothing to scroll
  }
}

void EditLoop() {
  OfferRecovery();
  // Starts true so that the first screen appears before the loop waits for input.
  bool redraw = true;
  while (!gEditor.leave) {
    // Called on every pass, before the next event is handled, with the current tick count.
    KeepRecovery(ThePlatform().TickCount());
    if (redraw) {
      DrawEditorScreen();
      ShowFrame();
    }
    EditorEvent event;
    if (!NextEventOrBlink(event, redraw)) continue;
    if (event.isKey) HandleKey(event.key);
    else HandlePointer(event.pointer);
  }
}

}  // namespace

EditorEnd RunEditor(Platform& platform, const EditorStart& start) {
  gEditor = EditorState{};
  if (!start.worldPath.empty()) {
    std::string error;
    // Fails before the platform, the input or the display is touched, so there is nothing to shut
    // down.
    if (!OpenDocument(start.worldPath, gEditor.doc, error)) return {1, error};
    // The start board comes from the file and may name a board that the list does not have.
    gEditor.board = std::clamp<int>(gEditor.doc.world.StartBoard, 0, static_cast<int>(gEditor.doc.world.Boards.size()) - 1);
  } else {
    gEditor.doc = NewDocument();
  }
  PlaceCursorOnPlayer();
  gInput.rules = start.input;
  SetPlatform(&platform);
  EditorEnd end;
  try {
    if (InitInput() < 0) throw ApplicationEnded{};
    if (StartDisplay() < 0) {
      // The input is already running but gShell does not yet say so, hence the shutdown by hand.
      // `end` is filled before the throw, so the reason survives the shared exit below.
      ShutdownInput();
      end = {1, "cannot start the display"};
      throw ApplicationEnded{};
    }
    gShell.DisplayReady = true;
    gShell.InputReady = true;
    platform.SetEditing(true);
    platform.ShowWorldName(start.worldPath.empty() ? "new world" : WorldTitleName(start.worldPath));
    EditLoop();
    platform.SetEditing(false);
    Form_Unload();
  } catch (const ApplicationEnded&) {
    KeepRecovery(platform.TickCount(), true);  // the window closed, or the terminal went
  }
  // Repeated because an exception skips the call inside the try. The platform pointer is cleared
  // last, since the recovery and the dialogs reach it through ThePlatform.
  platform.SetEditing(false);
  SetPlatform(nullptr);
  return end;
}

}  // namespace kelmo::editor
