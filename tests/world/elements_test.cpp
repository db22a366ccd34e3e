/*
 * Holds the list of named elements against two other views of it: the table in the world format's
 * document, and the lookups by code and by name. The document is read row by row into (code, name)
 * pairs, and their order has to match NamedElements() as well as their content. A document that
 * cannot be opened gives an empty list, so the comparison fails.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "worldtext/world_source.h"
#include "world/elements.h"

namespace kelmo {
namespace {

using CodeAndName = std::pair<int, std::string>;

// Splits a table row, which must start with '|', into trimmed cells: "| 1 | `a` |" gives "1" and
// "`a`". The closing bar adds no cell, while a blank cell inside stays as "" so that codes and
// names keep their places.
std::vector<std::string> Cells(const std::string& row) {
  std::vector<std::string> cells;
  std::stringstream in(row.substr(1));
  std::string cell;
  while (std::getline(in, cell, '|')) {
    const size_t first = cell.find_first_not_of(' ');
    cell = first == std::string::npos ? "" : cell.substr(first, cell.find_last_not_of(' ') - first + 1);
    cells.push_back(cell);
  }
  return cells;
}

// The (code, name) pairs of the element table in the world format's documentation.
std::vector<CodeAndName> DocumentedElements() {
  std::ifstream in(std::string(KELMO_WORLDS_DIR) + "/../docs/world-format.md");
  std::vector<CodeAndName> listed;
  std::string line;
  bool inTable = false;
  while (std::getline(in, line)) {
    if (line.rfind("| code | name |", 0) == 0) {
      inTable = true;
    } else if (inTable && line.rfind("|---", 0) != 0) {
      if (line.empty() || line[0] != '|') break;
      const std::vector<std::string> cells = Cells(line);
      // A row can hold several pairs side by side; a pair with a blank code is filler.
      for (size_t i = 0; i + 1 < cells.size(); i += 2) {
        if (cells[i].empty()) continue;
        const std::string& name = cells[i + 1];
        EXPECT_TRUE(name.size() > 2 && name.front() == '`' && name.back() == '`') << line;
        listed.emplace_back(std::stoi(cells[i]), name.substr(1, name.size() - 2));
      }
    }
  }
  return listed;
}

TEST(ElementTable, TheWorldFormatDocumentsEveryNamedElementByCode) {
  std::vector<CodeAndName> named;
  for (const ElementInfo& e : NamedElements()) named.emplace_back(e.code, std::string(e.name));
  EXPECT_EQ(DocumentedElements(), named);
}

TEST(ElementTable, NamesAreUniqueAndNameTheirCodeBothWays) {
  std::set<std::string> names;
  // Starting at -1 lets code 0 pass, and strictly rising codes rule out duplicates.
  int previous = -1;
  for (const ElementInfo& e : NamedElements()) {
    EXPECT_GT(e.code, previous) << e.name;
    previous = e.code;
    EXPECT_TRUE(names.insert(std::string(e.name)).second) << e.name;
    EXPECT_EQ(ElementOf(e.code).name, e.name);
    EXPECT_EQ(worldtools::ElementByName(std::string(e.name)), e.code);
    EXPECT_EQ(worldtools::ElementName(e.code), e.name);
  }
  // A code no element has is written as its number and has no name.
  for (const uint8_t code : {15, 46, 54, 255}) {
    EXPECT_TRUE(ElementOf(code).name.empty());
    EXPECT_EQ(worldtools::ElementName(code), std::to_string(code));
    EXPECT_EQ(worldtools::ElementByName(std::to_string(code)), -1);
  }
  EXPECT_EQ(worldtools::ElementByName("Lion"), -1);  // names are lower case
}

}  // namespace
}  // namespace kelmo
