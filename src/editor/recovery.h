// The recovery file: the world as edited, written beside its file a few seconds after
// changes (through the safe writer), removed by a save, and offered at the next start of
// the editor on that world when it is still there. Leaving without saving, closing the
// window, a signal or a lost terminal keep it.
#pragma once
#include <cstdint>
#include <string>

#include "editor/document.h"

namespace kelmo::editor {

inline constexpr int32_t kRecoveryDelay = 3000;

// "world.zzt.recovery" beside the file a save writes ("untitled.zzt.recovery" in the
// current folder for a world not named yet).
std::string RecoveryPath(const Document& document);
// Writes the recovery file when the world differs from the file saved and its latest
// change has waited kRecoveryDelay (or at once with `atOnce`).
void KeepRecovery(int32_t now, bool atOnce = false);
// The world was saved: the recovery file goes.
void DropRecovery();
// When a recovery file is there, asks whether to edit it instead; the world then counts
// as modified.
void OfferRecovery();

}  // namespace kelmo::editor
