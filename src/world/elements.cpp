#include "world/elements.h"

namespace kelmo {
namespace {

constexpr ElementInfo kNamedElements[] = {
    {.code = Empty, .name = "empty", .objectWord = true, .dumpCharacter = '.', .look = Look::Fixed,
     .character = 32, .attribute = 15, .touch = Touch::Walk, .shot = Shot::FlyOver},
    {.code = BoardEdge, .name = "boardedge", .dumpCharacter = 'E', .character = 32, .touch = Touch::Edge},
    {.code = MessageTimer, .name = "messagetimer", .dumpCharacter = 'm', .character = 32,
     .tick = Tick::MessageTimer},
    {.code = Monitor, .name = "monitor", .dumpCharacter = 'M', .character = 3},
    {.code = Player, .name = "player", .dumpCharacter = '@', .look = Look::Player, .character = 2,
     .attribute = 31, .push = Push::Any, .tick = Tick::Player},
    {.code = Ammo, .name = "ammo", .dumpCharacter = 'a', .character = 132, .touch = Touch::Ammo},
    {.code = Torch, .name = "torch", .dumpCharacter = 't', .character = 190, .touch = Touch::Torch},
    {.code = Gem, .name = "gem", .objectWord = true, .dumpCharacter = 'g', .character = 4, .touch = Touch::Gem},
    {.code = Key, .name = "key", .objectWord = true, .dumpCharacter = 'k', .character = 12, .touch = Touch::Key},
    {.code = Door, .name = "door", .objectWord = true, .dumpCharacter = 'd', .character = 10, .touch = Touch::Door},
    {.code = Scroll, .name = "scroll", .dumpCharacter = 's', .look = Look::Fixed, .character = 232,
     .attribute = 15},
    {.code = Passage, .name = "passage", .dumpCharacter = 'p', .character = 45},
    {.code = Duplicator, .name = "duplicator", .dumpCharacter = 'u', .character = 79},
    {.code = Bomb, .name = "bomb", .dumpCharacter = 'b', .look = Look::Bomb, .character = 11, .push = Push::Any,
     .tick = Tick::Bomb, .touch = Touch::Bomb},
    {.code = Energizer, .name = "energizer", .dumpCharacter = 'e', .character = 127},
    {.code = Bullet, .name = "bullet", .dumpCharacter = '\'', .character = 248, .tick = Tick::Bullet},
    {.code = Water, .name = "water", .objectWord = true, .dumpCharacter = '~', .character = 176,
     .shot = Shot::FlyOver},
    {.code = Forest, .name = "forest", .dumpCharacter = 'f', .character = 178, .touch = Touch::Forest},
    {.code = Solid, .name = "solid", .objectWord = true, .dumpCharacter = '#', .character = 219},
    {.code = Normal, .name = "normal", .objectWord = true, .dumpCharacter = '=', .character = 178},
    {.code = Breakable, .name = "breakable", .objectWord = true, .dumpCharacter = ':', .character = 177},
    {.code = Boulder, .name = "boulder", .dumpCharacter = 'B', .character = 254, .push = Push::Any,
     .touch = Touch::Push},
    {.code = SliderNS, .name = "sliderns", .dumpCharacter = '^', .character = 18, .push = Push::NorthSouth,
     .touch = Touch::Push},
    {.code = SliderEW, .name = "sliderew", .dumpCharacter = '<', .character = 29, .push = Push::EastWest,
     .touch = Touch::Push},
    {.code = Fake, .name = "fake", .objectWord = true, .dumpCharacter = 'F', .character = 178, .touch = Touch::Walk},
    {.code = Invisible, .name = "invisible", .objectWord = true, .dumpCharacter = 'i', .character = 32},
    {.code = BlinkWall, .name = "blinkwall", .dumpCharacter = 'X', .look = Look::Fixed, .character = 206,
     .attribute = 7},
    {.code = Transporter, .name = "transporter", .dumpCharacter = 'T', .character = 41},
    {.code = Line, .name = "line", .dumpCharacter = '+', .look = Look::Line, .character = 46},
    {.code = Ricochet, .name = "ricochet", .dumpCharacter = 'r', .character = 42},
    {.code = BlinkRayH, .name = "blinkrayh", .dumpCharacter = '-', .character = 205},
    {.code = Bear, .name = "bear", .dumpCharacter = 'Y', .character = 153},
    {.code = Ruffian, .name = "ruffian", .dumpCharacter = 'R', .character = 5},
    {.code = Object, .name = "object", .dumpCharacter = 'O', .look = Look::Object, .character = 1,
     .tick = Tick::Object, .touch = Touch::Object, .shot = Shot::Object},
    {.code = Slime, .name = "slime", .dumpCharacter = 'S', .character = 42},
    {.code = Shark, .name = "shark", .dumpCharacter = 'K', .character = 94},
    {.code = Pusher, .name = "pusher", .dumpCharacter = 'P', .look = Look::Pusher, .character = 16,
     .tick = Tick::Pusher},
    {.code = Lion, .name = "lion", .dumpCharacter = 'L', .character = 234, .tick = Tick::LionTiger,
     .shot = Shot::Prey, .shotScore = 1},
    {.code = Tiger, .name = "tiger", .dumpCharacter = 'G', .character = 227, .tick = Tick::LionTiger,
     .shot = Shot::Prey, .shotScore = 2},
    {.code = BlinkRayV, .name = "blinkrayv", .dumpCharacter = '!', .character = 186},
    {.code = CentipedeHead, .name = "centipedehead", .dumpCharacter = 'H', .character = 233},
    {.code = CentipedeSegment, .name = "centipedesegment", .dumpCharacter = 'o', .character = 79},
    {.code = TextBlue, .name = "textblue", .look = Look::Text, .attribute = 31},
    {.code = TextGreen, .name = "textgreen", .look = Look::Text, .attribute = 47},
    {.code = TextCyan, .name = "textcyan", .look = Look::Text, .attribute = 63},
    {.code = TextRed, .name = "textred", .look = Look::Text, .attribute = 79},
    {.code = TextPurple, .name = "textpurple", .look = Look::Text, .attribute = 95},
    {.code = TextYellow, .name = "textyellow", .look = Look::Text, .attribute = 111},
    {.code = TextWhite, .name = "textwhite", .look = Look::Text, .attribute = 15},
};

constexpr std::array<ElementInfo, 256> IndexByCode() {
  std::array<ElementInfo, 256> table{};
  for (int code = 0; code < 256; ++code) {
    table[code].code = static_cast<uint8_t>(code);
    table[code].character = static_cast<uint8_t>(code);
  }
  for (const ElementInfo& e : kNamedElements) table[e.code] = e;
  return table;
}

}  // namespace

constinit const std::array<ElementInfo, 256> kElementTable = IndexByCode();

std::span<const ElementInfo> NamedElements() { return kNamedElements; }

}  // namespace kelmo
