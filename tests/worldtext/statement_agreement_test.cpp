// The checker reads programs statement by statement as the interpreter does: after every
// command the checker goes on from, the interpreter's own command goes on from the same
// position, for the demo world's programs and for programs whose words run across lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "object/object.h"
#include "object/object_board.h"
#include "support/world_testing.h"
#include "worldtext/check_context.h"

namespace kelmo {
namespace {

using namespace worldtools;

class StatementAgreement : public ObjectBoardTest {
 protected:
  // Checks every statement the checker reads in the programs of board b; returns how many.
  int ExpectAgreement(int16_t b, const std::string& name) {
    int commands = 0;
    CheckContext context("w.kwt");
    for (int16_t slot = 0; slot < kStatSlots; ++slot) {
      const Stat& stat = gWorld.Boards[b].Stats[slot];
      if (!stat.Active || gWorld.Boards[b].Tiles[stat.Y][stat.X].Element != Object) continue;
      const ProgramView program = ProgramOf(stat);
      int previousNext = 1;
      for (const StatementPlace& s : ReadStatementPlaces(context, b - 1, slot)) {
        // Each statement starts where the one before went on, or at the start of a line.
        EXPECT_TRUE(s.position == previousNext || program.At(s.position - 1) == CR) << name << " at " << s.position;
        previousNext = s.next;
        if (s.next == 0 || StatementAt(program, s.position) != StatementKind::Command) continue;
        const Stat saved = stat;
        gObject.CurrentObject = stat;
        int position = s.position + 1;
        ExecuteCommand(position, b, slot);
        EXPECT_EQ(position, s.next) << name << ": the command at " << s.position;
        gWorld.Boards[b].Stats[slot] = saved;
        ++commands;
      }
    }
    return commands;
  }
};

TEST_F(StatementAgreement, TheCheckerGoesOnWhereTheInterpreterDoes) {
  const char* const tricky[] = {
      "#lock #cycle 3\n/n/i#unlock\nhello\n",
      "#cycle\n5\nnext line\n",
      "#change blue\ngem empty\n#end\n",
      "#change red door empty #put n gem\n",
      "#put\nn gem\n#put cw e blue key#char 65\n",
      "#play abc\n#if x\n#lock#unlock\n",
      "/x#cycle 2\n/e\n",
      "#put rndp n\nyellow\ngem\n#cycle 1",
  };
  int commands = 0;
  for (const char* program : tricky) {
    const int16_t slot = AddObject(5, 5, program);
    commands += ExpectAgreement(kBoard, program);
    gWorld.Boards[kBoard].Stats[slot].Active = false;
    gWorld.Boards[kBoard].Tiles[5][5] = Tile{Empty, 0};
  }
  EXPECT_GE(commands, 10);

  const std::vector<uint8_t> demo = ReadFileBytes(KELMO_WORLDS_DIR "/demo.kwt");
  ASSERT_EQ(LoadWorldSource(std::string(demo.begin(), demo.end())), 0);
  commands = 0;
  for (int16_t b = 1; b <= gWorld.BoardCount; ++b) commands += ExpectAgreement(b, "demo board " + std::to_string(b - 1));
  EXPECT_GE(commands, 20);
}

}  // namespace
}  // namespace kelmo
