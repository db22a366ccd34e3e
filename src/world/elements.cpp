/*
 * Keeps one hand-written list of the named elements and derives from it, at compile time, the two
 * forms in which it is looked up. IndexByCode spreads the rows over a table with one entry for
 * each of the 256 codes, so ElementOf can index it with a byte and needs no search or range check.
 * A second pass collects pointers to the rows marked objectWord. The accessors return spans over
 * this constant storage, so a caller may keep them for the whole run and frees nothing.
 */
#include "world/elements.h"

namespace kelmo {
namespace {

// Rows stand in code order because both accessors promise that order and nothing here sorts. A
// field that a row leaves out takes its default from ElementInfo: the gem row names no push or
// shot, so it gets Never and Stop. Designated initialisers must follow the order in which the
// struct declares its fields. An attribute is paper * 16 + ink, so textblue's 31 is 1 * 16 + 15,
// white on blue.
constexpr ElementInfo kNamedElements[] = {
    {.name = "empty", .code = Empty, .objectWord = true, .dumpCharacter = '.', .look = Look::Fixed,
     .character = 32, .attribute = 15, .touch = Touch::Walk, .shot = Shot::FlyOver, .blastFills = true},
    {.name = "boardedge", .code = BoardEdge, .dumpCharacter = 'E', .character = 32, .touch = Touch::Edge,
     .keptFromPut = true},
    {.name = "messagetimer", .code = MessageTimer, .dumpCharacter = 'm', .character = 32,
     .tick = Tick::MessageTimer, .keptFromPut = true},
    {.name = "monitor", .code = Monitor, .dumpCharacter = 'M', .character = 3, .keptFromPut = true},
    {.name = "player", .code = Player, .dumpCharacter = '@', .look = Look::Player, .character = 2,
     .attribute = 31, .push = Push::Any, .tick = Tick::Player, .keptFromPut = true},
    {.name = "ammo", .code = Ammo, .dumpCharacter = 'a', .character = 132, .touch = Touch::Ammo},
    {.name = "torch", .code = Torch, .dumpCharacter = 't', .character = 190, .touch = Touch::Torch},
    {.name = "gem", .code = Gem, .objectWord = true, .dumpCharacter = 'g', .character = 4, .touch = Touch::Gem},
    {.name = "key", .code = Key, .objectWord = true, .dumpCharacter = 'k', .character = 12, .touch = Touch::Key},
    {.name = "door", .code = Door, .objectWord = true, .dumpCharacter = 'd', .character = 10, .touch = Touch::Door},
    {.name = "scroll", .code = Scroll, .dumpCharacter = 's', .look = Look::Fixed, .character = 232,
     .attribute = 15},
    {.name = "passage", .code = Passage, .dumpCharacter = 'p', .character = 45},
    {.name = "duplicator", .code = Duplicator, .dumpCharacter = 'u', .character = 79},
    {.name = "bomb", .code = Bomb, .dumpCharacter = 'b', .look = Look::Bomb, .character = 11, .push = Push::Any,
     .tick = Tick::Bomb, .touch = Touch::Bomb},
    {.name = "energizer", .code = Energizer, .dumpCharacter = 'e', .character = 127},
    {.name = "bullet", .code = Bullet, .dumpCharacter = '\'', .character = 248, .tick = Tick::Bullet},
    {.name = "water", .code = Water, .objectWord = true, .dumpCharacter = '~', .character = 176,
     .shot = Shot::FlyOver},
    {.name = "forest", .code = Forest, .dumpCharacter = 'f', .character = 178, .touch = Touch::Forest},
    {.name = "solid", .code = Solid, .objectWord = true, .dumpCharacter = '#', .character = 219},
    {.name = "normal", .code = Normal, .objectWord = true, .dumpCharacter = '=', .character = 178},
    {.name = "breakable", .code = Breakable, .objectWord = true, .dumpCharacter = ':', .character = 177,
     .blastFills = true},
    {.name = "boulder", .code = Boulder, .dumpCharacter = 'B', .character = 254, .push = Push::Any,
     .touch = Touch::Push},
    {.name = "sliderns", .code = SliderNS, .dumpCharacter = '^', .character = 18, .push = Push::NorthSouth,
     .touch = Touch::Push},
    {.name = "sliderew", .code = SliderEW, .dumpCharacter = '<', .character = 29, .push = Push::EastWest,
     .touch = Touch::Push},
    {.name = "fake", .code = Fake, .objectWord = true, .dumpCharacter = 'F', .character = 178, .touch = Touch::Walk},
    {.name = "invisible", .code = Invisible, .objectWord = true, .dumpCharacter = 'i', .character = 32},
    {.name = "blinkwall", .code = BlinkWall, .dumpCharacter = 'X', .look = Look::Fixed, .character = 206,
     .attribute = 7},
    {.name = "transporter", .code = Transporter, .dumpCharacter = 'T', .character = 41},
    {.name = "line", .code = Line, .dumpCharacter = '+', .look = Look::Line, .character = 46},
    {.name = "ricochet", .code = Ricochet, .dumpCharacter = 'r', .character = 42},
    {.name = "blinkrayh", .code = BlinkRayH, .dumpCharacter = '-', .character = 205},
    {.name = "bear", .code = Bear, .dumpCharacter = 'Y', .character = 153},
    {.name = "ruffian", .code = Ruffian, .dumpCharacter = 'R', .character = 5},
    {.name = "object", .code = Object, .dumpCharacter = 'O', .look = Look::Object, .character = 1,
     .tick = Tick::Object, .touch = Touch::Object, .shot = Shot::Object},
    {.name = "slime", .code = Slime, .dumpCharacter = 'S', .character = 42},
    {.name = "shark", .code = Shark, .dumpCharacter = 'K', .character = 94},
    {.name = "pusher", .code = Pusher, .dumpCharacter = 'P', .look = Look::Pusher, .character = 16,
     .tick = Tick::Pusher},
    {.name = "lion", .code = Lion, .dumpCharacter = 'L', .character = 234, .tick = Tick::LionTiger,
     .shot = Shot::Prey, .shotScore = 1},
    {.name = "tiger", .code = Tiger, .dumpCharacter = 'G', .character = 227, .tick = Tick::LionTiger,
     .shot = Shot::Prey, .shotScore = 2},
    {.name = "blinkrayv", .code = BlinkRayV, .dumpCharacter = '!', .character = 186},
    {.name = "centipedehead", .code = CentipedeHead, .dumpCharacter = 'H', .character = 233},
    {.name = "centipedesegment", .code = CentipedeSegment, .dumpCharacter = 'o', .character = 79},
    {.name = "textblue", .code = TextBlue, .look = Look::Text, .attribute = 31},
    {.name = "textgreen", .code = TextGreen, .look = Look::Text, .attribute = 47},
    {.name = "textcyan", .code = TextCyan, .look = Look::Text, .attribute = 63},
    {.name = "textred", .code = TextRed, .look = Look::Text, .attribute = 79},
    {.name = "textpurple", .code = TextPurple, .look = Look::Text, .attribute = 95},
    {.name = "textyellow", .code = TextYellow, .look = Look::Text, .attribute = 111},
    {.name = "textwhite", .code = TextWhite, .look = Look::Text, .attribute = 15},
};

// Fills the table in two passes, so that a code without a row still has a usable entry. Code 15
// has no row and keeps an empty name, character 15 and the behaviour defaults.
constexpr std::array<ElementInfo, 256> IndexByCode() {
  std::array<ElementInfo, 256> table{};
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
  for (int code = 0; code < 256; ++code) {
    table[code].code = static_cast<uint8_t>(code);
    table[code].character = static_cast<uint8_t>(code);
  }
  // The whole entry is replaced, including the character set above. A text row gives no character,
  // so code 47 ends with 0 there instead of 47.
  for (const ElementInfo& e : kNamedElements) table[e.code] = e;
  return table;
}

// The elements the object language names, looked up for every word it reads as an element.
constexpr auto kObjectWordElements = [] {
  // The size of a std::array is part of its type, so the marked rows are counted first, in a
  // lambda of their own.
  constexpr size_t count = [] {
    size_t n = 0;
    for (const ElementInfo& e : kNamedElements) n += e.objectWord ? 1 : 0;
    return n;
  }();
  std::array<const ElementInfo*, count> elements{};
  size_t i = 0;
  for (const ElementInfo& e : kNamedElements) {
    // The test is the same as in the count, so i ends exactly at the array's size. The pointer
    // goes to the static row itself, since e is a reference.
    if (e.objectWord) elements[i++] = &e;
  }
  return elements;
}();

}  // namespace

// constinit makes the build fail unless the table is a compile-time constant, so start-up code in
// other source files can already read it.
constinit const std::array<ElementInfo, 256> kElementTable = IndexByCode();

std::span<const ElementInfo> NamedElements() { return kNamedElements; }

std::span<const ElementInfo* const> ObjectWordElements() { return kObjectWordElements; }

}  // namespace kelmo
