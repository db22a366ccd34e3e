/*
 * Writes one line to standard error, its newline added after the filtering.
 */
#include "app/messages.h"

#include <cstdio>

#include "worldtext/world_file.h"

namespace kelmo {

void PrintMessage(const std::string& text) {
  std::fprintf(stderr, "%s\n", worldtools::PrintableText("kelmo: " + text).c_str());
}

}  // namespace kelmo
