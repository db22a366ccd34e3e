// A world file as its bytes lay it out, every field included (also those the player
// never reads), with a writer and a reader. The text source format compiles to and
// dumps from this record.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "world/world.h"
#include "world/world_layout.h"

namespace kelmo::worldtools {

inline constexpr int kHeaderBytes = layout::kHeaderBytes;
inline constexpr int kHeaderRestOffset = layout::kHeaderRestAt;
inline constexpr int kTitleSize = layout::kTitleSize;
inline constexpr int kMessageSize = layout::kMessageSize;
inline constexpr int kStatRecordBytes = layout::kStatRecordBytes;

struct StatRecord {
  uint8_t X = 0;
  uint8_t Y = 0;
  int16_t StepX = 0;
  int16_t StepY = 0;
  int16_t Cycle = 0;
  uint8_t P1 = 0;
  uint8_t P2 = 0;
  uint8_t P3 = 0;
  // Bytes 11..22 of the record: two links to other stats, the tile under the stat, the
  // text's reference and position.
  int16_t LinkA = 0;
  int16_t LinkB = 0;
  uint8_t UnderElement = 0;
  uint8_t UnderColour = 0;
  int32_t TextRef = 0;
  int16_t TextPos = 0;
  int16_t Length = 0;    // the text length field as written
  std::string Program;   // the text bytes written after the record
  std::array<uint8_t, layout::kStatReservedBytes> Reserved{};
};

struct BoardRecord {
  std::string Title;  // at most kTitleSize characters
  // The 60 x 25 playing area, row by row: cell (x, y) is Cells[(y - 1) * 60 + (x - 1)].
  std::array<Tile, kBoardWidth * kBoardHeight> Cells{};
  uint8_t ShotLimit = 0;
  uint8_t Dark = 0;
  // Exits in file numbering: 0 = none, otherwise the 0-based number of the board beyond.
  uint8_t ExitNorth = 0;
  uint8_t ExitSouth = 0;
  uint8_t ExitWest = 0;
  uint8_t ExitEast = 0;
  uint8_t Reenter = 0;
  std::string Message;  // at most kMessageSize characters
  uint8_t StartX = 0;
  uint8_t StartY = 0;
  int16_t TimeLimit = 0;
  std::array<uint8_t, layout::kBoardReservedBytes> Reserved{};
  std::vector<StatRecord> Stats;
  // The board size field as written; when empty the writer computes the true size.
  std::optional<int16_t> SizeField;

  Tile& At(int x, int y) { return Cells[(y - 1) * kBoardWidth + (x - 1)]; }
  const Tile& At(int x, int y) const { return Cells[(y - 1) * kBoardWidth + (x - 1)]; }
};

struct WorldRecord {
  int16_t WorldType = -1;
  // The board-count field (number of boards minus 1) as written; when empty the writer
  // takes it from Boards.
  std::optional<int16_t> LastBoardField;
  int16_t Ammo = 0;
  int16_t Gems = 0;
  std::array<uint8_t, layout::kKeyCount> Keys{};  // keys 1..7, each byte 0 or 1 in a sound file
  int16_t Health = 0;
  int16_t StartBoard = 0;
  std::array<uint8_t, kHeaderBytes - kHeaderRestOffset> HeaderRest{};
  std::vector<BoardRecord> Boards;
};

// The most bytes a board may take after its size field.
inline constexpr size_t kMaxBoardBytes = layout::kMaxBoardBytes;
// The bytes the writer gives board after its size field.
size_t BoardBytes(const BoardRecord& board);

// The bytes of the world file for world. Tile runs are the shortest run-length encoding
// of the cells (at most 255 cells a run).
std::vector<uint8_t> WriteWorldFile(const WorldRecord& world);

// Takes a world file apart; false with a reason in error when the bytes are not a world
// file this reader can follow to its end.
bool ReadWorldFile(const std::vector<uint8_t>& bytes, WorldRecord& world, std::string& error);

// UTF-8 text with its control characters and every byte that is no part of a well-formed
// character shown as \xNN, for messages that quote a world or a source.
std::string EscapedText(const std::string& text);
// A world's characters (font codes) as a message shows them: each as the UTF-8 character
// the font draws for it, the control codes and DEL as \xNN.
std::string ShownText(std::string_view codes);

// No world file, and no source of one, comes near this size; ReadFileBytes refuses more.
inline constexpr size_t kMaxInputFileBytes = size_t{64} << 20;

// Whole-file helpers over the platform's reader and safe writer; both throw
// std::runtime_error with the file and the reason when the file cannot be used.
// ReadFileBytes reads regular files only, of at most kMaxInputFileBytes; WriteFileBytes
// leaves the old file as it was when it fails.
std::vector<uint8_t> ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace kelmo::worldtools
