// The world file loader. The whole file is read into memory once and then taken apart
// by absolute byte positions; every read is checked against the end of the data, and a
// read beyond it ends the load with kLoadReadFailed.
#include "world/loader.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "world/world.h"
#include "world/world_layout.h"
#include "platform/files.h"

namespace kelmo {
namespace {

using namespace layout;

constexpr int kCellsPerBoard = kBoardWidth * kBoardHeight;
constexpr int kLastRunRow = kGridHeight - 1;  // an overshooting last run may fill row 26
constexpr size_t kMaxProgramTexts = 32767;    // the most a 16-bit ProgramIndex can name

class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(static_cast<int64_t>(size)) {}

  bool U8(int64_t pos, uint8_t& out) const {
    if (pos < 0 || pos >= size_) return false;
    out = data_[pos];
    return true;
  }
  bool I16(int64_t pos, int16_t& out) const {
    if (pos < 0 || pos + 2 > size_) return false;
    out = static_cast<int16_t>(data_[pos] | (data_[pos + 1] << 8));
    return true;
  }
  bool Text(int64_t pos, int64_t length, std::string& out) const {
    if (pos < 0 || length < 0 || pos + length > size_) return false;
    out.assign(reinterpret_cast<const char*>(data_ + pos), static_cast<size_t>(length));
    return true;
  }

 private:
  const uint8_t* data_;
  int64_t size_;
};

int16_t ExitFromFile(uint8_t value) { return value == 0 ? 0 : static_cast<int16_t>(value + 1); }

void SetBorder(Board& board) {
  const Tile edge{BoardEdge, 0x1F};
  for (int x = 0; x < kGridWidth; ++x) board.Tiles[0][x] = board.Tiles[kGridHeight - 1][x] = edge;
  for (int y = 0; y < kGridHeight; ++y) board.Tiles[y][0] = board.Tiles[y][kGridWidth - 1] = edge;
}

// Fills the 60 x 25 cells from the runs at pos; on success pos is the offset after the
// last run.
bool ReadTileRuns(const Bytes& file, int64_t& pos, Board& board) {
  int x = 1, y = 1, placed = 0;
  while (placed < kCellsPerBoard) {
    uint8_t count = 0, element = 0, colour = 0;
    if (!file.U8(pos + kRunCountAt, count) || !file.U8(pos + kRunElementAt, element) ||
        !file.U8(pos + kRunColourAt, colour)) {
      return false;
    }
    for (int i = 0; i < count; ++i) {
      if (y > kLastRunRow) return false;
      board.Tiles[y][x] = Tile{element, colour};
      ++placed;
      if (++x == kBoardWidth + 1) {
        x = 1;
        ++y;
      }
    }
    pos += kRunBytes;
  }
  return true;
}

// Reads one board starting at start into board (already cleared). The program texts met
// are appended to gWorld.ProgramTexts; textBytes counts their bytes so far.
int16_t ReadBoard(const Bytes& file, size_t fileSize, int64_t start, Board& board,
                  size_t& textBytes) {
  int64_t pos = start + kTileRunsAt;
  if (!ReadTileRuns(file, pos, board)) return kLoadReadFailed;
  const int64_t r = pos;

  uint8_t north = 0, south = 0, west = 0, east = 0;
  if (!file.U8(r + kExitNorthAt, north) || !file.U8(r + kExitSouthAt, south) ||
      !file.U8(r + kExitWestAt, west) || !file.U8(r + kExitEastAt, east)) {
    return kLoadReadFailed;
  }
  board.Info.ExitNorth = ExitFromFile(north);
  board.Info.ExitSouth = ExitFromFile(south);
  board.Info.ExitWest = ExitFromFile(west);
  board.Info.ExitEast = ExitFromFile(east);
  board.Info.MessageText.fill(' ');
  board.Info.MessageLength = 0;

  int16_t lastStat = 0;
  if (!file.I16(r + kLastStatAt, lastStat)) return kLoadReadFailed;
  int64_t p = r + kBoardFieldsBytes;
  int64_t boardTextBytes = 0;
  for (int j = 0; j <= lastStat; ++j) {
    if (j >= kMaxStats) return kLoadReadFailed;
    uint8_t x = 0, y = 0, p1 = 0, p2 = 0, p3 = 0;
    int16_t stepX = 0, stepY = 0, cycle = 0, length = 0;
    if (!file.U8(p + kStatXAt, x) || !file.U8(p + kStatYAt, y) || !file.I16(p + kStatStepXAt, stepX) ||
        !file.I16(p + kStatStepYAt, stepY) || !file.I16(p + kStatCycleAt, cycle) ||
        !file.U8(p + kStatP1At, p1) || !file.U8(p + kStatP2At, p2) || !file.U8(p + kStatP3At, p3) ||
        !file.I16(p + kStatLengthAt, length)) {
      return kLoadReadFailed;
    }
    Stat& s = board.Stats[j];
    s = Stat{};
    s.Active = true;
    s.X = x;
    s.Y = y;
    s.StepX = stepX;
    s.StepY = stepY;
    s.Cycle = cycle;
    s.P1 = p1;
    s.P2 = p2;
    s.P3 = p3;
    s.ProgramLength = length;
    if (length > 0) {
      // Texts of a sound file occupy distinct bytes, so together they cannot be longer
      // than the file; more means boards overlap, and the load is refused rather than
      // copying the same bytes over and over.
      // A board's texts lie inside the board, whose size is a 16-bit count; more means
      // its stat count lies. The bound also keeps each send's label search short.
      textBytes += static_cast<size_t>(length);
      boardTextBytes += length;
      auto& texts = gWorld.ProgramTexts;
      if (textBytes > fileSize || boardTextBytes > kMaxBoardBytes ||
          texts.size() > kMaxProgramTexts) {
        return kLoadReadFailed;
      }
      std::string text;
      if (!file.Text(p + kStatRecordBytes, length, text)) return kLoadReadFailed;
      texts.push_back(std::move(text));
      s.ProgramIndex = static_cast<int16_t>(texts.size() - 1);
      s.ProgramPos = 1;
      p += kStatRecordBytes + length;
    } else {
      p += kStatRecordBytes;
    }
  }
  return kLoadOk;
}

}  // namespace

int16_t LoadWorldBytes(const uint8_t* data, size_t size) {
  const Bytes file(data, size);
  if (size < static_cast<size_t>(kHeaderBytes)) return kLoadBadHeader;
  int16_t worldType = 0, lastBoard = 0;
  file.I16(kWorldTypeAt, worldType);
  if (worldType != -1) return kLoadNotWorld;
  file.I16(kLastBoardAt, lastBoard);
  if (lastBoard < 0 || lastBoard > kMaxLastBoard) return kLoadBadHeader;

  std::unique_ptr<Board> scratch;
  try {
    gWorld.Boards.clear();
    gWorld.Boards.resize(static_cast<size_t>(lastBoard) + 2);
    scratch = std::make_unique<Board>();
  } catch (const std::bad_alloc&) {
    return kLoadNoMemory;
  }
  gWorld.BoardCount = static_cast<int16_t>(lastBoard + 1);
  gWorld.ProgramTexts.assign(1, std::string());

  file.I16(kAmmoAt, gWorld.Ammo);
  file.I16(kGemsAt, gWorld.Gems);
  for (int k = 1; k <= kKeyCount; ++k) {
    const uint8_t flag = data[kKeysAt + k - 1];
    if (flag > 1) return kLoadBadHeader;
    gWorld.Keys[k] = flag == 1;
  }
  file.I16(kHealthAt, gWorld.Health);
  file.I16(kStartBoardAt, gWorld.StartBoard);

  int64_t start = kHeaderBytes;
  size_t textBytes = 0;
  for (int k = 0; k <= lastBoard; ++k) {
    int16_t boardSize = 0;
    if (!file.I16(start + kBoardSizeAt, boardSize)) return kLoadReadFailed;
    *scratch = Board{};
    const int16_t result = ReadBoard(file, size, start, *scratch, textBytes);
    if (result != kLoadOk) return result;
    Board& stored = gWorld.Boards[k + 1];
    stored = *scratch;
    SetBorder(stored);
    start += kBoardSizeBytes + boardSize;
  }
  return kLoadOk;
}

int16_t LoadWorld(const std::string& path, std::string* problem) {
  const FileRead read = ReadInputFile(path, {kelmo::kMaxWorldFileBytes, "a world file"});
  int16_t code = kLoadOk;
  switch (read.failure) {
    case ReadFailure::None: code = LoadWorldBytes(read.bytes.data(), read.bytes.size()); break;
    case ReadFailure::CannotOpen:
    case ReadFailure::NotAFile: code = kLoadCannotOpen; break;
    case ReadFailure::TooLarge: code = kLoadNotWorld; break;
    case ReadFailure::ReadFailed: code = kLoadReadFailed; break;
  }
  if (problem != nullptr && code != kLoadOk)
    *problem = read.ok() ? "cannot load " + path + ": " + LoadResultText(code, read.bytes.size()) : read.error;
  return code;
}

std::string LoadResultText(int16_t code, uint64_t fileSize) {
  const std::string size = std::to_string(fileSize) + (fileSize == 1 ? " byte" : " bytes");
  const std::string notAWorld = "not a world file: ";
  std::string words;
  switch (code) {
    case kLoadOk: words = "it loads"; break;
    case kLoadReadFailed: words = notAWorld + "it ends after " + size + ", inside its boards, or a board is damaged"; break;
    case kLoadCannotOpen: words = "the file could not be opened"; break;
    case kLoadNotWorld:
      // A file larger than any world is refused with this code too, before it is read.
      words = fileSize > layout::kMaxWorldFileBytes
                  ? notAWorld + "it has " + size + ", and a world file has at most " +
                        std::to_string(layout::kMaxWorldFileBytes)
                  : notAWorld + "it does not begin as one";
      break;
    case kLoadBadHeader:
      words = notAWorld + (fileSize < static_cast<uint64_t>(kHeaderBytes) ? "it ends after " + size + ", inside the header"
                                                                          : "its header is damaged");
      break;
    case kLoadNoMemory: words = "not enough memory to load it"; break;
    default: words = "the player refuses it"; break;
  }
  return words + " (code " + std::to_string(code) + ")";
}

}  // namespace kelmo
