// The checks of object programs: each statement as the interpreter reads it (with the
// interpreter's own statement and word readers), the texts it shows, and the sends and
// labels between the programs of a board.
#include <algorithm>
#include <iterator>
#include <unordered_map>

#include "board/simulation.h"
#include "object/object.h"
#include "worldtext/check_context.h"
#include "world/elements.h"
#include "world/world.h"

namespace kelmo::worldtools {
namespace {

// What the statements of one program do, gathered for the checks that look across the
// programs of a board.
struct Send {
  std::string target;
  std::string label;
  int line;
  int column;       // of the target
  int labelColumn;  // of the label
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
  std::vector<StatementPlace> statements;
  std::vector<Send> sends;
  // Sends one turn runs one after the other (sends cost no turn): indices into sends.
  std::vector<std::pair<size_t, size_t>> sameTurn;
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

// A '/' not followed by a direction letter; rest is what follows it on the line.
std::string BadStepText(const std::string& rest) {
  const std::string word = "/" + rest.substr(0, rest.find(' '));
  const std::string then = rest.empty()              ? ""
                           : StatementAt(ProgramView{rest}, 1) == StatementKind::Text ? " and shows " + Quoted(rest) + " as text"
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


// Reads the statements of one object's program as the interpreter does, from position to
// position, and checks each one.
class ProgramReader {
 public:
  ProgramReader(CheckContext& context, int fileBoard, int16_t slot)
      : context_(context),
        fileBoard_(fileBoard),
        board_(static_cast<int16_t>(fileBoard + 1)),
        slot_(slot),
        program_(ProgramOf(gWorld.Boards[board_].Stats[slot])),
        lines_(LinesOf(program_)) {
    facts_.slot = slot;
    facts_.sites = LabelSites(program_);
    facts_.labelNames = LabelNames(program_);
  }

  ProgramFacts Read() {
    bool reached = true;    // control can come to this line
    bool reported = false;  // the unreachable stretch it belongs to is reported
    std::string stoppedBy;  // the command that ended the reachable lines before it
    int p = 1;              // where the next statement starts
    for (size_t i = 0; i < lines_.size(); ++i) {
      const ProgramLine& line = lines_[i];
      if (p > line.end) continue;  // read by a statement that began on an earlier line
      p = std::max(p, line.start);
      const uint8_t first = program_.At(line.start);
      // A message can start at a label line, and at the line after any other ':' that
      // a label search could find.
      const bool entry = first == ':' || (i > 0 && program_.Slice(lines_[i - 1].start, lines_[i - 1].end).find(':') !=
                                                       std::string_view::npos);
      if (entry) reached = true, reported = false;
      if (first == ':') turnSends_.clear();  // a message may start a turn here
      const StatementKind kind = StatementAt(program_, line.start);
      const bool idle = kind == StatementKind::EmptyLine || kind == StatementKind::SkippedLine;
      if (!reached && !idle && !reported) {
        context_.Add(false, Place(line.start),
                     "this line is never run: it follows " + stoppedBy + " and no label leads to it");
        reported = true;
      }
      if (first == ':') {
        facts_.labels.push_back({Lowered(program_.Slice(line.start + 1, line.end)), line.start, line.number});
      }
      const std::string stop = ReadLine(p, i);
      if (!stop.empty() && reached) {
        reached = false;
        stoppedBy = stop;
      }
    }
    return std::move(facts_);
  }

 private:
  // The place of program position pos: its line and column.
  FindingPlace Place(int pos) const {
    if (!context_.places) return {};
    const auto line = std::upper_bound(lines_.begin(), lines_.end(), pos,
                                       [](int at, const ProgramLine& l) { return at < l.start; });
    if (line == lines_.begin()) return context_.places->Program(fileBoard_, slot_, 1, 1);
    const ProgramLine& l = *std::prev(line);
    return context_.places->Program(fileBoard_, slot_, l.number, pos - l.start + 1);
  }

  void Error(int pos, std::string text) { context_.Add(true, Place(pos), std::move(text)); }
  void Warning(int pos, std::string text) { context_.Add(false, Place(pos), std::move(text)); }

  // The statements from p on while they lie on line `index`; p is then where the
  // interpreter goes on. Returns the command that ends the line's flow ("#end", "#die",
  // "#restart", or a jump), or "" when control passes on to what follows.
  std::string ReadLine(int& p, size_t index) {
    const ProgramLine& line = lines_[index];
    while (p >= line.start && p < line.end) {
      const int at = p;
      std::string stop;
      const bool goesOn = ReadStatement(p, index, stop);
      facts_.statements.push_back({at, goesOn ? p : 0});
      if (!goesOn) {
        p = line.end + 1;
        return stop;
      }
    }
    return "";
  }

  // The statement at p. True when the interpreter goes on to read the next statement at
  // the new p in the same turn or the next; false when this one ends the line's reading
  // (the flow stops or moves elsewhere, it fails, or it reads to the line's end).
  bool ReadStatement(int& p, size_t index, std::string& stop) {
    const ProgramLine& line = lines_[index];
    switch (StatementAt(program_, p)) {
      case StatementKind::SkippedLine:
      case StatementKind::EmptyLine: return false;
      case StatementKind::Text:
        CheckText(index, p);
        return false;
      case StatementKind::Step: {
        turnSends_.clear();  // every step ends the turn
        const StepStatement step = ReadStep(program_, p);
        const std::string rest(program_.Slice(p + 1, line.end));
        if (!step.direction) {
          Warning(p, BadStepText(rest));
          p = step.next;
          return StatementAt(program_, p) != StatementKind::Text;  // its text is in the warning
        }
        if (step.next < line.end && StatementAt(program_, step.next) == StatementKind::Text) {
          Warning(p, LongStepText(rest));
          return false;
        }
        p = step.next;
        return true;
      }
      case StatementKind::Command: return ReadCommand(p, stop);
    }
    return false;
  }

  bool ReadCommand(int& p, std::string& stop) {
    const CommandWord command = ReadCommandWord(program_, p + 1);
    const int restEnd = program_.LineEnd(command.afterWord);
    const std::string_view rest = program_.Slice(command.afterWord, restEnd);
    const std::string word(command.word);
    // These end the turn, or leave for elsewhere.
    const CommandKind kind = command.kind;
    if (kind != CommandKind::Send && kind != CommandKind::Lock && kind != CommandKind::Unlock &&
        kind != CommandKind::Change && kind != CommandKind::Put && kind != CommandKind::Skip) {
      turnSends_.clear();
    }
    switch (command.kind) {
      // A command that fails halts the object; the lines after it are still taken as
      // reached, as they are once the mistake is mended.
      case CommandKind::End:
      case CommandKind::Die:
      case CommandKind::Restart: stop = "#" + word; return false;
      case CommandKind::Cycle:
      case CommandKind::Char: {
        int16_t cycle = 0;
        uint8_t character = 0;
        const bool isCycle = kind == CommandKind::Cycle;
        if (!(isCycle ? ReadCycleValue(rest, cycle) : ReadCharValue(rest, character))) {
          Error(command.afterWord, isCycle ? "#cycle needs a number from 1 to 255; the object shows " + Quoted(kCycleError)
                                           : "#char needs a character code from 1 to 255; the object shows " +
                                                 Quoted(kCharError));
          return false;
        }
        p = restEnd + 1;
        return true;
      }
      case CommandKind::Skip:
        Warning(p, "#" + word + " is skipped whole: this player " +
                       (Lowered(word) == "play" ? "makes no sound" : "does nothing with the line"));
        p = restEnd + 1;
        return true;
      case CommandKind::Lock:
      case CommandKind::Unlock: p = command.afterWord; return true;
      case CommandKind::Change: return ReadChange(p, command);
      case CommandKind::Put: return ReadPut(p, command);
      case CommandKind::Send:
        for (const size_t earlier : turnSends_) facts_.sameTurn.push_back({earlier, facts_.sends.size()});
        turnSends_.push_back(facts_.sends.size());
        facts_.sends.push_back({Lowered(word), Lowered(rest), LineOf(p).number, Column(p + 1), Column(command.afterWord),
                                LineOf(p).start, LineOf(p).end});
        return false;
      case CommandKind::Jump:
        if (FirstLabel(gWorld.Boards[board_].Stats[slot_], word) == 0) {
          Error(p + 1, "#" + word + " is no command and no label of this program; the object shows \"" +
                           std::string(kUnknownCommandError) + word + "\"; the commands are " +
                           Listed(kCommandNames, [](const CommandName& c) { return c.word; }) +
                           (facts_.labelNames.empty() ? "; this program has no labels"
                                                      : "; its labels are " + Listed(facts_.labelNames)));
          return false;
        }
        facts_.toSelf.insert(Lowered(word));
        stop = "#" + word;
        return false;
    }
    return false;
  }

  bool ReadChange(int& p, const CommandWord& command) {
    // The two words a side can have, read as #change reads them, for the hint.
    auto sideHint = [&](int start) {
      std::string_view first, second;
      if (start < program_.LineEnd(start)) first = ChangeWord(program_, start);
      if (start < program_.LineEnd(start)) second = ChangeWord(program_, start);
      return TileWordHint(first, second);
    };
    int at = command.afterWord;
    Tile from, to;
    SpecWords words;
    int side = at;
    if (!ReadChangeTile(program_, at, from, &words)) {
      ArgumentError(p, words, "#change needs [colour] element on its left; the object shows " + Quoted(kChangeLeftError),
                    sideHint(side));
      return false;
    }
    side = at;
    if (!ReadChangeTile(program_, at, to, &words)) {
      ArgumentError(p, words, "#change needs [colour] element on its right; the object shows " + Quoted(kChangeRightError),
                    sideHint(side));
      return false;
    }
    context_.changes.push_back({fileBoard_, from, to});
    context_.NoteKeyMade(to);
    // Tiles changed into doors keep their background only when no colour is named.
    if (to.Element == Door && (to.Colour != 0 || ChangesOnBlack(from))) {
      Warning(words.second != 0 ? words.second : words.first,
              "#change makes doors on a black background here, which no key opens: " + std::string(kDoorColourHint) +
                  ", and the colour words of #put and #change set only the ink");
    }
    p = at;
    return true;
  }

  bool ReadPut(int& p, const CommandWord& command) {
    int at = command.afterWord;
    int16_t dx = 0, dy = 0;
    SpecWords words;
    if (!ReadDirectionSpec(board_, slot_, at, dx, dy, &words)) {
      ArgumentError(p, words, "#put needs a direction (n e s w i, or cw ccw opp rndp rndne before one); the object shows " +
                                  Quoted(kPutDirectionError), "");
      return false;
    }
    at += 1;
    Tile tile;
    int start = at;
    if (!ReadTileSpec(board_, slot_, at, tile, &words)) {
      // The two words the tile can have, read as #put reads them, for the hint.
      std::string first, second;
      if (start < program_.LineEnd(start)) first = ReadWord(board_, slot_, start);
      start += 1;
      if (start < program_.LineEnd(start)) second = ReadWord(board_, slot_, start);
      ArgumentError(p, words, "#put needs [colour] element after its direction; the object shows " + Quoted(kPutTileError),
                    TileWordHint(first, second));
      return false;
    }
    context_.NoteKeyMade(tile);
    const int element = words.second != 0 ? words.second : words.first;
    if (tile.Element == Door) {
      Warning(element, "#put makes a door on a black background, which no key opens: " + std::string(kDoorColourHint) +
                           ", and the colour words of #put and #change set only the ink");
    } else if (DrawnInvisible(tile)) {
      Warning(element, "#put places this " + std::string(ElementOf(tile.Element).name) +
                           " in colour 0, black on black: it cannot be seen; name a colour before it");
    }
    p = at + 1;
    return true;
  }

  // True when a tile #change turns over (as `from` matches them) lies on a black background.
  bool ChangesOnBlack(const Tile& from) const {
    const Board& b = gWorld.Boards[board_];
    for (int y = 1; y <= kBoardHeight; ++y) {
      for (int x = 1; x <= kBoardWidth; ++x) {
        const Tile& t = b.Tiles[y][x];
        if (t.Element == from.Element && (from.Colour == 0 || (t.Colour & 0x0F) == from.Colour) &&
            KeyOfDoorTile(t.Colour) == 0) {
          return true;
        }
      }
    }
    return false;
  }

  // Reports a command's arguments that name no tile or direction at the word the reader
  // stopped at (the second when it read one); a word it took from a later line, the
  // command's own having run out, is reported at the end of the command's line.
  void ArgumentError(int command, const SpecWords& words, std::string text, const std::string& hint) {
    const int fault = words.second != 0 ? words.second : words.first;
    const int end = program_.LineEnd(command);
    if (fault <= end) return Error(fault, std::move(text) + hint);
    Error(end, std::move(text) + "; the line ends first, and the object reads on into the next line" + hint);
  }

  const ProgramLine& LineOf(int pos) const {
    const auto line = std::upper_bound(lines_.begin(), lines_.end(), pos,
                                       [](int at, const ProgramLine& l) { return at < l.start; });
    return *std::prev(line);
  }
  int Column(int pos) const { return pos - LineOf(pos).start + 1; }

  // True when line i is a text line the interpreter gathers.
  bool GatheredText(size_t i) const {
    return i < lines_.size() && StatementAt(program_, lines_[i].start) == StatementKind::Text &&
           lines_[i].end <= program_.Length();
  }

  // A text line from position p: whether the player shows it whole, and the label a choice sends.
  void CheckText(size_t index, int p) {
    const ProgramLine& line = lines_[index];
    const std::string_view text = program_.Slice(p, line.end);
    if (line.end > program_.Length()) return;  // a last line without its CR is never gathered
    // A line with no text line beside it is shown alone, as a flash message.
    const bool alone = p != line.start || (!(index > 0 && GatheredText(index - 1)) && !GatheredText(index + 1));
    if (p == line.start && text.size() >= 2 && text[0] == '?') {
      Warning(p, Quoted(text) + " is shown as text: this player has no ? steps; write /" + std::string(text.substr(1, 1)));
      return;
    }
    const MessageLine message = ReadMessageLine(text);
    const bool flash = alone && message.kind != MessageLine::Kind::Choice;
    const size_t cut = flash ? FlashTextOverflow(text) : WindowLineOverflow(text);
    if (cut > 0) {
      Warning(p, std::string(flash ? "the flash message" : "the message window") + " cuts the last " +
                     std::to_string(cut) + " character" + (cut == 1 ? "" : "s") + " of this line");
    }
    if (!message.label.empty()) {
      const std::string label = Lowered(message.label);
      facts_.toSelf.insert(label);
      if (facts_.sites.count(label) == 0) {
        Warning(p + static_cast<int>(message.labelAt),
                "choosing this sends :" + label + ", and this program has no such label" +
                    (facts_.labelNames.empty() ? "; it has no labels" : "; its labels are " + Listed(facts_.labelNames)));
      }
    }
  }

  CheckContext& context_;
  int fileBoard_;
  int16_t board_;
  int16_t slot_;
  ProgramView program_;
  std::vector<ProgramLine> lines_;
  ProgramFacts facts_;
  std::vector<size_t> turnSends_;  // the sends of the turn read so far
};

// The label names of the objects `chosen` picks by their index in facts.
template <typename Chosen>
std::set<std::string> LabelsOf(const std::vector<ProgramFacts>& facts, Chosen chosen) {
  std::set<std::string> labels;
  for (size_t r = 0; r < facts.size(); ++r) {
    if (chosen(r)) labels.insert(facts[r].labelNames.begin(), facts[r].labelNames.end());
  }
  return labels;
}

// Sends that no object receives; marks the labels that sends deliver.
void CheckSends(CheckContext& context, int fileBoard, std::vector<ProgramFacts>& facts) {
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
      const FindingPlace where = context.places->Program(fileBoard, facts[s].slot, send.line, send.labelColumn);
      const FindingPlace target = context.places->Program(fileBoard, facts[s].slot, send.line, send.column);
      const int own = FirstLabel(b.Stats[facts[s].slot], send.label);
      const bool ownLabelLine = std::any_of(facts[s].labels.begin(), facts[s].labels.end(),
                                            [&](const LabelLine& l) { return l.label == send.label; });
      if (all && ownLabelLine && own >= send.lineStart && own < send.lineEnd) {
        context.Add(false, where, "no other object on this board has the label :" + send.label +
                              ", and this object takes it at the end of this very line, which ends in :" + send.label +
                              ": it goes on with the next line");
      } else if (all || others) {
        const std::set<std::string> theirs = LabelsOf(facts, [&](size_t r) { return matches(r); });
        context.Add(false, where, "no other object on this board has the label :" + send.label +
                              (theirs.empty() ? "; the others have no labels" : "; theirs are " + Listed(theirs)));
      } else if (std::none_of(facts.begin(), facts.end(), [&](const ProgramFacts& f) {
                   return IsNamed(ProgramOf(b.Stats[f.slot]), send.target);
                 })) {
        std::set<std::string> names;
        for (const ProgramFacts& f : facts) {
          const std::string name = ObjectName(ProgramOf(b.Stats[f.slot]));
          if (!name.empty()) names.insert(name);
        }
        context.Add(false, target, "no object on this board is named " + send.target +
                              (names.empty() ? "; no object here has a name" : "; the names here are " + Listed(names)));
      } else {
        const std::set<std::string> theirs = LabelsOf(facts, [&](size_t r) { return matches(r); });
        context.Add(false, where, "no object named " + send.target + " has the label :" + send.label +
                              (theirs.empty() ? "; it has no labels" : "; its labels are " + Listed(theirs)));
      }
    }
  }
}

// Two sends of one turn that reach an object taking both labels: the second moves it on
// before it has run from the first, which is lost.
void CheckSendsInOneTurn(CheckContext& context, int fileBoard, const std::vector<ProgramFacts>& facts) {
  const Board& b = gWorld.Boards[fileBoard + 1];
  for (size_t s = 0; s < facts.size(); ++s) {
    for (const auto& [first, second] : facts[s].sameTurn) {
      const Send& one = facts[s].sends[first];
      const Send& two = facts[s].sends[second];
      if (one.label == two.label) continue;
      auto reaches = [&](const Send& send, size_t r) {
        if (r == s || facts[r].slot == 0 || facts[r].sites.count(send.label) == 0) return false;
        return send.target == "all" || send.target == "others" || IsNamed(ProgramOf(b.Stats[facts[r].slot]), send.target);
      };
      for (size_t r = 0; r < facts.size(); ++r) {
        if (!reaches(one, r) || !reaches(two, r)) continue;
        const Stat& stat = b.Stats[facts[r].slot];
        const std::string name = ObjectName(ProgramOf(stat));
        const std::string who = name.empty() ? "the object at " + std::to_string(stat.X) + "," + std::to_string(stat.Y)
                                             : "the object " + name;
        context.Add(false, context.places->Program(fileBoard, facts[s].slot, two.line, two.column),
                    "this send reaches " + who + " in the same turn as the send of :" + one.label +
                        " before it: it goes on from :" + two.label + ", and :" + one.label +
                        " is lost; let a turn pass between them (/i)");
        break;
      }
    }
  }
}

void CheckLabels(CheckContext& context, int fileBoard, const ProgramFacts& facts) {
  const Stat& stat = gWorld.Boards[fileBoard + 1].Stats[facts.slot];
  for (const LabelLine& label : facts.labels) {
    if (label.label.empty()) continue;
    const FindingPlace where = context.places->Program(fileBoard, facts.slot, label.line, 1);
    const int first = FirstLabel(stat, label.label);
    if (first != label.at) {
      const ProgramView program = ProgramOf(stat);
      int start = first;
      while (start > 1 && program.At(start - 1) != CR) --start;
      if (program.At(start) == ':') {
        context.Add(false, where, "label :" + label.label + " is never reached: an earlier :" + label.label + " takes its messages");
      } else {
        context.Add(false, where, "label :" + label.label + " is never reached: a message to :" + label.label +
                              " stops at the end of the earlier line " + Quoted(program.Slice(start, program.LineEnd(start))) +
                              ", which ends in :" + label.label + " too");
      }
      continue;
    }
    if (label.label == "touch" || label.label == "shot" || facts.toSelf.count(label.label) != 0 ||
        facts.received.count(label.label) != 0) {
      continue;
    }
    context.Add(false, where, "nothing sends :" + label.label + " to this object, and it is no built-in message (touch, shot)");
  }
}

}  // namespace

std::vector<StatementPlace> ReadStatementPlaces(CheckContext& context, int fileBoard, int16_t slot) {
  return ProgramReader(context, fileBoard, slot).Read().statements;
}

void CheckPrograms(CheckContext& context, int fileBoard) {
  const Board& b = gWorld.Boards[fileBoard + 1];
  std::vector<ProgramFacts> facts;
  for (int slot = 0; slot < kStatSlots; ++slot) {
    const Stat& s = b.Stats[slot];
    if (!s.Active || !InGrid(s.X, s.Y) || b.Tiles[s.Y][s.X].Element != Object) continue;
    facts.push_back(ProgramReader(context, fileBoard, static_cast<int16_t>(slot)).Read());
  }
  CheckSends(context, fileBoard, facts);
  CheckSendsInOneTurn(context, fileBoard, facts);
  for (const ProgramFacts& f : facts) CheckLabels(context, fileBoard, f);
}

}  // namespace kelmo::worldtools
