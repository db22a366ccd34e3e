// The element palette: every element the player knows, in groups, read from the element
// table; and the words the editor shows for elements and colours.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kelmo::editor {

struct PaletteGroup {
  std::string_view name;
  std::span<const uint8_t> elements;
  bool marksStill;  // elements of this group that do nothing here are marked so
};

std::span<const PaletteGroup> PaletteGroups();

// True for an element that neither acts, nor is pushed, nor lets the player through,
// nor takes a shot: placed, it stands still.
bool StandsStill(uint8_t element);

// "solid"; "element 99" for a code that has no name.
std::string ElementLabel(uint8_t element);
// "yellow on blue", with "blinking" when the high bit is set.
std::string ColourLabel(uint8_t colour);

}  // namespace kelmo::editor
