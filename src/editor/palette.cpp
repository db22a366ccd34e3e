/*
 * Sorts the element codes into six named groups and puts elements and colours into words for the
 * editor's dialogs. The group table holds spans over constant arrays, so what PaletteGroups
 * returns stays valid for the whole run. PickElement lays out its columns in the order given here,
 * both of the groups and of the codes in them.
 */
#include "editor/palette.h"

#include "world/elements.h"
#include "worldtext/world_source.h"

namespace kelmo::editor {
namespace {

constexpr uint8_t kTerrain[] = {Empty, Solid, Normal, Breakable, Water, Forest, Fake, Invisible, Line, BlinkWall,
                                BoardEdge};
constexpr uint8_t kItems[] = {Ammo, Torch, Gem, Key, Door, Scroll, Energizer, Bomb};
constexpr uint8_t kCreatures[] = {Lion,  Tiger, Bear,  Ruffian,       Slime,           Shark,
                                  CentipedeHead, CentipedeSegment, Bullet, Object};
constexpr uint8_t kPuzzle[] = {Boulder, SliderNS, SliderEW, Pusher, Ricochet, Duplicator, BlinkRayH, BlinkRayV};
constexpr uint8_t kTransport[] = {Player, Passage, Transporter, MessageTimer, Monitor};
constexpr uint8_t kText[] = {TextBlue, TextGreen, TextCyan, TextRed, TextPurple, TextYellow, TextWhite};

constexpr PaletteGroup kGroups[] = {
    {"Terrain", kTerrain, false},    {"Items", kItems, false},         {"Creatures", kCreatures, true},
    {"Puzzle pieces", kPuzzle, true}, {"Transport", kTransport, true}, {"Text", kText, false},
};

}  // namespace

std::span<const PaletteGroup> PaletteGroups() { return kGroups; }

bool StandsStill(uint8_t element) {
  const ElementInfo& e = ElementOf(element);
  return e.tick == Tick::None && e.push == Push::Never && e.touch == Touch::Block && e.shot == Shot::Stop;
}

std::string ElementLabel(uint8_t element) {
  const std::string_view name = ElementOf(element).name;
  return name.empty() ? "element " + std::to_string(element) : std::string(name);
}

std::string ColourLabel(uint8_t colour) {
  // Bits 0 to 3 are the ink, 4 to 6 the paper and 7 the blinking: 0x1E gives ink 14 on paper 1,
  // and 0x9E the same with ", blinking" added.
  std::string label = worldtools::ColourName(colour & 15) + " on " + worldtools::ColourName((colour >> 4) & 7);
  if (colour & 128) label += ", blinking";
  return label;
}

}  // namespace kelmo::editor
