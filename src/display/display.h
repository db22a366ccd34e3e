// Display device set-up and teardown: mode choice, flip buffers, glyph sheet,
// loading screen, font and colour tables.
#pragma once
#include <cstdint>

#include "platform/surface.h"

namespace kelmo {

struct DisplayState {
  int32_t ScreenHeight = 0;
  int16_t TopOffset = 0;
  Surface* GlyphSheet = nullptr;
  // The back buffer the text screen draws into, asked of the platform once a frame.
  Surface* BackBufferInUse = nullptr;
  int16_t RootUses = 0;
  bool rootExists = false;
  bool ready = false;
};

extern DisplayState gDisplay;

// Shared root of display and input: take or give back one use. Taking creates the
// root when it does not exist; giving back the last use releases it.
bool TakeRootUse();
void GiveRootUse();

int32_t StartDisplay();
void StopDisplay();

}  // namespace kelmo
