// The world checker's run: the file is read as a world file or compiled as a source, its
// structure is checked against what the loader takes, and once the player's own loader has
// read it, its boards, stats and programs are checked (check_board.cpp, check_programs.cpp)
// in the world as the player loads it.
#include "worldtext/world_check.h"

#include <algorithm>
#include <array>

#include "worldtext/check_context.h"
#include "board/simulation.h"
#include "world/loader.h"
#include "world/world.h"

namespace kelmo::worldtools {

std::string PlaceText(const FindingPlace& place) {
  if (place.line) return std::to_string(*place.line) + ":" + std::to_string(place.column.value_or(1));
  if (!place.board) return "";
  std::string text = "board " + std::to_string(*place.board);
  if (!place.boardTitle.empty()) text += " (" + place.boardTitle + ")";
  if (place.cell) text += ", at " + std::to_string(place.cell->x) + "," + std::to_string(place.cell->y);
  if (place.stat) text += ", stat at " + std::to_string(place.stat->x) + "," + std::to_string(place.stat->y);
  if (place.programLine) text += ", program line " + std::to_string(*place.programLine);
  if (place.programLine && place.column) text += ", column " + std::to_string(*place.column);
  return text;
}

std::string FormatFinding(const Finding& finding) {
  const FindingPlace& place = finding.place;
  // A source place joins the file name without a space, as in name:12:5: error:, while a board is
  // set off by one. Without a place nothing is added, since the severity text brings its own
  // colon.
  const char* const between = place.line ? ":" : place.board ? ": " : "";
  return finding.file + between + PlaceText(place) + (finding.error ? ": error: " : ": warning: ") + finding.text;
}

// Changes only A to Z, whatever the locale; other bytes stay as they are.
std::string Lowered(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return out;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string Listed(const std::set<std::string>& words) {
  return Listed(words, [](const std::string& w) { return w; });
}

// Adds to the same key table that CheckLoaded first fills with the keys the player starts with. A
// key tile of colour 0 is not counted.
void CheckContext::NoteKeyMade(const Tile& tile) {
  if (tile.Element == Key && tile.Colour != 0) keys[KeyOfKeyTile(tile.Colour)] = true;
}

namespace {

// In the order of the exits array in CheckStructure, which uses one index for both.
const char* const kSides[4] = {"north", "south", "west", "east"};

// The column is raised to at least 1. While no places are set up, the error counts as one about
// the whole file.
void AddSourceError(CheckContext& context, const SourceError& e) {
  context.AddShown(true, context.places ? context.places->Line(e.line(), std::max(e.column(), 1)) : FindingPlace{},
                   e.message());
}

// Runs `read`; a mistake it throws becomes an error. False when it threw.
template <typename Read>
bool Reported(CheckContext& context, Read&& read) {
  // SourceError is caught first because it carries a line and column; the other exceptions can
  // only be reported against the whole file.
  try {
    read();
    return true;
  } catch (const SourceError& e) {
    AddSourceError(context, e);
  } catch (const std::exception& e) {
    context.AddShown(true, FindingPlace{}, e.what());
  }
  return false;
}

// What findings are sorted by: the whole file's first, then a source's by line and
// column, a world file's by board, stat (none first), program line and column.
std::array<int, 4> Order(const FindingPlace& place) {
  // The -1 puts findings about the whole file ahead of board 0. A stat counts as slot + 1, so a
  // finding on board 2 itself sorts as 2, 0 and one on its slot 0 as 2, 1.
  if (place.line) return {*place.line, place.column.value_or(0), 0, 0};
  if (!place.board) return {-1, 0, 0, 0};
  return {*place.board, place.stat ? place.stat->slot + 1 : 0, place.programLine.value_or(0), place.column.value_or(0)};
}

std::vector<Finding> Finish(CheckContext& context) {
  auto& pending = context.pending;
  // The sort is stable, so findings at the same place stay in the order in which the checks raised
  // them.
  std::stable_sort(pending.begin(), pending.end(),
                   [](const Finding& a, const Finding& b) { return Order(a.place) < Order(b.place); });
  std::vector<Finding> findings;
  std::set<std::string> seen;
  for (Finding& f : pending) {
    // Duplicates are judged by the full printed line, so the same message at two places is kept
    // twice. The text is made before the finding is moved out of pending.
    if (seen.insert(FormatFinding(f)).second) findings.push_back(std::move(f));
  }
  return findings;
}

// A world file's first half: false when it is damaged, or the loader refuses it.
bool PrepareWorldFile(CheckContext& context, const std::vector<uint8_t>& bytes) {
  // When the record can't be read, the loader is asked as well, only to tell two cases apart: a
  // file the player refuses too, and a damaged one that it still loads. These errors name no place
  // because places is not set up until the read succeeds.
  std::string reason;
  if (!ReadWorldFile(bytes, context.record, reason)) {
    const int16_t code = LoadWorldBytes(bytes.data(), bytes.size());
    if (code != kLoadOk) {
      context.Add(true, FindingPlace{}, "the player refuses this world: " + LoadResultText(code, bytes.size()) + "; " + reason);
    } else {
      context.Add(true, FindingPlace{}, "the world file is damaged: " + reason);
    }
    return false;
  }
  context.places.emplace(context.record, nullptr);
  return CheckStructure(context);
}

// A source's first half: compiles it and checks what the loader takes, touching no module
// state of the engine. Fills `world` with the world file's bytes when the source compiles
// (even to a world the loader refuses); false when nothing is left to check.
bool PrepareSource(CheckContext& context, const std::vector<uint8_t>& bytes, std::vector<uint8_t>& world,
                   std::optional<SourceError>& compileError, const std::atomic<bool>* stop) {
  std::vector<SourceError> errors;
  // Set up before parsing, so that errors thrown or collected by the parser can already be given a
  // place.
  context.places.emplace(context.record, &context.source);
  const bool read = Reported(context, [&] {
    try {
      context.record = ParseWorldSource(SourceText(bytes), &context.source, &errors, stop);
    } catch (const SourceError& e) {
      // The mistake is noted for the caller and thrown on, so that Reported also makes a finding
      // of it. If the parser has collected errors, the first of those becomes compileError below
      // instead.
      if (errors.empty()) compileError = e;
      throw;
    } catch (const std::exception& e) {
      if (errors.empty()) compileError = SourceError(0, e.what());
      throw;
    }
  });
  for (const SourceError& e : errors) AddSourceError(context, e);
  if (!errors.empty()) compileError = errors.front();
  // After a parse error the record may be incomplete, so neither its structure nor its size is
  // checked.
  if (!read || !errors.empty()) return false;

  // A world the loader would refuse is still written out below, so the caller gets its bytes;
  // loadable only decides whether the second half runs.
  const bool loadable = CheckStructure(context);
  try {
    CheckBoardSizes(context.record, context.source);
    world = WriteWorldFile(context.record);
  } catch (const SourceError& e) {
    // When CheckStructure has already refused the world, a failure to write it adds no further
    // finding, but compileError is set all the same.
    if (loadable) AddSourceError(context, e);
    compileError = e;
  } catch (const std::exception& e) {
    if (loadable) context.AddShown(true, FindingPlace{}, e.what());
    compileError = SourceError(0, e.what());
  }
  return loadable && !compileError;
}

// The second half: the player's own loader reads the world into gWorld, and its boards,
// stats and programs are checked there.
void CheckLoaded(CheckContext& context, const std::vector<uint8_t>& world) {
  // This replaces the world in gWorld, so it has to come before the keys are read and the boards
  // checked. A refusal ends the check with that single finding.
  const int16_t code = LoadWorldBytes(world.data(), world.size());
  if (code != kLoadOk) {
    context.Add(true, context.places->File(), "the player refuses this world: " + LoadResultText(code, world.size()));
    return;
  }
  // The table starts from the keys the player holds at the outset. gWorld.Keys is read from 1 to 7
  // here, whereas the record's Keys run from 0 to 6.
  context.keys.fill(false);
  for (int k = 1; k <= 7; ++k) context.keys[k] = gWorld.Keys[k];
  for (int b = 0; b < static_cast<int>(context.record.Boards.size()); ++b) {
    CheckPlayers(context, b);
    CheckStandingStill(context, b);
    CheckInvisibleTiles(context, b);
    CheckPrograms(context, b);
  }
  // These two run once for the world, after the loop has been through every board.
  CheckDoors(context);
  CheckReachableBoards(context);
}

}  // namespace

// What the loader refuses or cuts.
bool CheckStructure(CheckContext& context) {
  // Turns false only for what makes the player refuse the world. A bad start board, stat position
  // or exit is reported as an error too, but leaves the world loadable, so the later checks still
  // run.
  bool loadable = true;
  const int boards = static_cast<int>(context.record.Boards.size());
  // Returns at once, as the checks below compare board numbers with the count.
  if (boards == 0) {
    context.Add(true, context.places->File(), "the world has no board: a source needs at least one board line");
    return false;
  }
  if (context.record.WorldType != -1) {
    context.Add(true, context.places->File(), "the world type is " + std::to_string(context.record.WorldType) +
                                   ": the player loads only worlds of type -1 (worldtype -1)");
    loadable = false;
  }
  for (int k = 0; k < 7; ++k) {
    // Key bytes are counted from 1 in the message: Keys[0] is key byte 1.
    if (context.record.Keys[k] <= 1) continue;
    context.Add(true, context.places->Keys(), "key byte " + std::to_string(k + 1) + " is " + std::to_string(context.record.Keys[k]) +
                                   ": the player refuses a key byte other than 0 or 1");
    loadable = false;
  }
  if (context.record.StartBoard < 0 || context.record.StartBoard >= boards) {
    context.Add(true, context.places->StartBoard(), "the start board " + std::to_string(context.record.StartBoard) + " names no board of the world");
  }
  for (int b = 0; b < boards; ++b) {
    const BoardRecord& board = context.record.Boards[b];
    const int stats = static_cast<int>(board.Stats.size());
    if (stats > kStatSlots) {
      context.Add(true, context.places->Board(b), std::to_string(stats) + " stats, more than the " + std::to_string(kStatSlots) +
                                       " a board holds: the player refuses the world");
      loadable = false;
    }
    size_t texts = 0;
    // A negative length counts as 0; cast to size_t directly it would become a huge number.
    // Lengths 100, -1 and 50 add up to 150.
    for (const StatRecord& s : board.Stats) texts += static_cast<size_t>(std::max<int16_t>(s.Length, 0));
    if (texts > static_cast<size_t>(layout::kMaxBoardBytes)) {
      context.Add(true, context.places->Board(b), "the programs of this board take " + std::to_string(texts) + " bytes, more than " +
                                       std::to_string(layout::kMaxBoardBytes) + ": the player refuses the world");
      loadable = false;
    }
    for (int slot = 0; slot < stats; ++slot) {
      const StatRecord& s = board.Stats[slot];
      if (!InPlayArea(s.X, s.Y)) {
        context.Add(true, context.places->Stat(b, slot), "stat at " + std::to_string(s.X) + "," + std::to_string(s.Y) +
                                              " lies outside the 60 x 25 playing area");
      }
    }
    const uint8_t exits[4] = {board.ExitNorth, board.ExitSouth, board.ExitWest, board.ExitEast};
    for (int side = 0; side < 4; ++side) {
      // An exit of 0 means there is none, so it is not checked. With 3 boards, exit 2 is the
      // highest accepted and 3 is reported.
      if (exits[side] != 0 && exits[side] >= boards) {
        context.Add(true, context.places->Exits(b), std::string("the ") + kSides[side] + " exit names board " +
                                         std::to_string(exits[side]) + ", and the world has no such board");
      }
    }
  }
  return loadable;
}

// Defaulted here, where CheckContext is a complete type, which the owning pointer needs in order
// to delete it.
PreparedCheck::PreparedCheck() = default;
PreparedCheck::PreparedCheck(PreparedCheck&&) noexcept = default;
PreparedCheck& PreparedCheck::operator=(PreparedCheck&&) noexcept = default;
PreparedCheck::~PreparedCheck() = default;

// Leaves the engine's state alone; loading into gWorld waits for FinishCheck. The stop flag is
// handed to the parser only.
PreparedCheck PrepareSourceCheck(const std::string& path, const std::vector<uint8_t>& bytes,
                                 const std::atomic<bool>* stop) {
  PreparedCheck check;
  check.context = std::make_unique<CheckContext>(path);
  check.loadable = PrepareSource(*check.context, bytes, check.world, check.compileError, stop);
  return check;
}

// Call it once for each check: Finish moves the findings out of the context, so a second call
// would find them emptied.
std::vector<Finding> FinishCheck(PreparedCheck& check) {
  if (check.loadable) CheckLoaded(*check.context, check.world);
  return Finish(*check.context);
}

std::vector<SourcePlaces::StatPlace> ProgramPlaces(const PreparedCheck& check) {
  // Entry 0 is an empty place, so the first program has index 1. Programs follow by board, then by
  // slot, and a stat whose Length is 0 or negative takes no index.
  std::vector<SourcePlaces::StatPlace> programs(1);
  const WorldRecord& record = check.context->record;
  const SourcePlaces& places = check.context->source;
  // Both the record and the places limit the loops, so a board or stat without a recorded place is
  // passed over.
  for (size_t b = 0; b < record.Boards.size() && b < places.boards.size(); ++b) {
    const auto& stats = record.Boards[b].Stats;
    for (size_t slot = 0; slot < stats.size() && slot < places.boards[b].stats.size(); ++slot) {
      if (stats[slot].Length > 0) programs.push_back(places.boards[b].stats[slot]);
    }
  }
  return programs;
}

std::vector<Finding> CheckWorld(const std::string& path, const std::vector<uint8_t>& bytes) {
  // FF FF is -1 as a 16-bit number, the world type that CheckStructure asks for. Anything else,
  // including input shorter than two bytes, is compiled as a source.
  if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFF) {
    CheckContext context(path);
    // The loader gets the file's own bytes, not a copy written back from the record.
    if (PrepareWorldFile(context, bytes)) CheckLoaded(context, bytes);
    return Finish(context);
  }
  PreparedCheck check = PrepareSourceCheck(path, bytes);
  return FinishCheck(check);
}

}  // namespace kelmo::worldtools
