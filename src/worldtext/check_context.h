// What the parts of the world checker share: where a finding is, the findings gathered so
// far and what is learnt about the world on the way (keys made, tiles changed).
#pragma once
#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "worldtext/world_check.h"
#include "worldtext/world_file.h"
#include "worldtext/world_source.h"

namespace kelmo::worldtools {

// Names places in the form of the file checked: source lines, or boards and stats.
class Places {
 public:
  Places(const WorldRecord& world, const SourcePlaces* source) : world_(world), source_(source) {}

  FindingPlace File() const { return {}; }
  FindingPlace Keys() const;
  FindingPlace StartBoard() const;
  FindingPlace Board(int b) const;
  FindingPlace Exits(int b) const;
  // A cell of the playing area: its picture row in a source.
  FindingPlace Cell(int b, int x, int y) const;
  FindingPlace Stat(int b, int slot) const;
  // Column `column` of program line `line` (both from 1) of a stat.
  FindingPlace Program(int b, int slot, int line, int column) const;
  // Line and column of a source; the file for a line of 0.
  FindingPlace Line(int line, int column) const;

 private:
  const SourcePlaces::BoardPlace& BoardPlace(int b) const { return source_->boards[b]; }
  SourcePlaces::StatPlace StatPlace(int b, int slot) const;

  const WorldRecord& world_;
  const SourcePlaces* source_;
};

// A #change some program makes: its board and the tiles it turns one into the other.
struct Change {
  int board;
  Tile from, to;
};

struct CheckContext {
  explicit CheckContext(std::string file) : path(std::move(file)) {}

  // A finding whose text may quote the world's characters (font codes).
  void Add(bool error, const FindingPlace& where, std::string_view text) { AddShown(error, where, ShownText(text)); }
  // A finding whose text is UTF-8 already.
  void AddShown(bool error, const FindingPlace& where, std::string text) {
    pending.push_back(Finding{error, path, where, std::move(text)});
  }
  // A key tile some program makes: the doors of its colour can be opened.
  void NoteKeyMade(const Tile& tile);

  std::string path;
  WorldRecord record;
  SourcePlaces source;  // where a source wrote its boards and stats
  std::optional<Places> places;
  std::vector<Finding> pending;
  std::vector<Change> changes;
  std::array<bool, 8> keys{};  // keys 1..7 some tile, program or the header gives
};

// The checks, each of one kind; the programs' checks also note the keys and changes they make.
bool CheckStructure(CheckContext& context);  // false when the loader refuses the world
void CheckPlayers(CheckContext& context, int fileBoard);
void CheckStandingStill(CheckContext& context, int fileBoard);
void CheckInvisibleTiles(CheckContext& context, int fileBoard);
void CheckPrograms(CheckContext& context, int fileBoard);
void CheckDoors(CheckContext& context);
void CheckReachableBoards(CheckContext& context);

// A statement the program checks read: where it starts and where the interpreter goes on
// once it is carried out (0 when the flow stops, moves elsewhere or leaves the line).
struct StatementPlace {
  int position;
  int next;
};
// The statements of the program of stat slot of file board fileBoard, read as the checker
// reads them; the world is loaded in gWorld. Findings go to context.
std::vector<StatementPlace> ReadStatementPlaces(CheckContext& context, int fileBoard, int16_t slot);

// True when a tile is drawn with a visible character in its background's colour.
bool DrawnInvisible(const Tile& tile);
// What a finding about a door no key opens adds: what a door's colour means.
inline constexpr std::string_view kDoorColourHint =
    "a door opens with the key of its background colour (white-on-blue for the blue key)";

// Texts as findings quote them.
std::string Lowered(std::string_view s);
std::string Quoted(std::string_view text);
std::string Listed(const std::set<std::string>& words);
// Words one blank apart, for the messages that list the valid ones.
template <typename Words, typename WordOf>
std::string Listed(const Words& words, WordOf wordOf) {
  std::string list;
  for (const auto& w : words) list += (list.empty() ? "" : " ") + std::string(wordOf(w));
  return list;
}

}  // namespace kelmo::worldtools
