/*
 * Runs a modal list of settings: draws it, waits for a key and writes the result straight into
 * `d.settings`. The caller's `shown`, `enter` and `store` hooks supply the wording, the pickers
 * and the saving, and each may be unset. As edits are made in place and stored key by key, Escape
 * undoes nothing; a caller that wants that must see to it.
 */
#include "editor/settings_dialog.h"

#include <algorithm>
#include <cstdlib>

#include "editor/editor_screen.h"
#include "editor/editor_state.h"
#include "editor/pickers.h"
#include "platform/keys.h"

namespace kelmo::editor {
namespace {

constexpr uint8_t kBackspace = 14, kPageUp = 201, kPageDown = 209;
constexpr int kLeft = 3, kRight = 58, kTop = 3, kLabelWidth = 28, kValueWidth = 24;

// Callers recognise a row by its address, so `shown` must get the vector's own element and not a
// copy.
std::string Value(const SettingsDialog& d, const Setting& s) {
  if (d.shown) {
    std::string text = d.shown(s);
    if (!text.empty()) return text;
  }
  return s.kind == SettingKind::Number ? std::to_string(s.value) : s.text;
}

}  // namespace

void RunSettings(SettingsDialog& d) {
  size_t chosen = 0;
  std::string typed;
  bool redraw = true;
  for (;;) {
    if (redraw) {
      DrawEditorScreen();
      const int rows = static_cast<int>(d.settings.size());
      // With 7 rows the frame runs from row 3 to 13: settings on 4 to 10, a gap, the hint on 12.
      DrawFrame(kLeft, kTop, kRight, kTop + 3 + rows, d.title);
      for (int i = 0; i < rows; ++i) {
        const Setting& s = d.settings[static_cast<size_t>(i)];
        DrawField(kLeft + 2, kTop + 1 + i, s.label, kDialogText, kLabelWidth);
        DrawField(kLeft + 3 + kLabelWidth, kTop + 1 + i, Value(d, s),
                  static_cast<size_t>(i) == chosen ? kDialogChosen : kDialogText, kValueWidth);
      }
      DrawField(kLeft + 2, kTop + 2 + rows, "Left, Right, digits change; Enter edits; Esc closes", 0x17,
                kRight - kLeft - 3);
      ShowFrame();
    }
    EditorEvent e;
    if (!NextEventOrBlink(e, redraw)) continue;
    if (!e.isKey) continue;
    Setting& s = d.settings[chosen];
    const int step = e.key.code == kPageUp || e.key.code == kPageDown ? 10 : 1;
    const bool number = s.kind == SettingKind::Number;
    switch (e.key.code) {
      case KeyEscape: return;
      // Typed digits belong to one row; kept, they would run on into the next row's number.
      case KeyUp: chosen = chosen == 0 ? d.settings.size() - 1 : chosen - 1; typed.clear(); break;
      case KeyDown: chosen = (chosen + 1) % d.settings.size(); typed.clear(); break;
      case KeyLeft:
      case kPageDown:
        if (number) s.value = std::max(s.low, s.value - step);
        break;
      case KeyRight:
      case kPageUp:
        if (number) s.value = std::min(s.high, s.value + step);
        break;
      case KeyEnter:
        if (s.kind == SettingKind::Text) {
          std::string text = s.text;
          if (AskText(s.label + ":", text, s.longest)) s.text = text;
        } else if (d.enter) {
          d.enter(s);
        }
        break;
      case kBackspace:
        if (!number) break;
        if (!typed.empty()) typed.pop_back();
        // `typed` holds what was typed, not the clamped value: in a range of 0 to 255, 300 gives
        // 255 and Backspace then gives 30.
        s.value = std::clamp(typed.empty() ? 0 : std::atoi(typed.c_str()), s.low, s.high);
        break;
      default:
        if (number && ((e.key.typed >= '0' && e.key.typed <= '9') || (e.key.typed == '-' && typed.empty()))) {
          typed += e.key.typed;
          s.value = std::clamp(std::atoi(typed.c_str()), s.low, s.high);
        }
        break;
    }
    // Reached after each key but Escape, even one that changed nothing, so `store` must bear being
    // repeated.
    if (d.store) d.store(d.settings);
  }
}

}  // namespace kelmo::editor
