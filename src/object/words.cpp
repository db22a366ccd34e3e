/*
 * Turns words of an object's program into colours, elements and directions. ReadWord cuts out one
 * word and moves the caller's position to the character that ended it. ReadTileSpec and
 * ReadDirectionSpec call it once or twice, step over the separator in between, and pass the text
 * to the Parse functions, which ignore case. Since the position is the caller's own variable, it
 * may have moved even when a spec is refused.
 */
#include "board/random.h"
#include "object/object.h"

namespace kelmo {

namespace {

// Folds ASCII letters only, so the result does not depend on the locale and font codes above 127
// stay distinct.
uint8_t Lower(uint8_t c) { return c >= 'A' && c <= 'Z' ? static_cast<uint8_t>(c + 32) : c; }


ProgramView ProgramAt(int16_t board, int16_t slot) {
  const Stat* stat = StatOf(board, slot);
  return stat != nullptr ? ProgramOf(*stat) : ProgramView{};
}

}  // namespace

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(static_cast<uint8_t>(a[i])) != Lower(static_cast<uint8_t>(b[i]))) return false;
  }
  return true;
}

// 0 means "not a colour word"; ReadTileSpec relies on this to tell a leading colour from an
// element name.
uint8_t ParseColour(std::string_view word) {
  for (const NamedValue& c : kObjectColours) {
    if (EqualsIgnoreCase(word, c.word)) return c.value;
  }
  return 0;
}

uint8_t ParseElement(std::string_view word) {
  for (const ElementInfo* e : ObjectWordElements()) {
    if (EqualsIgnoreCase(word, e->name)) return e->code;
  }
  return 255;
}

// Accepts a single letter; y grows downwards, so north is -1. On false, dx and dy are untouched.
bool ParseDirection(std::string_view word, int16_t& dx, int16_t& dy) {
  if (word.size() != 1) return false;
  switch (Lower(static_cast<uint8_t>(word[0]))) {
    case 'n': dx = 0, dy = -1; return true;
    case 'e': dx = 1, dy = 0; return true;
    case 's': dx = 0, dy = 1; return true;
    case 'w': dx = -1, dy = 0; return true;
    case 'i': dx = 0, dy = 0; return true;
    default: return false;
  }
}

bool ParseModifier(std::string_view word, int16_t& dx, int16_t& dy) {
  // Both old values are copied first because dx is overwritten before dy is worked out. Clockwise
  // turns north (0, -1) into (1, 0), east. "rndne" ignores the incoming direction, while "rndp"
  // picks one of its two perpendiculars.
  const int16_t x = dx, y = dy;
  if (EqualsIgnoreCase(word, "cw")) {
    dx = static_cast<int16_t>(-y), dy = x;
  } else if (EqualsIgnoreCase(word, "ccw")) {
    dx = y, dy = static_cast<int16_t>(-x);
  } else if (EqualsIgnoreCase(word, "opp")) {
    dx = static_cast<int16_t>(-x), dy = static_cast<int16_t>(-y);
  } else if (EqualsIgnoreCase(word, "rndne")) {
    if (RandomBelow(2) == 0) {
      dx = 0, dy = -1;
    } else {
      dx = 1, dy = 0;
    }
  } else if (EqualsIgnoreCase(word, "rndp")) {
    if (RandomBelow(2) == 0) {
      dx = static_cast<int16_t>(-y), dy = x;
    } else {
      dx = y, dy = static_cast<int16_t>(-x);
    }
  } else {
    return false;
  }
  return true;
}

std::string ReadWord(int16_t board, int16_t slot, int& position) {
  const ProgramView program = ProgramAt(board, slot);
  const int p = position;
  if (p < 1) return {};
  // Distance to the first occurrence of c at or after p; -p when it does not occur.
  // The closing CR after the text counts, so the last word of an unclosed line is read.
  auto distance = [&](uint8_t c) {
    const int at = c == CR ? program.LineEnd(p) : program.Find(c, p);
    return at != 0 ? at - p : -p;
  };
  // Starts with the line's end and lets a nearer separator win. For "red lion" at 5 with the CR at
  // 13, n goes from 8 to 3: the word is "red" and the position becomes 8, on the space.
  int n = distance(CR);
  for (const uint8_t c : {uint8_t{' '}, uint8_t{'/'}, uint8_t{':'}}) {
    const int d = distance(c);
    if ((d > 0 && d < n) || n <= 0) n = d;
  }
  // Nothing to read leaves the position where it was.
  if (n <= 0) return {};
  position = p + n;
  return std::string(program.Slice(p, p + n));
}

bool ReadTileSpec(int16_t board, int16_t slot, int& position, Tile& tile, SpecWords* words) {
  SpecWords at;
  if (words == nullptr) words = &at;
  words->first = position;
  std::string word = ReadWord(board, slot, position);
  if (word.empty()) return false;
  const uint8_t colour = ParseColour(word);
  if (colour != 0) {
    position += 1;
    words->second = position;
    word = ReadWord(board, slot, position);
    if (word.empty()) return false;
  }
  const uint8_t element = ParseElement(word);
  if (element == 255) return false;
  // Written only on success; without a colour word the tile's colour is 0.
  tile = Tile{element, colour};
  return true;
}

bool ReadDirectionSpec(int16_t board, int16_t slot, int& position, int16_t& dx, int16_t& dy,
                       SpecWords* words) {
  SpecWords at;
  if (words == nullptr) words = &at;
  words->first = position;
  const std::string word = ReadWord(board, slot, position);
  if (word.empty()) return false;
  if (ParseDirection(word, dx, dy)) return true;
  // The first word was no direction, so it is held as a modifier until the direction after it is
  // known: "cw n" reads north, then turns it to east. If the modifier proves unknown, the result
  // is false but dx and dy already hold the plain direction.
  position += 1;
  words->second = position;
  const std::string direction = ReadWord(board, slot, position);
  if (direction.empty() || !ParseDirection(direction, dx, dy)) return false;
  return ParseModifier(word, dx, dy);
}

}  // namespace kelmo
