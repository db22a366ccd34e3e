#include <string>

#include "input/input.h"
#include "sim_fixture.h"

namespace kelmo::test {
namespace {

// An object in `slot` east of (x, y) whose program holds a :touch and a :shot label.
Stat& ObjectWithLabels(int16_t slot, int x, int y, uint8_t lock) {
  gWorld.ProgramTexts = {std::string(), "@thing\r#end\r:touch\r#end\r:shot\r#end\r"};
  Stat& object = PutStat(1, slot, x, y, Object, 0x0F);
  object.Cycle = 0;  // it never runs: only the labels it received are seen
  object.P2 = lock;
  object.ProgramIndex = 1;
  object.ProgramLength = static_cast<int16_t>(gWorld.ProgramTexts[1].size());
  return object;
}

const int16_t kTouchPos = 13;  // the ':' of :touch, 1-based
const int16_t kShotPos = 25;

// The player walking into an object sends it to :touch (and stays), a bullet hitting it
// sends it to :shot (and is gone); a locked object receives neither.
TEST(ObjectLabels, TouchedAndShotObjectsGoToTheirLabelUnlessLocked) {
  for (const bool shot : {false, true}) {
    for (const uint8_t lock : {0, 1}) {
      SCOPED_TRACE(std::string(shot ? "shot" : "touched") + (lock ? ", locked" : ""));
      MakeTestWorld(1);
      Stat* bullet = nullptr;
      Stat& object = shot ? ObjectWithLabels(4, 11, 8, lock) : ObjectWithLabels(4, kPlayerX + 1, kPlayerY, lock);
      if (shot) {
        bullet = &PutStat(1, 5, 10, 8, Bullet, 15);
        bullet->StepX = 1;
        bullet->P1 = 1;  // any shooter
      } else {
        Hold({KeyRight});
      }
      GameTick(0);
      EXPECT_EQ(object.ProgramPos, lock ? 0 : shot ? kShotPos : kTouchPos);
      if (bullet) {
        EXPECT_FALSE(bullet->Active);
      }
      EXPECT_EQ(BoardAt(1).Stats[0].X, kPlayerX);
    }
  }
}

TEST(ObjectLabels, AnObjectStatInSlotZeroIsNeitherTouchedNorShot) {
  // Slot 0 holds an object's stat; the player's tile is stepped by a stat in slot 1.
  MakeTestWorld(1);
  Stat& object = ObjectWithLabels(0, kPlayerX + 1, kPlayerY, 0);
  PutStat(1, 1, kPlayerX, kPlayerY, Player, 31);
  Hold({KeyRight});
  GameTick(0);
  EXPECT_EQ(object.ProgramPos, 0);
  EXPECT_EQ(TileAt(1, kPlayerX + 1, kPlayerY).Element, Object);
  EXPECT_EQ(BoardAt(1).Stats[1].X, kPlayerX);

  // A bullet finds slot 0 there and erases the tile as if no stat stood on it.
  Hold({});
  Stat& bullet = PutStat(1, 5, kPlayerX + 1, kPlayerY - 1, Bullet, 15);
  bullet.StepY = 1;
  GameTick(0);
  EXPECT_FALSE(bullet.Active);
  EXPECT_EQ(object.ProgramPos, 0);
  EXPECT_EQ(TileAt(1, kPlayerX + 1, kPlayerY), (Tile{Empty, 15}));
}

}  // namespace
}  // namespace kelmo::test
