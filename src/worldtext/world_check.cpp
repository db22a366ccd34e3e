// The world checker. Structure and loader limits are read from the world record; the
// programs are read from the world as the player loads it, with the object language's own
// word readers, so that what the checker reports is what the player does.
#include "worldtext/world_check.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>

#include "board/simulation.h"
#include "object/object.h"
#include "worldtext/world_file.h"
#include "worldtext/world_source.h"
#include "world/elements.h"
#include "world/loader.h"
#include "world/world.h"

namespace kelmo::worldtools {
namespace {

constexpr int kMaxBoardTexts = layout::kMaxBoardBytes;  // the loader's bound on a board's texts

std::string Lowered(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return out;
}

}  // namespace

namespace {

const char* const kSides[4] = {"north", "south", "west", "east"};

// A finding's place: the text that names it, and what findings are sorted by (source line
// and column; or board, stat slot + 1 and program line).
struct Where {
  std::string text;
  std::array<int, 3> order{-1, 0, 0};
};

// Names places in the form of the file checked: source lines, or boards and stats.
class Places {
 public:
  Places(std::string path, const WorldRecord& world, const SourcePlaces* source)
      : path_(std::move(path)), world_(world), source_(source) {}

  Where File() const { return {path_}; }

  Where Keys() const {
    if (source_ != nullptr && source_->keysLine > 0) return Line(source_->keysLine, 1);
    return File();
  }

  Where StartBoard() const {
    if (source_ != nullptr && source_->startBoardLine > 0) return Line(source_->startBoardLine, source_->startBoardColumn);
    return File();
  }

  Where Board(int b) const {
    if (source_ != nullptr) return Line(BoardPlace(b).line, 1);
    const std::string& title = world_.Boards[b].Title;
    return {path_ + ": board " + std::to_string(b) + (title.empty() ? "" : " (" + title + ")"), {b, 0, 0}};
  }

  Where Exits(int b) const {
    if (source_ != nullptr) return Line(BoardPlace(b).exitsLine, 1);
    return Board(b);
  }

  // A cell of the playing area: its picture row in a source.
  Where Cell(int b, int x, int y) const {
    if (source_ != nullptr) {
      const SourcePlaces::BoardPlace& place = BoardPlace(b);
      if (y >= 1 && y <= static_cast<int>(place.rowLines.size())) {
        return Line(place.rowLines[y - 1], place.rowColumns[y - 1] + x);
      }
      return Line(place.line, 1);
    }
    return {Board(b).text + ", at " + std::to_string(x) + "," + std::to_string(y), {b, 0, 0}};
  }

  Where Stat(int b, int slot) const {
    if (source_ != nullptr) return Line(StatPlace(b, slot).line, 1);
    const StatRecord& s = world_.Boards[b].Stats[slot];
    return {Board(b).text + ", stat at " + std::to_string(s.X) + "," + std::to_string(s.Y), {b, slot + 1, 0}};
  }

  // Column `column` of program line `line` (both from 1) of a stat.
  Where Program(int b, int slot, int line, int column) const {
    if (source_ != nullptr) {
      const SourcePlaces::StatPlace& place = StatPlace(b, slot);
      return Line(place.programLine + line, place.programIndent + column);
    }
    return {Stat(b, slot).text + ", program line " + std::to_string(line), {b, slot + 1, line}};
  }

 private:
  Where Line(int line, int column) const {
    if (line <= 0) return File();
    return {path_ + ":" + std::to_string(line) + ":" + std::to_string(column), {line, column, 0}};
  }
  const SourcePlaces::BoardPlace& BoardPlace(int b) const { return source_->boards[b]; }
  SourcePlaces::StatPlace StatPlace(int b, int slot) const {
    const auto& stats = BoardPlace(b).stats;
    return slot < static_cast<int>(stats.size()) ? stats[slot] : SourcePlaces::StatPlace{};
  }

  std::string path_;
  const WorldRecord& world_;
  const SourcePlaces* source_;
};

// What the statements of one program do, gathered for the checks that look across the
// programs of a board.
struct Send {
  std::string target;
  std::string label;
  int line;
  int column;
  int lineStart;  // positions of the send's line: its first character and its CR
  int lineEnd;
};

struct LabelLine {
  std::string label;
  int at;  // position of the ':'
  int line;
};

struct ProgramFacts {
  int16_t slot = 0;
  std::vector<Send> sends;
  std::set<std::string> toSelf;  // labels of jumps and choices, lowered
  std::vector<LabelLine> labels;
  std::set<std::string> labelNames;  // of the label lines, lowered, for the messages
  std::set<std::string> sites;     // every label a message can find in the text, lowered
  std::set<std::string> received;  // labels some send on the board delivers here, lowered
};

// One line of a program: positions start..end, end being its CR (or the closing CR).
struct ProgramLine {
  int start;
  int end;
  int number;
};

std::vector<ProgramLine> LinesOf(const ProgramView& program) {
  std::vector<ProgramLine> lines;
  for (int p = 1, n = 1; p <= program.Length(); ++n) {
    const int end = program.LineEnd(p);
    lines.push_back({p, end, n});
    p = end + 1;
  }
  return lines;
}

// Every label a message can find: what lies between a ':' and the CR ending its line.
std::set<std::string> LabelSites(const ProgramView& program) {
  std::set<std::string> sites;
  const std::string_view text = program.text;
  size_t line = 0;
  for (size_t cr = text.find(static_cast<char>(CR)); cr != std::string_view::npos;
       line = cr + 1, cr = text.find(static_cast<char>(CR), line)) {
    for (size_t at = text.find(':', line); at < cr; at = text.find(':', at + 1)) {
      sites.insert(Lowered(text.substr(at + 1, cr - at - 1)));
    }
  }
  return sites;
}

// A program's text as a finding quotes it.
std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Words one blank apart, for the messages that list the valid ones.
template <typename Words, typename WordOf>
std::string Listed(const Words& words, WordOf wordOf) {
  std::string list;
  for (const auto& w : words) list += (list.empty() ? "" : " ") + std::string(wordOf(w));
  return list;
}

std::string Listed(const std::set<std::string>& words) {
  return Listed(words, [](const std::string& w) { return w; });
}

// What a [colour] element of #put or #change that names no tile gets wrong: the word that
// is no element (or colour) with the valid ones; "" when the words run out before it.
std::string TileWordHint(std::string_view first, std::string_view second) {
  const bool coloured = ParseColour(first) != 0;
  const std::string_view word = coloured ? second : first;
  if (word.empty()) return "";
  const std::string elements = Listed(ObjectWordElements(), [](const ElementInfo* e) { return e->name; });
  if (coloured) return "; " + Quoted(word) + " is no element: the elements are " + elements;
  return "; " + Quoted(word) + " is no element or colour: the elements are " + elements + ", the colours " +
         Listed(kObjectColours, [](const NamedValue& c) { return c.word; });
}

// The labels of a program's label lines, lowered: what an author names in jumps and sends.
std::set<std::string> LabelNames(const ProgramView& program) {
  std::set<std::string> names;
  for (int p = 1; p <= program.Length(); p = program.LineEnd(p) + 1) {
    if (program.At(p) != ':') continue;
    const std::string name = Lowered(program.Slice(p + 1, program.LineEnd(p)));
    if (!name.empty()) names.insert(name);
  }
  return names;
}

// The object's name (its first line after '@'), lowered; "" when it has none.
std::string ObjectName(const ProgramView& program) {
  if (program.Length() < 1 || program.At(1) != '@') return "";
  return Lowered(program.Slice(2, program.LineEnd(1)));
}

// True when a statement starting with c is a text line.
bool StartsText(uint8_t c) { return c != '/' && c != '#' && c != ':' && c != '\'' && c != '@' && c != CR; }

// A '/' not followed by a direction letter; rest is what follows it on the line.
std::string BadStepText(const std::string& rest) {
  const std::string word = "/" + rest.substr(0, rest.find(' '));
  const std::string then = rest.empty()              ? ""
                           : StartsText(static_cast<uint8_t>(rest[0])) ? " and shows " + Quoted(rest) + " as text"
                                                                       : " and then runs " + Quoted(rest);
  return Quoted(word) + " is no step: the object draws a stray '/' at the top left of the screen" + then +
         "; a step is /n /e /s /w, or /i to idle";
}

// A step whose letter is followed by more text, as in /north; rest starts with the letter.
std::string LongStepText(const std::string& rest) {
  static const std::unordered_map<char, std::string> kMeaning = {
      {'n', "moves north one step"}, {'e', "moves east one step"}, {'s', "moves south one step"},
      {'w', "moves west one step"},  {'i', "idles one turn"}};
  const char letter = static_cast<char>(rest[0] | 0x20);
  const auto it = kMeaning.find(letter);
  const std::string meaning = it != kMeaning.end() ? it->second : "steps";
  return Quoted("/" + rest.substr(0, rest.find(' '))) + " " + meaning + " and then shows " + Quoted(rest.substr(1)) +
         " as text; write /" + std::string(1, rest[0]);
}

class Checker {
 public:
  Checker(std::string path, const std::vector<uint8_t>& bytes) : path_(std::move(path)), bytes_(bytes) {}

  std::vector<Finding> Run() {
    const bool worldFile = bytes_.size() >= 2 && bytes_[0] == 0xFF && bytes_[1] == 0xFF;
    std::vector<uint8_t> compiled;
    SourcePlaces source;
    if (worldFile) {
      std::string reason;
      if (!ReadWorldFile(bytes_, record_, reason)) {
        const int16_t code = LoadWorldBytes(bytes_.data(), bytes_.size());
        if (code != kLoadOk) Add(true, {path_}, "the player refuses this world: " + LoadResultText(code) + " (" + reason + ")");
        else Add(true, {path_}, "the world file is damaged: " + reason);
        return Finish();
      }
    } else {
      if (!Reported([&] { record_ = ParseWorldSource(std::string(bytes_.begin(), bytes_.end()), &source); }))
        return Finish();
    }
    places_.emplace(path_, record_, worldFile ? nullptr : &source);

    const bool loadable = CheckStructure();
    if (!worldFile) {
      if (!loadable) return Finish();
      if (!Reported([&] {
            CheckBoardSizes(record_, source);
            compiled = WriteWorldFile(record_);
          }))
        return Finish();
    }
    const std::vector<uint8_t>& file = worldFile ? bytes_ : compiled;
    const int16_t code = LoadWorldBytes(file.data(), file.size());
    if (code != kLoadOk) {
      if (loadable) Add(true, places_->File(), "the player refuses this world: " + LoadResultText(code));
      return Finish();
    }
    keys_.fill(false);
    for (int k = 1; k <= 7; ++k) keys_[k] = gWorld.Keys[k] != 0;
    for (int b = 0; b < static_cast<int>(record_.Boards.size()); ++b) {
      CheckPlayers(b);
      CheckStandingStill(b);
      CheckPrograms(b);
    }
    CheckDoors();
    CheckReachableBoards();
    return Finish();
  }

 private:
  struct Pending {
    Finding finding;
    std::array<int, 3> order;
  };

  void Add(bool error, const Where& where, std::string text) {
    pending_.push_back({Finding{error, where.text, std::move(text)}, where.order});
  }

  // Runs `read`; a mistake it throws becomes an error. False when it threw.
  template <typename Read>
  bool Reported(Read&& read) {
    try {
      read();
      return true;
    } catch (const SourceError& e) {
      AddSourceError(e);
    } catch (const std::exception& e) {
      Add(true, {path_}, e.what());
    }
    return false;
  }

  void AddSourceError(const SourceError& e) {
    const int column = std::max(e.column(), 1);
    Add(true, e.line() > 0 ? Where{path_ + ":" + std::to_string(e.line()) + ":" + std::to_string(column), {e.line(), column, 0}}
                           : Where{path_},
        e.message());
  }

  std::vector<Finding> Finish() {
    std::stable_sort(pending_.begin(), pending_.end(),
                     [](const Pending& a, const Pending& b) { return a.order < b.order; });
    std::vector<Finding> findings;
    std::set<std::string> seen;
    for (Pending& p : pending_) {
      if (seen.insert(FormatFinding(p.finding)).second) findings.push_back(std::move(p.finding));
    }
    return findings;
  }

  // What the loader refuses or cuts; false when it refuses the world.
  bool CheckStructure() {
    bool loadable = true;
    const int boards = static_cast<int>(record_.Boards.size());
    if (boards == 0) {
      Add(true, places_->File(), "the world has no board: a source needs at least one board line");
      return false;
    }
    if (record_.WorldType != -1) {
      Add(true, places_->File(), "the world type is " + std::to_string(record_.WorldType) +
                                     ": the player loads only worlds of type -1 (worldtype -1)");
      loadable = false;
    }
    for (int k = 0; k < 7; ++k) {
      if (record_.Keys[k] <= 1) continue;
      Add(true, places_->Keys(), "key byte " + std::to_string(k + 1) + " is " + std::to_string(record_.Keys[k]) +
                                     ": the player refuses a key byte other than 0 or 1");
      loadable = false;
    }
    if (record_.StartBoard < 0 || record_.StartBoard >= boards) {
      Add(true, places_->StartBoard(), "the start board " + std::to_string(record_.StartBoard) + " names no board of the world");
    }
    for (int b = 0; b < boards; ++b) {
      const BoardRecord& board = record_.Boards[b];
      const int stats = static_cast<int>(board.Stats.size());
      if (stats > kStatSlots) {
        Add(true, places_->Board(b), std::to_string(stats) + " stats, more than the " + std::to_string(kStatSlots) +
                                         " a board holds: the player refuses the world");
        loadable = false;
      }
      size_t texts = 0;
      for (const StatRecord& s : board.Stats) texts += static_cast<size_t>(std::max<int16_t>(s.Length, 0));
      if (texts > kMaxBoardTexts) {
        Add(true, places_->Board(b), "the programs of this board take " + std::to_string(texts) + " bytes, more than " +
                                         std::to_string(kMaxBoardTexts) + ": the player refuses the world");
        loadable = false;
      }
      for (int slot = 0; slot < stats; ++slot) {
        const StatRecord& s = board.Stats[slot];
        if (!InPlayArea(s.X, s.Y)) {
          Add(true, places_->Stat(b, slot), "stat at " + std::to_string(s.X) + "," + std::to_string(s.Y) +
                                                " lies outside the 60 x 25 playing area");
        }
      }
      const uint8_t exits[4] = {board.ExitNorth, board.ExitSouth, board.ExitWest, board.ExitEast};
      for (int side = 0; side < 4; ++side) {
        if (exits[side] != 0 && exits[side] >= boards) {
          Add(true, places_->Exits(b), std::string("the ") + kSides[side] + " exit names board " +
                                           std::to_string(exits[side]) + ", and the world has no such board");
        }
      }
    }
    return loadable;
  }

  // --- stats ---

  // The game takes a board's first stat for the player: a player tile should carry it.
  void CheckPlayers(int fileBoard) {
    const auto board = static_cast<int16_t>(fileBoard + 1);
    const Board& b = gWorld.Boards[board];
    for (int y = 1; y <= kBoardHeight; ++y) {
      for (int x = 1; x <= kBoardWidth; ++x) {
        if (b.Tiles[y][x].Element != Player) continue;
        const int16_t slot = FindStatAt(board, x, y);
        if (slot < 0) {
          Add(false, places_->Cell(fileBoard, x, y),
              "this player tile has no stat: it never moves; give it the board's first stat line");
        } else if (slot > 0) {
          Add(false, places_->Stat(fileBoard, slot),
              "this player's stat is stat " + std::to_string(slot) +
                  ", not the board's first: the game takes the first stat for the player, so the board plays with two "
                  "faces; put this stat line first");
        }
      }
    }
  }

  // Stats on elements for which nothing acts in this player (the element table's tick).
  void CheckStandingStill(int fileBoard) {
    const Board& b = gWorld.Boards[fileBoard + 1];
    for (int slot = 0; slot < kStatSlots; ++slot) {
      const Stat& s = b.Stats[slot];
      if (s.Active != -1 || !InPlayArea(s.X, s.Y)) continue;
      const ElementInfo& element = ElementOf(b.Tiles[s.Y][s.X].Element);
      if (element.tick != Tick::None || element.code == Empty || element.name.empty()) continue;
      Add(false, places_->Stat(fileBoard, slot),
          "this " + std::string(element.name) + " stands still in this player: its stat neither moves nor acts" +
              (element.code == Passage ? ", and it takes the player to no board" : ""));
    }
  }

  // --- programs ---

  void CheckPrograms(int fileBoard) {
    const auto board = static_cast<int16_t>(fileBoard + 1);
    const Board& b = gWorld.Boards[board];
    std::vector<ProgramFacts> facts;
    for (int slot = 0; slot < kStatSlots; ++slot) {
      const Stat& s = b.Stats[slot];
      if (s.Active != -1 || !InGrid(s.X, s.Y) || b.Tiles[s.Y][s.X].Element != Object) continue;
      facts.push_back(ReadProgram(fileBoard, static_cast<int16_t>(slot)));
    }
    CheckSends(fileBoard, facts);
    for (const ProgramFacts& f : facts) CheckLabels(fileBoard, f);
  }

  ProgramFacts ReadProgram(int fileBoard, int16_t slot) {
    const auto board = static_cast<int16_t>(fileBoard + 1);
    const ProgramView program = ProgramOf(gWorld.Boards[board].Stats[slot]);
    ProgramFacts facts;
    facts.slot = slot;
    facts.sites = LabelSites(program);
    facts.labelNames = LabelNames(program);
    const std::vector<ProgramLine> lines = LinesOf(program);
    bool reached = true;   // control can come to this line
    bool reported = false; // the unreachable stretch it belongs to is reported
    std::string stoppedBy; // the command that ended the reachable lines before it
    for (size_t i = 0; i < lines.size(); ++i) {
      const ProgramLine& line = lines[i];
      const uint8_t first = program.At(line.start);
      // A message can start at a label line, and at the line after any other ':' that
      // a label search could find.
      const bool entry = first == ':' || (i > 0 && program.Slice(lines[i - 1].start, lines[i - 1].end).find(':') !=
                                                       std::string_view::npos);
      if (entry) reached = true, reported = false;
      const bool idle = first == CR || first == '\'' || (first == '@' && line.number == 1);
      if (!reached && !idle && !reported) {
        Add(false, places_->Program(fileBoard, slot, line.number, 1),
            "this line is never run: it follows " + stoppedBy + " and no label leads to it");
        reported = true;
      }
      if (first == ':') {
        facts.labels.push_back({Lowered(program.Slice(line.start + 1, line.end)), line.start, line.number});
      }
      const std::string stop = ReadStatements(fileBoard, slot, program, line, lines, i, facts);
      if (!stop.empty() && reached) {
        reached = false;
        stoppedBy = stop;
      }
    }
    return facts;
  }

  // The statements of one line. Returns the command that ends the line's flow ("#end",
  // "#die", "#restart", or a jump), or "" when control passes on to the next line.
  std::string ReadStatements(int fileBoard, int16_t slot, const ProgramView& program, const ProgramLine& line,
                             const std::vector<ProgramLine>& lines, size_t index, ProgramFacts& facts) {
    const auto board = static_cast<int16_t>(fileBoard + 1);
    auto where = [&](int pos) { return places_->Program(fileBoard, slot, line.number, pos - line.start + 1); };
    for (int p = line.start; p < line.end;) {
      const uint8_t c = program.At(p);
      if (c == ':' || c == '\'' || c == '@') return "";
      if (c == '/') {
        // A step or an idle turn takes its direction letter; any other character after
        // the '/' is read as the next statement.
        int16_t dx = 0, dy = 0;
        const std::string rest(program.Slice(p + 1, line.end));
        if (!ParseDirection(program.Slice(p + 1, p + 2), dx, dy)) {
          Add(false, where(p), BadStepText(rest));
          if (StartsText(program.At(p + 1))) return "";
          p += 1;
          continue;
        }
        if (p + 2 < line.end && StartsText(program.At(p + 2))) {
          Add(false, where(p), LongStepText(rest));
          return "";
        }
        p += 2;
        continue;
      }
      if (c != '#') {
        CheckText(fileBoard, slot, program, line, lines, index, p, facts);
        return "";
      }
      const CommandWord command = ReadCommandWord(program, p + 1);
      const std::string_view rest = program.Slice(command.afterWord, line.end);
      const std::string word(command.word);
      switch (command.kind) {
        // A command that fails halts the object; the lines after it are still taken as
        // reached, as they are once the mistake is mended.
        case CommandKind::End:
        case CommandKind::Die:
        case CommandKind::Restart: return "#" + word;
        case CommandKind::Cycle: {
          int16_t cycle = 0;
          if (!ReadCycleValue(rest, cycle)) {
            Add(true, where(p), "#cycle needs a number from 1 to 255; the object shows \"" + std::string(kCycleError) + "\"");
          }
          return "";
        }
        case CommandKind::Char: {
          uint8_t character = 0;
          if (!ReadCharValue(rest, character)) {
            Add(true, where(p), "#char needs a character code from 1 to 255; the object shows \"" + std::string(kCharError) + "\"");
          }
          return "";
        }
        case CommandKind::Skip:
          Add(false, where(p), "#" + word + " is skipped whole: this player " +
                                   (Lowered(word) == "play" ? "makes no sound" : "does nothing with the line"));
          return "";
        case CommandKind::Lock:
        case CommandKind::Unlock: p = command.afterWord; break;
        case CommandKind::Change: {
          int at = command.afterWord;
          // The two words a side can have, read as #change reads them, within this line.
          auto sideHint = [&](int start) {
            std::string_view first, second;
            if (start < line.end) first = ChangeWord(program, start);
            if (start < line.end) second = ChangeWord(program, start);
            return TileWordHint(first, second);
          };
          Tile from, to;
          int side = at;
          if (!ReadChangeTile(program, at, from)) {
            Add(true, where(p), "#change needs [colour] element on its left; the object shows \"" +
                                    std::string(kChangeLeftError) + "\"" + sideHint(side));
            return "";
          }
          side = at;
          if (!ReadChangeTile(program, at, to)) {
            Add(true, where(p), "#change needs [colour] element on its right; the object shows \"" +
                                    std::string(kChangeRightError) + "\"" + sideHint(side));
            return "";
          }
          changes_.push_back({fileBoard, from, to});
          NoteKeyMade(to);
          p = at;
          break;
        }
        case CommandKind::Put: {
          int at = command.afterWord;
          int16_t dx = 0, dy = 0;
          if (!ReadDirectionSpec(board, slot, at, dx, dy)) {
            Add(true, where(p), "#put needs a direction (n e s w i, or cw ccw opp rndp rndne before one); the object shows \"" +
                                    std::string(kPutDirectionError) + "\"");
            return "";
          }
          at += 1;
          Tile tile;
          int words = at;
          if (!ReadTileSpec(board, slot, at, tile)) {
            // The two words the tile can have, read as #put reads them, within this line.
            std::string first, second;
            if (words < line.end) first = ReadWord(board, slot, words);
            if (++words < line.end) second = ReadWord(board, slot, words);
            Add(true, where(p), "#put needs [colour] element after its direction; the object shows \"" +
                                    std::string(kPutTileError) + "\"" + TileWordHint(first, second));
            return "";
          }
          NoteKeyMade(tile);
          p = at + 1;
          break;
        }
        case CommandKind::Send: {
          facts.sends.push_back({Lowered(word), Lowered(rest), line.number, p - line.start + 1, line.start, line.end});
          return "";
        }
        case CommandKind::Jump: {
          if (FirstLabel(gWorld.Boards[board].Stats[slot], word) == 0) {
            Add(true, where(p), "#" + word + " is no command and no label of this program; the object shows \"" +
                                    std::string(kUnknownCommandError) + word + "\"; the commands are " +
                                    Listed(kCommandNames, [](const CommandName& c) { return c.word; }) +
                                    (facts.labelNames.empty() ? "; this program has no labels"
                                                              : "; its labels are " + Listed(facts.labelNames)));
            return "";
          }
          facts.toSelf.insert(Lowered(word));
          return "#" + word;
        }
      }
    }
    return "";
  }

  // A text line from position p: whether the player shows it whole, and the label a choice sends.
  void CheckText(int fileBoard, int16_t slot, const ProgramView& program, const ProgramLine& line,
                 const std::vector<ProgramLine>& lines, size_t index, int p, ProgramFacts& facts) {
    const std::string_view text = program.Slice(p, line.end);
    if (line.end > program.Length()) return;  // a last line without its CR is never gathered
    auto isText = [&](size_t i) {
      if (i >= lines.size()) return false;
      const uint8_t c = program.At(lines[i].start);
      return c != '#' && c != ':' && c != '\'' && c != '/' && c != CR && !(c == '@' && lines[i].number == 1) &&
             lines[i].end <= program.Length();
    };
    // A line with no text line beside it is shown alone, as a flash message.
    const bool alone = p != line.start || (!(index > 0 && isText(index - 1)) && !isText(index + 1));
    if (p == line.start && text.size() >= 2 && text[0] == '?') {
      Add(false, places_->Program(fileBoard, slot, line.number, 1),
          Quoted(text) + " is shown as text: this player has no ? steps; write /" + std::string(text.substr(1, 1)));
      return;
    }
    const size_t cut = alone && text[0] != '!' ? FlashTextOverflow(text) : WindowLineOverflow(text);
    if (cut > 0) {
      Add(false, places_->Program(fileBoard, slot, line.number, p - line.start + 1),
          std::string(alone ? "the flash message" : "the message window") + " cuts the last " + std::to_string(cut) +
              " character" + (cut == 1 ? "" : "s") + " of this line");
    }
    if (text[0] == '!') {
      const size_t semicolon = text.find(';');
      if (semicolon != std::string_view::npos && semicolon >= 2) {
        const std::string label = Lowered(text.substr(1, semicolon - 1));
        facts.toSelf.insert(label);
        if (facts.sites.count(label) == 0) {
          Add(false, places_->Program(fileBoard, slot, line.number, p - line.start + 1),
              "choosing this sends :" + label + ", and this program has no such label" +
                  (facts.labelNames.empty() ? "; it has no labels" : "; its labels are " + Listed(facts.labelNames)));
        }
      }
    }
  }

  void NoteKeyMade(const Tile& tile) {
    if (tile.Element == Key && tile.Colour != 0) keys_[KeyOfKeyTile(tile.Colour)] = true;
  }

  // Sends that no object receives; marks the labels that sends deliver.
  void CheckSends(int fileBoard, std::vector<ProgramFacts>& facts) {
    const auto board = static_cast<int16_t>(fileBoard + 1);
    const Board& b = gWorld.Boards[board];
    std::unordered_map<std::string, std::vector<size_t>> holders;  // label -> objects with it
    for (size_t i = 0; i < facts.size(); ++i) {
      for (const std::string& site : facts[i].sites) holders[site].push_back(i);
    }
    std::set<std::pair<std::string, std::string>> done;
    for (size_t s = 0; s < facts.size(); ++s) {
      for (const Send& send : facts[s].sends) {
        const bool all = send.target == "all", others = send.target == "others";
        // Slot 0, the player's, is never sent to.
        auto matches = [&](size_t r) {
          if (facts[r].slot == 0) return false;
          if (all || others) return r != s;
          return IsNamed(ProgramOf(b.Stats[facts[r].slot]), send.target);
        };
        bool reached = false;
        const auto it = holders.find(send.label);
        if (it != holders.end()) {
          for (const size_t r : it->second) {
            if (!matches(r) && !(all && r == s && facts[r].slot != 0)) continue;
            facts[r].received.insert(send.label);
            reached = reached || matches(r);
          }
        }
        if (reached || !done.insert({send.target, send.label}).second) continue;
        const Where where = places_->Program(fileBoard, facts[s].slot, send.line, send.column);
        const int own = FirstLabel(b.Stats[facts[s].slot], send.label);
        const bool ownLabelLine = std::any_of(facts[s].labels.begin(), facts[s].labels.end(),
                                              [&](const LabelLine& l) { return l.label == send.label; });
        if (all && ownLabelLine && own >= send.lineStart && own < send.lineEnd) {
          Add(false, where, "no other object on this board has the label :" + send.label +
                                ", and this object takes it at the end of this very line, which ends in :" + send.label +
                                ": it goes on with the next line");
        } else if (all || others) {
          const std::set<std::string> theirs = LabelsOf(facts, [&](size_t r) { return matches(r); });
          Add(false, where, "no other object on this board has the label :" + send.label +
                                (theirs.empty() ? "; the others have no labels" : "; theirs are " + Listed(theirs)));
        } else if (std::none_of(facts.begin(), facts.end(), [&](const ProgramFacts& f) {
                     return IsNamed(ProgramOf(b.Stats[f.slot]), send.target);
                   })) {
          std::set<std::string> names;
          for (const ProgramFacts& f : facts) {
            const std::string name = ObjectName(ProgramOf(b.Stats[f.slot]));
            if (!name.empty()) names.insert(name);
          }
          Add(false, where, "no object on this board is named " + send.target +
                                (names.empty() ? "; no object here has a name" : "; the names here are " + Listed(names)));
        } else {
          const std::set<std::string> theirs = LabelsOf(facts, [&](size_t r) { return matches(r); });
          Add(false, where, "no object named " + send.target + " has the label :" + send.label +
                                (theirs.empty() ? "; it has no labels" : "; its labels are " + Listed(theirs)));
        }
      }
    }
  }

  // The label names of the objects `chosen` picks by their index in facts.
  template <typename Chosen>
  static std::set<std::string> LabelsOf(const std::vector<ProgramFacts>& facts, Chosen chosen) {
    std::set<std::string> labels;
    for (size_t r = 0; r < facts.size(); ++r) {
      if (chosen(r)) labels.insert(facts[r].labelNames.begin(), facts[r].labelNames.end());
    }
    return labels;
  }

  void CheckLabels(int fileBoard, const ProgramFacts& facts) {
    const Stat& stat = gWorld.Boards[fileBoard + 1].Stats[facts.slot];
    for (const LabelLine& label : facts.labels) {
      if (label.label.empty()) continue;
      const Where where = places_->Program(fileBoard, facts.slot, label.line, 1);
      const int first = FirstLabel(stat, label.label);
      if (first != label.at) {
        const ProgramView program = ProgramOf(stat);
        int start = first;
        while (start > 1 && program.At(start - 1) != CR) --start;
        if (program.At(start) == ':') {
          Add(false, where, "label :" + label.label + " is never reached: an earlier :" + label.label + " takes its messages");
        } else {
          Add(false, where, "label :" + label.label + " is never reached: a message to :" + label.label +
                                " stops at the end of the earlier line " + Quoted(program.Slice(start, program.LineEnd(start))) +
                                ", which ends in :" + label.label + " too");
        }
        continue;
      }
      if (label.label == "touch" || label.label == "shot" || facts.toSelf.count(label.label) != 0 ||
          facts.received.count(label.label) != 0) {
        continue;
      }
      Add(false, where, "nothing sends :" + label.label + " to this object, and it is no built-in message (touch, shot)");
    }
  }

  // --- the world as a whole ---

  void CheckDoors() {
    for (int fileBoard = 0; fileBoard < static_cast<int>(record_.Boards.size()); ++fileBoard) {
      const Board& b = gWorld.Boards[fileBoard + 1];
      for (int y = 1; y <= kBoardHeight; ++y) {
        for (int x = 1; x <= kBoardWidth; ++x) {
          if (b.Tiles[y][x].Element == Key) keys_[KeyOfKeyTile(b.Tiles[y][x].Colour)] = true;
        }
      }
    }
    static const char* const kKeyNames[8] = {"", "blue", "green", "cyan", "red", "purple", "yellow", "white"};
    for (int fileBoard = 0; fileBoard < static_cast<int>(record_.Boards.size()); ++fileBoard) {
      const Board& b = gWorld.Boards[fileBoard + 1];
      std::array<bool, 8> reported{};
      for (int y = 1; y <= kBoardHeight; ++y) {
        for (int x = 1; x <= kBoardWidth; ++x) {
          const Tile& t = b.Tiles[y][x];
          const int k = KeyOfDoorTile(t.Colour);
          if (t.Element != Door || k == 0 || keys_[k] || reported[k] || OpenedByChange(fileBoard, t)) continue;
          reported[k] = true;
          Add(false, places_->Cell(fileBoard, x, y), std::string("no ") + kKeyNames[k] +
                                                         " key anywhere in the world opens this " + kKeyNames[k] + " door");
        }
      }
    }
  }

  // True when a #change of the door's board turns doors like it into something else.
  bool OpenedByChange(int fileBoard, const Tile& door) const {
    return std::any_of(changes_.begin(), changes_.end(), [&](const Change& c) {
      return c.board == fileBoard && c.from.Element == Door && c.to.Element != Door &&
             (c.from.Colour == 0 || (door.Colour & 0x0F) == c.from.Colour);
    });
  }

  // Boards no exit leads to from the start board. The first board is the title screen's.
  void CheckReachableBoards() {
    const int boards = static_cast<int>(record_.Boards.size());
    std::vector<bool> reached(static_cast<size_t>(boards), false);
    std::vector<int> queue;
    for (const int start : {0, static_cast<int>(record_.StartBoard)}) {
      if (start >= 0 && start < boards && !reached[start]) reached[start] = true, queue.push_back(start);
    }
    while (!queue.empty()) {
      const BoardRecord& board = record_.Boards[queue.back()];
      queue.pop_back();
      for (const int exit : {board.ExitNorth, board.ExitSouth, board.ExitWest, board.ExitEast}) {
        if (exit != 0 && exit < boards && !reached[exit]) reached[exit] = true, queue.push_back(exit);
      }
    }
    std::vector<bool> passageTarget(static_cast<size_t>(boards), false);
    for (int b = 0; b < boards; ++b) {
      const Board& board = gWorld.Boards[b + 1];
      for (const Stat& s : board.Stats) {
        if (s.Active == -1 && InPlayArea(s.X, s.Y) && board.Tiles[s.Y][s.X].Element == Passage && s.P3 < boards) {
          passageTarget[s.P3] = true;
        }
      }
    }
    for (int b = 0; b < boards; ++b) {
      if (reached[b]) continue;
      Add(false, places_->Board(b), std::string("no exit leads to this board from the start board") +
                                        (passageTarget[b] ? " (a passage names it, but passages take the player to no "
                                                            "board in this player)"
                                                          : ""));
    }
  }

  struct Change {
    int board;
    Tile from, to;
  };

  std::string path_;
  const std::vector<uint8_t>& bytes_;
  WorldRecord record_;
  std::optional<Places> places_;
  std::vector<Pending> pending_;
  std::vector<Change> changes_;
  std::array<bool, 8> keys_{};
};

}  // namespace

std::string FormatFinding(const Finding& finding) {
  return finding.where + (finding.error ? ": error: " : ": warning: ") + finding.text;
}

std::vector<Finding> CheckWorld(const std::string& path, const std::vector<uint8_t>& bytes) {
  return Checker(path, bytes).Run();
}

}  // namespace kelmo::worldtools
