// Writing a world record as text source. The output is canonical: compiling it gives
// the record back, and dumping that again gives the same text.
#include <cstdio>
#include <map>
#include <sstream>

#include "platform/cp437.h"
#include "worldtext/world_source.h"

namespace kelmo::worldtools {
namespace {

// Cells are numbered from 0, row by row: cell i is column i % kBoardWidth + 1 of row i /
// kBoardWidth + 1, while At(x, y) counts both from 1.
constexpr int kCells = kBoardWidth * kBoardHeight;
// In the order of the bytes in WorldRecord::Keys, because DumpHeader uses one index for both.
const char* const kKeyNames[7] = {"blue", "green", "cyan", "red", "purple", "yellow", "white"};

// Picture characters for the tiles whose element's own character is taken.
const char kSpareCharacters[] =
    "0123456789ACDIJNQUVWZchjlnqvwxyz$%&*,/>?[]_`{}()\"\\;|#@.=:'~!+<^-"
    "abdefgikmoprstBEFGHKLMOPRSTXY";

// A text element's colour as a text line writes it: its name without "text".
std::string_view TextColourWord(uint8_t element) { return ElementOf(element).name.substr(4); }

// Printable ASCII stays as it is, with a backslash before a quote or backslash. The other bytes
// below 0x80 become a two-digit escape, so byte 7 is written as \x07.
std::string Quote(const std::string& s) {
  std::string out = "\"";
  for (const char ch : s) {
    // Where char is signed, a byte such as 0x80 is negative and would fail the c >= 0x80 test, so
    // the tests use the unsigned value.
    const auto c = static_cast<uint8_t>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c >= 32 && c < 127) {
      out += ch;
    } else if (c >= 0x80) {
      out += Cp437ToUtf8(c);  // the character the font shows, which the compiler maps back
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out + "\"";
}

// A program line in UTF-8: every byte as the character the font shows for it (the
// compiler maps each back), so no control byte of a world reaches a terminal.
std::string FontText(const std::string& line) {
  // Quotes and backslashes pass through without a backslash, unlike in Quote, because program
  // lines stand unquoted in the source.
  std::string out;
  for (const char c : line) {
    const auto code = static_cast<uint8_t>(c);
    if (code >= 0x20 && code < 0x7F) out.push_back(c);
    else out += Cp437ToUtf8(code);
  }
  return out;
}

// A space, either quote mark and the backslash are put in single quotes, so that a legend line
// shows where the character begins and ends. Only the single quote and the backslash also get a
// backslash: a double quote gives '"', a backslash gives '\\'.
std::string QuoteCharacter(char c) {
  if (c == ' ' || c == '\'' || c == '"' || c == '\\') {
    return std::string("'") + (c == '\'' || c == '\\' ? "\\" : "") + c + "'";
  }
  return std::string(1, c);
}

// Two upper-case digits a byte with nothing between them: the bytes 10 and 255 give 0AFF.
std::string Hex(const uint8_t* bytes, size_t n) {
  std::string out;
  char two[3];
  for (size_t i = 0; i < n; ++i) {
    std::snprintf(two, sizeof two, "%02X", bytes[i]);
    out += two;
  }
  return out;
}

template <size_t N>
bool AllZero(const std::array<uint8_t, N>& a) {
  for (uint8_t b : a) {
    if (b != 0) return false;
  }
  return true;
}

std::string ColourText(uint8_t colour) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", colour);
  return text;
}

// Ammo, gems, health and the start board are written whatever their value. The other lines appear
// only when the record differs from the default: a type other than -1, a LastBoardField that is
// present, a key byte that isn't 0, a non-zero header byte.
void DumpHeader(std::ostream& out, const WorldRecord& w) {
  out << "; world source\n";
  if (w.WorldType != -1) out << "worldtype " << w.WorldType << "\n";
  if (w.LastBoardField) out << "lastboard " << *w.LastBoardField << "\n";
  out << "ammo " << w.Ammo << "\ngems " << w.Gems << "\nhealth " << w.Health << "\n";
  bool raw = false, any = false;
  // Names can only say that a key is held, so one byte above 1 switches the whole line to seven
  // numbers. Bytes 0 1 0 0 0 0 0 give "keys green"; 0 2 0 0 0 0 0 are written out as those
  // numbers.
  for (uint8_t k : w.Keys) {
    raw = raw || k > 1;
    any = any || k != 0;
  }
  if (raw) {
    out << "keys";
    for (uint8_t k : w.Keys) out << " " << static_cast<int>(k);
    out << "\n";
  } else if (any) {
    out << "keys";
    for (int k = 0; k < 7; ++k) {
      if (w.Keys[k]) out << " " << kKeyNames[k];
    }
    out << "\n";
  }
  out << "startboard " << w.StartBoard << "\n";
  // Header bytes without a field of their own, as runs of at most 32 non-zero bytes.
  const auto& rest = w.HeaderRest;
  // Each line carries its own offset, so zero bytes between runs are skipped without shifting what
  // follows. A run of 40 non-zero bytes makes two lines, of 32 and 8 bytes.
  for (size_t i = 0; i < rest.size();) {
    if (rest[i] == 0) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < rest.size() && j - i < 32 && rest[j] != 0) ++j;
    out << "headerbytes " << kHeaderRestOffset + i << " " << Hex(&rest[i], j - i) << "\n";
    i = j;
  }
}

// The map answers lookups while the picture is drawn. It sorts by key, so order separately keeps
// the pairs as they were first met, which is the order of the legend lines.
struct Picture {
  std::map<std::pair<uint8_t, uint8_t>, char> chars;  // (element, colour) -> character
  std::vector<std::pair<std::pair<uint8_t, uint8_t>, char>> order;
  std::vector<int> overflow;  // cells whose tile has no character left
};

// Goes through the cells in order and gives each new pair of element and colour one character, so
// the result depends on nothing but the board. Text elements are left out, since their Colour
// holds a character and DumpBoard writes them as text lines.
Picture AssignCharacters(const BoardRecord& b) {
  Picture p;
  std::map<char, bool> used;
  for (int i = 0; i < kCells; ++i) {
    const Tile& t = b.Cells[i];
    if (IsTextElement(t.Element)) continue;
    const auto key = std::make_pair(t.Element, t.Colour);
    if (p.chars.count(key)) continue;
    char c = 0;
    // The space is kept for this pair: it is not among the spare characters.
    if (t.Element == Empty && t.Colour == 0) c = ' ';
    // The element's own picture character first; later colours take spare characters.
    const char preferred = ElementOf(t.Element).dumpCharacter;
    // The first colour met of an element gets the element's own character, unless another pair
    // already has it. A dumpCharacter of 0 leads straight to the spare ones.
    if (!c && preferred && !used[preferred]) c = preferred;
    for (const char* s = kSpareCharacters; !c && *s; ++s) {
      if (!used[*s]) c = *s;
    }
    if (!c) {
      // The pair is not entered in chars, so each later cell with the same pair ends up here too
      // and gets a tile line of its own.
      p.overflow.push_back(i);
      continue;
    }
    used[c] = true;
    p.chars[key] = c;
    p.order.push_back({key, c});
  }
  return p;
}

// Fields that are zero are left out, so a plain stat is just its position. The program, if there
// is one, follows as a block of its own.
void DumpStat(std::ostream& out, const StatRecord& s) {
  out << "stat " << static_cast<int>(s.X) << "," << static_cast<int>(s.Y);
  if (s.StepX || s.StepY) out << " step " << s.StepX << " " << s.StepY;
  if (s.Cycle) out << " cycle " << s.Cycle;
  if (s.P1) out << " p1 " << static_cast<int>(s.P1);
  if (s.P2) out << " p2 " << static_cast<int>(s.P2);
  if (s.P3) out << " p3 " << static_cast<int>(s.P3);
  if (s.UnderElement || s.UnderColour) {
    out << " under " << ElementName(s.UnderElement) << " " << ColourText(s.UnderColour);
  }
  if (s.LinkA || s.LinkB) out << " links " << s.LinkA << " " << s.LinkB;
  if (s.TextRef) out << " textref " << s.TextRef;
  if (s.TextPos) out << " textpos " << s.TextPos;
  // The length is written only when it differs from the number of program bytes held, since
  // otherwise the program itself gives it.
  if (s.Length != static_cast<int>(s.Program.size())) out << " length " << s.Length;
  if (!AllZero(s.Reserved)) out << " reserved " << Hex(s.Reserved.data(), s.Reserved.size());
  out << "\n";
  if (s.Program.empty()) return;
  // The explicit length 2 keeps the zero byte in the search set; without it the string would end
  // before that byte. A program with either byte is written in hex, 32 bytes a line, so 70 bytes
  // make lines of 32, 32 and 6.
  if (s.Program.find_first_of(std::string("\n\0", 2)) != std::string::npos) {
    out << "program hex\n";
    for (size_t i = 0; i < s.Program.size(); i += 32) {
      const size_t n = std::min<size_t>(32, s.Program.size() - i);
      out << Hex(reinterpret_cast<const uint8_t*>(s.Program.data()) + i, n) << "\n";
    }
    out << "end\n";
    return;
  }
  std::vector<std::string> lines;
  size_t start = 0;
  // Each carriage return ends a line and is not stored with it. "a\rb\r" gives the lines a and b
  // and is closed; "a\rb" gives the same lines, but the last is unclosed and is marked with nocr.
  for (size_t cr; (cr = s.Program.find('\r', start)) != std::string::npos; start = cr + 1) {
    lines.push_back(s.Program.substr(start, cr - start));
  }
  const bool closed = start == s.Program.size();
  if (!closed) lines.push_back(s.Program.substr(start));
  std::string terminator = "end";
  // The block must not hold a line that reads as its own terminator. "end" is tried first, then
  // end1, end2 and so on, until no line equals it after its leading blanks. "end" is also given up
  // when a line starts like a source block. The lines are finite in number, so a free word is
  // found.
  for (int n = 1;; ++n) {
    bool clash = false;
    for (const std::string& line : lines) {
      // For a blank line find_first_not_of gives npos, which min cuts to the line's size, so
      // substr returns an empty string instead of throwing.
      const std::string lead = line.substr(std::min(line.find_first_not_of(" \t"), line.size()));
      clash = clash || lead == terminator || (terminator == "end" && StartsSourceBlock(lead));
    }
    if (!clash) break;
    terminator = "end" + std::to_string(n);
  }
  out << "program";
  if (terminator != "end") out << " until " << terminator;
  if (!closed) out << " nocr";
  out << "\n";
  for (const std::string& line : lines) out << FontText(line) << "\n";
  out << terminator << "\n";
}

// Writes the settings, then the legend, the picture, the tile lines, the text lines and last the
// stats. Settings that are zero or empty are left out.
void DumpBoard(std::ostream& out, const BoardRecord& b, size_t number) {
  out << "\nboard " << number;
  if (!b.Title.empty()) out << " " << Quote(b.Title);
  out << "\n";
  if (b.ExitNorth || b.ExitSouth || b.ExitWest || b.ExitEast) {
    out << "exits";
    if (b.ExitNorth) out << " north " << static_cast<int>(b.ExitNorth);
    if (b.ExitSouth) out << " south " << static_cast<int>(b.ExitSouth);
    if (b.ExitWest) out << " west " << static_cast<int>(b.ExitWest);
    if (b.ExitEast) out << " east " << static_cast<int>(b.ExitEast);
    out << "\n";
  }
  if (b.ShotLimit) out << "shots " << static_cast<int>(b.ShotLimit) << "\n";
  if (b.Dark) out << "dark " << static_cast<int>(b.Dark) << "\n";
  if (b.Reenter) out << "reenter " << static_cast<int>(b.Reenter) << "\n";
  if (!b.Message.empty()) out << "message " << Quote(b.Message) << "\n";
  if (b.TimeLimit) out << "timelimit " << b.TimeLimit << "\n";
  if (!AllZero(b.Reserved)) out << "reserved " << Hex(b.Reserved.data(), b.Reserved.size()) << "\n";
  if (b.SizeField) out << "size " << *b.SizeField << "\n";
  // The start position defaults to that of the first stat, or 0,0 without stats, and is written
  // only when it differs.
  const int defaultX = b.Stats.empty() ? 0 : b.Stats[0].X;
  const int defaultY = b.Stats.empty() ? 0 : b.Stats[0].Y;
  if (b.StartX != defaultX || b.StartY != defaultY) {
    out << "playerstart " << static_cast<int>(b.StartX) << " " << static_cast<int>(b.StartY) << "\n";
  }

  const Picture p = AssignCharacters(b);
  for (const auto& [key, c] : p.order) {
    out << "legend " << QuoteCharacter(c) << " " << ElementName(key.first) << " "
        << ColourText(key.second) << "\n";
  }
  const std::string frame = "+" + std::string(kBoardWidth, '-') + "+\n";
  out << frame;
  for (int y = 1; y <= kBoardHeight; ++y) {
    std::string row;
    for (int x = 1; x <= kBoardWidth; ++x) {
      const Tile& t = b.At(x, y);
      // The question mark stands for a cell the picture can't show: a text character outside 32 to
      // 126, or a tile from the overflow list. The tile and text lines after the frame give the
      // real contents.
      char c = '?';
      if (IsTextElement(t.Element)) {
        if (t.Colour >= 32 && t.Colour < 127) c = static_cast<char>(t.Colour);
      } else if (const auto it = p.chars.find({t.Element, t.Colour}); it != p.chars.end()) {
        c = it->second;
      }
      row += c;
    }
    out << "|" << row << "|\n";
  }
  out << frame;
  // With 60 columns, cell 61 is written as 2,2.
  for (int i : p.overflow) {
    const Tile& t = b.Cells[i];
    out << "tile " << i % kBoardWidth + 1 << "," << i / kBoardWidth + 1 << " "
        << ElementName(t.Element) << " " << ColourText(t.Colour) << "\n";
  }
  for (int y = 1; y <= kBoardHeight; ++y) {
    // Neighbouring cells of the same text element share one line. A run ends at the edge of the
    // row or where the element changes, and the inner loop moves x past it.
    for (int x = 1; x <= kBoardWidth;) {
      const uint8_t e = b.At(x, y).Element;
      if (!IsTextElement(e)) {
        ++x;
        continue;
      }
      std::string s;
      const int start = x;
      while (x <= kBoardWidth && b.At(x, y).Element == e) s += static_cast<char>(b.At(x++, y).Colour);
      out << "text " << start << "," << y << " " << TextColourWord(e) << " " << Quote(s)
          << "\n";
    }
  }
  // Stats go out in slot order, which the record's order of stats depends on.
  for (const StatRecord& s : b.Stats) DumpStat(out, s);
}

}  // namespace

std::string DumpWorldSource(const WorldRecord& world) {
  std::ostringstream out;
  DumpHeader(out, world);
  for (size_t k = 0; k < world.Boards.size(); ++k) DumpBoard(out, world.Boards[k], k);
  return out.str();
}

// Throws std::runtime_error with the reader's reason when the bytes can't be read, so no partial
// text is returned.
std::string DumpWorldFile(const std::vector<uint8_t>& bytes) {
  WorldRecord world;
  std::string error;
  if (!ReadWorldFile(bytes, world, error)) throw std::runtime_error("not a readable world file: " + error);
  return DumpWorldSource(world);
}

}  // namespace kelmo::worldtools
