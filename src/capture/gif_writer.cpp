#include "capture/gif_writer.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

namespace kelmo {
namespace {

// Index 16 marks a pixel a frame leaves as it was; the colour map holds 32 entries
// because a GIF's map has a power-of-two size.
constexpr int kTransparent = 16;
constexpr int kMapSize = 32;
constexpr int64_t kShortestFrameMs = 20;

int ColourDistance(uint32_t a, uint32_t b) {
  int sum = 0;
  for (int shift : {16, 8, 0}) {
    const int d = static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255);
    sum += d * d;
  }
  return sum;
}

// The palette index of every pixel; a colour outside the palette takes the nearest entry.
void IndexPicture(const GifRecording& gif, const Surface& picture, std::vector<uint8_t>& out) {
  out.resize(static_cast<size_t>(gif.width) * gif.height);
  uint32_t lastColour = gif.palette[0];
  uint8_t lastIndex = 0;
  for (int y = 0; y < gif.height; ++y)
    for (int x = 0; x < gif.width; ++x) {
      const uint32_t c = x < picture.width && y < picture.height ? picture.Pixel(x, y) & 0xffffff : 0;
      if (c != lastColour) {
        int best = 0;
        for (int i = 1; i < 16; ++i)
          if (ColourDistance(c, gif.palette[i]) < ColourDistance(c, gif.palette[best])) best = i;
        lastColour = c;
        lastIndex = static_cast<uint8_t>(best);
      }
      out[static_cast<size_t>(y) * gif.width + x] = lastIndex;
    }
}

int64_t Centiseconds(const GifRecording& gif, int64_t ms) { return (ms - gif.startMs + 5) / 10; }

// Writes the pending picture, shown for `delay` hundredths, as the rectangle that differs
// from the canvas (the first frame whole).
void WritePending(GifRecording& gif, int64_t delay) {
  int left = 0, top = 0, right = gif.width - 1, bottom = gif.height - 1;
  if (gif.wroteFrame) {
    left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    for (int y = 0; y < gif.height; ++y)
      for (int x = 0; x < gif.width; ++x) {
        const size_t i = static_cast<size_t>(y) * gif.width + x;
        if (gif.pending[i] == gif.canvas[i]) continue;
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
    if (right < 0) left = right = top = bottom = 0;  // no change: one unchanged pixel carries the delay
  }
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;
  control.DelayTime = static_cast<int>(std::clamp<int64_t>(delay, 0, 65535));
  control.TransparentColor = gif.wroteFrame ? kTransparent : NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  const size_t extensionSize = EGifGCBToExtension(&control, extension);
  const int width = right - left + 1;
  bool ok = EGifPutExtension(gif.file.get(), GRAPHICS_EXT_FUNC_CODE, static_cast<int>(extensionSize), extension) ==
                GIF_OK &&
            EGifPutImageDesc(gif.file.get(), left, top, width, bottom - top + 1, false, nullptr) == GIF_OK;
  std::vector<GifPixelType> row(static_cast<size_t>(width));
  for (int y = top; ok && y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      const size_t i = static_cast<size_t>(y) * gif.width + x;
      const bool same = gif.wroteFrame && gif.pending[i] == gif.canvas[i];
      row[static_cast<size_t>(x - left)] = same ? kTransparent : gif.pending[i];
    }
    ok = EGifPutLine(gif.file.get(), row.data(), width) == GIF_OK;
  }
  if (!ok) gif.failed = true;
  gif.canvas = gif.pending;
  gif.wroteFrame = true;
}

// Plays the frames over and over.
bool PutLoopExtension(GifFileType* file) {
  static const GifByteType kName[] = "NETSCAPE2.0";
  static const GifByteType kForever[] = {1, 0, 0};
  return EGifPutExtensionLeader(file, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(file, 11, kName) == GIF_OK && EGifPutExtensionBlock(file, 3, kForever) == GIF_OK &&
         EGifPutExtensionTrailer(file) == GIF_OK;
}

}  // namespace

void GifCloser::operator()(GifFileType* file) const {
  int code = 0;
  EGifCloseFile(file, &code);
}

bool StartGif(GifRecording& gif, const std::string& path, const Surface& first, int64_t nowMs,
              const std::array<uint32_t, 16>& palette, std::string& error) {
  gif = {};
  if (first.width <= 0 || first.height <= 0) {
    error = "no picture to write to " + path;
    return false;
  }
  int code = 0;
  // Opened here rather than by giflib, which would make the file readable by its owner only.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd >= 0) gif.file.reset(EGifOpenFileHandle(fd, &code));
  if (!gif.file) {
    if (fd >= 0) close(fd);
    error = "cannot write " + path;
    return false;
  }
  gif.path = path;
  gif.palette = palette;
  gif.width = first.width;
  gif.height = first.height;
  gif.startMs = nowMs;
  GifColorType colours[kMapSize]{};
  for (int i = 0; i < 16; ++i)
    colours[i] = {static_cast<GifByteType>(palette[i] >> 16), static_cast<GifByteType>(palette[i] >> 8),
                  static_cast<GifByteType>(palette[i])};
  ColorMapObject* map = GifMakeMapObject(kMapSize, colours);
  EGifSetGifVersion(gif.file.get(), true);
  gif.failed = !map || EGifPutScreenDesc(gif.file.get(), gif.width, gif.height, 8, 0, map) != GIF_OK ||
               !PutLoopExtension(gif.file.get());
  GifFreeMapObject(map);
  IndexPicture(gif, first, gif.pending);
  gif.pendingMs = nowMs;
  gif.pendingFrom = 0;
  return true;
}

void AddGifFrame(GifRecording& gif, const Surface& picture, int64_t nowMs) {
  if (!GifActive(gif) || gif.failed) return;
  std::vector<uint8_t> indices;
  IndexPicture(gif, picture, indices);
  if (indices == gif.pending) return;
  if (nowMs - gif.pendingMs >= kShortestFrameMs) {
    const int64_t from = Centiseconds(gif, nowMs);
    WritePending(gif, from - gif.pendingFrom);
    gif.pendingMs = nowMs;
    gif.pendingFrom = from;
  }
  gif.pending = std::move(indices);
}

bool FinishGif(GifRecording& gif, int64_t endMs, std::string& error) {
  if (!GifActive(gif)) return true;
  const int64_t delay = Centiseconds(gif, endMs) - gif.pendingFrom;
  if (!gif.failed && (delay > 0 || !gif.wroteFrame)) WritePending(gif, delay);
  int code = 0;
  const bool closed = EGifCloseFile(gif.file.release(), &code) == GIF_OK;
  const bool ok = closed && !gif.failed;
  if (!ok) error = "cannot write " + gif.path;
  gif = {};
  return ok;
}

}  // namespace kelmo
