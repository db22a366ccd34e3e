#include "display/font.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "display/display.h"
#include "display/font_format.h"
#include "platform/platform.h"
#include "platform/host.h"

namespace kelmo {

namespace {

using namespace fontformat;

// A real font file is about 30 KB; anything this large is not one.
constexpr uintmax_t kMaxFontFileSize = 16u << 20;

}  // namespace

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
      output[w++] = output[token.source + k];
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

int32_t LoadFont(std::string_view fileName) {
  std::vector<uint8_t> bitmap;
  if (DecodeFontFile(ThePlatform().AppFolder() + "/" + std::string(fileName), bitmap) < 0) return -1;
  Surface* sheet = gDisplay.GlyphSheet;
  if (sheet == nullptr || sheet->width < kSheetWidth || sheet->height < kSheetHeight) return -1;
  for (int x = 0; x < kSheetWidth; ++x)
    for (int y = 0; y < kSheetHeight; ++y)
      sheet->SetPixel(x, y, bitmap[PixelPosition(x, y)] == 1 ? 0xFFFFFFu : 0u);
  return 1;
}

}  // namespace kelmo
