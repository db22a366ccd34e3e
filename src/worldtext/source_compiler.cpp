// Compiling the text source format into a world record.
#include <map>
#include <set>
#include <optional>

#include "platform/cp437.h"
#include "worldtext/world_source.h"

namespace kelmo::worldtools {
namespace {

// Turns a text source into a world record, and from there into the bytes of a world file. The
// compiler takes the text line by line: each line is decoded to font codes, split into tokens and
// handed to the world settings or, from the first board line on, to the board being drafted. A
// draft gathers picture rows, overlays and stats, and becomes a real board only when the next
// board line or the end of the text finishes it. A mistake is thrown at once when the caller
// passes no error list; otherwise it is gathered and reading goes on. Line and column numbers
// travel along, so that later checks can still point into the source.
constexpr int kCells = kBoardWidth * kBoardHeight;

// The index is the colour code, so the order matters: a paper may only be one of the first eight,
// an ink any of the sixteen.
const char* const kColourNames[16] = {
    "black",    "blue",      "green",      "cyan",     "red",       "purple",
    "brown",    "grey",      "darkgrey",   "lightblue", "lightgreen", "lightcyan",
    "lightred", "lightpurple", "yellow",   "white"};
// The index is the key's place in the world's Keys array, so reordering the names would hand out
// other keys.
const char* const kKeyNames[7] = {"blue", "green", "cyan", "red", "purple", "yellow", "white"};

// A quoted character leaves text empty and carries its code in value; the other two kinds use text
// alone. A String never counts as a character, even when it holds just one.
struct Token {
  enum Kind { Word, String, Char } kind = Word;
  std::string text;   // the word, or the string's bytes
  uint8_t value = 0;  // the character of a quoted character 'c'
  int column = 1;     // where it starts in its line

  // A single character, written bare or quoted.
  bool IsCharacter() const { return kind == Char || (kind == Word && text.size() == 1); }
  // Call it only after IsCharacter() has said yes, since a word gives its first byte without a
  // check of its length.
  uint8_t Character() const { return kind == Char ? value : static_cast<uint8_t>(text[0]); }
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A character of a source (a font code) as a message quotes it: as it was typed, a control
// character as \xNN.
std::string Shown(uint8_t c) { return ShownText(std::string(1, static_cast<char>(c))); }

// A byte of a source that is no UTF-8, as \xNN.
std::string RawByte(uint8_t c) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "\\x%02X", c);
  return hex;
}

// The names of a table of n, one blank apart, for the messages that list the valid ones.
template <typename Name>
std::string NameList(const Name* names, int n) {
  std::string list;
  for (int i = 0; i < n; ++i) list += (i == 0 ? "" : " ") + std::string(names[i]);
  return list;
}

// Every element name, in code order.
std::string ElementNameList() {
  std::string list;
  for (int code = 0; code < 256; ++code) {
    const std::string name = ElementName(static_cast<uint8_t>(code));
    // A name is listed only if looking it up leads back to the same code, so a name shared by
    // several codes cannot appear twice.
    if (ElementByName(name) == code) list += (list.empty() ? "" : " ") + name;
  }
  return list;
}

// One line of a UTF-8 source as the font's codes: every character maps to the code that
// shows it; a byte sequence that is no UTF-8 or a character the font lacks is a mistake.
std::string DecodeLine(const std::string& line, int number) {
  std::string out;
  out.reserve(line.size());
  for (size_t i = 0; i < line.size();) {
    const auto lead = static_cast<uint8_t>(line[i]);
    // Columns count characters, not bytes: out holds one byte for each character decoded so far,
    // so a two-byte character moves the column on by one.
    const int column = static_cast<int>(out.size()) + 1;
    if (lead < 0x80) {
      out.push_back(line[i++]);
      continue;
    }
    const Utf8Character character = DecodeUtf8(std::string_view(line).substr(i));
    // A length of 0 marks bytes that form no character. It has to be caught here, because adding
    // it to i below would loop forever.
    if (character.length == 0) {
      throw SourceError(number, "byte " + RawByte(lead) + " is no UTF-8: a source is UTF-8 text (write \\xNN in a "
                                "quoted text for a raw byte)", column);
    }
    const char32_t c = character.codePoint;
    const int code = Cp437FromCodePoint(c);
    if (code < 0) {
      char name[16];
      std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
      throw SourceError(number, std::string("the font has no character ") + name, column);
    }
    out.push_back(static_cast<char>(code));
    i += character.length;
  }
  return out;
}

// Gives 0 to 15, or -1 for anything else, so callers test for a negative result before they
// combine two digits.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Splits one decoded line into tokens. It keeps a reference to the line, which must therefore
// outlive the reader; the calls here use it as a temporary on line_ and keep only the tokens.
class LineReader {
 public:
  LineReader(const std::string& line, int number) : s_(line), line_(number) {}

  std::vector<Token> Tokens() {
    std::vector<Token> tokens;
    for (;;) {
      while (i_ < s_.size() && IsBlank(s_[i_])) ++i_;
      if (i_ >= s_.size()) return tokens;
      tokens.push_back(Next());
    }
  }

 private:
  // One escaped or plain character of a quoted text, starting at i_.
  uint8_t QuotedChar() {
    const char c = s_[i_++];
    if (c != '\\') return static_cast<uint8_t>(c);
    // Without this test a backslash at the very end would make the next read run past the line.
    if (i_ >= s_.size()) throw SourceError(line_, "a backslash ends the line", Column());
    const char e = s_[i_++];
    if (e == 'x') {
      // A digit beyond the end of the line counts as -1, so a cut-off \x4 fails like a wrong digit
      // does. A full \x41 gives 4 * 16 + 1 = 65.
      const int hi = i_ < s_.size() ? HexDigit(s_[i_]) : -1;
      const int lo = i_ + 1 < s_.size() ? HexDigit(s_[i_ + 1]) : -1;
      if (hi < 0 || lo < 0) throw SourceError(line_, "\\x needs two hex digits", Column());
      i_ += 2;
      return static_cast<uint8_t>(hi * 16 + lo);
    }
    if (e == '\\' || e == '"' || e == '\'') return static_cast<uint8_t>(e);
    // One column back from the escape's letter is the backslash, where the message should point.
    throw SourceError(line_, std::string("unknown escape \\") + Shown(static_cast<uint8_t>(e)), Column() - 1);
  }

  // i_ counts from 0 and already stands past the character just read, which makes it the column,
  // counted from 1, of that character.
  int Column() const { return static_cast<int>(i_); }

  // Reads the token at i_, which must stand on a character that is not blank. A quoted text ends
  // at its closing quote, so the next token may follow without a blank; a plain word runs to the
  // next blank.
  Token Next() {
    Token t;
    const size_t start = i_;
    t.column = static_cast<int>(start) + 1;
    if (s_[i_] == '"') {
      t.kind = Token::String;
      ++i_;
      while (i_ < s_.size() && s_[i_] != '"') t.text.push_back(static_cast<char>(QuotedChar()));
      // The loop above also stops at the end of the line, so the two cases are told apart here.
      // The column is that of the opening quote, where the mistake began.
      if (i_ >= s_.size()) throw SourceError(line_, "a quoted text has no closing quote", static_cast<int>(start) + 1);
      ++i_;
      return t;
    }
    // A character literal needs at least three characters, as in 'a'. A shorter word such as a
    // lone quote is left to the plain word below, so it can still name a picture character.
    if (s_[i_] == '\'' && i_ + 2 < s_.size()) {
      ++i_;
      const uint8_t c = QuotedChar();
      // The closing quote must end the word. In 'a'b it does not, so the attempt is dropped and
      // all four characters become one plain word.
      if (i_ < s_.size() && s_[i_] == '\'' && (i_ + 1 == s_.size() || IsBlank(s_[i_ + 1]))) {
        ++i_;
        t.kind = Token::Char;
        t.value = c;
        return t;
      }
      i_ = start;  // not a character literal: a plain word that begins with a quote
    }
    while (i_ < s_.size() && !IsBlank(s_[i_])) t.text.push_back(s_[i_++]);
    return t;
  }

  const std::string& s_;
  size_t i_ = 0;
  int line_;
};

// A stat as written in the source. One entry with a picture character in at can become several
// stats, one for each matching cell, which is why its position is settled only in FinishBoard().
struct StatEntry {
  StatRecord stat;
  std::optional<uint8_t> at;  // picture character naming the stat's cells
  bool lengthGiven = false;
  bool hasProgram = false;
  int line = 0;
  int column = 1;  // of the stat's position or picture character
  int programLine = 0;
  int programIndent = 0;
};

// A single cell set by a text or tile line. Coordinates count from 1 and have passed Cell(), so
// FinishBoard() may index with them unchecked.
struct Overlay {
  int x, y;
  Tile tile;
};

// A board while its lines are still being read. Settings go straight into board, but rows,
// overlays and stats wait here, because a legend entry or a picture row may come after the lines
// that need it.
struct BoardDraft {
  BoardRecord board;
  std::map<uint8_t, Tile> legend;
  std::vector<std::string> rows;
  std::vector<int> rowLines;
  std::vector<Overlay> overlays;
  std::vector<StatEntry> stats;
  bool startGiven = false;
  SourcePlaces::BoardPlace place;
};

// Holds the reading position, the current line and its tokens, and the world built so far. Each
// object reads its text once, through either Run() or Legends(), as nothing resets the position.
class Compiler {
 public:
  Compiler(std::string_view text, SourcePlaces* places, std::vector<SourceError>* errors = nullptr,
           const std::atomic<bool>* stop = nullptr)
      : text_(text), places_(places), errors_(errors), stop_(stop) {
    // Blank cells, short rows and missing rows are all looked up as ' ', so a picture needs no
    // legend line for empty ground. A source may still give the blank another tile.
    legend_[' '] = Tile{Empty, 0};
  }

  WorldRecord Run() {
    while (Going() && NextLine()) Gathered([&] { Line(); });
    // The last board has no board line after it to finish it. When the reading was stopped or the
    // error list is full, that unfinished board is left out of the result.
    if (Going()) Gathered([&] { FinishBoard(); });
    return world_;
  }

  // Every legend line of the text, world and board entries alike, in order.
  std::map<uint8_t, Tile> Legends() {
    while (NextLine()) {
      const size_t indent = Indent(line_);
      if (line_.compare(indent, 7, "legend ") != 0) continue;
      tokens_ = LineReader(line_, number_).Tokens();
      Legend(legend_);
    }
    return legend_;
  }

 private:
  // Lines end in LF, CR LF or a CR alone.
  bool NextLine() {
    // The test is > and not >=, so a position right at the end still yields one last, empty line.
    // The step past that line's end then makes pos_ larger than the size and ends the reading.
    if (pos_ > text_.size()) return false;
    lineStart_ = pos_;
    size_t end = text_.find_first_of("\r\n", pos_);
    if (end == std::string_view::npos) end = text_.size();
    line_ = text_.substr(pos_, end - pos_);
    // CR LF is stepped over as one line end; taken as two it would add an empty line and put every
    // later line number off. At the end of the text the comparison fails and 1 is added.
    pos_ = end + (text_.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    ++number_;
    try {
      line_ = DecodeLine(line_, number_);
    } catch (const SourceError& e) {
      // Without an error list this throws out of NextLine(), so the replacement below is used only
      // while gathering.
      Report(e);
      line_ = Cp437FromUtf8(line_);  // read on, each character that is no UTF-8 a '?'
    }
    return true;
  }

  // Reads the line from `start` again next.
  void Reread(size_t start, int number) {
    pos_ = start;
    // NextLine() counts up before it reads, so the number is set one lower.
    number_ = number - 1;
  }

  // A mistake: thrown when the caller wants the first, else gathered, and the reading
  // goes on with what follows.
  void Report(const SourceError& e) const {
    if (errors_ == nullptr) throw e;
    // Mistakes are added to whatever the caller's list already holds, and that content counts
    // towards the limit. Once the list is full, further ones are dropped and Going() ends the main
    // loop.
    if (errors_->size() < kMaxSourceErrors) errors_->push_back(e);
  }
  bool Going() const {
    return (errors_ == nullptr || errors_->size() < kMaxSourceErrors) &&
           (stop_ == nullptr || !stop_->load(std::memory_order_relaxed));
  }
  template <typename Read>
  void Gathered(Read&& read) {
    try {
      read();
    } catch (const SourceError& e) {
      Report(e);
    }
  }

  // Fails at the column of the word last looked at.
  [[noreturn]] void Fail(const std::string& what) const { throw SourceError(number_, what, at_); }
  // Sets the column for a following Fail(). A token that is missing gives the column just past the
  // line, where it should have stood. at_ is mutable so that the const readers can call this.
  void LookAt(size_t token) const {
    at_ = token < tokens_.size() ? tokens_[token].column : static_cast<int>(line_.size()) + 1;
  }

  static size_t Indent(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && IsBlank(s[i])) ++i;
    return i;
  }

  // Sorts a line by its first character, then by its first word. Picture rows and borders must go
  // first, because their content is free and could break the tokenizer, for example with an
  // unmatched quote.
  void Line() {
    const size_t indent = Indent(line_);
    if (indent == line_.size() || line_[indent] == ';') return;
    if (line_[indent] == '|') return PictureRow(line_.substr(indent + 1), static_cast<int>(indent) + 1);
    // A line of only + and - is the picture's frame and carries no data.
    if (line_[indent] == '+' && line_.find_first_not_of("+-", indent) == std::string::npos) return;
    tokens_ = LineReader(line_, number_).Tokens();
    LookAt(0);
    const std::string& word = tokens_[0].text;
    if (word == "board") return StartBoard();
    // Once a board has begun, board_ stays set until the end, so world settings have to stand
    // before the first board line.
    if (!board_) return WorldSetting(word);
    BoardSetting(word, indent);
  }

  // --- token access ---

  const Token& Arg(size_t i, const char* what) const {
    LookAt(i);
    if (i >= tokens_.size()) Fail(std::string("missing ") + what);
    return tokens_[i];
  }

  // n includes the setting's own word, so a setting with one value passes 2.
  void NoMoreThan(size_t n) const {
    if (tokens_.size() <= n) return;
    LookAt(n);
    Fail("unexpected '" + tokens_[n].text + "'");
  }

  // Reads token i as a number within lo..hi, both included. A bare 5 is the number 5, but a quoted
  // '5' is the character's code, 53. The range check lets I16() and U8() narrow the result without
  // losing bits.
  long Number(size_t i, long lo, long hi, const char* what) const {
    const Token& t = Arg(i, what);
    long v = 0;
    if (t.kind == Token::Char) {
      v = t.value;
    } else {
      const std::string& s = t.text;
      size_t used = 0;
      try {
        // Decimal, or hexadecimal after 0x (a leading 0 does not mean octal).
        const bool hex = s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
        if (!hex) {
          // stol throws on text without digits and on overflow; both end up as a bad number
          // through used = 0.
          v = std::stol(s, &used, 10);
        } else if (HexDigit(s[2]) >= 0) {
          v = std::stol(s.substr(2), &used, 16);
          used += 2;
        }
      } catch (const std::exception&) {
        used = 0;
      }
      // Text left over after the digits, as in 12a, is refused here rather than cut off.
      if (used == 0 || used != s.size()) Fail(std::string("bad number for ") + what + ": '" + s + "'");
    }
    if (v < lo || v > hi) {
      Fail(std::string(what) + " " + std::to_string(v) + " is outside " + std::to_string(lo) +
           ".." + std::to_string(hi));
    }
    return v;
  }

  int16_t I16(size_t i, const char* what) const {
    return static_cast<int16_t>(Number(i, -32768, 32767, what));
  }
  uint8_t U8(size_t i, const char* what) const { return static_cast<uint8_t>(Number(i, 0, 255, what)); }

  std::string Quoted(size_t i, size_t maxSize, const char* what) const {
    const Token& t = Arg(i, what);
    if (t.kind != Token::String) Fail(std::string(what) + " must be a quoted text");
    if (t.text.size() > maxSize) {
      Fail(std::string(what) + " is longer than " + std::to_string(maxSize) + " characters");
    }
    return t.text;
  }

  // Names are tried before numbers. The numeric test comes in between only so that a misspelt name
  // gets the list of elements instead of a complaint about a bad number.
  uint8_t Element(size_t i) const {
    const Token& t = Arg(i, "element");
    const int byName = ElementByName(t.text);
    if (byName >= 0) return static_cast<uint8_t>(byName);
    if (!LooksNumeric(t)) Fail("unknown element '" + t.text + "'; the elements are " + ElementNameList() + ", or 0..255");
    return U8(i, "element");
  }

  // A number or a quoted character, as opposed to a name.
  static bool LooksNumeric(const Token& t) {
    return t.kind == Token::Char || (!t.text.empty() && ((t.text[0] >= '0' && t.text[0] <= '9') || t.text[0] == '-'));
  }

  static int ColourName(const std::string& name, int count) {
    for (int c = 0; c < count; ++c) {
      if (name == kColourNames[c]) return c;
    }
    return -1;
  }

  // A colour byte: a number, an ink name, or ink-on-paper ("white-on-blue").
  uint8_t Colour(size_t i) const {
    const Token& t = Arg(i, "colour");
    const std::string& s = t.text;
    const size_t on = s.find("-on-");
    const int ink = ColourName(on == std::string::npos ? s : s.substr(0, on), 16);
    if (ink >= 0) {
      if (on == std::string::npos) return static_cast<uint8_t>(ink);
      const int paper = ColourName(s.substr(on + 4), 8);
      if (paper < 0) Fail("unknown paper colour in '" + s + "'; the papers are " + NameList(kColourNames, 8));
      return static_cast<uint8_t>(paper * 16 + ink);
    }
    if (!LooksNumeric(t)) {
      Fail("unknown colour '" + s + "'; the colours are " + NameList(kColourNames, 16) +
           " (or INK-on-PAPER, or 0..255)");
    }
    return U8(i, "colour");
  }

  // Returns false for anything that is not two whole decimal numbers around a comma, and may have
  // changed x and y by then. Stat() relies on the quiet failure: a bare comma is no position, but
  // is still a picture character.
  bool ParsePosition(const Token& t, int& x, int& y) const {
    const size_t comma = t.text.find(',');
    if (t.kind != Token::Word || comma == std::string::npos) return false;
    try {
      size_t ux = 0, uy = 0;
      const std::string sx = t.text.substr(0, comma), sy = t.text.substr(comma + 1);
      x = std::stoi(sx, &ux, 10);
      y = std::stoi(sy, &uy, 10);
      return ux == sx.size() && uy == sy.size();
    } catch (const std::exception&) {
      return false;
    }
  }

  // A cell of the playing area written "x,y".
  void Cell(size_t i, int& x, int& y) const {
    if (!ParsePosition(Arg(i, "position x,y"), x, y)) Fail("expected a position x,y");
    if (!InPlayArea(x, y)) Fail("position " + tokens_[i].text + " is outside the 60 x 25 board");
  }

  template <size_t N>
  std::array<uint8_t, N> Hex(size_t i, const char* what) const {
    const std::string& s = Arg(i, what).text;
    // The exact length is checked first, so the loop below can read both digits of every pair
    // without a bounds test.
    if (s.size() != 2 * N) Fail(std::string(what) + " needs " + std::to_string(2 * N) + " hex digits");
    std::array<uint8_t, N> bytes{};
    for (size_t k = 0; k < N; ++k) {
      const int hi = HexDigit(s[2 * k]), lo = HexDigit(s[2 * k + 1]);
      if (hi < 0 || lo < 0) Fail(std::string("bad hex digits in ") + what);
      bytes[k] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return bytes;
  }

  // --- world settings ---

  void WorldSetting(const std::string& word) {
    if (word == "ammo") {
      world_.Ammo = I16(1, "ammo");
    } else if (word == "gems") {
      world_.Gems = I16(1, "gems");
    } else if (word == "health") {
      world_.Health = I16(1, "health");
    } else if (word == "startboard") {
      world_.StartBoard = I16(1, "startboard");
      if (places_ != nullptr) places_->startBoardLine = number_, places_->startBoardColumn = tokens_[1].column;
    } else if (word == "worldtype") {
      world_.WorldType = I16(1, "worldtype");
    } else if (word == "lastboard") {
      world_.LastBoardField = I16(1, "lastboard");
    } else if (word == "keys") {
      return Keys();
    } else if (word == "headerbytes") {
      return HeaderBytes();
    } else if (word == "legend") {
      return Legend(legend_);
    } else {
      Fail("unknown world setting '" + word + "'; the settings are ammo gems health keys startboard legend worldtype "
           "lastboard headerbytes (and board)");
    }
    NoMoreThan(2);
  }

  void Keys() {
    if (places_ != nullptr) places_->keysLine = number_;
    // Every keys line starts from no keys, so a second one replaces the first and a bare one
    // clears them all.
    world_.Keys.fill(0);
    // Seven values that each start with a digit are taken as the raw key bytes. Anything else is
    // read as names: blue red sets entries 0 and 3 to 1.
    bool raw = tokens_.size() == 8;
    for (size_t i = 1; raw && i < tokens_.size(); ++i) raw = !tokens_[i].text.empty() && tokens_[i].text[0] >= '0' && tokens_[i].text[0] <= '9';
    for (size_t i = 1; i < tokens_.size(); ++i) {
      if (raw) {
        world_.Keys[i - 1] = U8(i, "key byte");
        continue;
      }
      int k = 0;
      while (k < 7 && tokens_[i].text != kKeyNames[k]) ++k;
      LookAt(i);
      if (k == 7) Fail("unknown key colour '" + tokens_[i].text + "'; the key colours are " + NameList(kKeyNames, 7));
      world_.Keys[k] = 1;
    }
  }

  void HeaderBytes() {
    const long offset = Number(1, kHeaderRestOffset, kHeaderBytes - 1, "header offset");
    const std::string& s = Arg(2, "hex bytes").text;
    // The offset counts from the start of the header, while HeaderRest begins at
    // kHeaderRestOffset. Checking the whole run here keeps every index in the loop below inside
    // the array.
    if (s.size() % 2 != 0 || offset + static_cast<long>(s.size() / 2) > kHeaderBytes) {
      Fail("header bytes must be pairs of hex digits within the " + std::to_string(kHeaderBytes) + "-byte header");
    }
    for (size_t k = 0; k < s.size() / 2; ++k) {
      const int hi = HexDigit(s[2 * k]), lo = HexDigit(s[2 * k + 1]);
      if (hi < 0 || lo < 0) Fail("bad hex digits in header bytes");
      world_.HeaderRest[offset - kHeaderRestOffset + k] = static_cast<uint8_t>(hi * 16 + lo);
    }
    NoMoreThan(3);
  }

  void Legend(std::map<uint8_t, Tile>& legend) {
    const Token& c = Arg(1, "legend character");
    if (!c.IsCharacter()) Fail("a legend entry starts with one character");
    // The tile on the right is evaluated before the map is touched, so a bad element or colour
    // leaves no half-made entry. A repeated character replaces its earlier tile, and a missing
    // colour is 0.
    legend[c.Character()] = Tile{Element(2), tokens_.size() > 3 ? Colour(3) : uint8_t{0}};
    NoMoreThan(4);
  }

  // --- boards ---

  void StartBoard() {
    // The previous board must be stored first: it is what makes Boards.size() the number this
    // board has to carry, counting from 0.
    FinishBoard();
    board_.emplace();  // a board with a wrong number is read on, so that its mistakes are found too
    const long n = Number(1, 0, layout::kMaxLastBoard, "board number");
    if (n != static_cast<long>(world_.Boards.size())) {
      Report(SourceError(number_, "board " + std::to_string(n) + " where board " + std::to_string(world_.Boards.size()) +
                                      " comes next", at_));
    }
    // The board gets its own copy of the world's legend, so entries added inside it do not reach
    // other boards.
    board_->legend = legend_;
    board_->place.line = number_;
    if (tokens_.size() > 2) board_->board.Title = Quoted(2, kTitleSize, "board title");
    NoMoreThan(3);
  }

  void BoardSetting(const std::string& word, size_t indent) {
    BoardRecord& b = board_->board;
    if (word == "exits") return Exits();
    if (word == "legend") return Legend(board_->legend);
    if (word == "text") return Text();
    if (word == "tile") return TileOverlay();
    if (word == "stat") return Stat();
    if (word == "program") return Program(indent);
    if (word == "message") {
      b.Message = Quoted(1, kMessageSize, "message");
    } else if (word == "shots") {
      b.ShotLimit = U8(1, "shots");
    } else if (word == "dark") {
      b.Dark = U8(1, "dark");
    } else if (word == "reenter") {
      b.Reenter = U8(1, "reenter");
    } else if (word == "timelimit") {
      b.TimeLimit = I16(1, "timelimit");
    } else if (word == "size") {
      b.SizeField = I16(1, "size");
    } else if (word == "reserved") {
      b.Reserved = Hex<16>(1, "board reserved bytes");
    } else if (word == "playerstart") {
      b.StartX = U8(1, "player start column");
      b.StartY = U8(2, "player start row");
      board_->startGiven = true;
      return NoMoreThan(3);
    } else {
      Fail("unknown board setting '" + word + "'; the settings are exits legend text tile stat program message shots "
           "dark reenter timelimit playerstart reserved size (and board)");
    }
    NoMoreThan(2);
  }

  void Exits() {
    board_->place.exitsLine = number_;
    // Sides and boards come in pairs. A side without a number fails in U8() as missing, and sides
    // that are not named keep their value.
    for (size_t i = 1; i < tokens_.size(); i += 2) {
      const std::string& side = Arg(i, "exit side").text;
      const uint8_t v = U8(i + 1, "exit board");
      BoardRecord& b = board_->board;
      if (side == "north") b.ExitNorth = v;
      else if (side == "south") b.ExitSouth = v;
      else if (side == "west") b.ExitWest = v;
      else if (side == "east") b.ExitEast = v;
      else {
        LookAt(i);
        Fail("unknown exit side '" + side + "'; the sides are north south west east");
      }
    }
  }

  void PictureRow(std::string row, int column) {
    at_ = column;
    if (board_ == std::nullopt) Fail("a picture row outside a board");
    // Just one bar is taken off, so a picture whose last character is itself a bar needs the
    // closing one as well.
    if (!row.empty() && row.back() == '|') row.pop_back();  // the closing bar
    // Cell 1 stands one column after the opening bar, so this is the column of the first character
    // too many.
    at_ = column + kBoardWidth + 1;
    if (row.size() > kBoardWidth) Fail("a picture row is wider than 60 characters");
    at_ = column;
    if (board_->rows.size() == kBoardHeight) Fail("a picture has more than 25 rows");
    board_->rows.push_back(row);
    board_->rowLines.push_back(number_);
    board_->place.rowLines.push_back(number_);
    board_->place.rowColumns.push_back(column);
  }

  void Text() {
    int x, y;
    Cell(1, x, y);
    const std::string& colour = Arg(2, "text colour").text;
    auto isText = [](int element) { return element >= 0 && IsTextElement(static_cast<uint8_t>(element)); };
    int element = ElementByName(colour);
    // The word is tried as it stands and then with text in front, so blue is looked up as blue and
    // then as textblue. The check on the result keeps other elements and the -1 of an unknown name
    // out.
    if (!isText(element)) element = ElementByName("text" + colour);
    if (!isText(element)) {
      Fail("unknown text colour '" + colour + "'; the text colours are blue green cyan red purple yellow white");
    }
    const std::string s = Quoted(3, kBoardWidth, "text");
    // The last character stands at x - 1 + size: three characters from column 58 end at 60 and
    // fit, four do not.
    if (x - 1 + static_cast<int>(s.size()) > kBoardWidth) Fail("the text runs past column 60");
    for (size_t k = 0; k < s.size(); ++k) {
      // In a text tile the element carries the colour, and the colour byte holds the character to
      // show.
      board_->overlays.push_back(Overlay{x + static_cast<int>(k), y,
                                         Tile{static_cast<uint8_t>(element), static_cast<uint8_t>(s[k])}});
    }
    NoMoreThan(4);
  }

  void TileOverlay() {
    int x, y;
    Cell(1, x, y);
    board_->overlays.push_back(Overlay{x, y, Tile{Element(2), tokens_.size() > 3 ? Colour(3) : uint8_t{0}}});
    NoMoreThan(4);
  }

  void Stat() {
    if (board_->stats.size() >= 4096) Fail("too many stats");
    StatEntry entry;
    entry.line = number_;
    const Token& where = Arg(1, "stat position");
    entry.column = where.column;
    int x, y;
    if (ParsePosition(where, x, y)) {
      // A stat may stand outside the playing area, so only the range of the byte that stores it is
      // checked, not Cell().
      if (x < 0 || x > 255 || y < 0 || y > 255) Fail("stat position outside 0..255");
      entry.stat.X = static_cast<uint8_t>(x);
      entry.stat.Y = static_cast<uint8_t>(y);
    } else if (where.IsCharacter()) {
      entry.at = where.Character();
    } else {
      Fail("a stat stands at x,y or at a picture character");
    }
    StatRecord& s = entry.stat;
    // Each branch moves i past the field's name and its values, two or three tokens. A value that
    // is missing is reported by the reader that asks for it.
    for (size_t i = 2; i < tokens_.size();) {
      const std::string& f = Arg(i, "stat field").text;
      if (f == "step") {
        s.StepX = I16(i + 1, "step x");
        s.StepY = I16(i + 2, "step y");
        i += 3;
        continue;
      }
      if (f == "under") {
        s.UnderElement = Element(i + 1);
        s.UnderColour = Colour(i + 2);
        i += 3;
        continue;
      }
      if (f == "links") {
        s.LinkA = I16(i + 1, "link");
        s.LinkB = I16(i + 2, "link");
        i += 3;
        continue;
      }
      if (f == "cycle") s.Cycle = I16(i + 1, "cycle");
      else if (f == "p1") s.P1 = U8(i + 1, "p1");
      else if (f == "p2") s.P2 = U8(i + 1, "p2");
      else if (f == "p3") s.P3 = U8(i + 1, "p3");
      else if (f == "textref") s.TextRef = static_cast<int32_t>(Number(i + 1, INT32_MIN, INT32_MAX, "textref"));
      else if (f == "textpos") s.TextPos = I16(i + 1, "textpos");
      else if (f == "reserved") s.Reserved = Hex<8>(i + 1, "stat reserved bytes");
      else if (f == "length") {
        s.Length = I16(i + 1, "length");
        entry.lengthGiven = true;
      } else {
        LookAt(i);
        Fail("unknown stat field '" + f + "'; the fields are step cycle p1 p2 p3 under links textref textpos reserved length");
      }
      i += 2;
    }
    board_->stats.push_back(std::move(entry));
  }

  // A program block: the lines up to the terminator ("end" unless "until WORD" names
  // another), each closed by a CR (the last one not, with "nocr"), or hex bytes with
  // "hex". The indentation of the "program" line is taken off every block line.
  void Program(size_t indent) {
    if (board_->stats.empty() || board_->stats.back().hasProgram) {
      Fail("a program block belongs right after its stat");
    }
    std::string terminator = "end";
    bool hex = false, closeLast = true;
    for (size_t i = 1; i < tokens_.size(); ++i) {
      const std::string& w = Arg(i, "program option").text;
      if (w == "hex") hex = true;
      else if (w == "nocr") closeLast = false;
      else if (w == "until") terminator = Arg(++i, "terminator").text;
      else Fail("unknown program option '" + w + "'; the options are until WORD, nocr and hex");
    }
    const int start = number_;
    // The indentation and the options are copied before the loop, since NextLine() overwrites
    // line_. The tokens stay those of the program line.
    const std::string prefix = line_.substr(0, indent);
    std::string text;
    bool closed = false;
    // The last stat line met in the block, where a block that lacks its end begins to
    // swallow the board: a stat line and the program line after it.
    size_t statStart = 0, statText = 0;
    int statLine = 0;
    while (NextLine()) {
      const size_t lead = Indent(line_);
      if (line_.substr(lead) == terminator) {
        closed = true;
        break;
      }
      // Only the default end is guarded this way. A block that names its own terminator may hold
      // lines that look like program or board lines.
      if (terminator == "end" && StartsSourceBlock(line_.substr(lead))) {
        const bool afterStat = statLine == number_ - 1;
        const int misread = afterStat ? statLine : number_;
        Report(SourceError(misread, "the program block of line " + std::to_string(start) + " has no 'end' line before this " +
                                        (afterStat ? "stat line" : "line") + ", which it would take as program text"));
        if (afterStat) text.resize(statText);
        Reread(afterStat ? statStart : lineStart_, misread);
        closed = true;
        break;
      }
      // The size is noted before this line is added, which is what allows the text to be cut back
      // to just before it.
      if (line_.compare(lead, 5, "stat ") == 0) statStart = lineStart_, statText = text.size(), statLine = number_;
      // Indentation beyond that of the program line belongs to the program and is kept. A line
      // that does not begin with the same blanks loses all of its leading ones.
      const std::string body = line_.compare(0, prefix.size(), prefix) == 0 ? line_.substr(prefix.size()) : line_.substr(lead);
      if (hex) {
        for (size_t k = 0; k < body.size(); ++k) {
          if (IsBlank(body[k])) continue;
          // Blanks may separate pairs but not split one, and a pair cannot run over a line end. 41
          // 0D gives two bytes; hex lines add no CR of their own.
          const int hi = HexDigit(body[k]), lo = k + 1 < body.size() ? HexDigit(body[k + 1]) : -1;
          if (hi < 0 || lo < 0) Fail("bad hex digits in a program");
          text.push_back(static_cast<char>(hi * 16 + lo));
          ++k;
        }
      } else {
        text += body;
        text.push_back('\r');
      }
      if (text.size() > layout::kMaxProgramLength) {
        Fail("a program is longer than " + std::to_string(layout::kMaxProgramLength) + " characters");
      }
    }
    if (!closed) throw SourceError(start, "the program block has no '" + terminator + "' line", 1);
    if (!hex && !closeLast && !text.empty()) text.pop_back();
    StatEntry& entry = board_->stats.back();
    entry.stat.Program = std::move(text);
    entry.hasProgram = true;
    entry.programLine = start;
    entry.programIndent = static_cast<int>(prefix.size());
  }

  // Resolves the draft in a fixed order: picture, then overlays, then stats, then the player's
  // start. Without a draft it does nothing, which the first board line relies on.
  void FinishBoard() {
    if (!board_) return;
    BoardDraft& d = *board_;
    std::array<bool, kCells> covered{};
    std::set<uint8_t> missing;  // picture characters reported once
    // Cells under an overlay are skipped in the picture pass, so the characters drawn there need
    // no legend entry.
    for (const Overlay& o : d.overlays) covered[(o.y - 1) * kBoardWidth + (o.x - 1)] = true;
    for (int y = 1; y <= kBoardHeight; ++y) {
      const bool hasRow = y <= static_cast<int>(d.rows.size());
      for (int x = 1; x <= kBoardWidth; ++x) {
        if (covered[(y - 1) * kBoardWidth + (x - 1)]) continue;
        const uint8_t c = hasRow && x <= static_cast<int>(d.rows[y - 1].size())
                              ? static_cast<uint8_t>(d.rows[y - 1][x - 1])
                              : uint8_t{' '};
        const auto it = d.legend.find(c);
        if (it == d.legend.end()) {
          // Each unknown character is reported once per board, however many cells it fills.
          if (missing.insert(c).second) {
            Report(SourceError(hasRow ? d.rowLines[y - 1] : number_,
                               "picture character '" + Shown(c) + "' has no legend entry",
                               hasRow ? d.place.rowColumns[y - 1] + x : 1));
          }
          continue;
        }
        d.board.At(x, y) = it->second;
      }
    }
    // Overlays are laid in source order, so where two share a cell the later one stays.
    for (const Overlay& o : d.overlays) d.board.At(o.x, o.y) = o.tile;
    for (StatEntry& entry : d.stats) {
      // The length follows the program unless the source states one, which is then kept even if it
      // differs.
      if (!entry.lengthGiven) entry.stat.Length = static_cast<int16_t>(entry.stat.Program.size());
      const SourcePlaces::StatPlace place{entry.line, entry.programLine, entry.programIndent};
      if (!entry.at) {
        d.board.Stats.push_back(entry.stat);
        // A place is added for every stat added, here and below, so both lists share the same
        // index. Stats that come from one source line share its line numbers.
        d.place.stats.push_back(place);
        continue;
      }
      bool found = false;
      for (size_t y = 0; y < d.rows.size(); ++y) {
        for (size_t x = 0; x < d.rows[y].size(); ++x) {
          // The raw picture is searched, not the finished tiles, so a cell hidden by an overlay
          // still gets its stat. Matches are added row by row from the top, left to right, and
          // that order sets their indices.
          if (static_cast<uint8_t>(d.rows[y][x]) != *entry.at) continue;
          StatRecord s = entry.stat;
          s.X = static_cast<uint8_t>(x + 1);
          s.Y = static_cast<uint8_t>(y + 1);
          d.board.Stats.push_back(std::move(s));
          d.place.stats.push_back(place);
          found = true;
        }
      }
      if (!found) Report(SourceError(entry.line, "no '" + Shown(*entry.at) + "' in the picture for this stat", entry.column));
    }
    // Without a playerstart line the player begins where the first stat stands. This has to wait
    // until the stats have their final positions.
    if (!d.startGiven && !d.board.Stats.empty()) {
      d.board.StartX = d.board.Stats[0].X;
      d.board.StartY = d.board.Stats[0].Y;
    }
    world_.Boards.push_back(std::move(d.board));
    if (places_ != nullptr) places_->boards.push_back(std::move(d.place));
    board_.reset();
  }

  std::string_view text_;
  SourcePlaces* places_;
  std::vector<SourceError>* errors_;
  const std::atomic<bool>* stop_;
  size_t lineStart_ = 0;  // where the current line starts in the text
  mutable int at_ = 1;  // the column of the word last looked at
  size_t pos_ = 0;
  int number_ = 0;
  std::string line_;
  std::vector<Token> tokens_;
  WorldRecord world_;
  std::map<uint8_t, Tile> legend_;
  std::optional<BoardDraft> board_;
};

}  // namespace

// Any number outside 0..15 gives an empty name instead of reading past the table.
std::string ColourName(int colour) { return colour >= 0 && colour < 16 ? kColourNames[colour] : ""; }

// Old places are cleared, but the error list is only added to. With a list, or after a stop, the
// world returned may be incomplete, so callers need to look at both before they use it.
WorldRecord ParseWorldSource(std::string_view text, SourcePlaces* places, std::vector<SourceError>* errors,
                             const std::atomic<bool>* stop) {
  if (places != nullptr) *places = SourcePlaces{};
  return Compiler(text, places, errors, stop).Run();
}

std::map<uint8_t, Tile> ParseLegend(std::string_view text) { return Compiler(text, nullptr).Legends(); }

// Expects a line without its indentation. A board line counts only with a digit after the word, so
// program text such as "board the ship" is not taken for one.
bool StartsSourceBlock(std::string_view line) {
  if (line == "program" || line.starts_with("program ")) return true;
  return line.starts_with("board ") && line.size() > 6 && line[6] >= '0' && line[6] <= '9';
}

std::string FormatSourceError(const std::string& path, const SourceError& error) {
  // A line of 0 or less means the mistake belongs to no place in the text, so only the path is
  // given.
  if (error.line() <= 0) return path + ": error: " + error.message();
  return path + ":" + std::to_string(error.line()) + ":" + std::to_string(std::max(error.column(), 1)) +
         ": error: " + error.message();
}

void CheckBoardSizes(const WorldRecord& world, const SourcePlaces& places) {
  for (size_t b = 0; b < world.Boards.size(); ++b) {
    const BoardRecord& board = world.Boards[b];
    const size_t bytes = BoardBytes(board);
    // A board that sets its own size field is exempt from the limit.
    if (board.SizeField || bytes <= kMaxBoardBytes) continue;
    throw SourceError(b < places.boards.size() ? places.boards[b].line : 0,
                      "this board needs " + std::to_string(bytes) + " bytes, more than a board can hold (" +
                          std::to_string(kMaxBoardBytes) + ")");
  }
}

std::vector<uint8_t> CompileWorldSource(std::string_view text) {
  SourcePlaces places;
  // No error list is passed, so the first mistake is thrown to the caller and nothing is written.
  // The places are kept so that the size check can name the board's line.
  const WorldRecord world = ParseWorldSource(text, &places);
  CheckBoardSizes(world, places);
  return WriteWorldFile(world);
}

}  // namespace kelmo::worldtools
