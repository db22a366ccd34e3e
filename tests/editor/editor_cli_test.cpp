// The editor as a program: a SIGKILL keeps the recovery file, which the next start on the
// same world offers.
#include <gtest/gtest.h>

#include <filesystem>

#include "editor/document.h"
#include "support/command_run.h"
#include "support/world_testing.h"

namespace kelmo::editor {
namespace {

using worldtools::ReadFileBytes;

TEST(EditorCommand, AKilledSessionLeavesARecoveryFileTheNextOneRestores) {
  worldtools::ScratchFolder folder;
  const std::string world = folder.Write("w.zzt", DocumentBytes(NewWorld()));
  const std::vector<uint8_t> before = ReadFileBytes(world);
  // The last wait is far longer than the test, so the editor is still running, with its edit
  // unsaved, when the kill comes.
  folder.Write("edit.txt", std::string("wait 50\ntap Right\ntap Space\nwait 1000000000\n"));
  // Y accepts the recovery offered at the start, then Ctrl+S writes it to the world.
  folder.Write("restore.txt", std::string("wait 50\ntap Y\ndown LControl\ntap S\nup LControl\nwait 50\n"));
  const std::string kelmo = std::string(KELMO_BUILD_DIR) + "/kelmo";
  // The loop looks for the recovery file up to 200 times, 0.05 s apart, so the kill normally
  // follows its writing instead of a guessed delay. The shell reports a child ended by signal 9 as
  // 128 + 9 = 137.
  const CommandOutcome killed = RunCommand(
      "cd '" + folder.path() + "' && { '" + kelmo + "' --edit w.zzt --headless --script edit.txt & pid=$!; "
      "for i in $(seq 200); do [ -f w.zzt.recovery ] && break; sleep 0.05; done; kill -KILL $pid; wait $pid; "
      "echo status $?; }");
  EXPECT_EQ(killed.output, "status 137\n");
  EXPECT_EQ(ReadFileBytes(world), before);
  ASSERT_TRUE(std::filesystem::exists(folder.path() + "/w.zzt.recovery"));

  const CommandOutcome restored =
      RunCommand("cd '" + folder.path() + "' && '" + kelmo + "' --edit w.zzt --headless --script restore.txt");
  EXPECT_EQ(restored.status, 0) << restored.output;
  WorldRecord expected = NewWorld();
  // The cursor starts at 30,13, so one tap of Right puts the Space's tile at 31,13.
  expected.Boards[0].At(31, 13) = Tile{Solid, 0x0E};
  EXPECT_EQ(ReadFileBytes(world), DocumentBytes(expected));
  EXPECT_FALSE(std::filesystem::exists(folder.path() + "/w.zzt.recovery"));  // the save took it away
}

}  // namespace
}  // namespace kelmo::editor
