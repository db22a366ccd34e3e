// make_font PAGE865.psf PAGE850.psf OUT.cpi: writes the code page 437 font file from
// two uncompressed PSF1 8 x 14 console fonts.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "font_encoder.h"
#include "psf_glyphs.h"

namespace {

// Fills bytes with the whole file, replacing what was there. An empty file still counts as read;
// ReadPsf14 then turns it down by its size.
bool ReadFile(const char* path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kelmo::fonttools;
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_font PAGE865.psf PAGE850.psf OUT.cpi\n");
    return 2;
  }
  std::vector<uint8_t> file865, file850;
  if (!ReadFile(argv[1], file865) || !ReadFile(argv[2], file850)) {
    std::fprintf(stderr, "make_font: cannot read the input fonts\n");
    return 1;
  }
  const auto glyphs865 = ReadPsf14(file865);
  const auto glyphs850 = ReadPsf14(file850);
  // Both tables must be present before they are dereferenced below, since ReadPsf14 returns
  // nothing for data it turns down.
  if (!glyphs865 || !glyphs850) {
    std::fprintf(stderr, "make_font: the inputs must be PSF1 fonts with 14-line glyphs\n");
    return 1;
  }
  // The bitmap is 28672 bytes, under the 32768 that EncodeFont accepts, so its length exception
  // cannot arise here.
  const std::vector<uint8_t> encoded = EncodeFont(Page437Bitmap(*glyphs865, *glyphs850));
  std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(encoded.data()), static_cast<std::streamsize>(encoded.size()));
  // Closing flushes the buffer, so the test below also catches a write that fails only then. A
  // file that could not be opened ends in the same test.
  out.close();
  if (!out) {
    std::fprintf(stderr, "make_font: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
