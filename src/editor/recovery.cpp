/*
 * Keeps a copy of unsaved work on disk and offers it back. KeepRecovery is meant to be called
 * again and again with the current time; it follows the id of the newest undo step to see changes,
 * and writes once they have rested.
 */
#include "editor/recovery.h"

#include <filesystem>
#include <stdexcept>

#include "editor/editor_screen.h"
#include "editor/editor_state.h"
#include "editor/pickers.h"
#include "platform/files.h"
#include "platform/host.h"
#include "world/world_layout.h"

namespace kelmo::editor {
namespace {

constexpr uint64_t kNoSavedStep = ~uint64_t{0};

uint64_t LatestStep() {
  const History& h = gEditor.history;
  return h.undo.empty() ? 0 : h.undo.back().id;
}

}  // namespace

std::string RecoveryPath(const Document& document) {
  return (document.savePath.empty() ? std::string("untitled.zzt") : document.savePath) + ".recovery";
}

void KeepRecovery(int32_t now, bool atOnce) {
  EditorState& e = gEditor;
  const uint64_t latest = LatestStep();
  if (AtSaved(e.history) || (latest == e.recoveredStep && e.recoveryWritten)) return;
  if (latest != e.recoveryStep) {  // a change since the last look: wait for more
    e.recoveryStep = latest;
    // Every new change starts the wait again: seen at 1000 it is due at 4000, and another seen at
    // 3000 moves that to 6000.
    e.recoveryDue = now + kRecoveryDelay;
  }
  if (!atOnce && static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(e.recoveryDue)) < 0) return;
  std::vector<uint8_t> bytes;
  try {
    bytes = DocumentBytes(e.doc.world);
  } catch (const std::runtime_error&) {
    return;  // a board over its size: the last recovery file stays
  }
  if (WriteFileWhole(RecoveryPath(e.doc), {reinterpret_cast<const char*>(bytes.data()), bytes.size()}).empty()) {
    // Noted only after a successful write, so a failed one is tried again at the next call.
    e.recoveredStep = latest;
    e.recoveryWritten = true;
  }
}

void DropRecovery() {
  std::error_code ignored;
  std::filesystem::remove(PathFromUtf8(RecoveryPath(gEditor.doc)), ignored);
  gEditor.recoveryWritten = false;
}

void OfferRecovery() {
  const std::string path = RecoveryPath(gEditor.doc);
  std::error_code error;
  if (!std::filesystem::is_regular_file(PathFromUtf8(path), error)) return;
  const FileRead read = ReadInputFile(path, {layout::kMaxWorldFileBytes, "a recovery file"});
  WorldRecord world;
  std::string why;
  if (!read.ok() || !worldtools::ReadWorldFile(read.bytes, world, why) || world.Boards.empty()) {
    ShowMessage("The recovery file " + path + " cannot be read; it is left as it is");
    return;
  }
  // The file was read into a separate world, so a no leaves the open one untouched.
  if (!AskYesNo("Unsaved changes were kept in " + path + ". Edit them?")) return;
  gEditor.doc.world = std::move(world);
  // The old board number may not exist in the recovered world; board 0 does, as an empty world was
  // refused above.
  gEditor.board = 0;
  gEditor.engineStale = true;
  gEditor.history.savedId = kNoSavedStep;
  ShowMessage("The recovered world is not saved yet: Ctrl+S saves it");
}

}  // namespace kelmo::editor
