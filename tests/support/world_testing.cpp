/*
 * Moves test worlds between source text, the global gWorld and files on disk. LoadWorldSource
 * fills gWorld from text, and BoardPicture turns one of its boards back into characters through
 * legend lines, so a test can load, act and compare pictures. ScratchFolder owns a temporary
 * directory from construction to destruction for tests that need real files.
 */
#include "support/world_testing.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <stdexcept>

#include "platform/host.h"
#include "world/loader.h"

namespace kelmo::worldtools {

int16_t LoadWorldSource(const std::string& text) {
  const std::vector<uint8_t> bytes = CompileWorldSource(text);
  return LoadWorldBytes(bytes.data(), bytes.size());
}

std::vector<std::string> BoardPicture(int16_t board, const std::string& source, int rows,
                                      int columns) {
  std::map<std::pair<uint8_t, uint8_t>, char> characters;
  for (const auto& [c, tile] : ParseLegend(source)) {
    // emplace keeps the first character met for a tile, so later legend entries with the same
    // element and colour change nothing.
    characters.emplace(std::make_pair(tile.Element, tile.Colour), static_cast<char>(c));
  }
  std::vector<std::string> picture;
  if (!IsBoardIndex(board)) return picture;
  const Board& b = gWorld.Boards[board];
  for (int y = 1; y <= std::min(rows, kBoardHeight); ++y) {
    std::string row;
    for (int x = 1; x <= std::min(columns, kBoardWidth); ++x) {
      const Tile& t = b.Tiles[y][x];
      if (IsTextElement(t.Element)) {
        row += static_cast<char>(t.Colour);
        continue;
      }
      const auto it = characters.find({t.Element, t.Colour});
      row += it == characters.end() ? '?' : it->second;
    }
    picture.push_back(row);
  }
  return picture;
}

ScratchFolder::ScratchFolder() {
  namespace fs = std::filesystem;
  std::random_device seed;
  std::mt19937_64 random(seed());
  // create_directory returns false for a folder that already exists, so one is never taken over;
  // another random number is tried, up to 100 times.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path candidate =
        fs::temp_directory_path() / ("kelmo-test-" + std::to_string(random() % 1000000000000ULL));
    std::error_code error;
    if (fs::create_directory(candidate, error)) {
      path_ = candidate.string();
      return;
    }
  }
  throw std::runtime_error("cannot make a scratch folder");
}

ScratchFolder::~ScratchFolder() {
  // Passing an error code makes a failed removal come back as a value instead of a
  // filesystem_error thrown from the destructor.
  std::error_code error;
  std::filesystem::remove_all(path_, error);
}

std::string ScratchFolder::Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
  // Names are UTF-8 on every system (Windows included), as the player reads them.
  const std::string file = Utf8FromPath(PathFromUtf8(path_) / PathFromUtf8(name));
  WriteFileBytes(file, bytes);
  return file;
}

std::string ScratchFolder::Write(const std::string& name, const std::string& text) const {
  return Write(name, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace kelmo::worldtools
