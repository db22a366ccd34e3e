/*
 * Decodes the token stream of a font file into a bitmap and paints that bitmap into the display's
 * glyph sheet. Checking and loading share the same file decoder, but only the check goes on to
 * look at the glyphs themselves. Loading needs the glyph sheet to exist already, and the text
 * screen's row bits must be read from the sheet afterwards.
 */
#include "display/font.h"


#include "display/display.h"
#include "display/font_format.h"
#include "platform/platform.h"
#include "platform/files.h"

namespace kelmo {

namespace {

using namespace fontformat;

// A real font file is about 30 KB; anything this large is not one.
constexpr uint64_t kMaxFontFileSize = 16u << 20;

// A whole font: every printable ASCII letter has ink, and the full block (the last glyph
// drawn solid, whose bottom row comes late in the file) is solid.
bool HoldsEveryGlyph(const std::vector<uint8_t>& bitmap) {
  constexpr int kFullBlock = 219;
  auto ink = [&](int glyph, int x, int y) { return bitmap[PixelPosition(glyph * kGlyphWidth + x, y)] == 1; };
  for (int glyph = '!'; glyph <= '~'; ++glyph) {
    bool any = false;
    for (int y = 0; y < kGlyphHeight && !any; ++y)
      for (int x = 0; x < kGlyphWidth && !any; ++x) any = ink(glyph, x, y);
    if (!any) return false;
  }
  // The last pixel tested is sheet column 219 * 8 + 7 = 1759 in row 13, at position 1 + 13 * 2048
  // + 1759 = 28384.
  for (int y = 0; y < kGlyphHeight; ++y)
    for (int x = 0; x < kGlyphWidth; ++x)
      if (!ink(kFullBlock, x, y)) return false;
  return true;
}

}  // namespace

// Input that ends at a token boundary decodes with the remaining positions left 0, so success does
// not prove a whole font. On -1 the output may be partly filled.
int32_t DecodeFontBytes(const std::vector<uint8_t>& file, std::vector<uint8_t>& output) {
  output.assign(kFontBitmapSize, 0);
  size_t w = 1;  // next output position
  Token token;
  for (size_t p = 0; p < file.size(); p = token.next) {
    if (!ReadToken(file, p, token)) return -1;
    if (token.literal) {
      if (token.count > 0 && w + token.count - 1 > kLastPosition) return -1;
      for (size_t k = 0; k < token.count; ++k) output[w++] = file[token.data + k];
      continue;
    }
    for (size_t k = 0; k < token.count; ++k) {
      if (w > kLastPosition || token.source + k > kLastPosition) return -1;
      // With w = 2, a copy of 3 bytes from position 1 fills 2, 3 and 4 with the byte at 1; a block
      // move would not.
      output[w++] = output[token.source + k];
    }
  }
  return 0;
}

int32_t DecodeFontFile(const std::string& path, std::vector<uint8_t>& output, std::string* problem) {
  const FileRead read = ReadInputFile(path, {kMaxFontFileSize, "a font file"});
  std::string reason = read.error;
  if (read.ok() && DecodeFontBytes(read.bytes, output) < 0) reason = "the font " + path + " is damaged: it does not decode";
  if (reason.empty()) return 0;
  if (problem != nullptr) *problem = reason;
  return -1;
}

std::string CheckFontFile(const std::string& path) {
  std::vector<uint8_t> bitmap;
  std::string problem;
  if (DecodeFontFile(path, bitmap, &problem) < 0) return problem;
  if (!HoldsEveryGlyph(bitmap)) return "the font " + path + " is cut short or damaged: some of its letters are blank";
  return std::string();
}

int32_t LoadFont(std::string_view fileName) {
  std::vector<uint8_t> bitmap;
  if (DecodeFontFile(ThePlatform().AppFolder() + "/" + std::string(fileName), bitmap) < 0) return -1;
  Surface* sheet = gDisplay.GlyphSheet;
  // Too small a sheet is refused before a pixel is set, so a failure leaves it as it was.
  if (sheet == nullptr || sheet->width < kSheetWidth || sheet->height < kSheetHeight) return -1;
  for (int x = 0; x < kSheetWidth; ++x)
    for (int y = 0; y < kSheetHeight; ++y)
      sheet->SetPixel(x, y, bitmap[PixelPosition(x, y)] == 1 ? 0xFFFFFFu : 0u);
  return 1;
}

}  // namespace kelmo
