// The editor as a user drives it, through the automation mode's keys and clicks: what
// it saves is compared byte for byte with the compiled source of the same world, and
// what it refuses leaves the file as it was.
#include "editor/editor_session.h"

#include <gtest/gtest.h>

#include "editor/board_edits.h"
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

// Taps the keys that type `text` (letters, digits, '@', '#', ':' and blanks).
std::string Type(const std::string& text) {
  std::string taps;
  for (char c : text) {
    const char* shifted = c == '@' ? "2" : c == '#' ? "3" : c == ':' ? "59" : nullptr;
    if (shifted) taps += "down LShift\ntap " + std::string(shifted) + "\nup LShift\n";
    else if (c == ' ') taps += "tap Space\n";
    else taps += "tap " + std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(c)))) + "\n";
  }
  return taps;
}

// An object placed, its settings changed and its program typed, with the checker's
// finding shown at its line as it is typed; the world saved is the source's.
TEST(EditorSession, AnObjectIsPlacedSetAndProgrammedWithTheCheckersFindings) {
  ScratchFolder folder;
  const std::string path = NewWorldFile(folder, "objects.zzt");
  const std::string script =
      "wait 50\ntap E\nclick 25 12\ntap Left\ntap Space\ntap Enter\n"  // an object at 29,13; its settings
      "tap Right\ntap Right\n"                                              // cycle 3 to 5
      "tap Down\ntap Down\ntap Down\ntap Down\ntap 1\n"                 // locked
      "tap Down\ntap Down\ntap Enter\nwait 20\n" +                       // the program
      Type("@door") + "tap Enter\n" + Type("#zzzz") + "tap Enter\nwait 500\nscreen program\n" +
      "tap Up\nwait 20\nscreen finding\ntap Escape\ntap Escape\n" + Ctrl("S") + "wait 50\n";
  const EditSession s = RunEditorScript(path, script);
  ASSERT_EQ(s.end.error, "");
  ASSERT_TRUE(s.writeErrors.empty()) << s.writeErrors.front();
  const Surface& program = s.pictures.at("program");
  EXPECT_EQ(ScreenRow(program, 2).substr(0, 7), "  @door");
  EXPECT_EQ(ScreenRow(program, 3).substr(0, 7), "! #zzzz");  // marked where the checker finds it
  EXPECT_NE(ScreenRow(program, 1).find("1 errors"), std::string::npos) << ScreenRow(program, 1);
  EXPECT_NE(ScreenRow(s.pictures.at("finding"), 25).find("error: #zzzz is no command"), std::string::npos)
      << ScreenRow(s.pictures.at("finding"), 25);
  const std::string source =
      "health 100\nboard 0 \"Title screen\"\nshots 255\nlegend @ player white-on-blue\nlegend O object yellow\n"
      "tile 29,13 object yellow\ntile 30,13 player white-on-blue\n"
      "stat 30,13 cycle 1\nstat 29,13 cycle 5 p1 2 p2 1\nprogram\n@door\n#zzzz\nend\n";
  EXPECT_EQ(worldtools::DumpWorldFile(ReadFileBytes(path)), worldtools::DumpWorldFile(worldtools::CompileWorldSource(source)));
}

// AltGr holds Ctrl and Alt (Windows reports it so): what it types goes into a program,
// and Ctrl's commands stay commands. The presses carry the characters of a layout where
// AltGr+Q types '@' and AltGr+Z '|'.
TEST(EditorSession, AProgramTakesAltGrsCharactersAsText) {
  ScratchFolder folder;
  const std::string path = NewWorldFile(folder, "altgr.zzt");
  const std::string script =
      "wait 50\ntap E\nclick 25 12\ntap Left\ntap Space\ntap Enter\n"  // an object at 29,13; its settings
      "tap Down\ntap Down\ntap Down\ntap Down\ntap Down\ntap Down\ntap Enter\nwait 20\n"  // its program
      "down LControl\ndown LAlt\ntap Q\ntap Z\nup LAlt\nup LControl\n" +
      Ctrl("Z") + "tap Escape\ntap Escape\n" + Ctrl("S") + "wait 50\n";  // the undo takes the '|'
  constexpr uint8_t kQ = 16, kZ = 44;
  const EditSession s = RunEditorScript(path, script, [](PressedKey& key) {
    if (key.control && key.alt) key.typed = key.code == kQ ? '@' : key.code == kZ ? '|' : 0;
  });
  ASSERT_EQ(s.end.error, "");
  ASSERT_TRUE(s.writeErrors.empty()) << s.writeErrors.front();
  const std::string source =
      "health 100\nboard 0 \"Title screen\"\nshots 255\nlegend @ player white-on-blue\nlegend O object yellow\n"
      "tile 29,13 object yellow\ntile 30,13 player white-on-blue\n"
      "stat 30,13 cycle 1\nstat 29,13 cycle 3 p1 2\nprogram nocr\n@\nend\n";
  EXPECT_EQ(worldtools::DumpWorldFile(ReadFileBytes(path)), worldtools::DumpWorldFile(worldtools::CompileWorldSource(source)));
}

// The board list adds a board, the settings give it a title and an exit, the world
// settings counters and a key; a deletion undone brings the board back whole.
TEST(EditorSession, BoardsAndWorldSettingsAreChangedAndADeletionUndone) {
  ScratchFolder folder;
  const std::string path = NewWorldFile(folder, "boards.zzt");
  const std::string script =
      "wait 50\ntap B\ntap A\ntap E\ntap Enter\n" + [] {
        std::string erase;
        for (int i = 0; i < 9; ++i) erase += "tap Backspace\n";
        return erase;
      }() +
      Type("hall") + "tap Enter\ntap Escape\n"                          // board 1 is "hall"
      "tap Up\ntap E\ntap Down\ntap Down\ntap Down\ntap Down\ntap Right\ntap Escape\n"  // board 0's east exit: 1
      "tap Escape\ntap I\ntap 5\ntap Down\ntap Down\ntap Down\ntap Down\ntap Right\ntap Escape\n"  // ammo 5, key 1
      "tap B\ntap Down\ntap Delete\ntap Y\ntap Escape\nwait 20\nscreen deleted\n" +
      Ctrl("Z") + Ctrl("S") + "wait 50\n";
  const EditSession s = RunEditorScript(path, script);
  ASSERT_EQ(s.end.error, "");
  ASSERT_TRUE(s.writeErrors.empty()) << s.writeErrors.front();
  EXPECT_NE(ScreenRow(s.pictures.at("deleted"), 3).find("Board 0 (1 in all)"), std::string::npos);
  const std::string source =
      "ammo 5\nhealth 100\nkeys blue\nlegend @ player white-on-blue\n"
      "board 0 \"Title screen\"\nshots 255\nexits east 1\ntile 30,13 player white-on-blue\nstat 30,13 cycle 1\n"
      "board 1 \"hall\"\nshots 255\ntile 30,13 player white-on-blue\nstat 30,13 cycle 1\n";
  EXPECT_EQ(worldtools::DumpWorldFile(ReadFileBytes(path)), worldtools::DumpWorldFile(worldtools::CompileWorldSource(source)));
}

// F2 lists the checker's findings; Enter on one opens the object's program with the
// cursor on the word the finding is about, where the author mends it, and the bottom row
// gives that finding's message, also where its line has an error elsewhere.
TEST(EditorSession, TheCheckerListLeadsToTheWord) {
  ScratchFolder folder;
  WorldRecord world = NewWorld();
  Plot(world.Boards[0], 4, 1, Brush{Object, 0x0F, 'o'});
  StatRecord& stat = world.Boards[0].Stats.back();
  const std::string door = "\r#put e yellow door #cycle 0";  // a warning at column 15, an error at 27
  stat.Program = "@guard\r#put n bleu key" + door;
  stat.Length = static_cast<int16_t>(stat.Program.size());
  const std::string path = folder.Write("checked.zzt", DocumentBytes(world));
  const std::string script = "wait 50\ntap F2\nwait 20\nscreen list\n"
                             "tap Enter\nwait 400\nscreen program\n"
                             "tap Delete\ntap Delete\ntap Delete\ntap Delete\n" +  // "bleu" at the cursor
                             Type("blue") + "wait 400\nscreen mended\ntap Escape\n"
                             "tap F2\nwait 20\ntap Enter\nwait 400\nscreen door\ntap Escape\n" +
                             Ctrl("S") + "wait 50\n";
  const EditSession s = RunEditorScript(path, script);
  ASSERT_EQ(s.end.error, "");
  ASSERT_TRUE(s.writeErrors.empty()) << s.writeErrors.front();
  const Surface& list = s.pictures.at("list");
  std::string rows;
  for (int r = 3; r <= 22; ++r) rows += ScreenRow(list, r) + "\n";
  EXPECT_NE(rows.find("error   board 0 (Title screen), stat at 4,1, program line 2, column 8: #put"),
            std::string::npos)
      << rows;
  const Surface& program = s.pictures.at("program");
  EXPECT_NE(ScreenRow(program, 1).find("Program of the object at 4,1"), std::string::npos);
  EXPECT_NE(ScreenRow(program, 25).find("error: #put needs [colour] element"), std::string::npos) << ScreenRow(program, 25);
  EXPECT_EQ(ScreenRow(s.pictures.at("mended"), 3).substr(0, 17), "  #put n blue key") << ScreenRow(s.pictures.at("mended"), 3);
  EXPECT_NE(ScreenRow(s.pictures.at("mended"), 1).find("1 errors, 1 warnings"), std::string::npos)
      << ScreenRow(s.pictures.at("mended"), 1);
  EXPECT_NE(ScreenRow(s.pictures.at("door"), 25).find("warning: #put makes a door"), std::string::npos)
      << ScreenRow(s.pictures.at("door"), 25);
  stat.Program = "@guard\r#put n blue key" + door;
  EXPECT_EQ(ReadFileBytes(path), DocumentBytes(world));
}

// The wheel scrolls the board list, the help and a program 3 lines a notch, the entry
// chosen (or the program's cursor) following only when it would leave the screen; over
// the sidebar beside the board list it does nothing.
TEST(EditorSession, TheWheelScrollsTheBoardListTheHelpAndAProgram) {
  ScratchFolder folder;
  WorldRecord world = NewWorld();
  while (world.Boards.size() < 40) world.Boards.push_back(NewBoard("b"));
  std::string program = "@a name longer than the lines below";
  for (int line = 2; line <= 40; ++line) program += "\rline " + std::to_string(line);
  Plot(world.Boards[0], 29, 13, Brush{Object, 0x0F, 'o'});
  world.Boards[0].Stats.back().Program = program;
  world.Boards[0].Stats.back().Length = static_cast<int16_t>(program.size());
  const std::string path = folder.Write("long.zzt", DocumentBytes(world));
  const std::string script =
      "wait 50\n"
      "tap Left\ntap Enter\ntap Down\ntap Down\ntap Down\ntap Down\ntap Down\ntap Down\ntap Enter\nwait 20\n"
      "tap End\nwheel 40 10 -2\ntap X\n"  // the program's cursor pushed onto line 7, at its end
      "wheel 40 10 1\ntap Y\n"             // line 7 stays on show
      "tap PageDown\ntap PageDown\nwheel 40 10 1\ntap Z\n"  // from line 40 up onto line 37
      "tap Escape\ntap Escape\n"
      "tap B\nwheel 30 10 -2\nwheel 70 10 -5\ntap Enter\nwait 20\nscreen six\n"  // pushed down to board 6
      "tap B\nwheel 30 10 -7\nwheel 30 10 1\ntap Enter\nwait 20\nscreen end\n"   // to the end; 21 stays on show
      "tap B\nwheel 30 10 8\ntap Enter\nwait 20\nscreen back\n"                    // the top: 18, the last on show
      "tap F1\nwheel 40 10 -1\nwait 20\nscreen help\ntap Escape\n" +
      Ctrl("S") + "wait 50\n";
  const EditSession s = RunEditorScript(path, script);
  ASSERT_EQ(s.end.error, "");
  ASSERT_TRUE(s.writeErrors.empty()) << s.writeErrors.front();
  for (const auto& [name, board] : {std::pair{"six", "Board 6 "}, {"end", "Board 21 "}, {"back", "Board 18 "}})
    EXPECT_NE(ScreenRow(s.pictures.at(name), 3).find(board), std::string::npos) << name << ": " << ScreenRow(s.pictures.at(name), 3);
  EXPECT_EQ(ScreenRow(s.pictures.at("help"), 2).substr(2, 6), "Right ") << ScreenRow(s.pictures.at("help"), 2);
  Document saved;
  std::string error;
  ASSERT_TRUE(OpenDocument(path, saved, error)) << error;
  std::string expected = "@a name longer than the lines below";
  for (int line = 2; line <= 40; ++line)
    expected += "\rline " + std::to_string(line) + (line == 7 ? "xy" : line == 37 ? "z" : "");
  EXPECT_EQ(saved.world.Boards[0].Stats.back().Program, expected);
}

// F5 plays the world in the engine from the cursor; Escape comes back to the same place
// with the same history, and what the game did is not in the world saved.
TEST(EditorSession, PlayTestStartsAtTheCursorAndComesBackUnchanged) {
  ScratchFolder folder;
  const std::string path = NewWorldFile(folder, "play.zzt");
  const std::string script = "wait 50\ntap E\nclick 5 16\n"  // ammo
                             "tap Right\ntap Right\ntap Space\ntap Right\n"
                             "tap F5\nwait 300\nscreen playing\n"
                             "tap Left\nwait 400\nscreen walked\n"  // the player takes the ammo
                             "tap Escape\nwait 100\nscreen back\n" +
                             Ctrl("Z") + Ctrl("Y") + Ctrl("S") + "wait 50\n";
  const EditSession s = RunEditorScript(path, script);
  ASSERT_EQ(s.end.error, "");
  ASSERT_TRUE(s.writeErrors.empty()) << s.writeErrors.front();
  const std::string playing = ScreenRow(s.pictures.at("playing"), 13);
  EXPECT_EQ(playing.substr(31, 2), "\x84\x02") << playing;  // the ammo, then the player on the cursor's cell
  EXPECT_NE(ScreenRow(s.pictures.at("playing"), 7).find("Health"), std::string::npos);
  EXPECT_NE(ScreenRow(s.pictures.at("walked"), 8).find("Ammo: 5"), std::string::npos)
      << ScreenRow(s.pictures.at("walked"), 8);
  EXPECT_NE(ScreenRow(s.pictures.at("back"), 8).find("Cursor 33,13"), std::string::npos)
      << ScreenRow(s.pictures.at("back"), 8);
  WorldRecord expected = NewWorld();
  expected.Boards[0].At(32, 13) = Tile{Ammo, 0x0E};
  EXPECT_EQ(ReadFileBytes(path), DocumentBytes(expected));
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
  // A board file: the demo's second board, without the world's header.
  const std::vector<uint8_t> demo = ReadFileBytes(paths[0]);
  WorldRecord world;
  std::string why;
  ASSERT_TRUE(worldtools::ReadWorldFile(demo, world, why));
  world.Boards = {world.Boards[1]};
  std::vector<uint8_t> board = DocumentBytes(world);
  board.erase(board.begin(), board.begin() + 512);
  paths.push_back(folder.Write("room.brd", board));
  for (const std::string& path : paths) {
    const std::vector<uint8_t> before = ReadFileBytes(path);
    Document d;
    std::string error;
    ASSERT_TRUE(OpenDocument(path, d, error)) << error;
    EXPECT_EQ(SavedBytes(d), before) << path;
  }
}

}  // namespace
}  // namespace kelmo::editor
