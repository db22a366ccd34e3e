/*
 * Runs the editor's modal dialogs, each in its own loop that draws, waits for an event and returns
 * once the user has answered or closed it. The three pickers build a list of placed items and
 * leave keys and mouse to ChooseFrom, which hands back an index; they write the caller's value
 * only after a choice, so Escape leaves it as it was. AskYesNo, AskText and ShowHelp read events
 * themselves and call BlinkDue while none has come.
 */
#include "editor/pickers.h"

#include <algorithm>
#include <vector>

#include "board/board_view.h"
#include "display/text_screen.h"
#include "editor/editor_keys.h"
#include "editor/editor_screen.h"
#include "editor/editor_state.h"
#include "editor/palette.h"
#include "platform/keys.h"

namespace kelmo::editor {
namespace {

constexpr uint8_t kBackspace = 14, kPageUp = 201, kPageDown = 209;
constexpr uint8_t kB = 48;

struct PlacedItem {
  int value;
  int column;
  int row;
  // The default fits the colour and character grids, whose items stand three columns apart;
  // PickElement passes 20, the width of its columns.
  int width = 3;  // the cells a click picks it on
};

// A grid dialog: items at places on the screen, one chosen; arrows move between them
// (Left and Right to the nearest item beside), Enter or a click chooses, Escape closes.
// `draw` draws the dialog for the chosen item; `key` may act on other keys.
template <typename Draw, typename Key>
bool ChooseFrom(const std::vector<PlacedItem>& items, size_t& chosen, Draw draw, Key key) {
  if (items.empty()) return false;
  // The lines below index items with chosen unchecked, so it has to be in range from here on; a
  // key handler that changes it must keep it so.
  chosen = std::min(chosen, items.size() - 1);
  bool redraw = true;
  for (;;) {
    if (redraw) {
      DrawEditorScreen();
      draw(chosen);
      ShowFrame();
    }
    EditorEvent e;
    if (!NextEventOrBlink(e, redraw)) continue;
    if (!e.isKey) {
      if (e.pointer.action != PointerAction::Press) continue;
      // Items are tried before the button is looked at, so a right press on an item chooses it and
      // only one beside the items closes the dialog.
      for (size_t i = 0; i < items.size(); ++i)
        if (items[i].row == e.pointer.row && e.pointer.column >= items[i].column &&
            e.pointer.column < items[i].column + items[i].width) {
          chosen = i;
          return true;
        }
      if (e.pointer.buttons == kPointerRight) return false;
      continue;
    }
    const PlacedItem& at = items[chosen];
    // Finds the closest item strictly on the asked side, or stays put when there is none. A cell
    // along the direction costs 4 and a cell across it 64, so straight neighbours win: in the
    // colour grid, going right, the next ink (3 columns on) costs 12, while the one a paper lower
    // (2 rows) costs 140. On a tie the earlier item stays.
    auto nearest = [&](int dx, int dy) {
      size_t best = chosen;
      int bestDistance = 1 << 30;
      for (size_t i = 0; i < items.size(); ++i) {
        const int ex = items[i].column - at.column, ey = items[i].row - at.row;
        if ((dx != 0 && ex * dx <= 0) || (dy != 0 && ey * dy <= 0)) continue;
        const int distance = (dx != 0 ? std::abs(ex) * 4 + std::abs(ey) * 64 : std::abs(ey) * 4 + std::abs(ex) * 64);
        if (distance < bestDistance) {
          bestDistance = distance;
          best = i;
        }
      }
      return best;
    };
    switch (e.key.code) {
      case KeyUp: chosen = nearest(0, -1); break;
      case KeyDown: chosen = nearest(0, 1); break;
      case KeyLeft: chosen = nearest(-1, 0); break;
      case KeyRight: chosen = nearest(1, 0); break;
      case KeyEnter: return true;
      case KeyEscape: return false;
      default: key(e.key, chosen); break;
    }
  }
}

}  // namespace

bool PickElement(uint8_t& element) {
  std::vector<PlacedItem> items;
  struct Header {
    std::string_view name;
    int column;
    int row;
  };
  std::vector<Header> headers;
  int column = 1, row = 2;
  for (const PaletteGroup& group : PaletteGroups()) {
    // A group is not split: its header takes this row and its last element lands on row + size,
    // which must stay above the frame's bottom row. Terrain, with 11 elements, has its header on
    // row 2 and its elements on rows 3 to 13; after a blank row the next header would go on row
    // 15.
    if (row + 1 + static_cast<int>(group.elements.size()) > kBoardHeight) {
      column += 20;
      row = 2;
    }
    headers.push_back({group.name, column, row++});
    for (uint8_t code : group.elements) items.push_back({code, column, row++, 20});
    ++row;
  }
  // An element that is in no group starts the dialog on the first item.
  size_t chosen = 0;
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].value == element) chosen = i;
  auto draw = [&](size_t at) {
    DrawFrame(1, 1, kBoardWidth, kBoardHeight, "Elements  (* stands still here)");
    for (const Header& h : headers) DrawField(h.column + 1, h.row, h.name, 0x1E, 18);
    for (size_t i = 0; i < items.size(); ++i) {
      const auto code = static_cast<uint8_t>(items[i].value);
      // A text element's tile carries its letter where other tiles carry the colour, so a sample
      // letter goes in there instead of the brush's colour.
      const Appearance look = OwnAppearance(Tile{code, IsTextElement(code) ? uint8_t{'A'} : gEditor.brush.colour}, 0);
      // The star needs both: the element stands still, and its group asks for the mark. Walls
      // stand still too, but Terrain leaves them unmarked.
      const bool marked = StandsStill(code) &&
                          std::any_of(PaletteGroups().begin(), PaletteGroups().end(), [&](const PaletteGroup& g) {
                            return g.marksStill && std::find(g.elements.begin(), g.elements.end(), code) != g.elements.end();
                          });
      DrawCell(items[i].column + 1, items[i].row, look.character, look.attribute);
      DrawField(items[i].column + 3, items[i].row, ElementLabel(code) + (marked ? "*" : ""),
                i == at ? kDialogChosen : kDialogText, 17);
    }
  };
  if (!ChooseFrom(items, chosen, draw, [](const KeyStroke&, size_t&) {})) return false;
  element = static_cast<uint8_t>(items[chosen].value);
  return true;
}

bool PickColour(uint8_t& colour) {
  std::vector<PlacedItem> items;
  constexpr int kLeft = 5, kTop = 5;
  // Items are added in the order of their values, so an item's index is its colour without the
  // blink bit. Colour 0x9E starts at index 30, paper 1 and ink 14, at column 47 and row 7, with
  // blink set.
  for (int paper = 0; paper < 8; ++paper)
    for (int ink = 0; ink < 16; ++ink) items.push_back({paper * 16 + ink, kLeft + ink * 3, kTop + paper * 2});
  size_t chosen = colour & 0x7F;
  // The grid has only the 128 colours without blinking, so bit 7 is kept apart and joined on again
  // for the label and the result.
  bool blink = (colour & 0x80) != 0;
  auto draw = [&](size_t at) {
    DrawFrame(kLeft - 2, kTop - 2, kLeft + 49, kTop + 17, "Colour");
    for (size_t i = 0; i < items.size(); ++i) {
      const auto attribute = static_cast<uint8_t>(items[i].value);
      DrawCell(items[i].column, items[i].row, i == at ? 16 : ' ', kDialogText);
      DrawCell(items[i].column + 1, items[i].row, 254, attribute);
      DrawCell(items[i].column + 2, items[i].row, i == at ? 17 : ' ', kDialogText);
    }
    const auto shown = static_cast<uint8_t>(items[at].value | (blink ? 0x80 : 0));
    DrawField(kLeft, kTop + 16, ColourLabel(shown) + "   B: blink", kDialogText, 46);
  };
  auto key = [&](const KeyStroke& k, size_t&) {
    if (k.code == kB) blink = !blink;
  };
  if (!ChooseFrom(items, chosen, draw, key)) return false;
  colour = static_cast<uint8_t>(items[chosen].value | (blink ? 0x80 : 0));
  return true;
}

bool PickCharacter(uint8_t& character) {
  std::vector<PlacedItem> items;
  constexpr int kLeft = 6, kTop = 4;
  // The index is the character code here, 16 to a row: code 65 stands at column 6 + 1 * 3 = 9 and
  // row 4 + 4 = 8.
  for (int c = 0; c < 256; ++c) items.push_back({c, kLeft + (c % 16) * 3, kTop + c / 16});
  size_t chosen = character;
  auto draw = [&](size_t at) {
    DrawFrame(kLeft - 3, kTop - 2, kLeft + 49, kTop + 18, "Character");
    for (size_t i = 0; i < items.size(); ++i) {
      DrawCell(items[i].column, items[i].row, i == at ? 16 : ' ', kDialogText);
      DrawCell(items[i].column + 1, items[i].row, static_cast<uint8_t>(items[i].value), kDialogText);
    }
    DrawField(kLeft, kTop + 17, "Character " + std::to_string(items[at].value), kDialogText, 20);
  };
  if (!ChooseFrom(items, chosen, draw, [](const KeyStroke&, size_t&) {})) return false;
  character = static_cast<uint8_t>(items[chosen].value);
  return true;
}

// Only Y, N and Escape end the question, with Escape counting as no; Enter and the mouse just lead
// to another round.
bool AskYesNo(std::string_view question) {
  for (;;) {
    DrawEditorScreen();
    DrawField(1, kBoardHeight, " " + std::string(question) + " (Y/N)", 0x4F, kBoardWidth);
    ShowFrame();
    EditorEvent e;
    while (!NextEvent(e)) BlinkDue();
    if (!e.isKey) continue;
    if (e.key.code == KeyY) return true;
    if (e.key.code == KeyN || e.key.code == KeyEscape) return false;
  }
}

// The caller's string is edited in place, so after Escape it holds what was typed until then; a
// caller that needs the old text must keep a copy.
bool AskText(std::string_view prompt, std::string& text, size_t longest) {
  for (;;) {
    DrawEditorScreen();
    const std::string shown = " " + std::string(prompt) + " " + text;
    DrawField(1, kBoardHeight, shown, 0x1F, kBoardWidth);
    // The cursor cell goes just after the text, and is left out when the text already fills the
    // row.
    if (shown.size() < static_cast<size_t>(kBoardWidth)) DrawCell(static_cast<int>(shown.size()) + 1, kBoardHeight, '_', 0x9F);
    ShowFrame();
    EditorEvent e;
    while (!NextEvent(e)) BlinkDue();
    if (!e.isKey) continue;
    if (e.key.code == KeyEnter) return true;
    if (e.key.code == KeyEscape) return false;
    if (e.key.code == kBackspace && !text.empty()) text.pop_back();
    else if (e.key.typed != 0 && text.size() < longest) text += e.key.typed;
  }
}

void ShowHelp() {
  const auto keys = EditorKeys();
  constexpr int kRows = kBoardHeight - 2;
  int first = 0;
  // The highest first line that still fills the page; 0 when every key fits, so that the list
  // cannot be scrolled.
  const int last = std::max(0, static_cast<int>(keys.size()) - kRows);
  for (;;) {
    DrawFrame(1, 1, 80, kBoardHeight, "Editor keys   (Up, Down, PageUp, PageDown; Escape closes)");
    for (int i = 0; i < kRows && first + i < static_cast<int>(keys.size()); ++i) {
      const EditorKey& k = keys[static_cast<size_t>(first + i)];
      DrawField(3, 2 + i, k.keys, 0x1E, 14);
      DrawField(17, 2 + i, k.help, kDialogText, 62);
    }
    ShowFrame();
    EditorEvent e;
    while (!NextEvent(e)) BlinkDue();
    if (!e.isKey) {
      if (e.pointer.action == PointerAction::Wheel) {
        // ScrollByWheel also wants a cursor row to keep on show; the help has no cursor, so it
        // gets a throwaway.
        int top = first;
        ScrollByWheel(e.pointer, static_cast<int>(keys.size()), kRows, first, top);
      }
      continue;
    }
    switch (e.key.code) {
      case KeyUp: first = std::max(0, first - 1); break;
      case KeyDown: first = std::min(last, first + 1); break;
      case kPageUp: first = std::max(0, first - kRows); break;
      case kPageDown: first = std::min(last, first + kRows); break;
      case KeyEscape:
      case KeyEnter:
      case 59: return;  // F1 again
      default: break;
    }
  }
}

}  // namespace kelmo::editor
