#include "display/text_screen.h"

namespace kelmo {
TextScreenState gTextScreen;
void BuildColourTables() {}
void DrawCell(int32_t, int32_t, uint8_t, uint8_t) {}
void DrawString(int32_t, int32_t, std::string_view, uint8_t) {}
void ClearScreen() {}
void PresentFrame() {}
}  // namespace kelmo
