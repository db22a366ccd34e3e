// The world being edited: its file record, where it came from and where a save goes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "worldtext/world_file.h"

namespace kelmo::editor {

using worldtools::BoardRecord;
using worldtools::StatRecord;
using worldtools::WorldRecord;

enum class DocumentKind : uint8_t {
  New,     // no file yet: a save asks for a name
  World,   // a world file (or a board file), saved over itself
  Source,  // a world text source, compiled on open; saved as the world file beside it
};

struct Document {
  WorldRecord world;
  DocumentKind kind = DocumentKind::New;
  std::string openedPath;  // the file opened; empty for a new world
  std::string savePath;    // where a save writes; empty until named
};

// A board of empty cells with the player (its stat first) in the middle.
BoardRecord NewBoard(const std::string& title);
// A world of one such board, with the counters a new game starts with.
WorldRecord NewWorld();
Document NewDocument();

// Opens a world file (.zzt, .sav), a board file (.brd: one board without the world's
// header, edited as a world of that board) or a world text source (any other name); a
// world or board file name that names no file yet gives a new world that a save writes
// there. False with the
// reason in `error` when the file cannot be read or is not a world.
bool OpenDocument(const std::string& path, Document& document, std::string& error);

// The world file's bytes; throws std::runtime_error when a board is too large to write.
std::vector<uint8_t> DocumentBytes(const WorldRecord& world);
// The bytes a save writes to the document's file: the world file, or for a .brd the one
// board. Throws std::runtime_error as DocumentBytes does, and for a board file of more
// than one board.
std::vector<uint8_t> SavedBytes(const Document& document);

// Loads the world into the engine's gWorld with the player's own loader, as a file of it
// would load; empty when it loads, else why the loader (or the writer) refuses it, in
// words for the user.
std::string LoadIntoEngine(const WorldRecord& world);

// The .zzt file beside a source: "maze.kwt" gives "maze.zzt".
std::string WorldPathBeside(const std::string& sourcePath);

}  // namespace kelmo::editor
