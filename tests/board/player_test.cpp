#include <limits>

#include "input/input.h"
#include "sim_fixture.h"

namespace kelmo::test {
namespace {

using PlayerTest = SimTest;

constexpr int kEastX = kPlayerX + 1;

const Stat& ThePlayer() { return BoardAt(1).Stats[0]; }

// Holds Right for one tick with `element` east of the player.
void WalkInto(uint8_t element, uint8_t colour) {
  Put(1, ThePlayer().X + 1, ThePlayer().Y, element, colour);
  Hold({KeyRight});
  GameTick(0);
}

TEST_F(PlayerTest, StepsOntoWhatItMayEnter) {
  struct Case {
    const char* name;
    uint8_t element, colour;
    bool moves;
    Tile under;     // the player's new under tile when it moves
    Tile leftover;  // what the target cell holds when it stays
  };
  const Case cases[] = {
      {"empty keeps its colour", Empty, 0x42, true, {Empty, 0x42}, {}},
      {"forest is cleared", Forest, 0x20, true, {Empty, 15}, {}},
      {"fake wall stays under", Fake, 0x0E, true, {Fake, 0x0E}, {}},
      {"scroll blocks", Scroll, 15, false, {}, {Scroll, 15}},
      {"passage blocks", Passage, 0x1F, false, {}, {Passage, 0x1F}},
      {"water blocks", Water, 0x9F, false, {}, {Water, 0x9F}},
      {"breakable blocks", Breakable, 0x0B, false, {}, {Breakable, 0x0B}},
      {"energizer blocks", Energizer, 0x05, false, {}, {Energizer, 0x05}},
      {"lion blocks", Lion, 0x0C, false, {}, {Lion, 0x0C}},
      {"unknown code blocks", 60, 0x07, false, {}, {60, 0x07}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeTestWorld(1);
    BoardAt(1).Stats[0].UnderColour = 0x33;
    WalkInto(c.element, c.colour);
    if (c.moves) {
      EXPECT_EQ(ThePlayer().X, kEastX);
      EXPECT_EQ(TileAt(1, kEastX, kPlayerY), (Tile{Player, 31}));
      EXPECT_EQ(TileAt(1, kPlayerX, kPlayerY), (Tile{Empty, 0x33}));
      EXPECT_EQ(ThePlayer().UnderElement, c.under.Element);
      EXPECT_EQ(ThePlayer().UnderColour, c.under.Colour);
    } else {
      EXPECT_EQ(ThePlayer().X, kPlayerX);
      EXPECT_EQ(TileAt(1, kEastX, kPlayerY), c.leftover);
    }
  }
}

TEST_F(PlayerTest, FakeWallComesBackWhenLeft) {
  WalkInto(Fake, 0x0E);
  Put(1, kEastX + 1, kPlayerY, Empty, 0);
  GameTick(0);
  EXPECT_EQ(TileAt(1, kEastX, kPlayerY), (Tile{Fake, 0x0E}));
  EXPECT_EQ(ThePlayer().X, kEastX + 1);
}

TEST_F(PlayerTest, PickUpsGrowTheirCounters) {
  gWorld.Health = 100;
  WalkInto(Ammo, 0x03);
  EXPECT_EQ(gWorld.Ammo, 5);
  EXPECT_EQ(ThePlayer().UnderColour, 15);
  WalkInto(Gem, 0x0D);
  WalkInto(Gem, 0x0D);
  EXPECT_EQ(gWorld.Gems, 2);
  EXPECT_EQ(gWorld.Score, 20);
  EXPECT_EQ(gWorld.Health, 102);
  EXPECT_EQ(ThePlayer().X, kPlayerX + 3);
}

TEST_F(PlayerTest, EveryTorchShowsTheTorchMessage) {
  for (int i = 1; i <= 2; ++i) {
    BoardAt(1).Info.MessageLength = 0;
    WalkInto(Torch, 0x06);
    EXPECT_EQ(gWorld.Torches, i);
    const BoardInfo& info = BoardAt(1).Info;
    EXPECT_EQ(info.MessageLength, 46);
    const std::string text(info.MessageText.begin(), info.MessageText.begin() + 46);
    EXPECT_EQ(text, " Torch - Used for lighting in the underground ");
  }
}

TEST_F(PlayerTest, CountersStopAt32767) {
  gWorld.Ammo = 32765;
  gWorld.Gems = 32767;
  gWorld.Score = 32760;
  gWorld.Health = -3;
  WalkInto(Ammo, 0x03);
  WalkInto(Gem, 0x0D);
  EXPECT_EQ(gWorld.Ammo, 32767);
  EXPECT_EQ(gWorld.Gems, 32767);
  EXPECT_EQ(gWorld.Score, 32767);
  EXPECT_EQ(gWorld.Health, -2);
}

TEST_F(PlayerTest, KeysAndDoors) {
  // Green key (colour 0x0A: 10 and 7 = 2) taken, then a second green key refused.
  WalkInto(Key, 0x0A);
  EXPECT_TRUE(gWorld.Keys[2]);
  EXPECT_EQ(ThePlayer().X, kEastX);
  Put(1, kEastX + 1, kPlayerY, Key, 0x02);
  GameTick(0);
  EXPECT_EQ(ThePlayer().X, kEastX);
  EXPECT_EQ(TileAt(1, kEastX + 1, kPlayerY).Element, Key);

  // A red door (background 4) without its key stays shut; a green one opens and uses the key.
  MakeTestWorld(1);
  gWorld.Keys[2] = true;
  WalkInto(Door, 0x4F);
  EXPECT_EQ(ThePlayer().X, kPlayerX);
  WalkInto(Door, 0x2F);
  EXPECT_EQ(ThePlayer().X, kEastX);
  EXPECT_FALSE(gWorld.Keys[2]);
  EXPECT_EQ(ThePlayer().UnderColour, 15);

  // Black keys and doors on black name no key: both block.
  MakeTestWorld(1);
  WalkInto(Key, 0x08);
  WalkInto(Door, 0x0F);
  EXPECT_EQ(ThePlayer().X, kPlayerX);
  for (int k = 0; k < 8; ++k) EXPECT_FALSE(gWorld.Keys[k]);
}

TEST_F(PlayerTest, PushesBouldersAndSliders) {
  // Row of two boulders with room beyond: pushed, the player steps in onto the boulder's colour.
  Put(1, kEastX, kPlayerY, Boulder, 0x07);
  Put(1, kEastX + 1, kPlayerY, Boulder, 0x06);
  Hold({KeyRight});
  GameTick(0);
  EXPECT_EQ(ThePlayer().X, kEastX);
  EXPECT_EQ(ThePlayer().UnderColour, 0x07);
  EXPECT_EQ(TileAt(1, kEastX + 2, kPlayerY), (Tile{Boulder, 0x06}));

  // Blocked rows: nothing moves.
  struct Case {
    uint8_t first, second;
    uint8_t key;
  };
  const Case blocked[] = {{Boulder, Normal, KeyRight}, {SliderNS, Empty, KeyRight},
                          {SliderEW, Empty, KeyDown}, {Boulder, Object, KeyRight}};
  for (const Case& c : blocked) {
    MakeTestWorld(1);
    const int dx = c.key == KeyRight ? 1 : 0;
    const int dy = 1 - dx;
    Put(1, kPlayerX + dx, kPlayerY + dy, c.first);
    Put(1, kPlayerX + 2 * dx, kPlayerY + 2 * dy, c.second);
    Hold({c.key});
    GameTick(0);
    EXPECT_EQ(ThePlayer().X, kPlayerX);
    EXPECT_EQ(ThePlayer().Y, kPlayerY);
    EXPECT_EQ(TileAt(1, kPlayerX + dx, kPlayerY + dy).Element, c.first);
  }
  // Sliders along their axis.
  MakeTestWorld(1);
  Put(1, kPlayerX, kPlayerY + 1, SliderNS, 0x0B);
  Hold({KeyDown});
  GameTick(0);
  EXPECT_EQ(ThePlayer().Y, kPlayerY + 1);
  EXPECT_EQ(TileAt(1, kPlayerX, kPlayerY + 2).Element, SliderNS);
}

TEST_F(PlayerTest, LightsAndPushesBombs) {
  // A bomb tile without a stat does nothing.
  WalkInto(Bomb, 0x0E);
  EXPECT_EQ(ThePlayer().X, kPlayerX);
  // An unlit bomb is lit; the player stays.
  Stat& bomb = PutStat(1, 3, kEastX, kPlayerY, Bomb, 0x0E);
  bomb.Cycle = 6;
  Hold({KeyRight});
  GameTick(0);
  EXPECT_EQ(bomb.P1, 9);
  EXPECT_EQ(ThePlayer().X, kPlayerX);
  // Lit: pushed one cell, the player steps in; it keeps counting where it went.
  GameTick(0);
  EXPECT_EQ(bomb.X, kEastX + 1);
  EXPECT_EQ(ThePlayer().X, kEastX);
  EXPECT_EQ(ThePlayer().UnderColour, 0x0E);
  // Lit and against a wall: nothing moves.
  Put(1, kEastX + 2, kPlayerY, Normal);
  Hold({});
  Ticks(4);  // the bomb's sixth tick since lighting: 9 -> 8
  EXPECT_EQ(bomb.P1, 8);
  Hold({KeyRight});
  GameTick(0);
  EXPECT_EQ(bomb.X, kEastX + 1);
  EXPECT_EQ(ThePlayer().X, kEastX);
}

TEST_F(PlayerTest, ShotsNeedAmmoAndAnEmptyCell) {
  Hold({KeyLeftShift, KeyRight});
  GameTick(0);  // no ammo: nothing at all
  EXPECT_EQ(TileAt(1, kEastX, kPlayerY).Element, Empty);

  gWorld.Ammo = 3;
  Put(1, kEastX, kPlayerY, Normal);
  GameTick(0);  // towards a wall: no bullet, no ammo spent
  EXPECT_EQ(gWorld.Ammo, 3);
  EXPECT_EQ(TileAt(1, kEastX, kPlayerY).Element, Normal);

  Put(1, kEastX, kPlayerY, Empty, 0x50);
  GameTick(0);
  EXPECT_EQ(gWorld.Ammo, 2);
  EXPECT_EQ(ThePlayer().X, kPlayerX);
  const Stat& bullet = BoardAt(1).Stats[1];
  EXPECT_TRUE(bullet.Active);
  EXPECT_EQ(bullet.StepX, 1);
  EXPECT_EQ(bullet.Cycle, 1);
  EXPECT_EQ(bullet.P1, 0);
  // Created above the player's slot, it already flew one cell in the same tick.
  EXPECT_EQ(bullet.X, kEastX + 1);
  EXPECT_EQ(TileAt(1, kEastX + 1, kPlayerY), (Tile{Bullet, 15}));
  EXPECT_EQ(TileAt(1, kEastX, kPlayerY), (Tile{Empty, 0x50}));
}

TEST_F(PlayerTest, ShotWithNoFreeSlotBelow150IsNotFired) {
  Board& b = BoardAt(1);
  for (int slot = 1; slot < 150; ++slot) {
    b.Stats[slot].Active = true;
    b.Stats[slot].X = 1;
    b.Stats[slot].Y = 1;
  }
  EXPECT_EQ(FindFreeStat(1), 150);
  Stat& keep = PutStat(1, 150, 2, 2, Boulder);
  gWorld.Ammo = 4;
  Hold({KeyRightShift, KeyRight});
  GameTick(0);
  EXPECT_EQ(gWorld.Ammo, 4);
  EXPECT_EQ(TileAt(1, kEastX, kPlayerY).Element, Empty);
  EXPECT_EQ(keep.X, 2);
  b.Stats[77].Active = false;
  EXPECT_EQ(FindFreeStat(1), 77);
}

TEST_F(PlayerTest, ObjectsAreTouchedNotEntered) {
  Stat& object = PutStat(1, 4, kEastX, kPlayerY, Object, 0x0F);
  object.P2 = 1;  // locked
  Hold({KeyRight});
  GameTick(0);
  EXPECT_EQ(ThePlayer().X, kPlayerX);
  EXPECT_EQ(TileAt(1, kEastX, kPlayerY).Element, Object);
}

}  // namespace
}  // namespace kelmo::test
