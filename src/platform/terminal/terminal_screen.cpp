/*
 * Brings a terminal's text picture up to date with a pixel buffer in two steps. ReadShownPicture
 * reduces the buffer's cell view to one character, ink and paper per cell, looking at pixels only
 * for cells with the blink bit. RenderPicture then compares that with the cells remembered in
 * TerminalPicture and appends escape sequences and UTF-8 text for those that differ. Nothing is
 * written to the terminal here, so the caller must send the whole string, since the remembered
 * cells are updated as it is built.
 */
#include "platform/terminal/terminal_screen.h"

#include <cstdlib>

#include "platform/cp437.h"
#include "platform/palette.h"
#include "platform/screen.h"

namespace kelmo {
namespace {

constexpr int kCellWidth = kCellPixelWidth;
constexpr int kCellHeight = kCellPixelHeight;
constexpr int kGridHeight = kShownRows * kCellHeight;

// The ANSI colour number of each of the eight dark palette entries.
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Equal but for the rounding of half and quarter levels.
bool SameColour(uint32_t a, uint32_t b) {
  // Only the three low bytes are compared; the top byte may differ.
  for (int shift = 0; shift < 24; shift += 8) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (std::abs(d) > 2) return false;
  }
  return true;
}

bool InkShown(const Surface& buffer, int column, int row, uint8_t paper) {
  // A buffer taller than the text grid has the grid centred vertically, so half of the spare
  // height lies above row 1.
  const int top = buffer.height > kGridHeight ? (buffer.height - kGridHeight) / 2 : 0;
  const int x0 = (column - 1) * kCellWidth;
  const int y0 = (row - 1) * kCellHeight + top;
  // A cell reaching outside the buffer counts as visible, so its character is kept.
  if (x0 + kCellWidth > buffer.width || y0 + kCellHeight > buffer.height) return true;
  for (int y = y0; y < y0 + kCellHeight; ++y)
    for (int x = x0; x < x0 + kCellWidth; ++x)
      if (!SameColour(buffer.Pixel(x, y), kPalette[paper])) return true;
  return false;
}

void AppendNumber(std::string& out, int n) { out += std::to_string(n); }

void AppendRgb(std::string& out, uint32_t c) {
  AppendNumber(out, static_cast<int>((c >> 16) & 0xFF));
  out += ';';
  AppendNumber(out, static_cast<int>((c >> 8) & 0xFF));
  out += ';';
  AppendNumber(out, static_cast<int>(c & 0xFF));
}

// Sets ink and/or paper (-1 leaves it as it is).
void AppendColours(std::string& out, ColourDepth depth, int ink, int paper) {
  // At least one colour must be given: with both at -1 this would emit a bare reset.
  out += "\x1b[";
  if (ink >= 0) {
    if (depth == ColourDepth::TrueColour) {
      out += "38;2;";
      AppendRgb(out, kPalette[ink]);
    } else {
      // Ink 12 gives 90 + kAnsiColour[4] = 91, and ink 1 gives 30 + 4 = 34.
      AppendNumber(out, (ink < 8 ? 30 : 90) + kAnsiColour[ink & 7]);
    }
    if (paper >= 0) out += ';';
  }
  if (paper >= 0) {
    if (depth == ColourDepth::TrueColour) {
      out += "48;2;";
      AppendRgb(out, kPalette[paper]);
    } else {
      AppendNumber(out, 40 + kAnsiColour[paper & 7]);
    }
  }
  out += 'm';
}

}  // namespace

void ReadShownPicture(const Surface& buffer, ShownPicture& picture) {
  for (int row = 1; row <= kShownRows; ++row) {
    for (int column = 1; column <= kShownColumns; ++column) {
      // The buffer's rows are kCellColumns apart, while the picture's are packed at kShownColumns.
      const size_t i = static_cast<size_t>(row - 1) * kCellColumns + (column - 1);
      const uint8_t attribute = buffer.cellAttr[i];
      const auto ink = static_cast<uint8_t>(attribute & 15);
      // Bit 7 is the blink flag, so paper has three bits: 0x9E is ink 14 on paper 1, blinking.
      const auto paper = static_cast<uint8_t>((attribute >> 4) & 7);
      const bool hidden = (attribute & 0x80) != 0 && !InkShown(buffer, column, row, paper);
      picture[static_cast<size_t>(row - 1) * kShownColumns + (column - 1)] =
          hidden ? ShownCell{' ', paper, paper} : ShownCell{buffer.cellChar[i], ink, paper};
    }
  }
}

void RenderPicture(TerminalPicture& terminal, const ShownPicture& picture, std::string& out) {
  // The cursor position and colours are known only from what this frame writes.
  int cursorColumn = -1;
  int cursorRow = -1;
  int ink = -1;
  int paper = -1;
  for (int row = 0; row < kShownRows; ++row) {
    for (int column = 0; column < kShownColumns; ++column) {
      const size_t i = static_cast<size_t>(row) * kShownColumns + column;
      const ShownCell& cell = picture[i];
      // Skipping leaves the tracked cursor behind, so the next changed cell gets a position
      // sequence.
      if (terminal.valid && terminal.shown[i] == cell) continue;
      if (cursorRow != row || cursorColumn != column) {
        out += "\x1b[";
        AppendNumber(out, terminal.originRow + row);
        out += ';';
        AppendNumber(out, terminal.originColumn + column);
        out += 'H';
      }
      if (cell.ink != ink || cell.paper != paper) {
        AppendColours(out, terminal.depth, cell.ink != ink ? cell.ink : -1,
                      cell.paper != paper ? cell.paper : -1);
        ink = cell.ink;
        paper = cell.paper;
      }
      const std::string_view text = Cp437ToUtf8(cell.character);
      out += text;
      terminal.shown[i] = cell;
      // Past a non-ASCII character the column is not trusted: some terminals draw
      // a few of these symbols two columns wide.
      cursorRow = row;
      cursorColumn = text.size() == 1 ? column + 1 : -1;
    }
  }
  // Clearing this flag elsewhere forces a full redraw on the next call.
  terminal.valid = true;
}

}  // namespace kelmo
