// Drawing the world map. Each board is drawn by DrawBoard onto the headless backend's
// screen and its 60 x 25 cells are copied out of the presented frame, so the map shows
// the boards exactly as the player does.
#include "tools/world/world_map.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <utility>

#include "board/board_view.h"
#include "display/display.h"
#include "display/font_format.h"
#include "display/text_screen.h"
#include "platform/headless/headless_platform.h"
#include "world/world.h"

namespace kelmo::worldtools {
namespace {

// With a board of 60 x 25 cells, a board's picture is 480 x 350 pixels, and a tile with its label
// row is 480 x 364.
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 14;
constexpr int kBoardPixelsWide = kBoardWidth * kCellWidth;
constexpr int kBoardPixelsHigh = kBoardHeight * kCellHeight;
constexpr int kLabelPixels = kCellHeight;  // one text row above each board
constexpr int kTilePixelsHigh = kLabelPixels + kBoardPixelsHigh;
constexpr uint8_t kLabelAttribute = 0x1F;
constexpr uint32_t kBackground = 0x202020;

// Rows top..top+rows-1 (1-based) of the presented frame, columns 1..60, into tile at (0, y0).
void CopyRows(int top, int rows, Surface& tile, int y0) {
  // This is the frame last presented, so the caller must call PresentFrame after drawing and
  // before copying. TopOffset skips the pixel lines above the text: row 1 begins exactly there.
  const Surface* front = ThePlatform().FrontBuffer();
  for (int y = 0; y < rows * kCellHeight; ++y) {
    const int from = gDisplay.TopOffset + (top - 1) * kCellHeight + y;
    for (int x = 0; x < kBoardPixelsWide; ++x) tile.SetPixel(x, y0 + y, front->Pixel(x, from));
  }
}

// The tile scaled into out at (x0, y0): each pixel of the map is the mean of the tile's
// pixels it covers.
void Place(const Surface& tile, Surface& out, int x0, int y0, int width, int height) {
  for (int y = 0; y < height; ++y) {
    // At scale 0.25 a tile of 364 rows becomes 91, so map row 0 averages tile rows 0 to 3. The max
    // keeps at least one row in the span, and its twin below one column, so n is never 0 in the
    // division.
    const int sy0 = y * tile.height / height, sy1 = std::max(sy0 + 1, (y + 1) * tile.height / height);
    for (int x = 0; x < width; ++x) {
      const int sx0 = x * tile.width / width, sx1 = std::max(sx0 + 1, (x + 1) * tile.width / width);
      // 32 bits are ample: a whole white tile of 480 x 364 pixels sums to about 44.6 million a
      // channel.
      uint32_t r = 0, g = 0, b = 0, n = 0;
      for (int sy = sy0; sy < sy1; ++sy) {
        for (int sx = sx0; sx < sx1; ++sx) {
          const uint32_t c = tile.Pixel(sx, sy);
          r += c >> 16 & 0xFF, g += c >> 8 & 0xFF, b += c & 0xFF, ++n;
        }
      }
      out.SetPixel(x0 + x, y0 + y, (r / n) << 16 | (g / n) << 8 | (b / n));
    }
  }
}

}  // namespace

// Follows the exits breadth first from the start board, so a board gets its cell from the first
// exit found to lead to it. Boards count from 0 in cells, placed and queue, but from 1 in
// gWorld.Boards and in the exits, hence the + 1 and - 1 below.
std::vector<MapCell> LayOutBoards() {
  const int boards = gWorld.BoardCount;
  std::vector<MapCell> cells(static_cast<size_t>(std::max(boards, 0)));
  std::vector<bool> placed(cells.size(), false);
  std::map<std::pair<int, int>, int> taken;
  // StartBoard counts from 0 and IsBoardIndex from 1. A start outside the world falls back to
  // board 0.
  const int start = IsBoardIndex(gWorld.StartBoard + 1) ? gWorld.StartBoard : 0;
  std::vector<int> queue;
  if (boards > 0) {
    placed[start] = true;
    taken[{0, 0}] = start;
    queue.push_back(start);
  }
  for (size_t next = 0; next < queue.size(); ++next) {
    const int b = queue[next];
    const BoardInfo& info = gWorld.Boards[b + 1].Info;
    const struct {
      int16_t exit;
      int dx, dy;
    } sides[] = {{info.ExitNorth, 0, -1}, {info.ExitSouth, 0, 1}, {info.ExitWest, -1, 0}, {info.ExitEast, 1, 0}};
    for (const auto& side : sides) {
      const int target = side.exit - 1;
      // The index test must come first: target may be used as an index only once the exit is known
      // to name a board.
      if (!IsBoardIndex(side.exit) || placed[target]) continue;
      // A taken cell is passed over in the exit's own direction: an east exit from (0, 0) with (1,
      // 0) taken leads to (2, 0). The taken cells are finite, so the search ends.
      int x = cells[b].column + side.dx, y = cells[b].row + side.dy;
      while (taken.count({x, y}) != 0) x += side.dx, y += side.dy;
      cells[target] = {x, y};
      taken[{x, y}] = target;
      placed[target] = true;
      queue.push_back(target);
    }
  }
  int minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (const int b : queue) {
    minX = std::min(minX, cells[b].column), maxX = std::max(maxX, cells[b].column);
    minY = std::min(minY, cells[b].row), maxY = std::max(maxY, cells[b].row);
  }
  // Boards north or west of the start have negative places; the shift brings the smallest column
  // and row to 0.
  for (const int b : queue) cells[b] = {cells[b].column - minX, cells[b].row - minY};
  const int unreached = boards - static_cast<int>(queue.size());
  // The rows of unreached boards are as wide as the part above or, if wider, roughly square. With
  // 2 columns above and 5 boards left, the width is 3, and the last board (k = 4) lands in column
  // 1 of the second row.
  const int width = std::max(maxX - minX + 1, static_cast<int>(std::ceil(std::sqrt(unreached))));
  int k = 0;
  for (int b = 0; b < boards; ++b) {
    if (placed[b]) continue;
    cells[b] = {k % width, (queue.empty() ? 0 : maxY - minY + 1) + k / width};
    ++k;
  }
  return cells;
}

// Draws the world in gWorld, which must be loaded already. It replaces the platform and resets the
// display's global state, and leaves no platform set once drawing has begun, so it cannot run in
// the middle of a game.
bool DrawWorldMap(const std::vector<std::string>& titles, const std::string& fontFolder, double scale, Surface& out,
                  std::string& error) {
  if (!(scale > 0 && scale <= 1)) {
    error = "the scale must be more than 0 and at most 1";
    return false;
  }
  std::error_code missing;
  const std::string fontFile(fontformat::kFontFileName);
  if (!std::filesystem::is_regular_file(fontFolder + "/" + fontFile, missing)) {
    error = "cannot find the font " + fontFile + " in " + fontFolder;
    return false;
  }
  const std::vector<MapCell> cells = LayOutBoards();
  if (cells.empty()) {
    error = "the world has no boards";
    return false;
  }
  int columns = 0, rows = 0;
  for (const MapCell& c : cells) columns = std::max(columns, c.column + 1), rows = std::max(rows, c.row + 1);
  // Scale 0.25 gives tiles of 120 x 91 and gaps of 4; the lower limits keep a tiny scale from
  // making empty tiles.
  const int width = std::max(1, static_cast<int>(std::lround(kBoardPixelsWide * scale)));
  const int height = std::max(1, static_cast<int>(std::lround(kTilePixelsHigh * scale)));
  const int gap = std::max(2, static_cast<int>(std::lround(16 * scale)));
  out.Allocate(gap + columns * (width + gap), gap + rows * (height + gap));
  std::fill(out.pixels.begin(), out.pixels.end(), kBackground);

  HeadlessConfig config;
  config.appFolder = fontFolder;
  HeadlessPlatform platform(config);
  // The platform lives on this function's stack, so it must be unset again before the return. The
  // display's state is cleared so that StartDisplay begins afresh.
  SetPlatform(&platform);
  gDisplay = {};
  gTextScreen = {};
  bool ok = StartDisplay() >= 0;
  if (!ok) error = "cannot set up the drawing of boards";
  Surface tile;
  tile.Allocate(kBoardPixelsWide, kTilePixelsHigh);
  for (int b = 0; ok && b < static_cast<int>(cells.size()); ++b) {
    const auto board = static_cast<int16_t>(b + 1);
    ClearScreen();
    const std::string title = b < static_cast<int>(titles.size()) && !titles[b].empty() ? ": " + titles[b] : "";
    std::string label = " " + std::to_string(b) + title;
    // Pads or cuts the label to the board's 60 columns, so its colours fill the strip and a long
    // title cannot run past it.
    label.resize(kBoardWidth, ' ');
    DrawString(1, 1, label, kLabelAttribute);
    PresentFrame();
    CopyRows(1, 1, tile, 0);
    // The label used screen row 1, which the board needs too. It has been copied into the tile by
    // now, so the screen is cleared and presented a second time for the board.
    ClearScreen();
    DrawBoard(board, 0);
    PresentFrame();
    CopyRows(1, kBoardHeight, tile, kLabelPixels);
    Place(tile, out, gap + cells[b].column * (width + gap), gap + cells[b].row * (height + gap), width, height);
  }
  // The display is stopped while its platform is still set, and ready is asked rather than ok
  // because it tells whether there is a display to stop.
  if (gDisplay.ready) StopDisplay();
  SetPlatform(nullptr);
  return ok;
}

}  // namespace kelmo::worldtools
