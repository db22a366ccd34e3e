// The editor's state: the world being edited, its history, the cursor, the brush and
// what is on show. One record, reset at every start.
#pragma once
#include <cstdint>
#include <deque>
#include <string>

#include "editor/board_edits.h"
#include "editor/document.h"
#include "editor/editor_input.h"
#include "editor/history.h"

namespace kelmo::editor {

enum class EditMode : uint8_t { Plot, Draw, Text };

struct EditorState {
  Document doc;
  History history;
  int board = 0;  // into doc.world.Boards
  int x = kBoardWidth / 2;
  int y = kBoardHeight / 2 + 1;
  Brush brush;
  EditMode mode = EditMode::Plot;
  int textColumn = 1;  // where Enter takes the text cursor back to
  bool selecting = false;
  int anchorX = 1;  // the selection's other corner
  int anchorY = 1;
  Clip clip;
  std::string message;
  int32_t messageUntil = 0;
  bool stroke = false;  // a drag or a draw-mode walk is one step
  int strokeX = 0;
  int strokeY = 0;
  bool engineStale = true;  // the engine's world does not hold the board on show
  bool leave = false;
  bool cursorShown = true;
  int32_t nextBlink = 0;
  bool confirmedSaveBeside = false;
  // The recovery file: the step it holds, the step last seen and when to write.
  uint64_t recoveredStep = 0;
  bool recoveryWritten = false;
  uint64_t recoveryStep = 0;
  int32_t recoveryDue = 0;
  std::deque<KeyStroke> strokes;  // read, not yet handled
};

extern EditorState gEditor;

inline BoardRecord& CurrentBoard() { return gEditor.doc.world.Boards[gEditor.board]; }

}  // namespace kelmo::editor
