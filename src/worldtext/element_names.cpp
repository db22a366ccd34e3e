/*
 * Turns element codes into source names and back; a nameless code becomes its decimal number,
 * which ElementByName answers with -1.
 */
#include <string>

#include "worldtext/world_source.h"

namespace kelmo::worldtools {

std::string ElementName(uint8_t element) {
  const std::string_view name = ElementOf(element).name;
  return name.empty() ? std::to_string(element) : std::string(name);
}

int ElementByName(const std::string& name) {
  for (const ElementInfo& e : NamedElements()) {
    if (name == e.name) return e.code;
  }
  return -1;
}

}  // namespace kelmo::worldtools
