#include <string>

#include "display/text_screen.h"
#include "display/text_window.h"
#include "input/input.h"
#include "platform/platform.h"
#include "screens/screens.h"
#include "screens/sidebar.h"
#include "shell/shell.h"
#include "world/listing.h"

namespace kelmo {
namespace {

constexpr size_t kNameWidth = kWindowWidth - 2;
constexpr uint8_t kOutsideAttr = 31;

void DrawSelectorSidebar() {
  DrawBanner();
  for (int32_t row : {4, 5, 6, 8}) DrawBlankRow(row);
  DrawBlankRow(7, 27);
  DrawCommand(9, " ESC ", 48, " Cancel      ", 30);
  DrawCommand(10, " ENTER ", 112, " Open file ", 30);
  DrawCommand(11, " \x12" "Arrows ", 48, " Select  ", 30);
  for (int32_t row = 12; row <= 25; ++row) DrawBlankRow(row);
}


// Row r shows entry SelectedIndex + r - 13; end markers frame the list as it scrolls.
void DrawList(int16_t count, int16_t selected) {
  for (int32_t row = kWindowFirstRow; row <= kWindowLastRow; ++row) {
    const int32_t k = selected + row - kWindowSelectionRow;
    if (k == 0 || k == count + 1) {
      DrawWindowEndMarker(row);
    } else if (k >= 1 && k <= count && static_cast<size_t>(k) < gListing.shown.size()) {
      std::string name = gListing.shown[k].substr(0, kNameWidth);
      name.resize(kNameWidth, ' ');
      DrawString(kWindowTextColumn, row, "  " + name, kWindowTextAttr);
    } else {
      DrawString(kWindowTextColumn, row, std::string(kWindowWidth, ' '), kOutsideAttr);
    }
  }
  DrawWindowPointers();
}

}  // namespace

void FileSelector() {
  const std::string& folder = gShell.WorldSearchFolder;
  SetWorldFolder(folder.empty() ? ThePlatform().AppFolder() : folder);
  const int16_t count = ListWorldFiles();
  ClearScreen();
  DrawSelectorSidebar();
  DrawWindowFrame("                  World Files");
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
