#include "display/font.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "display/display.h"
#include "platform/platform.h"
#include "platform/host.h"

namespace kelmo {

namespace {

constexpr int kSheetWidth = 2048;
constexpr int kSheetHeight = 14;
constexpr size_t kLastPosition = kFontBitmapSize - 1;  // 32768
// A real font file is about 30 KB; anything this large is not one.
constexpr uintmax_t kMaxFontFileSize = 16u << 20;

}  // namespace

int32_t DecodeFontBytes(const std::vector<uint8_t>& file, std::vector<uint8_t>& output) {
  output.assign(kFontBitmapSize, 0);
  const size_t length = file.size();
  size_t w = 1;  // next output position
  size_t p = 0;  // next file byte (0-based)
  while (p < length) {
    const uint8_t b = file[p];
    if (p + 1 >= length) return -1;
    const uint8_t c = file[p + 1];
    if (b & 0x80) {
      const size_t n = static_cast<size_t>(b & 0x7F) << 8 | c;
      if (n > length - (p + 2)) return -1;        // the run reaches past the end of the file
      if (n > 0 && w + n - 1 > kLastPosition) return -1;
      for (size_t k = 0; k < n; ++k) output[w++] = file[p + 2 + k];
      p += n + 3;  // the byte after the data is unused
    } else {
      if (p + 3 >= length) return -1;
      const size_t s = static_cast<size_t>(b) << 8 | c;
      const size_t m = static_cast<size_t>(file[p + 2] & 0x7F) << 8 | file[p + 3];
      // Byte by byte: a source range reaching into the bytes being written repeats them.
      for (size_t k = 0; k < m; ++k) {
        if (w > kLastPosition || s + k > kLastPosition) return -1;
        output[w++] = output[s + k];
      }
      p += 4;
    }
  }
  return 0;
}

int32_t DecodeFontFile(const std::string& path, std::vector<uint8_t>& output) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(PathFromUtf8(path), error)) return -1;
  const uintmax_t size = std::filesystem::file_size(PathFromUtf8(path), error);
  if (error || size > kMaxFontFileSize) return -1;
  std::ifstream in(PathFromUtf8(path), std::ios::binary);
  if (!in) return -1;
  std::vector<uint8_t> file(static_cast<size_t>(size));
  if (!file.empty() && !in.read(reinterpret_cast<char*>(file.data()), static_cast<std::streamsize>(file.size())))
    return -1;
  return DecodeFontBytes(file, output);
}

int32_t LoadFont(const std::string& name) {
  std::vector<uint8_t> bitmap;
  if (DecodeFontFile(ThePlatform().AppFolder() + "/" + name + ".cpi", bitmap) < 0) return -1;
  Surface* sheet = gDisplay.GlyphSheet;
  if (sheet == nullptr || sheet->width < kSheetWidth || sheet->height < kSheetHeight) return -1;
  for (int x = 0; x < kSheetWidth; ++x)
    for (int y = 0; y < kSheetHeight; ++y)
      sheet->SetPixel(x, y, bitmap[static_cast<size_t>(y) * kSheetWidth + x + 1] == 1 ? 0xFFFFFFu : 0u);
  return 1;
}

}  // namespace kelmo
