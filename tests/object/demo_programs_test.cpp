// The object programs offered for the demo world, run in a world written in the text
// source format: a lever whose choice opens the gate's door, and a patrolling guard.
#include <gtest/gtest.h>

#include "input/input.h"
#include "object/object.h"
#include "object/object_board.h"
#include "support/world_testing.h"

namespace kelmo {
namespace {

constexpr const char* kWorld = R"(
health 100
legend # solid yellow
legend @ player white-on-blue
legend L object white
legend G object white
legend D door white-on-blue
board 0 "Demo"
+------------------------------------------------------------+
|##########
|#@L    #D
|#      ###
|#G
|##########
+------------------------------------------------------------+
stat @ cycle 1
stat L cycle 1 p1 '\\'
program
@lever
#end
:touch
A rusty lever sticks out of the wall.
!pull;Pull the lever
!leave;Leave it alone
#end
:pull
#char 47
#gate:open
#end
:leave
You leave the lever alone.
#end
end
stat G cycle 1 p1 2
program
@gate
:patrol
/e/e/e
/w/w/w
#patrol
:open
The gate grinds open!
#change door empty
#patrol
:touch
Halt! Pull the lever to pass.
#patrol
end
)";

class DemoProgramsTest : public ObjectBoardTest {
 protected:
  void SetUp() override {
    ObjectBoardTest::SetUp();
    ASSERT_EQ(worldtools::LoadWorldSource(kWorld), 0);
    gWorld.CurrentBoard = 1;
  }
};

TEST_F(DemoProgramsTest, TheLeverOpensTheDoorThroughTheGate) {
  ASSERT_EQ(TileAt(9, 2).Element, Door);
  Script("wait 200\ndown Down\nwait 50\nup Down\nwait 50\ndown Enter\nwait 100000");
  gInput.KeyState[KeyRight] = 128;  // the player walks into the lever
  Tick();
  EXPECT_EQ(StatIn(1).P1, '\\');
  Tick(2);  // the chosen option runs: the lever turns, then calls the gate
  EXPECT_EQ(StatIn(1).P1, 47);
  Tick();
  EXPECT_EQ(Flash(), "The gate grinds open!");
  EXPECT_EQ(TileAt(9, 2).Element, Empty);
}

TEST_F(DemoProgramsTest, TheGuardPatrolsItsRow) {
  Tick(3);
  EXPECT_EQ(StatIn(2).X, 5);
  Tick(3);
  EXPECT_EQ(StatIn(2).X, 2);
}

}  // namespace
}  // namespace kelmo
