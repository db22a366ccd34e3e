#include <array>
#include <string>

#include "worldtext/world_source.h"

namespace kelmo::worldtools {
namespace {

struct Named {
  uint8_t code;
  const char* name;
};

constexpr std::array<Named, 49> kElements{{
    {Empty, "empty"},
    {BoardEdge, "boardedge"},
    {MessageTimer, "messagetimer"},
    {Monitor, "monitor"},
    {Player, "player"},
    {Ammo, "ammo"},
    {Torch, "torch"},
    {Gem, "gem"},
    {Key, "key"},
    {Door, "door"},
    {Scroll, "scroll"},
    {Passage, "passage"},
    {Duplicator, "duplicator"},
    {Bomb, "bomb"},
    {Energizer, "energizer"},
    {Bullet, "bullet"},
    {Water, "water"},
    {Forest, "forest"},
    {Solid, "solid"},
    {Normal, "normal"},
    {Breakable, "breakable"},
    {Boulder, "boulder"},
    {SliderNS, "sliderns"},
    {SliderEW, "sliderew"},
    {Fake, "fake"},
    {Invisible, "invisible"},
    {BlinkWall, "blinkwall"},
    {Transporter, "transporter"},
    {Line, "line"},
    {Ricochet, "ricochet"},
    {BlinkRayH, "blinkrayh"},
    {Bear, "bear"},
    {Ruffian, "ruffian"},
    {Object, "object"},
    {Slime, "slime"},
    {Shark, "shark"},
    {Pusher, "pusher"},
    {Lion, "lion"},
    {Tiger, "tiger"},
    {BlinkRayV, "blinkrayv"},
    {CentipedeHead, "centipedehead"},
    {CentipedeSegment, "centipedesegment"},
    {TextBlue, "textblue"},
    {TextGreen, "textgreen"},
    {TextCyan, "textcyan"},
    {TextRed, "textred"},
    {TextPurple, "textpurple"},
    {TextYellow, "textyellow"},
    {TextWhite, "textwhite"},
}};

}  // namespace

std::string ElementName(uint8_t element) {
  for (const Named& e : kElements) {
    if (e.code == element) return e.name;
  }
  return std::to_string(element);
}

int ElementByName(const std::string& name) {
  for (const Named& e : kElements) {
    if (name == e.name) return e.code;
  }
  return -1;
}

}  // namespace kelmo::worldtools
