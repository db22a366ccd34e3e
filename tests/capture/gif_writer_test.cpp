// The `gif` script command, read back with giflib: its frames are the pictures `png`
// captured at the same moments, and its delays add up to the time it covered.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "capture/gif_writer.h"
#include "support/headless_fixture.h"
#include "support/world_testing.h"

namespace kelmo {
namespace {

// A decoded GIF: each frame as whole RGB pictures, shown from `startCs` on.
struct DecodedGif {
  int width = 0;
  int height = 0;
  std::vector<std::vector<uint32_t>> frames;
  std::vector<int> startCs;
  int totalCs = 0;
  bool loops = false;
};

DecodedGif Decode(const std::string& path) {
  DecodedGif out;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (!gif) return out;
  if (DGifSlurp(gif) != GIF_OK || !gif->SColorMap) {
    DGifCloseFile(gif, &error);
    return out;
  }
  out.width = gif->SWidth;
  out.height = gif->SHeight;
  std::vector<uint32_t> canvas(static_cast<size_t>(out.width) * out.height, 0);
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    for (int e = 0; e < image.ExtensionBlockCount; ++e)
      if (image.ExtensionBlocks[e].Function == APPLICATION_EXT_FUNC_CODE) out.loops = true;
    GraphicsControlBlock control{};
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif, i, &control);
    const GifImageDesc& d = image.ImageDesc;
    for (int y = 0; y < d.Height; ++y)
      for (int x = 0; x < d.Width; ++x) {
        const int index = image.RasterBits[static_cast<size_t>(y) * d.Width + x];
        if (index == control.TransparentColor || index >= gif->SColorMap->ColorCount) continue;
        const GifColorType c = gif->SColorMap->Colors[index];
        canvas[static_cast<size_t>(d.Top + y) * out.width + d.Left + x] =
            static_cast<uint32_t>(c.Red) << 16 | static_cast<uint32_t>(c.Green) << 8 | c.Blue;
      }
    out.frames.push_back(canvas);
    out.startCs.push_back(out.totalCs);
    out.totalCs += control.DelayTime;
  }
  DGifCloseFile(gif, &error);
  return out;
}

std::vector<uint32_t> Rgb(const Surface& s) {
  std::vector<uint32_t> rgb(s.pixels.size());
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = s.pixels[i] & 0xffffff;
  return rgb;
}

TEST(GifCommand, FramesAreThePicturesOfTheirMomentsAndDelaysAddUpToTheTime) {
  const worldtools::ScratchFolder scratch;
  const std::string folder = scratch.path();
  const std::string gifPath = folder + "/kelmo-gif-test.gif";
  // The demo world, picked in the selector: the title board's creatures and dancer move all the time; P starts the game, whose
  // board and sidebar then change as the player walks.
  constexpr int kCaptureMs = 2600;
  constexpr int kPngEvery = 40;
  std::string script = "wait 100\ntap W\nwait 100\ntap Enter\nwait 300\ngif " + gifPath + " " + std::to_string(kCaptureMs) + "\n";
  for (int at = 0; at < kCaptureMs; at += kPngEvery) {
    if (at == 1000) script += "down P\n";
    if (at == 1040) script += "up P\n";
    if (at == 1400) script += "down Right\n";
    script += "png " + folder + "/kelmo-gif-" + std::to_string(at) + ".png\nwait " + std::to_string(kPngEvery) + "\n";
  }
  script += "up Right\nwait 200\n";
  HeadlessOptions options;
  options.writeFiles = true;
  const RunResult run = RunHeadless(script, options);
  ASSERT_EQ(run.scriptError, "");
  ASSERT_TRUE(run.scriptFinished);

  const DecodedGif gif = Decode(gifPath);
  ASSERT_EQ(gif.width, 640);
  ASSERT_EQ(gif.height, 350);
  EXPECT_TRUE(gif.loops);
  EXPECT_EQ(gif.totalCs, kCaptureMs / 10);
  ASSERT_GT(gif.frames.size(), 10u);

  // Each `png` sees the pictures presented before its moment; a moment near a frame's
  // start could fall either side of it (hundredths of a second, frames under 20 ms merged).
  int compared = 0;
  for (int at = 0; at < kCaptureMs; at += kPngEvery) {
    const int cs = at / 10;
    size_t frame = 0;
    while (frame + 1 < gif.frames.size() && gif.startCs[frame + 1] <= cs) ++frame;
    const bool nearStart = cs - gif.startCs[frame] < 3 ||
                           (frame + 1 < gif.frames.size() && gif.startCs[frame + 1] - cs < 3);
    if (nearStart && frame > 0) continue;
    SCOPED_TRACE("png at " + std::to_string(at) + " ms, GIF frame " + std::to_string(frame));
    const Surface& png = run.surfaces.at(folder + "/kelmo-gif-" + std::to_string(at) + ".png");
    EXPECT_TRUE(Rgb(png) == gif.frames[frame]);
    ++compared;
  }
  EXPECT_GT(compared, kCaptureMs / kPngEvery / 2);
}

// Pictures that push the LZW coder to its edges: noise of all 16 colours fills the
// dictionary many times over (clear codes, 12-bit codes, many sub-blocks), one colour
// makes long strings, and a change of a few pixels is written as a small rectangle.
TEST(GifWriter, NoiseFlatAndSmallChangesDecodeToThePicturesGiven) {
  std::array<uint32_t, 16> palette{};
  for (uint32_t i = 0; i < 16; ++i) palette[i] = i * 0x0F0F0F ^ (i & 1) * 0xAA0000;
  Surface noise;
  noise.Allocate(317, 203);
  uint32_t seed = 12345;
  for (int y = 0; y < noise.height; ++y)
    for (int x = 0; x < noise.width; ++x) {
      seed = seed * 1103515245 + 12345;
      noise.SetPixel(x, y, palette[seed >> 16 & 15]);
    }
  Surface changed = noise;
  for (int x = 40; x < 45; ++x) changed.SetPixel(x, 100, palette[(x + 1) & 15]);
  // A colour off the palette shows as the nearest entry.
  Surface snapped = changed;
  changed.SetPixel(50, 120, palette[6] + 0x010203);
  snapped.SetPixel(50, 120, palette[6]);
  Surface flat;
  flat.Allocate(317, 203);
  for (uint32_t& p : flat.pixels) p = palette[9];

  const worldtools::ScratchFolder scratch;
  const std::string path = scratch.path() + "/writer-test.gif";
  GifRecording gif;
  std::string error;
  ASSERT_TRUE(StartGif(gif, path, noise, 1000, palette, error)) << error;
  AddGifFrame(gif, changed, 1100);
  AddGifFrame(gif, flat, 1250);
  AddGifFrame(gif, noise, 1400);
  ASSERT_TRUE(FinishGif(gif, 1500, error)) << error;

  const DecodedGif decoded = Decode(path);
  ASSERT_EQ(decoded.frames.size(), 4u);
  const std::vector<const Surface*> expected = {&noise, &snapped, &flat, &noise};
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE(decoded.frames[i] == Rgb(*expected[i])) << "frame " << i;
  EXPECT_EQ(decoded.startCs, (std::vector<int>{0, 10, 25, 40}));
  EXPECT_EQ(decoded.totalCs, 50);
  EXPECT_TRUE(decoded.loops);

  // A device that takes no bytes: the failure shows when the recording is finished.
  ASSERT_TRUE(StartGif(gif, "/dev/full", noise, 0, palette, error)) << error;
  AddGifFrame(gif, flat, 100);
  EXPECT_FALSE(FinishGif(gif, 200, error));
  EXPECT_EQ(error, "cannot write /dev/full: No space left on device");
  EXPECT_FALSE(GifActive(gif));
}

}  // namespace
}  // namespace kelmo
