/*
 * Checks ScalePicture in two ways: its pixels against SDL's software renderer at several sizes,
 * and its incremental update against scaling from scratch. The function keeps its result in a
 * ScaledPicture and returns the band of target rows it rewrote, with last one past the end. An
 * incremental call relies on the ScaledPicture still holding the scaled form of the previous
 * picture, so the calls on one object must follow each other in order.
 */
#include "platform/scaled_picture.h"

#include <gtest/gtest.h>

#include <vector>

#if KELMO_TEST_WITH_SDL
#include <SDL.h>
#endif

namespace kelmo {
namespace {

// A picture whose every pixel differs: its value is its index.
std::vector<uint32_t> Numbered(int width, int height) {
  std::vector<uint32_t> p(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<uint32_t>(i);
  return p;
}

#if KELMO_TEST_WITH_SDL
// The window scales either way: by SDL's software renderer or by ScalePicture. Both must
// give the same pixels at every size, integer or not.
TEST(ScaledPicture, GivesThePixelsOfSdlsSoftwareRendererAtAnySize) {
  struct Case {
    int sourceWidth, sourceHeight, width, height;
  };
  for (const Case c : {Case{640, 350, 640, 350}, Case{640, 350, 1280, 700}, Case{640, 350, 1024, 560},
                       Case{640, 350, 1013, 760}, Case{640, 350, 1366, 747}, Case{640, 350, 300, 200},
                       Case{4, 3, 6, 7}, Case{5, 4, 3, 2}}) {
    // Since each source pixel holds its own index, sampling a wrong neighbour shows up as a
    // different value.
    const std::vector<uint32_t> source = Numbered(c.sourceWidth, c.sourceHeight);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, c.width, c.height, 32, SDL_PIXELFORMAT_XRGB8888);
    ASSERT_NE(target, nullptr) << SDL_GetError();
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STREAMING,
                                             c.sourceWidth, c.sourceHeight);
    ASSERT_NE(texture, nullptr) << SDL_GetError();
    SDL_UpdateTexture(texture, nullptr, source.data(), c.sourceWidth * 4);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);

    ScaledPicture scaled;
    // With no previous picture (nullptr) there is nothing to compare against, so the band must
    // cover the full height.
    const RowBand band = ScalePicture(scaled, source.data(), nullptr, c.sourceWidth, c.sourceHeight, c.width, c.height);
    EXPECT_EQ(band.first, 0);
    EXPECT_EQ(band.last, c.height);
    ASSERT_EQ(scaled.pixels.size(), static_cast<size_t>(c.width) * c.height);
    int differing = 0;
    for (int y = 0; y < c.height; ++y) {
      // SDL's pitch is in bytes and may be larger than width * 4, so rows are found by byte offset
      // before the cast to pixels.
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(target->pixels) + y * target->pitch);
      for (int x = 0; x < c.width; ++x) {
        // The top byte of XRGB8888 carries no colour, so it is masked off on both sides.
        differing += (row[x] & 0xFFFFFF) != (scaled.pixels[static_cast<size_t>(y) * c.width + x] & 0xFFFFFF);
      }
    }
    EXPECT_EQ(differing, 0) << c.sourceWidth << "x" << c.sourceHeight << " to " << c.width << "x" << c.height;
    // The texture belongs to the renderer and the renderer draws into the surface, so they are
    // released in that order.
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
  }
}
#endif

TEST(ScaledPicture, AgainstThePreviousPictureOnlyChangedRowsAreScaledAndTheResultIsTheSame) {
  const int sw = 8, sh = 5, w = 12, h = 11;
  std::vector<uint32_t> before = Numbered(sw, sh), after = before;
  after[2 * sw + 3] = 0xFFFFFF;  // one pixel of source row 2
  ScaledPicture incremental;
  // This first full scaling fills the object that the incremental calls below update.
  ScalePicture(incremental, before.data(), nullptr, sw, sh, w, h);

  const RowBand same = ScalePicture(incremental, before.data(), before.data(), sw, sh, w, h);
  EXPECT_EQ(same.first, same.last) << "an unchanged picture changes no row";

  // Row centres (y + 0.5) * 5 / 11 fall in source row 2 from y = 4 (2.05) to y = 6 (2.95); y = 3
  // gives 1.59 and y = 7 gives 3.41.
  const RowBand band = ScalePicture(incremental, after.data(), before.data(), sw, sh, w, h);
  ScaledPicture fresh;
  ScalePicture(fresh, after.data(), nullptr, sw, sh, w, h);
  EXPECT_EQ(incremental.pixels, fresh.pixels);
  // Rows 4..6 of 11 are the ones scaled from source row 2 of 5.
  EXPECT_EQ(band.first, 4);
  EXPECT_EQ(band.last, 7);

  // A new size scales everything again, whatever the previous picture.
  const RowBand resized = ScalePicture(incremental, after.data(), after.data(), sw, sh, w + 1, h);
  // The same picture is passed as current and previous, which gave an empty band above; here the
  // width going from 12 to 13 must force the full range.
  EXPECT_EQ(resized.first, 0);
  EXPECT_EQ(resized.last, h);
}

}  // namespace
}  // namespace kelmo
