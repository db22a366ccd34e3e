// make_font PAGE865.psf PAGE850.psf OUT.cpi: writes the code page 437 font file from
// two uncompressed PSF1 8 x 14 console fonts.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "font_encoder.h"
#include "platform/files.h"
#include "psf_glyphs.h"

namespace {

// A console font of 256 or 512 glyphs of 14 lines is a few KiB.
constexpr kelmo::FileLimit kConsoleFont{1u << 20, "a console font"};

}  // namespace

int main(int argc, char** argv) {
  using namespace kelmo::fonttools;
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_font PAGE865.psf PAGE850.psf OUT.cpi\n");
    return 2;
  }
  const kelmo::FileRead file865 = kelmo::ReadInputFile(argv[1], kConsoleFont);
  const kelmo::FileRead file850 = kelmo::ReadInputFile(argv[2], kConsoleFont);
  for (const kelmo::FileRead* read : {&file865, &file850}) {
    if (read->ok()) continue;
    std::fprintf(stderr, "make_font: %s\n", read->error.c_str());
    return 1;
  }
  const auto glyphs865 = ReadPsf14(file865.bytes);
  const auto glyphs850 = ReadPsf14(file850.bytes);
  if (!glyphs865 || !glyphs850) {
    std::fprintf(stderr, "make_font: the inputs must be PSF1 fonts with 14-line glyphs\n");
    return 1;
  }
  const std::vector<uint8_t> encoded = EncodeFont(Page437Bitmap(*glyphs865, *glyphs850));
  const std::string error =
      kelmo::WriteFileWhole(argv[3], std::string_view(reinterpret_cast<const char*>(encoded.data()), encoded.size()));
  if (!error.empty()) std::fprintf(stderr, "make_font: %s\n", error.c_str());
  return error.empty() ? 0 : 1;
}
