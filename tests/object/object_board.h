// A one-board world for object tests: an Empty playing area inside its BoardEdge ring,
// the player in slot 0 in the bottom-right corner, and the headless platform with the
// display and input up, so that drawing and the message window work as in play.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/headless/headless_platform.h"
#include "support/captured_pictures.h"
#include "world/world.h"

namespace kelmo {

inline constexpr int16_t kBoard = 1;

class ObjectBoardTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Places an object with the program (written with '\n' for CR) and returns its slot.
  int16_t AddObject(int16_t x, int16_t y, std::string_view program, int16_t cycle = 1);
  Tile& TileAt(int x, int y);
  Stat& StatIn(int16_t slot);
  // Runs n game ticks on the board.
  void Tick(int n = 1);
  // The text of the board's flash message; empty when none was shown.
  std::string Flash() const;
  // Holds a key in the keyboard state and in the platform, as a user would.
  void Hold(uint8_t key);
  // Runs the platform script (see platform/headless/script.h) from the next yield on.
  void Script(std::string_view text);
  // The screen as drawn so far (the back buffer's cells).
  const Surface& Drawn();

  // The pictures the script's `screen` and `png` lines captured.
  CapturedPictures captured_;
  HeadlessPlatform platform_{HeadlessConfig{.appFolder = KELMO_BUILD_DIR, .pictures = &captured_}};
};

// The program text with every '\n' turned into CR.
std::string Program(std::string_view text);

}  // namespace kelmo
