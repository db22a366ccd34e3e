// The editor as a user drives it, through the automation mode's keys and clicks: what
// it saves is compared byte for byte with the compiled source of the same world, and
// what it refuses leaves the file as it was.
#include "editor/editor_session.h"

#include <gtest/gtest.h>

#include "editor/document.h"
#include "support/world_testing.h"
#include "worldtext/world_source.h"

namespace kelmo::editor {
namespace {

using worldtools::ReadFileBytes;
using worldtools::ScratchFolder;

std::string NewWorldFile(const ScratchFolder& folder, const std::string& name) {
  return folder.Write(name, DocumentBytes(NewWorld()));
}

// Taps a key with Ctrl held.
std::string Ctrl(const std::string& key) { return "down LControl\ntap " + key + "\nup LControl\n"; }

TEST(EditorSession, DrawsCopiesPlacesFillsUndoesAndSavesTheWorldItsSourceDescribes) {
  ScratchFolder folder;
  const std::string path = NewWorldFile(folder, "room.zzt");
  const std::string script =
      "wait 50\n" +
      Ctrl("Left") + Ctrl("Left") + Ctrl("Left") + Ctrl("Up") +  // from 30,13 to 1,3
      "tap Up\ntap Up\n"
      "tap Tab\ntap Right\ntap Right\ntap Right\ntap Right\ntap Tab\n"  // draw ##### on row 1
      "down LShift\ntap Left\ntap Left\ntap Left\ntap Left\nup LShift\n" + Ctrl("C") +
      "tap Down\ntap Down\n" + Ctrl("V") +  // ... and paste it on row 3
      "tap E\nclick 25 12\n"                 // the palette: object
      "tap K\nclick 31 9\n"                  // the character picker: 'X'
      "click 10 5\n"                         // an object there
      "tap E\nclick 25 3\nclick 20 5\n"      // a lion
      "tap E\nclick 5 7\n" +                 // water fills the empty cells from the corner
      Ctrl("Right") + Ctrl("Right") + Ctrl("Right") + Ctrl("Right") + Ctrl("Down") + Ctrl("Down") + "tap F\n" +
      Ctrl("Z") + Ctrl("Y") + Ctrl("S") + "wait 50\nscreen saved\n";
  const EditSession s = RunEditorScript(path, script);
  ASSERT_EQ(s.end.error, "");
  ASSERT_TRUE(s.writeErrors.empty()) << s.writeErrors.front();
  EXPECT_NE(ScreenRow(s.pictures.at("saved"), 25).find("Saved"), std::string::npos);

  std::string source =
      "health 100\nboard 0 \"Title screen\"\nshots 255\nlegend # solid yellow\nlegend ~ water yellow\n"
      "legend @ player white-on-blue\nlegend O object yellow\nlegend L lion yellow\n";
  for (int y = 1; y <= 25; ++y) {
    std::string row(60, '~');
    if (y == 1 || y == 3) row.replace(0, 5, "#####");
    if (y == 5) row[9] = 'O', row[19] = 'L';
    if (y == 13) row[29] = '@';
    source += "|" + row + "\n";
  }
  source += "stat @ cycle 1\nstat O cycle 3 p1 88\nstat L cycle 2 p1 4\n";
  EXPECT_EQ(ReadFileBytes(path), worldtools::CompileWorldSource(source));
}

// Whatever the loader would refuse is not written: the file stays as it was and the
// message says why.
TEST(EditorSession, ASaveTheLoaderWouldRefuseLeavesTheFile) {
  ScratchFolder folder;
  std::vector<uint8_t> bytes = DocumentBytes(NewWorld());
  bytes[10] = 2;  // key 3: neither 0 nor 1
  const std::string path = folder.Write("keys.zzt", bytes);
  const EditSession s = RunEditorScript(path, "wait 50\ntap Space\n" + Ctrl("S") + "wait 20\nscreen refused\n");
  ASSERT_EQ(s.end.error, "");
  EXPECT_EQ(ReadFileBytes(path), bytes);
  EXPECT_NE(ScreenRow(s.pictures.at("refused"), 25).find("Not saved: the player would refuse it"), std::string::npos)
      << ScreenRow(s.pictures.at("refused"), 25);
}

TEST(EditorSession, AFileThatIsNoWorldIsNotOpened) {
  ScratchFolder folder;
  const std::string path = folder.Write("junk.zzt", std::string("not a world"));
  const EditSession s = RunEditorScript(path, "wait 10\n");
  EXPECT_EQ(s.end.status, 1);
  EXPECT_NE(s.end.error.find("is not a world file"), std::string::npos) << s.end.error;
}

// Every world the project has opens and saves to the same bytes.
TEST(EditorSession, OpeningAndSavingKeepsEveryByteOfTheTestWorlds) {
  ScratchFolder folder;
  std::vector<std::string> paths = {std::string(KELMO_BUILD_DIR) + "/demo.zzt"};
  for (const char* source : {"/worlds/demo.kwt", "/tests/e2e/roaming.kwt", "/tests/input/taps.kwt",
                             "/tests/web/worlds/garden.kwt", "/tests/corpus/check_fuzz/faults.kwt"}) {
    const std::vector<uint8_t> text = ReadFileBytes(std::string(KELMO_SOURCE_DIR) + source);
    paths.push_back(folder.Write("w" + std::to_string(paths.size()) + ".zzt",
                                 worldtools::CompileWorldSource(std::string(text.begin(), text.end()))));
  }
  for (const std::string& path : paths) {
    const std::vector<uint8_t> before = ReadFileBytes(path);
    Document d;
    std::string error;
    ASSERT_TRUE(OpenDocument(path, d, error)) << error;
    EXPECT_EQ(DocumentBytes(d.world), before) << path;
  }
}

}  // namespace
}  // namespace kelmo::editor
