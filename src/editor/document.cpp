/*
 * Creates, opens and serialises the world being edited, and tries it in the engine's loader. The
 * file name's ending decides how a path is read: as world bytes, as a lone board put behind a
 * made-up header, or as source text that is parsed. Saving goes the other way: SavedBytes writes
 * the whole world and cuts the header off again for a board file. LoadIntoEngine sends the same
 * written bytes through the loader, so what it accepts is what a saved world file would hold.
 */
#include "editor/document.h"

#include <filesystem>
#include <stdexcept>

#include "platform/files.h"
#include "platform/host.h"
#include "world/loader.h"
#include "world/world_layout.h"
#include "worldtext/world_check.h"
#include "worldtext/world_source.h"

namespace kelmo::editor {
namespace {

constexpr uint8_t kPlayerColour = 0x1F;  // white on blue, as the player is drawn
constexpr int kNewHealth = 100;
constexpr uint8_t kNewShotLimit = 255;

// Only `text` is lowered, and only A to Z, so `end` must be given in lower case: "MAZE.ZZT"
// matches ".zzt".
bool EndsWith(const std::string& text, const std::string& end) {
  if (text.size() < end.size()) return false;
  for (size_t i = 0; i < end.size(); ++i) {
    char c = text[text.size() - end.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != end[i]) return false;
  }
  return true;
}

bool IsWorldFileName(const std::string& path) { return EndsWith(path, ".zzt") || EndsWith(path, ".sav"); }
bool IsBoardFileName(const std::string& path) { return EndsWith(path, ".brd"); }

// A board file read as a world of that one board: a new world's header before it.
std::vector<uint8_t> WorldOfBoardFile(const std::vector<uint8_t>& board) {
  WorldRecord header = NewWorld();
  // The header is written without boards but names 0 as the last board, so the bytes appended
  // after it are read as board 0.
  header.Boards.clear();
  header.LastBoardField = 0;
  std::vector<uint8_t> bytes = worldtools::WriteWorldFile(header);
  bytes.insert(bytes.end(), board.begin(), board.end());
  return bytes;
}

}  // namespace

BoardRecord NewBoard(const std::string& title) {
  BoardRecord board;
  board.Title = title.substr(0, layout::kTitleSize);
  board.ShotLimit = kNewShotLimit;
  constexpr uint8_t x = kBoardWidth / 2, y = kBoardHeight / 2 + 1;
  // The player's cell, the start position and the stat must agree on x and y. The stat is pushed
  // first because slot 0 is the player's.
  board.At(x, y) = Tile{Player, kPlayerColour};
  board.StartX = x;
  board.StartY = y;
  StatRecord player;
  player.X = x;
  player.Y = y;
  player.Cycle = 1;
  board.Stats.push_back(player);
  return board;
}

WorldRecord NewWorld() {
  WorldRecord world;
  world.Health = kNewHealth;
  world.Boards.push_back(NewBoard("Title screen"));
  return world;
}

Document NewDocument() {
  Document document;
  document.world = NewWorld();
  return document;
}

std::string WorldPathBeside(const std::string& sourcePath) {
  const size_t slash = sourcePath.find_last_of('/');
  const size_t dot = sourcePath.find_last_of('.');
  // The dot counts only inside the last path part: in "a.b/maze" it comes before the slash, so the
  // result is "a.b/maze.zzt" and not "a.zzt".
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  return (hasExtension ? sourcePath.substr(0, dot) : sourcePath) + ".zzt";
}

bool OpenDocument(const std::string& path, Document& document, std::string& error) {
  const bool boardFile = IsBoardFileName(path);
  const bool worldFile = IsWorldFileName(path) || boardFile;
  std::error_code missing;
  // Only a file known to be absent starts a new world. When the check itself fails, `missing` is
  // set and the read below gets to report the reason. The kind stays New, but with savePath filled
  // in a save does not ask for a name.
  if (worldFile && !std::filesystem::exists(PathFromUtf8(path), missing) && !missing) {
    document = NewDocument();
    document.savePath = path;
    return true;
  }
  const FileRead read =
      ReadInputFile(path, {worldFile ? layout::kMaxWorldFileBytes : worldtools::kMaxInputFileBytes,
                           worldFile ? "a world file" : "a world source"});
  if (!read.ok()) {
    error = read.error;
    return false;
  }
  // Everything is built in a separate document and moved over at the end, so a failed open leaves
  // the caller's document untouched.
  Document opened;
  opened.openedPath = path;
  if (worldFile) {
    std::string why;
    if (!worldtools::ReadWorldFile(boardFile ? WorldOfBoardFile(read.bytes) : read.bytes, opened.world, why)) {
      error = PrintableText(path) + (boardFile ? " is not a board file: " : " is not a world file: ") + why;
      return false;
    }
    opened.kind = DocumentKind::World;
    opened.savePath = path;
  } else {
    try {
      opened.world = worldtools::ParseWorldSource(worldtools::SourceText(read.bytes));
    } catch (const worldtools::SourceError& e) {
      error = worldtools::FormatSourceError(PrintableText(path), e);
      return false;
    }
    opened.kind = DocumentKind::Source;
    opened.savePath = WorldPathBeside(path);
  }
  // The editor shows a board at once and clamps its number to the list's size less one, which
  // needs at least one board.
  if (opened.world.Boards.empty()) {
    error = PrintableText(path) + " has no board";
    return false;
  }
  document = std::move(opened);
  return true;
}

std::vector<uint8_t> DocumentBytes(const WorldRecord& world) { return worldtools::WriteWorldFile(world); }

std::vector<uint8_t> SavedBytes(const Document& document) {
  std::vector<uint8_t> bytes = DocumentBytes(document.world);
  if (!IsBoardFileName(document.savePath)) return bytes;
  if (document.world.Boards.size() != 1) throw std::runtime_error("a board file holds one board, and this world has " +
                                                                  std::to_string(document.world.Boards.size()));
  // The reverse of WorldOfBoardFile: what remains after the header is the single board, so the
  // world's own settings are not part of a board file.
  bytes.erase(bytes.begin(), bytes.begin() + layout::kHeaderBytes);
  return bytes;
}

std::string LoadIntoEngine(const WorldRecord& world) {
  if (world.Boards.empty() || world.Boards.size() > static_cast<size_t>(layout::kMaxBoards))
    return "a world holds 1 to " + std::to_string(layout::kMaxBoards) + " boards";
  // These checks run before the engine is touched and can name the board at fault. A board that
  // carries its own SizeField skips the size test and is left to the writer and the loader.
  for (size_t b = 0; b < world.Boards.size(); ++b) {
    const BoardRecord& board = world.Boards[b];
    if (board.Stats.size() > static_cast<size_t>(layout::kMaxStats))
      return "board " + std::to_string(b) + " has more than " + std::to_string(layout::kMaxStats) + " stats";
    if (const size_t bytes = worldtools::BoardBytes(board); !board.SizeField && bytes > layout::kMaxBoardBytes)
      return "board " + std::to_string(b) + " needs " + std::to_string(bytes) + " bytes, more than a board holds (" +
             std::to_string(layout::kMaxBoardBytes) + ")";
  }
  std::vector<uint8_t> bytes;
  try {
    bytes = DocumentBytes(world);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  // From here on the engine's world may have been replaced, even if the load is refused, so
  // callers must treat what it held before as gone.
  const int16_t code = LoadWorldBytes(bytes.data(), bytes.size());
  if (code != kLoadOk) return "the player would refuse it: " + LoadResultText(code, bytes.size());
  return {};
}

}  // namespace kelmo::editor
