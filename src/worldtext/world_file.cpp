/*
 * Turns world records into the bytes of a world file and back, with helpers for quoting text in
 * messages and for whole-file input and output. Writing appends zeroed blocks through Out: the
 * header first, then each board as its title, tile runs, fixed fields and stats. Reading walks the
 * same order through In, which does not check bounds itself, so each stretch is tested with Has
 * before its fields are taken. Both directions share the offsets in layout, so a field added to
 * one side must be added to the other.
 */
#include "worldtext/world_file.h"
#include "platform/cp437.h"
#include "platform/files.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace kelmo::worldtools {
namespace {

using namespace layout;

constexpr int kCells = kBoardWidth * kBoardHeight;

// Appends fixed-size blocks of zeros and fills their fields at the layout's offsets.
class Out {
 public:
  // Keeps a reference, so the vector must outlive the writer. Nothing may be written before the
  // first Block, as there is no byte yet to address.
  explicit Out(std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  // Starts a block of n zero bytes; the field writers below address it from its start.
  void Block(size_t n) {
    // The new block starts where the bytes end now, so text appended after the previous block is
    // stepped over.
    base_ = bytes_.size();
    bytes_.resize(base_ + n, 0);
  }
  void U8(int at, uint8_t v) { bytes_[base_ + static_cast<size_t>(at)] = v; }
  void I16(int at, int16_t v) {
    // Low byte first, whatever the host's own order: -2 is FFFE and is stored as FE FF. The shift
    // goes through uint16_t so that a negative value brings no sign bits along.
    U8(at, static_cast<uint8_t>(v & 0xFF));
    U8(at + 1, static_cast<uint8_t>((static_cast<uint16_t>(v) >> 8) & 0xFF));
  }
  void I32(int at, int32_t v) {
    for (int i = 0; i < 4; ++i) U8(at + i, static_cast<uint8_t>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
  }
  template <size_t N>
  void Raw(int at, const std::array<uint8_t, N>& a) {
    std::copy(a.begin(), a.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(base_ + static_cast<size_t>(at)));
  }
  // A length byte and a field of size characters, zero-filled.
  void Counted(int at, const std::string& s, size_t size) {
    // Text longer than the field is cut, so it cannot run into the field behind it. The length
    // byte holds the cut length.
    const size_t n = std::min(s.size(), size);
    U8(at, static_cast<uint8_t>(n));
    std::copy_n(s.begin(), n, bytes_.begin() + static_cast<std::ptrdiff_t>(base_ + static_cast<size_t>(at) + 1));
  }
  // Bytes of no fixed size after the current block, such as a program text.
  void Append(const std::string& s) { bytes_.insert(bytes_.end(), s.begin(), s.end()); }

 private:
  std::vector<uint8_t>& bytes_;
  size_t base_ = 0;
};

struct Run {
  uint8_t count;
  Tile tile;
};

// Cells are taken as one sequence, so a run may continue from the end of one row into the next.
// 300 equal cells become a run of 255 and a run of 45. A count is never 0, because a run starts at
// 1.
std::vector<Run> EncodeRuns(const BoardRecord& board) {
  std::vector<Run> runs;
  for (const Tile& tile : board.Cells) {
    if (!runs.empty() && runs.back().tile == tile && runs.back().count < kMaxRunCount) {
      ++runs.back().count;
    } else {
      runs.push_back(Run{1, tile});
    }
  }
  return runs;
}

size_t StatBytes(const StatRecord& stat) { return kStatRecordBytes + stat.Program.size(); }

// Length is written as it stands and not taken from Program, so whoever fills the record must keep
// the two in step: the reader uses Length to find where the next stat begins.
void WriteStat(Out& out, const StatRecord& s) {
  out.Block(kStatRecordBytes);
  out.U8(kStatXAt, s.X);
  out.U8(kStatYAt, s.Y);
  out.I16(kStatStepXAt, s.StepX);
  out.I16(kStatStepYAt, s.StepY);
  out.I16(kStatCycleAt, s.Cycle);
  out.U8(kStatP1At, s.P1);
  out.U8(kStatP2At, s.P2);
  out.U8(kStatP3At, s.P3);
  out.I16(kStatLinkAAt, s.LinkA);
  out.I16(kStatLinkBAt, s.LinkB);
  out.U8(kStatUnderElementAt, s.UnderElement);
  out.U8(kStatUnderColourAt, s.UnderColour);
  out.I32(kStatTextRefAt, s.TextRef);
  out.I16(kStatTextPosAt, s.TextPos);
  out.I16(kStatLengthAt, s.Length);
  out.Raw(kStatReservedAt, s.Reserved);
  out.Append(s.Program);
}

}  // namespace

// Encodes the runs just to count them, so the result follows the cells' present contents. Program
// text is counted by its real size, not by the stats' Length fields.
size_t BoardBytes(const BoardRecord& board) {
  size_t size = kBoardFixedBytes + kRunBytes * EncodeRuns(board).size();
  for (const StatRecord& s : board.Stats) size += StatBytes(s);
  return size;
}

namespace {

// Appends one board; number serves only the error message. The limit applies when the size is
// computed here, while a SizeField given in the record is written without that test.
void WriteBoard(Out& out, const BoardRecord& board, size_t number) {
  const std::vector<Run> runs = EncodeRuns(board);
  const size_t size = BoardBytes(board);
  if (!board.SizeField && size > kMaxBoardBytes) {
    throw std::runtime_error("board " + std::to_string(number) + " needs " +
                             std::to_string(size) + " bytes, more than a board can hold (" +
                             std::to_string(kMaxBoardBytes) + ")");
  }
  // This block covers just the size field and the title. The runs vary in number, so the fields
  // behind them get a block of their own and offsets counted from its start.
  out.Block(kTileRunsAt);
  out.I16(kBoardSizeAt, board.SizeField ? *board.SizeField : static_cast<int16_t>(size));
  out.Counted(kTitleAt, board.Title, kTitleSize);
  for (const Run& run : runs) {
    out.Block(kRunBytes);
    out.U8(kRunCountAt, run.count);
    out.U8(kRunElementAt, run.tile.Element);
    out.U8(kRunColourAt, run.tile.Colour);
  }
  out.Block(kBoardFieldsBytes);
  out.U8(kShotLimitAt, board.ShotLimit);
  out.U8(kDarkAt, board.Dark);
  out.U8(kExitNorthAt, board.ExitNorth);
  out.U8(kExitSouthAt, board.ExitSouth);
  out.U8(kExitWestAt, board.ExitWest);
  out.U8(kExitEastAt, board.ExitEast);
  out.U8(kReenterAt, board.Reenter);
  out.Counted(kMessageAt, board.Message, kMessageSize);
  out.U8(kStartXAt, board.StartX);
  out.U8(kStartYAt, board.StartY);
  out.I16(kTimeLimitAt, board.TimeLimit);
  out.Raw(kBoardReservedAt, board.Reserved);
  // The file holds the index of the last stat, not a count: three stats give 2, and none gives -1,
  // which the reader takes as no stats.
  out.I16(kLastStatAt, static_cast<int16_t>(static_cast<int>(board.Stats.size()) - 1));
  for (const StatRecord& s : board.Stats) WriteStat(out, s);
}

class In {
 public:
  explicit In(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  // Positions are 64-bit so that adding a length cannot wrap. A negative position, which a bad
  // size field can lead to, is refused here too.
  bool Has(int64_t pos, int64_t n) const {
    return pos >= 0 && n >= 0 && pos + n <= static_cast<int64_t>(bytes_.size());
  }
  uint8_t U8(int64_t pos) const { return bytes_[static_cast<size_t>(pos)]; }
  // The cast brings back the sign: FF FF is put together as 65535 and becomes -1.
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
    // The length byte comes from the file and may exceed the field, so it is capped: a byte of 200
    // before a field of 50 gives 50 characters.
    return Text(pos + 1, std::min<int>(U8(pos), size));
  }
  template <size_t N>
  void Raw(int64_t pos, std::array<uint8_t, N>& a) const {
    for (size_t i = 0; i < N; ++i) a[i] = U8(pos + static_cast<int64_t>(i));
  }

 private:
  const std::vector<uint8_t>& bytes_;
};

// Follows one board from its size field to its last stat. Stats are appended, so board must come
// in fresh; after a failure it holds whatever was read up to there.
bool ReadBoard(const In& in, int64_t start, BoardRecord& board, std::string& error) {
  auto fail = [&](const std::string& why) {
    error = why + " (board at offset " + std::to_string(start) + ")";
    return false;
  };
  if (!in.Has(start, kTileRunsAt)) return fail("board header past the end of the file");
  const int16_t size = in.I16(start + kBoardSizeAt);
  board.Title = in.Counted(start + kTitleAt, kTitleSize);
  int64_t pos = start + kTileRunsAt;
  int placed = 0;
  while (placed < kCells) {
    if (!in.Has(pos, kRunBytes)) return fail("tile runs past the end of the file");
    const int count = in.U8(pos + kRunCountAt);
    // A last run may overshoot the board by up to one row. With 1490 of 1500 cells placed, a run
    // of 70 is accepted and its last 60 cells are dropped, while a run of 71 is refused.
    if (placed + count > kCells + kBoardWidth) return fail("a tile run goes past the last row");
    for (int i = 0; i < count; ++i, ++placed) {
      if (placed < kCells) board.Cells[placed] = Tile{in.U8(pos + kRunElementAt), in.U8(pos + kRunColourAt)};
    }
    // A run with count 0 places nothing but still moves pos on, so a string of them ends at the
    // Has test at the latest.
    pos += kRunBytes;
  }
  if (!in.Has(pos, kBoardFieldsBytes)) return fail("board fields past the end of the file");
  board.ShotLimit = in.U8(pos + kShotLimitAt);
  board.Dark = in.U8(pos + kDarkAt);
  board.ExitNorth = in.U8(pos + kExitNorthAt);
  board.ExitSouth = in.U8(pos + kExitSouthAt);
  board.ExitWest = in.U8(pos + kExitWestAt);
  board.ExitEast = in.U8(pos + kExitEastAt);
  board.Reenter = in.U8(pos + kReenterAt);
  board.Message = in.Counted(pos + kMessageAt, kMessageSize);
  board.StartX = in.U8(pos + kStartXAt);
  board.StartY = in.U8(pos + kStartYAt);
  board.TimeLimit = in.I16(pos + kTimeLimitAt);
  in.Raw(pos + kBoardReservedAt, board.Reserved);
  const int lastStat = in.I16(pos + kLastStatAt);
  // Bounds the loop below from above; a negative index passes and gives a board with no stats.
  if (lastStat >= kMaxStats) return fail("more than " + std::to_string(kMaxStats) + " stats");
  pos += kBoardFieldsBytes;
  for (int j = 0; j <= lastStat; ++j) {
    if (!in.Has(pos, kStatRecordBytes)) return fail("stat record past the end of the file");
    StatRecord s;
    s.X = in.U8(pos + kStatXAt);
    s.Y = in.U8(pos + kStatYAt);
    s.StepX = in.I16(pos + kStatStepXAt);
    s.StepY = in.I16(pos + kStatStepYAt);
    s.Cycle = in.I16(pos + kStatCycleAt);
    s.P1 = in.U8(pos + kStatP1At);
    s.P2 = in.U8(pos + kStatP2At);
    s.P3 = in.U8(pos + kStatP3At);
    s.LinkA = in.I16(pos + kStatLinkAAt);
    s.LinkB = in.I16(pos + kStatLinkBAt);
    s.UnderElement = in.U8(pos + kStatUnderElementAt);
    s.UnderColour = in.U8(pos + kStatUnderColourAt);
    s.TextRef = in.I32(pos + kStatTextRefAt);
    s.TextPos = in.I16(pos + kStatTextPosAt);
    s.Length = in.I16(pos + kStatLengthAt);
    in.Raw(pos + kStatReservedAt, s.Reserved);
    pos += kStatRecordBytes;
    // A zero or negative Length has no text behind the record. The value itself stays in s.Length,
    // so it is written back unchanged.
    if (s.Length > 0) {
      if (!in.Has(pos, s.Length)) return fail("program text past the end of the file");
      s.Program = in.Text(pos, s.Length);
      pos += s.Length;
    }
    board.Stats.push_back(std::move(s));
  }
  // The field is kept only when it disagrees with the bytes actually followed. Otherwise SizeField
  // stays empty, and the writer computes a new size if the board is changed later.
  if (pos - start - kBoardSizeBytes != size) board.SizeField = size;
  return true;
}

}  // namespace

// Boards go out in vector order, which is the numbering exits use. A board too large for its size
// field's limit makes this throw, and no bytes are returned.
std::vector<uint8_t> WriteWorldFile(const WorldRecord& world) {
  std::vector<uint8_t> bytes;
  Out out(bytes);
  out.Block(kHeaderBytes);
  out.I16(kWorldTypeAt, world.WorldType);
  out.I16(kLastBoardAt, world.LastBoardField ? *world.LastBoardField
                                             : static_cast<int16_t>(static_cast<int>(world.Boards.size()) - 1));
  out.I16(kAmmoAt, world.Ammo);
  out.I16(kGemsAt, world.Gems);
  out.Raw(kKeysAt, world.Keys);
  out.I16(kHealthAt, world.Health);
  out.I16(kStartBoardAt, world.StartBoard);
  out.Raw(kHeaderRestAt, world.HeaderRest);
  for (size_t k = 0; k < world.Boards.size(); ++k) WriteBoard(out, world.Boards[k], k);
  return bytes;
}

bool ReadWorldFile(const std::vector<uint8_t>& bytes, WorldRecord& world, std::string& error) {
  // Clears anything the caller left in world. On failure it keeps the header fields and boards
  // read before the fault, so it is of use only when the result is true.
  world = WorldRecord{};
  const In in(bytes);
  if (!in.Has(0, kHeaderBytes)) {
    error = "shorter than the " + std::to_string(kHeaderBytes) + "-byte header";
    return false;
  }
  world.WorldType = in.I16(kWorldTypeAt);
  const int lastBoard = in.I16(kLastBoardAt);
  // A file holds at least one board: 0 here means one, since the field is the last board's index.
  if (lastBoard < 0 || lastBoard > kMaxLastBoard) {
    error = "board-count field " + std::to_string(lastBoard) + " is outside 0.." + std::to_string(kMaxLastBoard);
    return false;
  }
  world.Ammo = in.I16(kAmmoAt);
  world.Gems = in.I16(kGemsAt);
  for (int k = 0; k < kKeyCount; ++k) world.Keys[k] = in.U8(kKeysAt + k);
  world.Health = in.I16(kHealthAt);
  world.StartBoard = in.I16(kStartBoardAt);
  in.Raw(kHeaderRestAt, world.HeaderRest);
  int64_t start = kHeaderBytes;
  for (int k = 0; k <= lastBoard; ++k) {
    BoardRecord board;
    if (!ReadBoard(in, start, board, error)) return false;
    // The next board is found by the size field, not by where ReadBoard stopped, so the two can
    // differ. Reading the field again is in bounds because ReadBoard has tested the header at
    // start.
    start += kBoardSizeBytes + in.I16(start + kBoardSizeAt);
    world.Boards.push_back(std::move(board));
  }
  return true;
}

namespace {

std::string HexEscape(uint8_t c) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "\\x%02X", c);
  return hex;
}

}  // namespace

// Backslashes pass through as they are, so the result is for reading and cannot be turned back
// into the original bytes with certainty.
std::string EscapedText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F) {
      out.push_back(text[i++]);
      continue;
    }
    // ASCII control codes and DEL get length 0 without decoding, which sends them to the escape
    // below.
    const Utf8Character character = c >= 0x80 ? DecodeUtf8(std::string_view(text).substr(i)) : Utf8Character{0, 0};
    // The C1 controls (U+0080..U+009F) are commands to some terminals too.
    if (character.length == 0 || character.codePoint < 0xA0) {
      // Just one byte is escaped before decoding resumes at the next, so a broken sequence does
      // not swallow good characters after it. U+0085, stored as C2 85, comes out as \xC2\x85.
      out += HexEscape(c);
      ++i;
      continue;
    }
    out.append(text, i, character.length);
    i += character.length;
  }
  return out;
}

// Takes each byte as one font code, unlike EscapedText, which expects UTF-8: byte 82 becomes é
// here but would be escaped there.
std::string ShownText(std::string_view codes) {
  std::string out;
  out.reserve(codes.size());
  for (const char ch : codes) {
    const auto c = static_cast<uint8_t>(ch);
    if (c >= 0x20 && c < 0x7F) out.push_back(ch);
    else if (c >= 0x80) out += Cp437ToUtf8(c);
    else out += HexEscape(c);
  }
  return out;
}

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
  FileRead read = ReadInputFile(path, {kMaxInputFileBytes, "any world or world source"});
  if (!read.ok()) throw std::runtime_error(read.error);
  // The explicit move is needed because a member of a local is not moved on return by itself;
  // without it the whole file would be copied.
  return std::move(read.bytes);
}

void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  const std::string error =
      WriteFileWhole(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  // An empty string from the writer means success; anything else is the reason and becomes the
  // exception's text.
  if (!error.empty()) throw std::runtime_error(error);
}

}  // namespace kelmo::worldtools
