#include <string>

#include "display/text_screen.h"
#include "input/input.h"
#include "platform/platform.h"
#include "screens/screens.h"
#include "screens/sidebar.h"
#include "shell/shell.h"
#include "world/listing.h"
#include "world/loader.h"

namespace kelmo {
namespace {

constexpr int32_t kListColumn = 8;
constexpr int32_t kListWidth = 45;
constexpr int32_t kFirstListRow = 7;
constexpr int32_t kLastListRow = 20;
constexpr int32_t kSelectionRow = 13;
constexpr size_t kNameWidth = kListWidth - 2;
constexpr uint8_t kFrameAttr = 15;
constexpr uint8_t kListAttr = 30;
constexpr uint8_t kOutsideAttr = 31;

const std::string kRule(kListWidth, '\xCD');

void DrawSelectorSidebar() {
  DrawBanner();
  for (int32_t row : {4, 5, 6, 8}) DrawBlankRow(row);
  DrawBlankRow(7, 27);
  DrawCommand(9, " ESC ", 48, " Cancel      ", 30);
  DrawCommand(10, " ENTER ", 112, " Open file ", 30);
  DrawCommand(11, " \x12" "Arrows ", 48, " Select  ", 30);
  for (int32_t row = 12; row <= 25; ++row) DrawBlankRow(row);
}

void DrawFrame() {
  DrawString(6, 4, "\xC6\xD1" + kRule + "\xD1\xB5", kFrameAttr);
  DrawString(kListColumn, 5, "                  World Files                ", kListAttr);
  DrawString(6, 6, " \xC6" + kRule + "\xB5 ", kFrameAttr);
  DrawString(6, 21, "\xC6\xCF" + kRule + "\xCF\xB5", kFrameAttr);
  auto sideBars = [](int32_t row) {
    DrawString(6, row, " \xB3", kFrameAttr);
    DrawString(53, row, "\xB3 ", kFrameAttr);
  };
  for (int32_t row = kFirstListRow; row <= kLastListRow; ++row) sideBars(row);
  sideBars(5);
}

std::string EndMarker() {
  std::string s;
  for (int i = 0; i < 9; ++i) s += "    \x07";
  return s;
}

// Row r shows entry SelectedIndex + r - 13; end markers frame the list as it scrolls.
void DrawList(int16_t count, int16_t selected) {
  for (int32_t row = kFirstListRow; row <= kLastListRow; ++row) {
    const int32_t k = selected + row - kSelectionRow;
    if (k == 0 || k == count + 1) {
      DrawString(kListColumn, row, EndMarker(), kListAttr);
    } else if (k >= 1 && k <= count && static_cast<size_t>(k) < gListing.shown.size()) {
      std::string name = gListing.shown[k].substr(0, kNameWidth);
      name.resize(kNameWidth, ' ');
      DrawString(kListColumn, row, "  " + name, kListAttr);
    } else {
      DrawString(kListColumn, row, std::string(kListWidth, ' '), kOutsideAttr);
    }
  }
  DrawCell(kListColumn, kSelectionRow, 175, 28);
  DrawCell(kListColumn + kListWidth - 1, kSelectionRow, 174, 28);
}

}  // namespace

void FileSelector() {
  const std::string& folder = gShell.WorldSearchFolder;
  SetWorldFolder(folder.empty() ? ThePlatform().AppFolder() : folder);
  const int16_t count = ListWorldFiles();
  ClearScreen();
  DrawSelectorSidebar();
  DrawFrame();
  gShell.PreviousState = StateSelector;
  bool listRedraw = true;
  int16_t selected = 1;

  while (gShell.AppState == StateSelector) {
    IdleForInput();
    PollKeyboard();
    if (KeyPressed(KeyEscape)) gShell.AppState = StateTitle;
    if (listRedraw) {
      DrawList(count, selected);
      listRedraw = false;
    }
    if (selected > 1 && KeyPressed(KeyUp)) {
      listRedraw = true;
      --selected;
    }
    if (selected < count && KeyPressed(KeyDown)) {
      listRedraw = true;
      ++selected;
    }
    // With no files (or a failed listing) there is nothing to open, and Enter does nothing.
    if (KeyHeld(KeyEnter) && selected <= count && static_cast<size_t>(selected) < gListing.actual.size()) {
      // The name as found on disk, so a file system that tells case apart still finds it.
      const std::string path = WorldFolder() + "/" + gListing.actual[selected];
      OpenWorld(path);
      WaitKeyRelease(KeyEnter);
      gShell.AppState = StateTitle;
    }
    PresentFrame();
  }
}

}  // namespace kelmo
