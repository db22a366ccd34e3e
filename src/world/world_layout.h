// The layout of a world file: where each field lies, how wide it is and the limits the
// format sets. The player's loader, the world file record (which the compiler, the
// dumper and the checker use) and the map read the file through these names only.
//
// All numbers are little-endian; "i16" is a signed 16-bit field. A file is the header,
// then each board as a size field followed by that many bytes.
#pragma once
#include <cstddef>

namespace kelmo::layout {

// --- the header ---
inline constexpr int kHeaderBytes = 512;
inline constexpr int kWorldTypeAt = 0;   // i16, -1 for the worlds the player loads
inline constexpr int kLastBoardAt = 2;   // i16, number of boards minus 1
inline constexpr int kAmmoAt = 4;        // i16
inline constexpr int kGemsAt = 6;        // i16
inline constexpr int kKeysAt = 8;        // 7 bytes, keys 1..7, each 0 or 1
inline constexpr int kKeyCount = 7;
inline constexpr int kHealthAt = 15;     // i16
inline constexpr int kStartBoardAt = 17; // i16, 0-based board number
inline constexpr int kHeaderRestAt = 19; // bytes 19..511 carry no field of their own
inline constexpr int kMaxLastBoard = 255;
inline constexpr int kMaxBoards = kMaxLastBoard + 1;

// --- a board, from the first byte of its size field ---
inline constexpr int kBoardSizeAt = 0;  // i16, the bytes of the board after this field
inline constexpr int kBoardSizeBytes = 2;
inline constexpr int kTitleAt = 2;      // a length byte, then kTitleSize characters
inline constexpr int kTitleSize = 50;
inline constexpr int kTileRunsAt = kTitleAt + 1 + kTitleSize;  // 53
// A tile run: a count, an element and a colour. Runs fill the 60 x 25 cells row by row;
// a count of 0 stands for no cell.
inline constexpr int kRunCountAt = 0;
inline constexpr int kRunElementAt = 1;
inline constexpr int kRunColourAt = 2;
inline constexpr int kRunBytes = 3;
inline constexpr int kMaxRunCount = 255;
inline constexpr int kMaxBoardBytes = 32767;  // what a board's size field can count

// --- a board's fields, from the first byte after its tile runs ---
inline constexpr int kShotLimitAt = 0;
inline constexpr int kDarkAt = 1;
inline constexpr int kExitNorthAt = 2;  // exits: 0 none, else the 0-based board beyond
inline constexpr int kExitSouthAt = 3;
inline constexpr int kExitWestAt = 4;
inline constexpr int kExitEastAt = 5;
inline constexpr int kReenterAt = 6;
inline constexpr int kMessageAt = 7;    // a length byte, then kMessageSize characters
inline constexpr int kMessageSize = 58;
inline constexpr int kStartXAt = 66;
inline constexpr int kStartYAt = 67;
inline constexpr int kTimeLimitAt = 68;  // i16
inline constexpr int kBoardReservedAt = 70;
inline constexpr int kBoardReservedBytes = 16;
inline constexpr int kLastStatAt = 86;   // i16, number of stats minus 1
inline constexpr int kBoardFieldsBytes = 88;
inline constexpr int kMaxStats = 256;
// The bytes of a board other than its runs and stats, size field left out.
inline constexpr int kBoardFixedBytes = kTileRunsAt - kBoardSizeBytes + kBoardFieldsBytes;

// --- a stat record; its program text, if any, follows it ---
inline constexpr int kStatXAt = 0;
inline constexpr int kStatYAt = 1;
inline constexpr int kStatStepXAt = 2;   // i16
inline constexpr int kStatStepYAt = 4;   // i16
inline constexpr int kStatCycleAt = 6;   // i16
inline constexpr int kStatP1At = 8;
inline constexpr int kStatP2At = 9;
inline constexpr int kStatP3At = 10;
inline constexpr int kStatLinkAAt = 11;  // i16
inline constexpr int kStatLinkBAt = 13;  // i16
inline constexpr int kStatUnderElementAt = 15;
inline constexpr int kStatUnderColourAt = 16;
inline constexpr int kStatTextRefAt = 17;  // 32 bits
inline constexpr int kStatTextPosAt = 21;  // i16
inline constexpr int kStatLengthAt = 23;   // i16, the program text's length (0 or less: none)
inline constexpr int kStatReservedAt = 25;
inline constexpr int kStatReservedBytes = 8;
inline constexpr int kStatRecordBytes = 33;
inline constexpr int kMaxProgramLength = 32767;  // a 16-bit length

// No position the loader reads in a file whose boards each lie within their own size can
// reach this far.
inline constexpr size_t kMaxWorldFileBytes =
    kHeaderBytes + static_cast<size_t>(kMaxBoards) * (kBoardSizeBytes + kMaxBoardBytes);

}  // namespace kelmo::layout
