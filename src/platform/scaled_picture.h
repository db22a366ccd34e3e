// A picture scaled to another size by nearest pixels (those SDL's software renderer picks),
// kept from one picture to the next so that only the rows that changed are scaled again.
#pragma once
#include <cstdint>
#include <vector>

namespace kelmo {

struct ScaledPicture {
  int width = 0;  // of the scaled picture
  int height = 0;
  std::vector<uint32_t> pixels;
  int sourceWidth = 0;
  int sourceHeight = 0;
  std::vector<int> sourceColumn;  // of each scaled column
};

// Where a window shows the picture: the largest 4:3 rectangle that fits its
// width x height pixels, centred.
struct ShownArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};
ShownArea LargestFourByThree(int width, int height);

// Rows [first, last) of the scaled picture; empty when first == last.
struct RowBand {
  int first = 0;
  int last = 0;
};

// Scales `source` (sourceWidth x sourceHeight pixels) to width x height into `scaled`.
// `previous` is the source scaled last time, or null when it is not known: then every row
// is scaled. Returns the rows of the scaled picture that changed.
RowBand ScalePicture(ScaledPicture& scaled, const uint32_t* source, const uint32_t* previous, int sourceWidth,
                     int sourceHeight, int width, int height);

}  // namespace kelmo
