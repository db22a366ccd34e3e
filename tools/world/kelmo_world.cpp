// kelmo-world: compiles world sources into world files and dumps world files as source.
//   kelmo-world compile SOURCE WORLD
//   kelmo-world dump WORLD [SOURCE]
#include <cstdio>
#include <exception>
#include <string>

#include "tools/world/world_file.h"
#include "tools/world/world_source.h"

using namespace kelmo::worldtools;

namespace {

int Usage() {
  std::fputs("usage: kelmo-world compile SOURCE WORLD\n"
             "       kelmo-world dump WORLD [SOURCE]   (to standard output without SOURCE)\n",
             stderr);
  return 2;
}

std::string ReadText(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  try {
    if (command == "compile" && argc == 4) {
      WriteFileBytes(argv[3], CompileWorldSource(ReadText(argv[2])));
      return 0;
    }
    if (command == "dump" && (argc == 3 || argc == 4)) {
      const std::string text = DumpWorldFile(ReadFileBytes(argv[2]));
      if (argc == 4) {
        WriteFileBytes(argv[3], std::vector<uint8_t>(text.begin(), text.end()));
      } else {
        std::fwrite(text.data(), 1, text.size(), stdout);
      }
      return 0;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kelmo-world: %s: %s\n", argv[2], e.what());
    return 1;
  }
  return Usage();
}
