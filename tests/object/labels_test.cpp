#include <gtest/gtest.h>

#include <map>

#include "input/input.h"
#include "object/object.h"
#include "object/object_board.h"

namespace kelmo {
namespace {

class LabelsTest : public ObjectBoardTest {
 protected:
  // A sender in slot 1 and four receivers that do not run (cycle 0), each with :go.
  void SetUp() override {
    ObjectBoardTest::SetUp();
    AddObject(5, 5, "");  // the sender, programmed by each test
    receivers_ = {
        {"door", AddObject(7, 5, "@door\n:go\n", 0)},   {"Door", AddObject(9, 5, "@Door\n:go\n", 0)},
        {"door2", AddObject(11, 5, "@door2\n:go\n", 0)}, {"spaced", AddObject(13, 5, "@ door\n:go\n", 0)},
        {"locked", AddObject(15, 5, "@door\n:go\n", 0)},  {"no label", AddObject(17, 5, "@door\n:stop\n", 0)},
    };
    StatIn(receivers_["locked"]).P2 = 1;
    Hold(KeyEscape);  // should a test gather two lines, its window closes at once
  }

  void Program(std::string_view program) {
    gWorld.ProgramTexts.push_back(kelmo::Program(program));
    Stat& sender = StatIn(1);
    sender.ProgramIndex = static_cast<int16_t>(gWorld.ProgramTexts.size() - 1);
    sender.ProgramLength = static_cast<int16_t>(program.size());
    sender.ProgramPos = 1;
  }

  // The receivers moved to their :go (position 7 or 8 by the length of their name line).
  std::string Reached() {
    std::string names;
    for (const auto& [name, slot] : receivers_) {
      if (StatIn(slot).ProgramPos != 1) names += name + ",";
    }
    return names;
  }

  std::map<std::string, int16_t> receivers_;
};

TEST_F(LabelsTest, SendsReachTheObjectsTheTargetNames) {
  struct Case {
    std::string program;
    const char* reached;
    const char* flash;  // what the sender shows: it receives the label like any other object
  };
  // The sender's own :go comes before its send line: the line "#target:go" ends in ":go"
  // as well, and the first such line is where a label lands.
  auto sender = [](const char* target) {
    return "#send\n:go\nMe too\n#end\n:send\n#" + std::string(target) + ":go\nNot me\n";
  };
  const Case cases[] = {
      {sender("all"), "Door,door,door2,spaced,", "Me too"},
      {sender("ALL"), "Door,door,door2,spaced,", "Me too"},
      {sender("All"), "Door,door,door2,spaced,", "Me too"},
      {sender("others"), "Door,door,door2,spaced,", "Not me"},
      {sender("door"), "Door,door,", "Not me"},
      {sender("DOOR"), "Door,door,", "Not me"},
      {sender("nobody"), "", "Not me"},
      {"@door\n" + sender("door"), "Door,door,", "Me too"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    TearDown();
    SetUp();
    Program(c.program);
    Tick();
    EXPECT_EQ(Reached(), c.reached);
    EXPECT_EQ(Flash(), c.flash);
  }
}

TEST_F(LabelsTest, SendLabelFindsTheFirstLineEndingInTheLabel) {
  Program("#others:touch\nHello\n#end\n:touch\nLater\n");
  EXPECT_EQ(SendLabel(kBoard, 1, "TOUCH"), 8);  // the :touch of the message line
  EXPECT_EQ(StatIn(1).ProgramPos, 8);
  Tick();
  EXPECT_EQ(Flash(), "Hello");

  Program(":go \n:stop\n");
  EXPECT_EQ(SendLabel(kBoard, 1, "go"), 0);  // a trailing blank is part of the label line
  EXPECT_EQ(StatIn(1).ProgramPos, 1);
}

TEST_F(LabelsTest, TheFirstColonFollowedByTheLabelAndACrWinsWhereverItStands) {
  struct Case {
    const char* text;
    const char* label;
    int16_t at;  // 0: none
  };
  const Case cases[] = {
      {"::::go\n:go\n", "go", 4},          // the last colon of a run is one
      {"::::go\n:go\n", ":go", 3},         // and a label may hold colons
      {"::::go\n:go\n", ":::go", 1},
      {"#a:Go\n:gO\n", "GO", 3},           // the send's own line, case ignored
      {":gp\n:gq\n:GO\n:go\n", "go", 9},  // among labels of one length, the earliest
      {":b\n:a\n:a\n", "a", 4},
      {":go \n:go\n:go", "go", 6},         // a blank is part of a label, an unclosed line holds none
      {":x\n:\n", "", 4},                  // a colon just before a CR is the empty label
      {":gone\n:go\n", "gon", 0},
      {"x:go\n", "go", 2},                  // not only at the start of a line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.label);
    Program(c.text);
    EXPECT_EQ(SendLabel(kBoard, 1, c.label), c.at);
    StatIn(1).ProgramPos = 1;
    SendToObjects(kBoard, "all", c.label, 0);
    EXPECT_EQ(StatIn(1).ProgramPos, c.at != 0 ? c.at : 1);
  }
}

TEST_F(LabelsTest, ATextChangedInPlaceIsSearchedAsItNowIs) {
  // Searched, then rewritten under the same index (as a newly loaded world does).
  Program(":go\n:stop\n");
  EXPECT_EQ(SendLabel(kBoard, 1, "stop"), 5);
  gWorld.ProgramTexts[StatIn(1).ProgramIndex] = kelmo::Program(":stop\n:go\n");
  EXPECT_EQ(SendLabel(kBoard, 1, "stop"), 1);
  EXPECT_EQ(SendLabel(kBoard, 1, "STOP"), 1);
  EXPECT_EQ(SendLabel(kBoard, 1, "go"), 7);
  StatIn(1).ProgramPos = 1;
  gWorld.ProgramTexts[StatIn(1).ProgramIndex] = kelmo::Program(":go\n:halt\n");
  SendToObjects(kBoard, "all", "stop", 0);
  EXPECT_EQ(StatIn(1).ProgramPos, 1);
  SendToObjects(kBoard, "all", "halt", 0);
  EXPECT_EQ(StatIn(1).ProgramPos, 5);
}

TEST_F(LabelsTest, SendsOfOneLabelInLaterTurnsSeeATextChangedBetweenThem) {
  Program("#all:go\n#all:go\n#end\n");
  const int16_t door = receivers_["door"];
  Tick();
  EXPECT_EQ(StatIn(door).ProgramPos, 7);
  const std::string moved = kelmo::Program("@door\n:x\n:go\n");
  gWorld.ProgramTexts[StatIn(door).ProgramIndex] = moved;
  StatIn(door).ProgramLength = static_cast<int16_t>(moved.size());
  StatIn(door).ProgramPos = 1;
  StatIn(1).ProgramPos = 1;
  Tick();
  EXPECT_EQ(StatIn(door).ProgramPos, 10);
}

TEST_F(LabelsTest, ObjectsBoundToOneTextFindTheLabelWithinTheirOwnLength) {
  // Three objects share one text; their program lengths end before, just at and after
  // the first :go line. Twice in a row, so a second send finds the same.
  const std::string shared = kelmo::Program("@bound\n:stay\n:go\nGone\n");  // :go at 14, its CR at 17
  gWorld.ProgramTexts.push_back(shared);
  const auto index = static_cast<int16_t>(gWorld.ProgramTexts.size() - 1);
  const int16_t lengths[] = {16, 17, 21};
  int16_t slots[3];
  for (int i = 0; i < 3; ++i) {
    slots[i] = AddObject(static_cast<int16_t>(20 + 2 * i), 8, "", 0);
    StatIn(slots[i]).ProgramIndex = index;
    StatIn(slots[i]).ProgramLength = lengths[i];
    StatIn(slots[i]).ProgramPos = 1;
  }
  for (int send = 0; send < 2; ++send) {
    SendToObjects(kBoard, "bound", "go", 1);
    EXPECT_EQ(StatIn(slots[0]).ProgramPos, 1);
    EXPECT_EQ(StatIn(slots[1]).ProgramPos, 14);
    EXPECT_EQ(StatIn(slots[2]).ProgramPos, 14);
  }
  SendToObjects(kBoard, "bound", "stay", 1);
  for (const int16_t slot : slots) EXPECT_EQ(StatIn(slot).ProgramPos, 8);
}

TEST_F(LabelsTest, AHaltedObjectRunsAgainFromTheLabel) {
  Program("#end\n:wake\nAwake\n");
  Tick();
  EXPECT_EQ(StatIn(1).ProgramPos, 0);
  SendToObjects(kBoard, "all", "wake", 2);
  EXPECT_EQ(StatIn(1).ProgramPos, 6);
  Tick();
  EXPECT_EQ(Flash(), "Awake");
}

TEST_F(LabelsTest, LockedObjectsStillJumpToTheirOwnLabels) {
  Program("#lock\n#go\nNo\n:go\nYes\n");
  Tick();
  EXPECT_EQ(Flash(), "Yes");
  EXPECT_EQ(FindReceiver("all", kBoard, 1, 0), receivers_["door"]);  // the sender is locked now
}

TEST_F(LabelsTest, DeadOrReplacedObjectsReceiveNothing) {
  StatIn(receivers_["door"]).Active = false;
  TileAt(9, 5) = Tile{Gem, 0};  // where "Door" stood
  SendToObjects(kBoard, "door", "go", 1);
  EXPECT_EQ(Reached(), "");
  EXPECT_EQ(FindReceiver("door", kBoard, 0, 1), receivers_["no label"]);
  StatIn(receivers_["no label"]).X = 300;  // a damaged record names no square
  EXPECT_EQ(FindReceiver("door", kBoard, 0, 1), 0);
}

TEST_F(LabelsTest, ASendOnAnUnclosedLastLineTakesTheLabelToTheEnd) {
  Program("#others:go");
  Tick();
  EXPECT_EQ(Reached(), "Door,door,door2,spaced,");
  EXPECT_EQ(StatIn(1).ProgramPos, 0);  // nothing follows the line

  TearDown();
  SetUp();
  Program("#send\n:go\nMe too\n#end\n:send\n#all:go");
  Tick();
  EXPECT_EQ(Flash(), "Me too");  // the sender received it and went on at its label
}

}  // namespace
}  // namespace kelmo
