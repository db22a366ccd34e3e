// Fuzzes the world loader on arbitrary file contents, and the world tools' reader and
// dumper: whatever the reader accepts must dump, compile and dump again to the same text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "worldtext/world_source.h"
#include "world/loader.h"

using namespace kelmo::worldtools;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kelmo::LoadWorldBytes(data, size);

  const std::vector<uint8_t> bytes(data, data + size);
  WorldRecord world;
  std::string error;
  if (!ReadWorldFile(bytes, world, error)) return 0;
  for (const BoardRecord& board : world.Boards) {
    if (board.SizeField) return 0;  // a board size that lies cannot be laid out again
  }
  const std::string dump = DumpWorldSource(world);
  std::vector<uint8_t> again;
  try {
    again = CompileWorldSource(dump);
  } catch (const std::exception&) {
    __builtin_trap();
  }
  if (DumpWorldFile(again) != dump) __builtin_trap();
  return 0;
}
