#include "capture/gif_writer.h"

#include <algorithm>
#include <climits>
#include <span>
#include <string_view>

namespace kelmo {
namespace {

// Index 16 marks a pixel a frame leaves as it was; the colour map holds 32 entries
// because a GIF's map has a power-of-two size.
constexpr int kTransparent = 16;
constexpr int kMapSize = 32;
constexpr int64_t kShortestFrameMs = 20;

// LZW codes start one bit wider than an index of the 32-entry map and grow to 12 bits; the
// coder starts afresh (a clear code) before the 4095th code, so no code needs 13 bits.
constexpr int kIndexBits = 5;
constexpr int kClearCode = 1 << kIndexBits;
constexpr int kEndCode = kClearCode + 1;
constexpr int kLastCode = 4095;
constexpr int kWidestCode = 12;

void PutWord(std::vector<uint8_t>& out, int value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

// Packs codes least significant bit first into the sub-blocks of at most 255 bytes, each
// led by its length, that carry a GIF's image data.
class CodePacker {
 public:
  explicit CodePacker(std::vector<uint8_t>& out) : out_(out) { OpenBlock(); }
  void Put(int code, int width) {
    bits_ |= static_cast<uint32_t>(code) << pending_;
    for (pending_ += width; pending_ >= 8; pending_ -= 8, bits_ >>= 8) Byte(static_cast<uint8_t>(bits_));
  }
  // Writes the last bits and the empty block that ends the data.
  void Finish() {
    if (pending_ > 0) Byte(static_cast<uint8_t>(bits_));
    out_[block_] = static_cast<uint8_t>(out_.size() - block_ - 1);
    out_.push_back(0);
  }

 private:
  void OpenBlock() {
    block_ = out_.size();
    out_.push_back(0);
  }
  void Byte(uint8_t b) {
    if (out_.size() - block_ > 255) {
      out_[block_] = 255;
      OpenBlock();
    }
    out_.push_back(b);
  }
  std::vector<uint8_t>& out_;
  size_t block_ = 0;
  uint32_t bits_ = 0;
  int pending_ = 0;
};

// Appends the indices (at least one, each below kClearCode) as LZW image data.
void PutLzw(GifCoder& coder, std::span<const uint8_t> indices, std::vector<uint8_t>& out) {
  out.push_back(kIndexBits);
  CodePacker packer(out);
  int width = kIndexBits + 1;
  int next = kEndCode + 1;
  // A decoder widens its codes once its dictionary reaches the current width's limit.
  const auto put = [&](int code) {
    packer.Put(code, width);
    if (next >= 1 << width && width < kWidestCode) ++width;
  };
  put(kClearCode);
  int prefix = indices[0];
  for (size_t i = 1; i < indices.size(); ++i) {
    const int index = indices[i];
    const size_t slot = static_cast<size_t>(prefix) * kClearCode + index;
    const int code = coder.child[slot];
    if (code > kEndCode && code < next && coder.prefixOf[code] == prefix && coder.indexOf[code] == index) {
      prefix = code;
      continue;
    }
    put(prefix);
    if (next >= kLastCode) {
      put(kClearCode);
      width = kIndexBits + 1;
      next = kEndCode + 1;
    } else {
      coder.child[slot] = static_cast<uint16_t>(next);
      coder.prefixOf[next] = static_cast<uint16_t>(prefix);
      coder.indexOf[next] = static_cast<uint8_t>(index);
      ++next;
    }
    prefix = index;
  }
  put(prefix);
  put(kEndCode);
  packer.Finish();
}

// Writes out the bytes gathered so far.
void Flush(GifRecording& gif) {
  std::vector<uint8_t>& bytes = gif.coder.bytes;
  if (!bytes.empty() && !gif.file.Write(bytes.data(), bytes.size())) gif.failed = true;
  bytes.clear();
}

int ColourDistance(uint32_t a, uint32_t b) {
  int sum = 0;
  for (int shift : {16, 8, 0}) {
    const int d = static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255);
    sum += d * d;
  }
  return sum;
}

// The first entry of the palette nearest to `c`; most pixels match one exactly.
uint8_t NearestIndex(const std::array<uint32_t, 16>& palette, uint32_t c) {
  for (int i = 0; i < 16; ++i)
    if (palette[i] == c) return static_cast<uint8_t>(i);
  int best = 0, bestDistance = ColourDistance(c, palette[0]);
  for (int i = 1; i < 16; ++i)
    if (const int d = ColourDistance(c, palette[i]); d < bestDistance) best = i, bestDistance = d;
  return static_cast<uint8_t>(best);
}

// The palette index of every pixel; a colour outside the palette takes the nearest entry.
// The colours met are kept by a hash of their value, so nearly every pixel finds its index
// at the first look.
void IndexPicture(const GifRecording& gif, const Surface& picture, std::vector<uint8_t>& out) {
  out.resize(static_cast<size_t>(gif.width) * gif.height);
  std::array<uint32_t, 256> seen;
  seen.fill(UINT32_MAX);  // no colour: pixels have 24 bits
  std::array<uint8_t, 256> seenIndex{};
  for (int y = 0; y < gif.height; ++y)
    for (int x = 0; x < gif.width; ++x) {
      const uint32_t c = x < picture.width && y < picture.height ? picture.Pixel(x, y) & 0xffffff : 0;
      const uint32_t slot = (c * 0x9E3779B1u) >> 24;
      if (seen[slot] != c) seen[slot] = c, seenIndex[slot] = NearestIndex(gif.palette, c);
      out[static_cast<size_t>(y) * gif.width + x] = seenIndex[slot];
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
  std::vector<uint8_t>& out = gif.coder.bytes;
  // The graphics control extension: the frame stays for the next to draw over, shows for
  // `delay` hundredths, and (after the first) leaves the transparent index's pixels alone.
  const uint8_t transparency = gif.wroteFrame ? 1 : 0;
  out.insert(out.end(), {0x21, 0xF9, 4, static_cast<uint8_t>(1 << 2 | transparency)});
  PutWord(out, static_cast<int>(std::clamp<int64_t>(delay, 0, 65535)));
  out.insert(out.end(), {static_cast<uint8_t>(gif.wroteFrame ? kTransparent : 0), 0});
  const int width = right - left + 1, height = bottom - top + 1;
  out.push_back(0x2C);  // the image descriptor: its rectangle, the global map, not interlaced
  for (int value : {left, top, width, height}) PutWord(out, value);
  out.push_back(0);
  std::vector<uint8_t> indices;
  indices.reserve(static_cast<size_t>(width) * height);
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) {
      const size_t i = static_cast<size_t>(y) * gif.width + x;
      const bool same = gif.wroteFrame && gif.pending[i] == gif.canvas[i];
      indices.push_back(same ? kTransparent : gif.pending[i]);
    }
  PutLzw(gif.coder, indices, out);
  Flush(gif);
  gif.canvas = gif.pending;
  gif.wroteFrame = true;
}

// The header, the logical screen with its global colour map, and the application
// extension that plays the frames over and over.
void PutHeader(GifRecording& gif) {
  std::vector<uint8_t>& out = gif.coder.bytes;
  for (char c : std::string_view("GIF89a")) out.push_back(static_cast<uint8_t>(c));
  PutWord(out, gif.width);
  PutWord(out, gif.height);
  // A global map of 2^5 entries, 8 bits a primary, background index 0, square pixels.
  out.insert(out.end(), {static_cast<uint8_t>(0x80 | 7 << 4 | (kIndexBits - 1)), 0, 0});
  for (int i = 0; i < kMapSize; ++i) {
    const uint32_t c = i < 16 ? gif.palette[i] : 0;
    out.insert(out.end(), {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)});
  }
  out.insert(out.end(), {0x21, 0xFF, 11});
  for (char c : std::string_view("NETSCAPE2.0")) out.push_back(static_cast<uint8_t>(c));
  out.insert(out.end(), {3, 1, 0, 0, 0});  // loop count 0: for ever
  Flush(gif);
}

}  // namespace

bool StartGif(GifRecording& gif, const std::string& path, const Surface& first, int64_t nowMs,
              const std::array<uint32_t, 16>& palette, std::string& error) {
  gif = {};
  if (first.width <= 0 || first.height <= 0) {
    error = "no picture to write to " + path;
    return false;
  }
  error = gif.file.Open(path);
  if (!error.empty()) return false;
  gif.active = true;
  gif.path = path;
  gif.palette = palette;
  gif.width = first.width;
  gif.height = first.height;
  gif.startMs = nowMs;
  gif.coder.child.assign(static_cast<size_t>(kLastCode + 1) * kClearCode, 0);
  gif.coder.prefixOf.assign(kLastCode + 1, 0);
  gif.coder.indexOf.assign(kLastCode + 1, 0);
  PutHeader(gif);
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
  if (!gif.failed) {
    gif.coder.bytes.push_back(0x3B);  // the trailer
    Flush(gif);
  }
  error = gif.failed ? gif.file.Error() : gif.file.Commit();
  gif = {};
  return error.empty();
}

}  // namespace kelmo
