#include "editor/editor_keys.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "support/documentation.h"

namespace kelmo::editor {
namespace {

// Each key of the table means one thing, and docs/editor.md names every key and mouse
// action of it as the help screen does.
TEST(EditorKeys, EachKeyActsOnceAndTheGuideNamesEveryOne) {
  const std::string guide = SourceFile("docs/editor.md");
  std::set<std::pair<int, int>> bound;
  for (const EditorKey& k : EditorKeys()) {
    if (k.code != 0) {
      EXPECT_TRUE(bound.insert({k.code, k.modifiers}).second) << k.keys;
    }
    EXPECT_NE(guide.find("`" + std::string(k.keys) + "`"), std::string::npos) << k.keys;
    EXPECT_FALSE(k.help.empty()) << k.keys;
  }
  EXPECT_EQ(ActionOfKey(44, kControl), EditorAction::Undo);
  EXPECT_EQ(ActionOfKey(44, kControl | kShift), EditorAction::Undo);  // Shift with no row of its own
  EXPECT_EQ(ActionOfKey(44, kAlt), EditorAction::None);
}

}  // namespace
}  // namespace kelmo::editor
