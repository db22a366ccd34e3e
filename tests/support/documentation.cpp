/*
 * Reads source tree files and searches them line by line. ManualDescribes cuts one section out of
 * the manual with Section, then looks for the name in its tagged paragraphs.
 */
#include "support/documentation.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>

namespace kelmo {

std::string SourceFile(const std::string& path) {
  std::ifstream in(std::string(KELMO_SOURCE_DIR) + "/" + path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Section(const std::string& document, std::string_view heading, std::string_view nextHeading) {
  std::istringstream in(document);
  std::string text;
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    // Tested before the heading, so that ".SH OPTIONS", which also starts with ".SH ", does not
    // end its own section.
    if (inside && line.starts_with(nextHeading)) break;
    if (line.starts_with(heading)) inside = true;
    if (inside) text += line + "\n";
  }
  return text;
}

namespace {

// A name as the manual page's source writes it: every '-' escaped.
std::string Roff(std::string_view name) {
  std::string out;
  for (char c : name) out += c == '-' ? std::string("\\-") : std::string(1, c);
  return out;
}

}  // namespace

bool ManualDescribes(const std::string& manual, std::string_view section, std::string_view name,
                     std::string_view argument) {
  std::istringstream in(Section(manual, ".SH " + std::string(section), ".SH "));
  std::string lowerArgument;
  for (char c : argument) lowerArgument += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  bool tagged = false;
  // The loop step records whether the line just handled was ".TP", and it runs after a continue
  // too.
  for (std::string line; std::getline(in, line); tagged = line == ".TP") {
    if (!tagged) continue;
    const size_t space = line.find(' ');
    if (space == std::string::npos || !line.starts_with(".B")) continue;
    const std::string rest = line.substr(space + 1);
    const std::string roff = Roff(name);
    // A space or the line's end must follow, so "--png" does not match "--pngs".
    if (!rest.starts_with(roff) || (rest.size() > roff.size() && rest[roff.size()] != ' ')) continue;
    // For FILE this accepts "file" in quotes, with or without a space inside the opening quote.
    if (argument.empty() || rest.find("\"" + lowerArgument + "\"") != std::string::npos ||
        rest.find("\" " + lowerArgument + "\"") != std::string::npos)
      return true;
  }
  return false;
}

}  // namespace kelmo
