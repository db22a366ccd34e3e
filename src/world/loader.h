// Reading a world file into the one World of the run.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "world/world_layout.h"

namespace kelmo {

// Result codes of a load.
inline constexpr int16_t kLoadOk = 0;
inline constexpr int16_t kLoadReadFailed = -1;
inline constexpr int16_t kLoadCannotOpen = -2;
inline constexpr int16_t kLoadNotWorld = -3;
inline constexpr int16_t kLoadBadHeader = -4;
inline constexpr int16_t kLoadNoMemory = -6;

// The loader reads at most this many bytes of a file.
inline constexpr size_t kMaxWorldFileBytes = layout::kMaxWorldFileBytes;

// Loads the world file at path into gWorld; 0 on success, a negative code otherwise, with
// the file and the reason in `problem` when it is given.
int16_t LoadWorld(const std::string& path, std::string* problem = nullptr);

// Why the load of a file of `fileSize` bytes gave `code`, in words and with the code: what
// the title screen's message, the checker and the page say ("not a world file: it ends
// after 700 bytes, inside its boards, or a board is damaged (code -1)").
std::string LoadResultText(int16_t code, uint64_t fileSize);

// The same for a file already in memory. A read beyond the end of the data fails the
// load with -1.
int16_t LoadWorldBytes(const uint8_t* data, size_t size);

}  // namespace kelmo
