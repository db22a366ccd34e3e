#include "font_encoder.h"

#include <algorithm>
#include <stdexcept>

namespace kelmo::fonttools {

namespace {

using namespace fontformat;

constexpr size_t kMaxOutput = kLastPosition;
constexpr size_t kMaxSource = kMaxCount;
constexpr size_t kMaxLength = kMaxCount;
constexpr size_t kMinCopy = 8;             // shorter copies cost more than they save
constexpr size_t kKeyBytes = 4;            // match candidates are chained by their first bytes
constexpr int kMaxCandidates = 4096;       // bound on the candidates tried per position

// The output as the decoder sees it: position 0 is the zero byte before the data.
struct Output {
  std::span<const uint8_t> data;
  uint8_t at(size_t position) const { return position == 0 ? 0 : data[position - 1]; }
};

size_t Key(const Output& out, size_t position) {
  size_t key = 0;
  for (size_t k = 0; k < kKeyBytes; ++k) key = key * 31 + out.at(position + k);
  return key & 0xFFFF;
}

}  // namespace

std::vector<uint8_t> EncodeFont(std::span<const uint8_t> input) {
  if (input.size() > kMaxOutput) throw std::invalid_argument("font data longer than " + std::to_string(kMaxOutput) + " bytes");
  size_t size = input.size();
  while (size > 0 && input[size - 1] == 0) --size;
  const Output out{input.first(size)};
  const size_t end = size + 1;  // one past the last output position

  // Hash chains over the positions already passed, most recent first.
  std::vector<int32_t> head(0x10000, -1);
  std::vector<int32_t> previous(end, -1);
  size_t inserted = 0;  // positions 0..inserted-1 are in the chains
  auto insertUpTo = [&](size_t position) {
    for (; inserted < position && inserted + kKeyBytes <= end; ++inserted) {
      if (inserted > kMaxSource) continue;
      const size_t key = Key(out, inserted);
      previous[inserted] = head[key];
      head[key] = static_cast<int32_t>(inserted);
    }
  };

  std::vector<uint8_t> file;
  size_t literalStart = 1;
  size_t w = 1;
  while (w < end) {
    insertUpTo(w);
    size_t bestLength = 0, bestSource = 0;
    if (w + kKeyBytes <= end) {
      const size_t limit = std::min(end - w, kMaxLength);
      int tries = 0;
      for (int32_t s = head[Key(out, w)]; s >= 0 && tries < kMaxCandidates; s = previous[s], ++tries) {
        size_t length = 0;
        // The source may run into the bytes being written, as the decoder copies byte by byte.
        while (length < limit && out.at(s + length) == out.at(w + length)) ++length;
        if (length > bestLength) {
          bestLength = length;
          bestSource = static_cast<size_t>(s);
          if (length == limit) break;
        }
      }
    }
    if (bestLength >= kMinCopy) {
      if (w > literalStart) AppendLiteralRun(file, input.subspan(literalStart - 1, w - literalStart));
      AppendCopy(file, bestSource, bestLength);
      w += bestLength;
      literalStart = w;
      continue;
    }
    if (w - literalStart == kMaxLength) {
      AppendLiteralRun(file, input.subspan(literalStart - 1, w - literalStart));
      literalStart = w;
    }
    ++w;
  }
  if (end > literalStart) AppendLiteralRun(file, input.subspan(literalStart - 1, end - literalStart));
  return file;
}

}  // namespace kelmo::fonttools
