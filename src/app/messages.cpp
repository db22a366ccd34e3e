/*
 * Writes the program's messages to standard error, prefixed and passed through PrintableText.
 */
#include "app/messages.h"

#include <cstdio>

#include "worldtext/world_file.h"
#include "platform/console.h"

namespace kelmo {

void PrintMessage(const std::string& text) {
  WriteText(stderr, worldtools::PrintableText("kelmo: " + text) + "\n");
}

}  // namespace kelmo
