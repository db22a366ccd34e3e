/*
 * Draws the sidebar pieces as fixed-width strings at a given row, overwriting whatever stood
 * there.
 */
#include "screens/sidebar.h"

#include "display/text_screen.h"

namespace kelmo {

void DrawBanner() {
  DrawString(kSidebarColumn, 1, "     - - - - -      ", kSidebarAttr);
  DrawString(kSidebarColumn, 2, "  ", kSidebarAttr);
  DrawString(63, 2, "     Kelmo      ", 112);
  DrawString(79, 2, "  ", kSidebarAttr);
  DrawString(kSidebarColumn, 3, "     - - - - -      ", kSidebarAttr);
}

void DrawBlankRow(int32_t row, uint8_t attribute) {
  DrawString(kSidebarColumn, row, "                    ", attribute);
}

void DrawCommand(int32_t row, std::string_view key, uint8_t keyAttr, std::string_view label,
                 uint8_t labelAttr) {
  DrawString(kSidebarColumn, row, "  ", kSidebarAttr);
  DrawString(63, row, key, keyAttr);
  // Nothing here pads or clips: key and label must total 18 characters to end at column 80, as "
  // ESC " (5) with a 13-character label does.
  DrawString(63 + static_cast<int32_t>(key.size()), row, label, labelAttr);
}

}  // namespace kelmo
