#include "capture/png_writer.h"
#include "platform/files.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

namespace kelmo {
namespace {

constexpr int kChannels = 3;
constexpr size_t kChunkBytes = 1 << 16;  // compressed bytes gathered into one IDAT chunk

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift : {24, 16, 8, 0}) out.push_back(static_cast<uint8_t>(value >> shift));
}

// A chunk: its length, type and data, and the CRC of type and data.
bool PutChunk(SafeFile& file, std::string_view type, const uint8_t* data, size_t size) {
  std::vector<uint8_t> head;
  PutBigEndian(head, static_cast<uint32_t>(size));
  head.insert(head.end(), type.begin(), type.end());
  uLong crc = crc32(0, head.data() + 4, 4);
  if (size > 0) crc = crc32(crc, data, static_cast<uInt>(size));
  std::vector<uint8_t> tail;
  PutBigEndian(tail, static_cast<uint32_t>(crc));
  return file.Write(head.data(), head.size()) && (size == 0 || file.Write(data, size)) &&
         file.Write(tail.data(), tail.size());
}

int Paeth(int left, int up, int upLeft) {
  const int p = left + up - upLeft;
  const int pa = std::abs(p - left), pb = std::abs(p - up), pc = std::abs(p - upLeft);
  return pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
}

// Filters `row` against `above` with each of the five filters and keeps in `out` (the filter
// type, then the filtered bytes) the one whose bytes, read as signed, add up to the least in
// size: the usual guess at what deflate packs best.
void FilterRow(const std::vector<uint8_t>& row, const std::vector<uint8_t>& above, std::vector<uint8_t>& out,
               std::vector<uint8_t>& trial) {
  const size_t n = row.size();
  long best = -1;
  for (uint8_t type = 0; type < 5; ++type) {
    trial.resize(n + 1);
    trial[0] = type;
    long cost = 0;
    for (size_t i = 0; i < n; ++i) {
      const int left = i >= kChannels ? row[i - kChannels] : 0;
      const int up = above[i];
      const int upLeft = i >= kChannels ? above[i - kChannels] : 0;
      const int predicted = type == 0   ? 0
                            : type == 1 ? left
                            : type == 2 ? up
                            : type == 3 ? (left + up) / 2
                                        : Paeth(left, up, upLeft);
      const auto value = static_cast<uint8_t>(row[i] - predicted);
      trial[i + 1] = value;
      cost += value < 128 ? value : 256 - value;
    }
    if (best < 0 || cost < best) {
      best = cost;
      out.swap(trial);
    }
  }
}

// Deflates the filtered rows into IDAT chunks.
class ImageData {
 public:
  explicit ImageData(SafeFile& file) : file_(file), buffer_(kChunkBytes) {
    started_ = deflateInit2(&stream_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, Z_FILTERED) == Z_OK;
    stream_.next_out = buffer_.data();
    stream_.avail_out = static_cast<uInt>(kChunkBytes);
  }
  ~ImageData() {
    if (started_) deflateEnd(&stream_);
  }
  ImageData(const ImageData&) = delete;
  ImageData& operator=(const ImageData&) = delete;

  bool Started() const { return started_; }
  bool Add(std::vector<uint8_t>& bytes) {
    stream_.next_in = bytes.data();
    stream_.avail_in = static_cast<uInt>(bytes.size());
    return Deflate(Z_NO_FLUSH);
  }
  bool Finish() { return Deflate(Z_FINISH); }

 private:
  // Runs deflate until it has taken all input (or, finishing, written the end of the
  // stream), writing a chunk each time the buffer fills and at the end.
  bool Deflate(int flush) {
    for (;;) {
      const int result = deflate(&stream_, flush);
      if (result == Z_STREAM_ERROR) return false;
      if (stream_.avail_out == 0 || result == Z_STREAM_END) {
        if (!PutChunk(file_, "IDAT", buffer_.data(), kChunkBytes - stream_.avail_out)) return false;
        stream_.next_out = buffer_.data();
        stream_.avail_out = static_cast<uInt>(kChunkBytes);
      }
      if (result == Z_STREAM_END || (flush == Z_NO_FLUSH && stream_.avail_in == 0)) return true;
    }
  }

  SafeFile& file_;
  std::vector<uint8_t> buffer_;
  z_stream stream_{};
  bool started_ = false;
};

bool WriteImage(SafeFile& file, const Surface& surface, ImageData& data) {
  static constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  PutBigEndian(header, static_cast<uint32_t>(surface.width));
  PutBigEndian(header, static_cast<uint32_t>(surface.height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits a channel, RGB, deflate, adaptive filters, not interlaced
  if (!file.Write(kSignature, sizeof kSignature) ||
      !PutChunk(file, "IHDR", header.data(), header.size()))
    return false;
  const size_t rowBytes = static_cast<size_t>(surface.width) * kChannels;
  std::vector<uint8_t> row(rowBytes), above(rowBytes, 0), filtered, trial;
  for (int y = 0; y < surface.height; ++y) {
    for (int x = 0; x < surface.width; ++x) {
      const uint32_t c = surface.Pixel(x, y);
      row[x * kChannels] = static_cast<uint8_t>(c >> 16);
      row[x * kChannels + 1] = static_cast<uint8_t>(c >> 8);
      row[x * kChannels + 2] = static_cast<uint8_t>(c);
    }
    FilterRow(row, above, filtered, trial);
    if (!data.Add(filtered)) return false;
    row.swap(above);
  }
  return data.Finish() && PutChunk(file, "IEND", nullptr, 0);
}

}  // namespace

bool WritePng(const std::string& path, const Surface& surface, std::string& error) {
  if (surface.width <= 0 || surface.height <= 0) {
    error = "no picture to write to " + path;
    return false;
  }
  SafeFile file;
  error = file.Open(path);
  if (!error.empty()) return false;
  ImageData data(file);
  if (!data.Started()) {
    error = "out of memory writing " + path;
    return false;
  }
  if (!WriteImage(file, surface, data)) {
    error = file.Error().empty() ? "cannot write " + path + ": the picture could not be compressed" : file.Error();
    return false;
  }
  error = file.Commit();
  return error.empty();
}

}  // namespace kelmo
