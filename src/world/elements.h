// The elements: for every code its names, its look on the board, how a push treats it,
// which behaviour acts for it and what #put and a blast do to it. The board view, the game
// tick, the player's moves, bullets, bombs, the object language's words and the world text
// source all read this table.
//
// Adding an element: the steps are in docs/hacking.md (a code below, a row in
// kNamedElements in elements.cpp, a line in docs/world-format.md).
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace kelmo {

enum ElementCode : uint8_t {
  Empty = 0,
  BoardEdge = 1,
  MessageTimer = 2,
  Monitor = 3,
  Player = 4,
  Ammo = 5,
  Torch = 6,
  Gem = 7,
  Key = 8,
  Door = 9,
  Scroll = 10,
  Passage = 11,
  Duplicator = 12,
  Bomb = 13,
  Energizer = 14,
  Bullet = 18,
  Water = 19,
  Forest = 20,
  Solid = 21,
  Normal = 22,
  Breakable = 23,
  Boulder = 24,
  SliderNS = 25,
  SliderEW = 26,
  Fake = 27,
  Invisible = 28,
  BlinkWall = 29,
  Transporter = 30,
  Line = 31,
  Ricochet = 32,
  BlinkRayH = 33,
  Bear = 34,
  Ruffian = 35,
  Object = 36,
  Slime = 37,
  Shark = 38,
  Pusher = 40,
  Lion = 41,
  Tiger = 42,
  BlinkRayV = 43,
  CentipedeHead = 44,
  CentipedeSegment = 45,
  TextBlue = 47,
  TextGreen = 48,
  TextCyan = 49,
  TextRed = 50,
  TextPurple = 51,
  TextYellow = 52,
  TextWhite = 53,
};

// How the board view finds a tile's character and attribute.
enum class Look : uint8_t {
  TileColour,  // the element's character in the tile's colour
  Fixed,       // the element's character and attribute, whatever the tile's colour
  Text,        // the tile's colour byte as the character, in the element's attribute
  Player,      // as Fixed, but a blank on the title screen
  Bomb,        // its stat's countdown; the element's character when unlit or without a stat
  Object,      // its stat's character; the element's character without a stat
  Pusher,      // an arrow along its stat's step; the element's character without a stat
  Line,        // joined to the lines beside it
};

// Which pushes move the element along.
enum class Push : uint8_t { Never, Any, NorthSouth, EastWest };

// What acts for a stat standing on the element when its cycle comes round.
enum class Tick : uint8_t { None, MessageTimer, Player, Bomb, Bullet, Object, Pusher, LionTiger };

// What the player walking into the element does. Walk also names the cells a lion or
// tiger may step onto and those the player may enter a board on.
enum class Touch : uint8_t { Block, Walk, Edge, Ammo, Torch, Gem, Key, Door, Bomb, Forest, Push, Object };

// What a bullet does on reaching the element.
enum class Shot : uint8_t { Stop, FlyOver, Object, Prey };

struct ElementInfo {
  std::string_view name;     // in the world text source; empty for a code no element has
  uint8_t code = 0;
  bool objectWord = false;   // the object language names it too (#put, #change, ...)
  char dumpCharacter = 0;    // the picture character a source dump tries first; 0 for none
  Look look = Look::TileColour;
  uint8_t character = 0;
  uint8_t attribute = 0;     // for the Fixed, Text and Player looks
  Push push = Push::Never;
  Tick tick = Tick::None;
  Touch touch = Touch::Block;
  Shot shot = Shot::Stop;
  uint8_t shotScore = 0;     // what shooting it adds to the score (Prey)
  bool keptFromPut = false;  // #put leaves a cell holding it as it is
  bool blastFills = false;   // a bomb's blast turns a cell holding it into a breakable wall
};

static_assert(sizeof(ElementInfo) <= 32, "a table entry is looked up for every cell drawn");

// Every code's entry: a code no element has is drawn as its own character and does nothing.
extern const std::array<ElementInfo, 256> kElementTable;

inline const ElementInfo& ElementOf(uint8_t code) { return kElementTable[code]; }

// The elements that have a name, in code order.
std::span<const ElementInfo> NamedElements();
// The elements the object language names (objectWord), in code order.
std::span<const ElementInfo* const> ObjectWordElements();

// True for the seven text elements, whose colour byte is the character shown.
inline bool IsTextElement(uint8_t code) { return ElementOf(code).look == Look::Text; }

}  // namespace kelmo
