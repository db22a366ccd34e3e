#include "display/display.h"

#include <string>

#include "display/font.h"
#include "display/text_screen.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "platform/screen.h"

namespace kelmo {

DisplayState gDisplay;

namespace {

constexpr int kModeWidth = kScreenPixelWidth;
constexpr int kModeBits = 32;
constexpr uint32_t kLoadingBlue = 0x000040;  // RGB(0, 0, 64)
constexpr uint32_t kLoadingText = 0xC0C0FF;  // RGB(192, 192, 255)

// What StartDisplay has made so far, undone in reverse order on a failure.
struct SetUp {
  bool displayObject = false;
  bool modeSet = false;
  bool flipChain = false;
};

int32_t Fail(const SetUp& made) {
  Platform& platform = ThePlatform();
  if (made.modeSet) platform.RestoreMode();
  if (gDisplay.GlyphSheet != nullptr) {
    platform.ReleaseOffscreen(gDisplay.GlyphSheet);
    gDisplay.GlyphSheet = nullptr;
  }
  if (made.flipChain) platform.ReleaseFlipChain();
  if (made.displayObject) platform.ReleaseDisplayObject();
  GiveRootUse();
  return -1;
}

// The lowest of 350, 400 and 480 lines among the 640-wide 32-bit modes, whatever the
// listing order; false when there is none.
bool ChooseMode(const std::vector<DisplayMode>& modes) {
  bool found = false;
  gDisplay.ScreenHeight = 500;
  for (const DisplayMode& m : modes) {
    if (m.width != kModeWidth || m.bitsPerPixel != kModeBits) continue;
    if (m.height == 480 && gDisplay.ScreenHeight > 480) {
      gDisplay.ScreenHeight = 480;
      gDisplay.TopOffset = 65;
      found = true;
    } else if (m.height == 400 && gDisplay.ScreenHeight > 400) {
      gDisplay.ScreenHeight = 400;
      gDisplay.TopOffset = 25;
      found = true;
    } else if (m.height == 350 && gDisplay.ScreenHeight > 350) {
      gDisplay.ScreenHeight = 350;
      gDisplay.TopOffset = 0;
      found = true;
    }
  }
  return found;
}

}  // namespace

bool TakeRootUse() {
  if (!gDisplay.rootExists) {
    if (!ThePlatform().CreateRoot()) return false;
    gDisplay.rootExists = true;
  }
  ++gDisplay.RootUses;
  return true;
}

void GiveRootUse() {
  if (gDisplay.RootUses > 0) --gDisplay.RootUses;
  if (gDisplay.RootUses == 0 && gDisplay.rootExists) {
    ThePlatform().ReleaseRoot();
    gDisplay.rootExists = false;
  }
}

int32_t StartDisplay() {
  Platform& platform = ThePlatform();
  SetUp made;
  if (!TakeRootUse()) return -1;
  if (!platform.CreateDisplayObject()) return Fail(made);
  made.displayObject = true;

  if (!platform.SetExclusive()) return Fail(made);
  if (!ChooseMode(platform.ListModes())) return Fail(made);  // the screen mode is untouched
  if (!platform.SetMode(kModeWidth, gDisplay.ScreenHeight, kModeBits)) return Fail(made);
  made.modeSet = true;
  if (!platform.CreateFlipChain()) return Fail(made);
  made.flipChain = true;
  Surface* front = platform.FrontBuffer();
  if (front == nullptr || platform.BackBuffer() == nullptr) return Fail(made);
  try {
    YieldToSystem();
  } catch (const ApplicationEnded&) {
    Fail(made);  // a click or a close request during start-up: give the screen back first
    throw;
  }

  gDisplay.GlyphSheet = platform.CreateOffscreen(2048, 14);
  if (gDisplay.GlyphSheet == nullptr) return Fail(made);

  // The loading screen goes straight onto the front buffer so that it shows at once.
  DrawBox(*front, 0, 0, kModeWidth, gDisplay.ScreenHeight, kLoadingBlue, kLoadingBlue);
  DrawPlatformText(*front, 250, 230, "Kelmo Loading... Please wait", kLoadingText);
  platform.ShowFront();
  const int32_t fontResult = LoadFont(fontformat::kFontFileName);
  DrawPlatformText(*front, 310, 250, "CP" + std::to_string(fontResult), kLoadingText);
  platform.ShowFront();

  BuildColourTables();
  ReadGlyphRows();
  gDisplay.BackBufferInUse = nullptr;
  gDisplay.ready = true;
  return 0;
}

void StopDisplay() {
  Platform& platform = ThePlatform();
  platform.RestoreMode();
  if (gDisplay.GlyphSheet != nullptr) {
    platform.ReleaseOffscreen(gDisplay.GlyphSheet);
    gDisplay.GlyphSheet = nullptr;
  }
  platform.ReleaseFlipChain();
  platform.ReleaseDisplayObject();
  // The root goes outright, whatever uses remain.
  if (gDisplay.rootExists) platform.ReleaseRoot();
  gDisplay.rootExists = false;
  gDisplay.RootUses = 0;
  gDisplay.BackBufferInUse = nullptr;
  gTextScreen.Held.back = nullptr;  // its buffer is gone
  gDisplay.ready = false;
}

}  // namespace kelmo
