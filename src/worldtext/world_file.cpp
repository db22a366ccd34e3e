#include "worldtext/world_file.h"
#include "platform/files.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace kelmo::worldtools {
namespace {

constexpr int kCells = kBoardWidth * kBoardHeight;
constexpr int kBoardFixedBytes = 51 + 88;  // title before the runs, the fields after them

class Out {
 public:
  explicit Out(std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  void U8(uint8_t v) { bytes_.push_back(v); }
  void I16(int16_t v) {
    U8(static_cast<uint8_t>(v & 0xFF));
    U8(static_cast<uint8_t>((static_cast<uint16_t>(v) >> 8) & 0xFF));
  }
  void I32(int32_t v) {
    for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
  }
  template <size_t N>
  void Raw(const std::array<uint8_t, N>& a) { bytes_.insert(bytes_.end(), a.begin(), a.end()); }
  void Raw(const std::string& s) { bytes_.insert(bytes_.end(), s.begin(), s.end()); }
  // A length byte and a field of size characters, zero-filled.
  void Counted(const std::string& s, size_t size) {
    const size_t n = std::min(s.size(), size);
    U8(static_cast<uint8_t>(n));
    bytes_.insert(bytes_.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
    bytes_.insert(bytes_.end(), size - n, 0);
  }

 private:
  std::vector<uint8_t>& bytes_;
};

struct Run {
  uint8_t count;
  Tile tile;
};

std::vector<Run> EncodeRuns(const BoardRecord& board) {
  std::vector<Run> runs;
  for (const Tile& tile : board.Cells) {
    if (!runs.empty() && runs.back().tile == tile && runs.back().count < 255) {
      ++runs.back().count;
    } else {
      runs.push_back(Run{1, tile});
    }
  }
  return runs;
}

size_t StatBytes(const StatRecord& stat) { return kStatRecordBytes + stat.Program.size(); }

void WriteStat(Out& out, const StatRecord& s) {
  out.U8(s.X);
  out.U8(s.Y);
  out.I16(s.StepX);
  out.I16(s.StepY);
  out.I16(s.Cycle);
  out.U8(s.P1);
  out.U8(s.P2);
  out.U8(s.P3);
  out.I16(s.LinkA);
  out.I16(s.LinkB);
  out.U8(s.UnderElement);
  out.U8(s.UnderColour);
  out.I32(s.TextRef);
  out.I16(s.TextPos);
  out.I16(s.Length);
  out.Raw(s.Reserved);
  out.Raw(s.Program);
}

}  // namespace

size_t BoardBytes(const BoardRecord& board) {
  size_t size = kBoardFixedBytes + 3 * EncodeRuns(board).size();
  for (const StatRecord& s : board.Stats) size += StatBytes(s);
  return size;
}

namespace {

void WriteBoard(Out& out, const BoardRecord& board, size_t number) {
  const std::vector<Run> runs = EncodeRuns(board);
  const size_t size = BoardBytes(board);
  if (!board.SizeField && size > kMaxBoardBytes) {
    throw std::runtime_error("board " + std::to_string(number) + " needs " +
                             std::to_string(size) + " bytes, more than a board can hold (32767)");
  }
  out.I16(board.SizeField ? *board.SizeField : static_cast<int16_t>(size));
  out.Counted(board.Title, kTitleSize);
  for (const Run& run : runs) {
    out.U8(run.count);
    out.U8(run.tile.Element);
    out.U8(run.tile.Colour);
  }
  out.U8(board.ShotLimit);
  out.U8(board.Dark);
  out.U8(board.ExitNorth);
  out.U8(board.ExitSouth);
  out.U8(board.ExitWest);
  out.U8(board.ExitEast);
  out.U8(board.Reenter);
  out.Counted(board.Message, kMessageSize);
  out.U8(board.StartX);
  out.U8(board.StartY);
  out.I16(board.TimeLimit);
  out.Raw(board.Reserved);
  out.I16(static_cast<int16_t>(static_cast<int>(board.Stats.size()) - 1));
  for (const StatRecord& s : board.Stats) WriteStat(out, s);
}

class In {
 public:
  explicit In(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  bool Has(int64_t pos, int64_t n) const {
    return pos >= 0 && n >= 0 && pos + n <= static_cast<int64_t>(bytes_.size());
  }
  uint8_t U8(int64_t pos) const { return bytes_[static_cast<size_t>(pos)]; }
  int16_t I16(int64_t pos) const { return static_cast<int16_t>(U8(pos) | (U8(pos + 1) << 8)); }
  int32_t I32(int64_t pos) const {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | U8(pos + i);
    return static_cast<int32_t>(v);
  }
  std::string Text(int64_t pos, int64_t n) const {
    return std::string(bytes_.begin() + pos, bytes_.begin() + pos + n);
  }
  std::string Counted(int64_t pos, int size) const {
    return Text(pos + 1, std::min<int>(U8(pos), size));
  }
  template <size_t N>
  void Raw(int64_t pos, std::array<uint8_t, N>& a) const {
    for (size_t i = 0; i < N; ++i) a[i] = U8(pos + static_cast<int64_t>(i));
  }

 private:
  const std::vector<uint8_t>& bytes_;
};

bool ReadBoard(const In& in, int64_t start, BoardRecord& board, std::string& error) {
  auto fail = [&](const std::string& why) {
    error = why + " (board at offset " + std::to_string(start) + ")";
    return false;
  };
  if (!in.Has(start, 2 + 51)) return fail("board header past the end of the file");
  const int16_t size = in.I16(start);
  board.Title = in.Counted(start + 2, kTitleSize);
  int64_t pos = start + 53;
  int placed = 0;
  while (placed < kCells) {
    if (!in.Has(pos, 3)) return fail("tile runs past the end of the file");
    const int count = in.U8(pos);
    if (placed + count > kCells + kBoardWidth) return fail("a tile run goes past the last row");
    for (int i = 0; i < count; ++i, ++placed) {
      if (placed < kCells) board.Cells[placed] = Tile{in.U8(pos + 1), in.U8(pos + 2)};
    }
    pos += 3;
  }
  if (!in.Has(pos, 88)) return fail("board fields past the end of the file");
  board.ShotLimit = in.U8(pos);
  board.Dark = in.U8(pos + 1);
  board.ExitNorth = in.U8(pos + 2);
  board.ExitSouth = in.U8(pos + 3);
  board.ExitWest = in.U8(pos + 4);
  board.ExitEast = in.U8(pos + 5);
  board.Reenter = in.U8(pos + 6);
  board.Message = in.Counted(pos + 7, kMessageSize);
  board.StartX = in.U8(pos + 66);
  board.StartY = in.U8(pos + 67);
  board.TimeLimit = in.I16(pos + 68);
  in.Raw(pos + 70, board.Reserved);
  const int lastStat = in.I16(pos + 86);
  if (lastStat >= kStatSlots) return fail("more than 256 stats");
  pos += 88;
  for (int j = 0; j <= lastStat; ++j) {
    if (!in.Has(pos, kStatRecordBytes)) return fail("stat record past the end of the file");
    StatRecord s;
    s.X = in.U8(pos);
    s.Y = in.U8(pos + 1);
    s.StepX = in.I16(pos + 2);
    s.StepY = in.I16(pos + 4);
    s.Cycle = in.I16(pos + 6);
    s.P1 = in.U8(pos + 8);
    s.P2 = in.U8(pos + 9);
    s.P3 = in.U8(pos + 10);
    s.LinkA = in.I16(pos + 11);
    s.LinkB = in.I16(pos + 13);
    s.UnderElement = in.U8(pos + 15);
    s.UnderColour = in.U8(pos + 16);
    s.TextRef = in.I32(pos + 17);
    s.TextPos = in.I16(pos + 21);
    s.Length = in.I16(pos + 23);
    in.Raw(pos + 25, s.Reserved);
    pos += kStatRecordBytes;
    if (s.Length > 0) {
      if (!in.Has(pos, s.Length)) return fail("program text past the end of the file");
      s.Program = in.Text(pos, s.Length);
      pos += s.Length;
    }
    board.Stats.push_back(std::move(s));
  }
  if (pos - start - 2 != size) board.SizeField = size;
  return true;
}

}  // namespace

std::vector<uint8_t> WriteWorldFile(const WorldRecord& world) {
  std::vector<uint8_t> bytes;
  Out out(bytes);
  out.I16(world.WorldType);
  out.I16(world.LastBoardField ? *world.LastBoardField
                               : static_cast<int16_t>(static_cast<int>(world.Boards.size()) - 1));
  out.I16(world.Ammo);
  out.I16(world.Gems);
  out.Raw(world.Keys);
  out.I16(world.Health);
  out.I16(world.StartBoard);
  out.Raw(world.HeaderRest);
  for (size_t k = 0; k < world.Boards.size(); ++k) WriteBoard(out, world.Boards[k], k);
  return bytes;
}

bool ReadWorldFile(const std::vector<uint8_t>& bytes, WorldRecord& world, std::string& error) {
  world = WorldRecord{};
  const In in(bytes);
  if (!in.Has(0, kHeaderBytes)) {
    error = "shorter than the 512-byte header";
    return false;
  }
  world.WorldType = in.I16(0);
  const int lastBoard = in.I16(2);
  if (lastBoard < 0 || lastBoard > 255) {
    error = "board-count field " + std::to_string(lastBoard) + " is outside 0..255";
    return false;
  }
  world.Ammo = in.I16(4);
  world.Gems = in.I16(6);
  for (int k = 0; k < 7; ++k) world.Keys[k] = in.U8(8 + k);
  world.Health = in.I16(15);
  world.StartBoard = in.I16(17);
  in.Raw(kHeaderRestOffset, world.HeaderRest);
  int64_t start = kHeaderBytes;
  for (int k = 0; k <= lastBoard; ++k) {
    BoardRecord board;
    if (!ReadBoard(in, start, board, error)) return false;
    start += 2 + in.I16(start);
    world.Boards.push_back(std::move(board));
  }
  return true;
}

std::string EscapedText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c < 0x7F) {
      out.push_back(ch);
      continue;
    }
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02X", c);
    out += hex;
  }
  return out;
}

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
  FileRead read = ReadInputFile(path, {kMaxInputFileBytes, "any world or world source"});
  if (!read.ok()) throw std::runtime_error(read.error);
  return std::move(read.bytes);
}

void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  const std::string error =
      WriteFileWhole(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (!error.empty()) throw std::runtime_error(error);
}

}  // namespace kelmo::worldtools
