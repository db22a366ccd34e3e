// The object language's reference page names exactly the commands, elements and colours
// the engine's tables hold, so the two cannot drift apart.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "object/object.h"
#include "world/elements.h"

namespace kelmo {
namespace {

std::string ReadDoc() {
  std::ifstream in(std::string(KELMO_SOURCE_DIR) + "/docs/object-language.md");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The words of the first backquoted list after `lead` (which may span lines).
std::set<std::string> ListAfter(const std::string& doc, const std::string& lead) {
  const size_t at = doc.find(lead);
  if (at == std::string::npos) return {};
  const size_t open = doc.find('`', at + lead.size());
  const size_t close = doc.find('`', open + 1);
  std::string list = doc.substr(open + 1, close - open - 1);
  for (char& c : list) if (c == '\n') c = ' ';
  std::set<std::string> words;
  std::istringstream in(list);
  for (std::string w; in >> w;) words.insert(w);
  return words;
}

TEST(ObjectLanguageDoc, ListsTheEnginesCommandsElementsAndColours) {
  const std::string doc = ReadDoc();
  ASSERT_FALSE(doc.empty());

  // Rows of the command table: "| `#word ...` | ...".
  std::set<std::string> documented;
  const std::regex row(R"(\n\| `#([a-z]+)[^`]*` \|)");
  for (auto it = std::sregex_iterator(doc.begin(), doc.end(), row); it != std::sregex_iterator(); ++it) {
    documented.insert((*it)[1]);
  }
  std::set<std::string> engine;
  for (const CommandName& c : kCommandNames) engine.insert(std::string(c.word));
  EXPECT_EQ(documented, engine);

  std::set<std::string> elements, colours;
  for (const ElementInfo* e : ObjectWordElements()) elements.insert(std::string(e->name));
  for (const NamedValue& c : kObjectColours) colours.insert(std::string(c.word));
  EXPECT_EQ(ListAfter(doc, "Elements `#put` and `#change` accept:"), elements);
  EXPECT_EQ(ListAfter(doc, "Colours they accept:"), colours);

  // Every direction and modifier word the engine reads is named.
  for (const char* word : {"`n e s w`", "`i`", "`cw`", "`ccw`", "`opp`", "`rndp`", "`rndne`"}) {
    EXPECT_NE(doc.find(word), std::string::npos) << word;
  }
}

}  // namespace
}  // namespace kelmo
