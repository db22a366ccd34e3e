// The world checker: each small source gives exactly the lines expected, a world file
// names boards and stats instead of lines, and the demo world checks clean.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "worldtext/world_check.h"
#include "worldtext/world_source.h"
#include "support/world_testing.h"

namespace kelmo {
namespace {

using namespace worldtools;
using Lines = std::vector<std::string>;

// Findings are kept in the order CheckWorld gives them, and the tests compare whole lists, so a
// change in order, wording or place fails just like a missing finding. The path opens each
// formatted line.
Lines Check(const std::string& path, const std::vector<uint8_t>& bytes) {
  Lines lines;
  for (const Finding& f : CheckWorld(path, bytes)) lines.push_back(FormatFinding(f));
  return lines;
}

Lines CheckSource(const std::string& source) { return Check("w.kwt", std::vector<uint8_t>(source.begin(), source.end())); }

// Every source starts with these two lines; a case's own lines are numbered from 3.
const std::string kLegend = "legend @ player white-on-blue\nlegend O object yellow\n";

struct Case {
  const char* name;
  std::string source;
  Lines expected;
};

TEST(WorldCheck, SourcesGiveTheExpectedLines) {
  const Case cases[] = {
      {"clean", R"(board 0
|@O
stat @
stat O
program
@guard
#end
:touch
Hello!
#cycle 3
#char 2
#change red door empty
#put cw n blue gem
#lock
#unlock
/n/i
'a comment
#end
end
)",
       {}},
      {"command arguments the object refuses", R"(board 0
|@O
stat @
stat O
program
#cycle 0
#cycle 255
#char 256
#char 65
#change blue gem red
#change gem
#change bogus empty
#put x gem
#put cw n bogus
#put opp s blue key
#nowhere
#there
:there
end
)",
       {"w.kwt:8:8: error: #cycle needs a number from 1 to 255; the object shows \"Error: #cycle needs argument\"",
        "w.kwt:10:7: error: #char needs a character code from 1 to 255; the object shows \"Error: #char needs argument\"",
        "w.kwt:12:21: error: #change needs [colour] element on its right; the object shows \"Bad righthand params in #change\"; "
        "the line ends first, and the object reads on into the next line; \"#change\" is no element: the elements are empty gem key door water solid normal breakable fake invisible",
        "w.kwt:13:12: error: #change needs [colour] element on its right; the object shows \"Bad righthand params in #change\"; "
        "the line ends first, and the object reads on into the next line; \"#change\" is no element or colour: the elements are empty gem key door water solid normal breakable fake invisible, the colours blue green cyan red purple yellow white",
        "w.kwt:14:9: error: #change needs [colour] element on its left; the object shows \"Bad lefthand params in #change\"; "
        "\"bogus\" is no element or colour: the elements are empty gem key door water solid normal breakable fake invisible, the colours blue green cyan red purple yellow white",
        "w.kwt:15:8: error: #put needs a direction (n e s w i, or cw ccw opp rndp rndne before one); the object shows "
        "\"Error in #PUT command: Bad direction\"",
        "w.kwt:16:9: error: #put needs [colour] element after its direction; the object shows \"Error in #PUT command: Bad tile\"; "
        "\"bogus\" is no element or colour: the elements are empty gem key door water solid normal breakable fake invisible, the colours blue green cyan red purple yellow white",
        "w.kwt:18:2: error: #nowhere is no command and no label of this program; the object shows \"Unrecognised command: "
        "#nowhere\"; the commands are end cycle char play if lock unlock change put die restart; its labels are there"}},
      {"commands after a lock on the same line", R"(board 0
|@O
stat @
stat O
program
#lock #cycle 0
end
)",
       {"w.kwt:8:14: error: #cycle needs a number from 1 to 255; the object shows \"Error: #cycle needs argument\""}},
      {"sends and labels", R"(board 0
|@OOO
stat @
stat 2,1
program
@sender
#end
:touch
#gate:open
#bell:ring
#ghost:ring
#all:nothing
#others:cheer
#bell:cheer
#end
:unused
#end
end
stat 3,1
program
@bell
:cheer
#end
:cheer
#end
end
stat 4,1
program
@gate
#end
:shot
#end
end
)",
       {"w.kwt:11:7: warning: no object named gate has the label :open; its labels are shot",
        "w.kwt:12:7: warning: no object named bell has the label :ring; its labels are cheer",
        "w.kwt:13:2: warning: no object on this board is named ghost; the names here are bell gate sender",
        "w.kwt:14:6: warning: no other object on this board has the label :nothing; theirs are cheer shot",
        "w.kwt:18:1: warning: nothing sends :unused to this object, and it is no built-in message (touch, shot)",
        "w.kwt:26:1: warning: label :cheer is never reached: an earlier :cheer takes its messages"}},
      {"lines no label reaches", R"(board 0
|@O
stat @
stat O
program
#end
'a comment after #end is harmless

never shown
nor this
:touch
Hello
#die
after the end
#touch
nor this
:shot
#restart
again
end
)",
       {"w.kwt:11:1: warning: this line is never run: it follows #end and no label leads to it",
        "w.kwt:16:1: warning: this line is never run: it follows #die and no label leads to it",
        "w.kwt:21:1: warning: this line is never run: it follows #restart and no label leads to it"}},
      {"texts the player cuts, and choices", R"(board 0
|@O
stat @
stat O
program
#end
:touch
A single line of fifty-six characters: flashed, then cut
#end
:shot
A window line of forty-four characters, cut.
!shot;An option of forty-one characters, cut...
$A title line of forty-four characters, cut..
A window line of forty-three characters: ok
!nowhere;Go nowhere
end
)",
       {"w.kwt:10:1: warning: the flash message cuts the last 1 character of this line",
        "w.kwt:13:1: warning: the message window cuts the last 1 character of this line",
        "w.kwt:14:1: warning: the message window cuts the last 1 character of this line",
        "w.kwt:15:1: warning: the message window cuts the last 1 character of this line",
        "w.kwt:17:2: warning: choosing this sends :nowhere, and this program has no such label; its labels are shot "
        "touch"}},
      {"doors, keys, exits and boards", R"(legend D door white-on-red
legend E door white-on-green
legend F door lightcyan-on-cyan
legend G door white-on-brown
keys yellow
startboard 1
board 0 "Title"
board 1 "Start"
exits east 2 north 9
|@DEFGO
stat @
stat O
program
#end
:touch
#change cyan door empty
end
board 2 "East"
legend k key green
|k
stat 0,5
board 3 "Lost"
)",
       {"w.kwt:11:1: error: the north exit names board 9, and the world has no such board",
        "w.kwt:12:3: warning: no red key anywhere in the world opens this red door",
        "w.kwt:20:1: warning: this board has no player tile: in play the game takes its first stat for the player (the one at 0,5); draw a player and give it "
        "the board's first stat line",
        "w.kwt:23:1: error: stat at 0,5 lies outside the 60 x 25 playing area",
        "w.kwt:24:1: warning: this board has no player tile: in play the game takes its first stat for the player, and it has none; draw a player and give it "
        "the board's first stat line",
        "w.kwt:24:1: warning: no exit leads to this board from the start board"}},
      {"a start board the world lacks", R"(startboard 3
board 0
|@
stat @
)",
       {"w.kwt:3:12: error: the start board 3 names no board of the world"}},
      {"a source that does not compile", R"(board 0
|Q
)",
       {"w.kwt:4:2: error: picture character 'Q' has no legend entry"}},
  };
  // Doors are settled over the whole world: the brown one by the yellow key carried from the
  // start, the green one by a key on board 2, the cyan one by a #change that removes it, so only
  // the red one is left. The title board gets no warning here for lacking a player or an exit to
  // it.
  for (const Case& c : cases) {
    EXPECT_EQ(CheckSource(kLegend + c.source), c.expected) << c.name;
  }
}

// A word #put, #change, a jump or a send names nothing by: the message lists the names
// that would do, from the engine's own tables and the board's programs.
TEST(WorldCheck, UnknownNamesListTheValidOnes) {
  // Shared by the expectations because each refusal repeats the whole list. An element added to
  // the checker's list has to be added here and in the lists spelled out in the test above.
  const std::string elements = "empty gem key door water solid normal breakable fake invisible";
  // The list follows what the word could have been: after a colour only an element can come, so
  // "bogus" behind red gets the elements alone, while "Lion" may be either and gets the colours
  // too. "#change red" and "#put n blue" end after 11 characters, so both are reported in column
  // 12, and the line each one reads into is still checked by itself. In the last case two objects
  // are called keeper, in different case: their labels are put together, lowered, sorted and named
  // once, as "lock open".
  const Case cases[] = {
      {"tiles", R"(board 0
|@O
stat @
stat O
program
#change red bogus empty
#change gem Lion
#change red
#put n blue
#put cw e green Boulder
#end
end
)",
       {"w.kwt:8:13: error: #change needs [colour] element on its left; the object shows \"Bad lefthand params in "
        "#change\"; \"bogus\" is no element: the elements are " + elements,
        "w.kwt:9:13: error: #change needs [colour] element on its right; the object shows \"Bad righthand params in "
        "#change\"; \"Lion\" is no element or colour: the elements are " + elements +
            ", the colours blue green cyan red purple yellow white",
        // A colour that ends the line: the player reads the element from the next line.
        "w.kwt:10:12: error: #change needs [colour] element on its left; the object shows \"Bad lefthand params in "
        "#change\"; the line ends first, and the object reads on into the next line; \"#put\" is no element: the "
        "elements are " + elements,
        "w.kwt:11:12: error: #put needs [colour] element after its direction; the object shows \"Error in #PUT command: "
        "Bad tile\"; the line ends first, and the object reads on into the next line; \"#put\" is no element: the "
        "elements are " + elements,
        "w.kwt:12:17: error: #put needs [colour] element after its direction; the object shows \"Error in #PUT command: "
        "Bad tile\"; \"Boulder\" is no element: the elements are " + elements}},
      {"jumps and sends with nothing to name", R"(board 0
|@OO
stat @
stat 2,1
program
#nowhere
#others:open
#ghost:open
#end
end
stat 3,1
program
#end
end
)",
       {"w.kwt:8:2: error: #nowhere is no command and no label of this program; the object shows \"Unrecognised "
        "command: #nowhere\"; the commands are end cycle char play if lock unlock change put die restart; this "
        "program has no labels",
        "w.kwt:9:9: warning: no other object on this board has the label :open; the others have no labels",
        "w.kwt:10:2: warning: no object on this board is named ghost; no object here has a name"}},
      {"labels and names as written, lowered, once each", R"(board 0
|@OOO
stat @
stat 2,1
program
@Sender
#end
:touch
#Keeper:Close
#others:close
:Later
!shut;Shut it
#end
end
stat 3,1
program
@Keeper
#end
:Open
#end
:OPEN
#end
end
stat 4,1
program
@keeper
#end
:Lock
#end
end
)",
       {"w.kwt:11:9: warning: no object named keeper has the label :close; its labels are lock open",
        "w.kwt:12:9: warning: no other object on this board has the label :close; theirs are lock open",
        "w.kwt:13:1: warning: nothing sends :later to this object, and it is no built-in message (touch, shot)",
        "w.kwt:14:2: warning: choosing this sends :shut, and this program has no such label; its labels are later "
        "touch",
        "w.kwt:21:1: warning: nothing sends :open to this object, and it is no built-in message (touch, shot)",
        "w.kwt:23:1: warning: label :open is never reached: an earlier :open takes its messages",
        "w.kwt:30:1: warning: nothing sends :lock to this object, and it is no built-in message (touch, shot)"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckSource(kLegend + c.source), c.expected) << c.name;
  }
}

// What the player skips or reads otherwise than it looks: each is a warning at the word,
// with a hint.
TEST(WorldCheck, WhatThePlayerSkipsOrMisreads) {
  const Case cases[] = {
      {"skipped commands, steps and ? lines", R"(board 0
|@O
stat @
stat O
program
#if blocked n #end
#PLAY cde
/x
/opp e
/n/seek
/i/e ok
?e
/
/#end
end
)",
       {"w.kwt:8:1: warning: #if is skipped whole: this player does nothing with the line",
        "w.kwt:9:1: warning: #PLAY is skipped whole: this player makes no sound",
        "w.kwt:10:1: warning: \"/x\" is no step: the object draws a stray '/' at the top left of the screen and shows "
        "\"x\" as text; a step is /n /e /s /w, or /i to idle",
        "w.kwt:11:1: warning: \"/opp\" is no step: the object draws a stray '/' at the top left of the screen and shows "
        "\"opp e\" as text; a step is /n /e /s /w, or /i to idle",
        "w.kwt:12:3: warning: \"/seek\" moves south one step and then shows \"eek\" as text; write /s",
        "w.kwt:13:3: warning: \"/e\" moves east one step and then shows \" ok\" as text; write /e",
        "w.kwt:14:1: warning: \"?e\" is shown as text: this player has no ? steps; write /e",
        "w.kwt:15:1: warning: \"/\" is no step: the object draws a stray '/' at the top left of the screen; a step is "
        "/n /e /s /w, or /i to idle",
        "w.kwt:16:1: warning: \"/#end\" is no step: the object draws a stray '/' at the top left of the screen and then "
        "runs \"#end\"; a step is /n /e /s /w, or /i to idle"}},
      {"a send whose own line ends in its label", R"(board 0
|@O
stat @
stat O
program
#all:ping
#end
:ping
#end
end
)",
       {"w.kwt:8:6: warning: no other object on this board has the label :ping, and this object takes it at the end of "
        "this very line, which ends in :ping: it goes on with the next line",
        "w.kwt:10:1: warning: label :ping is never reached: a message to :ping stops at the end of the earlier line "
        "\"#all:ping\", which ends in :ping too"}},
      {"players, standing stats and passages", R"(legend b bear brown
legend P passage white-on-blue
legend c centipedehead
board 0
|O@bP c
tile 7,1 player white-on-blue
stat O
stat @
stat b
stat P p3 1
stat c
board 1
)",
       {"w.kwt:7:7: warning: this centipedehead is drawn in colour 0x00, its ink the colour of its background: it "
        "cannot be seen",
        "w.kwt:7:8: warning: this player tile has no stat: it never moves; give it the board's first stat line",
        "w.kwt:10:1: warning: this player's stat is stat 1, not the board's first: the game takes the first stat for the "
        "player, so the board plays with two faces; put this stat line first",
        "w.kwt:11:1: warning: this bear stands still in this player: its stat neither moves nor acts",
        "w.kwt:12:1: warning: this passage stands still in this player: its stat neither moves nor acts, and it takes "
        "the player to no board",
        "w.kwt:13:1: warning: this centipedehead stands still in this player: its stat neither moves nor acts",
        "w.kwt:14:1: warning: this board has no player tile: in play the game takes its first stat for the player, and "
        "it has none; draw a player and give it the board's first stat line",
        "w.kwt:14:1: warning: no exit leads to this board from the start board (a passage names it, but passages take "
        "the player to no board in this player)"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckSource(kLegend + c.source), c.expected) << c.name;
  }
}

// Mistakes of the source itself: each is found where it is, the reading goes on past it,
// and a program block that lost its end is caught where it starts to swallow the board.
TEST(WorldCheck, EveryMistakeOfASourceAtItsPlace) {
  // The four mistakes of the first case are on lines of their own, so finding them all shows that
  // reading resumes after each. A lost end is noticed when a stat or board line turns up inside a
  // program, and that line is then taken as what it looks like. In the second case the program
  // after the stat line is therefore read as usual and its end fits; in the third the end belongs
  // to no block once board 1 has begun, and is reported as an unknown setting. The last character
  // is three bytes in UTF-8 but must be printed as one.
  const Case cases[] = {
      {"three mistakes", R"(board 0
|@Z
stat @ cycle x
shots 300
colour red
)",
       {"w.kwt:4:3: error: picture character 'Z' has no legend entry",
        "w.kwt:5:14: error: bad number for cycle: 'x'",
        "w.kwt:6:7: error: shots 300 is outside 0..255",
        "w.kwt:7:1: error: unknown board setting 'colour'; the settings are exits legend text tile stat program message "
        "shots dark reenter timelimit playerstart reserved size (and board)"}},
      {"a program without its end", R"(board 0
|@OO
stat @
stat 2,1
program
:touch
Hello
stat 3,1
program
#end
end
)",
       {"w.kwt:10:1: error: the program block of line 7 has no 'end' line before this stat line, which it would take "
        "as program text"}},
      {"a board line in a program", R"(board 0
|@O
stat @
stat O
program
#end
board 1
end
)",
       {"w.kwt:9:1: error: the program block of line 7 has no 'end' line before this line, which it would take as "
        "program text",
        "w.kwt:10:1: error: unknown board setting 'end'; the settings are exits legend text tile stat program message "
        "shots dark reenter timelimit playerstart reserved size (and board)"}},
      {"characters as typed", "board 0\n|@\u2554\n", {"w.kwt:4:3: error: picture character '\u2554' has no legend entry"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckSource(kLegend + c.source), c.expected) << c.name;
  }
  // Lines may end in CR LF or in a CR alone.
  const std::string source = kLegend + "board 0\n|@O\nstat @\nstat O cycle x\n";
  for (const char* end : {"\r\n", "\r"}) {
    std::string ended = source;
    // Steps two places past each replacement. For a lone CR this skips one character of the next
    // line, so the source must have no empty line.
    for (size_t at = ended.find('\n'); at != std::string::npos; at = ended.find('\n', at + 2)) ended.replace(at, 1, end);
    EXPECT_EQ(CheckSource(ended), Lines{"w.kwt:6:14: error: bad number for cycle: 'x'"}) << (end[1] ? "CR LF" : "CR");
  }
}

// Doors no key can open and tiles no one can see, placed in the picture or made by a program.
TEST(WorldCheck, DoorsOnBlackAndTilesDrawnInvisible) {
  const std::string hint = "a door opens with the key of its background colour (white-on-blue for the blue key)";
  // A door's key goes by its background, the high half of the colour byte, so a plain white door
  // on black has none that fits. 0x44 has the same colour in both halves; of the two such tiles
  // side by side only the first, in column 4, is reported. "#put n yellow door" still makes a door
  // on black, as does turning the yellow normal into a door, whereas "#put e blue breakable" and
  // "#change gem blue key" pass: blue ink is enough to be seen.
  const Case cases[] = {
      {"placed", R"(legend d door white
legend n normal 0x44
legend k key white
board 0
|@dnn
stat @
)",
       {"w.kwt:7:3: warning: this door is on a black background, which no key opens: " + hint,
        "w.kwt:7:4: warning: this normal is drawn in colour 0x44, its ink the colour of its background: it cannot be "
        "seen"}},
      {"made by programs", R"(legend w normal yellow
board 0
|@Ow
stat @
stat O
program
#put n yellow door
#put s breakable
#put e blue breakable
#change normal door
#change yellow normal red door
#change gem blue key
#end
end
)",
       {"w.kwt:9:15: warning: #put makes a door on a black background, which no key opens: " + hint +
            ", and the colour words of #put and #change set only the ink",
        "w.kwt:10:8: warning: #put places this breakable in colour 0, black on black: it cannot be seen; name a "
        "colour before it",
        "w.kwt:12:16: warning: #change makes doors on a black background here, which no key opens: " + hint +
            ", and the colour words of #put and #change set only the ink",
        "w.kwt:13:27: warning: #change makes doors on a black background here, which no key opens: " + hint +
            ", and the colour words of #put and #change set only the ink"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckSource(kLegend + c.source), c.expected) << c.name;
  }
}

// Sends cost no turn: a second send in the same turn moves an object that takes both
// labels on before it has run from the first.
TEST(WorldCheck, TwoSendsInOneTurnToOneObject) {
  const std::string sender = kLegend + R"(board 0
|@OO
stat @
stat 2,1
program
:touch
#bell:ring
SENT
#end
end
stat 3,1
program
@bell
#end
:ring
#end
:cheer
#end
end
)";
  // Copies the source before replacing, so that every call starts with the marker still in it; the
  // four letters must occur nowhere earlier. A text of two lines pushes all later ones down by
  // one.
  auto with = [&](const std::string& between) {
    std::string source = sender;
    return CheckSource(source.replace(source.find("SENT"), 4, between));
  };
  EXPECT_EQ(with("#bell:cheer"), (Lines{"w.kwt:10:2: warning: this send reaches the object bell in the same turn as the "
                                        "send of :ring before it: it goes on from :cheer, and :ring is lost; let a turn "
                                        "pass between them (/i)"}));
  EXPECT_EQ(with("#lock\n#all:cheer"), (Lines{"w.kwt:11:2: warning: this send reaches the object bell in the same turn "
                                              "as the send of :ring before it: it goes on from :cheer, and :ring is lost; "
                                              "let a turn pass between them (/i)"}));
  // Idling one step ends the turn, and bell can run from :ring first: nothing to report.
  EXPECT_EQ(with("/i\n#bell:cheer"), Lines{});
  EXPECT_EQ(with("#bell:ring"),
            Lines{"w.kwt:19:1: warning: nothing sends :cheer to this object, and it is no built-in message (touch, shot)"});
}

// Both sources are well formed and go over a limit of the loader. The error stands at the board
// line and is the only finding: the crowded board has no player tile either, and that is not
// mentioned.
TEST(WorldCheck, WhatTheLoaderRefuses) {
  std::string crowded = kLegend + "board 0\n";
  for (int i = 0; i < 257; ++i) crowded += "stat 1,1\n";
  std::string wordy = kLegend + "board 0\n|@OO\nstat @\n";
  for (const char* at : {"2,1", "3,1"}) {
    wordy += std::string("stat ") + at + "\nprogram\n";
    // Each line is 48 characters and a line end, so 400 of them take 19600 bytes: either program
    // fits by itself, and the two together make 39200, over 32767.
    for (int i = 0; i < 400; ++i) wordy += "#end and a long comment to fill the board's text\n";
    wordy += "end\n";
  }
  EXPECT_EQ(CheckSource(crowded),
            Lines{"w.kwt:3:1: error: 257 stats, more than the 256 a board holds: the player refuses the world"});
  EXPECT_EQ(CheckSource(wordy),
            Lines{"w.kwt:3:1: error: the programs of this board take 39200 bytes, more than 32767: the player refuses "
                  "the world"});
}

TEST(WorldCheck, AWorldFileNamesBoardsStatsAndProgramLines) {
  // A compiled world has no source lines, so places are told by board, cell, stat and program
  // line. Program lines are counted from the first line of the text: @guard is 1 and #cycle 0 is
  // 2.
  const std::string source = kLegend + R"(legend D door white-on-red
board 0 "Hall"
|@OD
stat @
stat O
program
@guard
#cycle 0
end
stat 70,3
)";
  EXPECT_EQ(Check("w.zzt", CompileWorldSource(source)),
            (Lines{"w.zzt: board 0 (Hall), at 3,1: warning: no red key anywhere in the world opens this red door",
                   "w.zzt: board 0 (Hall), stat at 2,1, program line 2, column 8: error: #cycle needs a number from 1 "
                   "to 255; the object shows \"Error: #cycle needs argument\"",
                   "w.zzt: board 0 (Hall), stat at 70,3: error: stat at 70,3 lies outside the 60 x 25 playing area"}));
  // The places as fields: a cell, and a stat with no program line.
  const std::vector<Finding> found = CheckWorld("w.zzt", CompileWorldSource(source));
  ASSERT_EQ(found.size(), 3u);
  const FindingPlace& door = found[0].place;
  ASSERT_TRUE(door.cell.has_value());
  EXPECT_EQ((std::array{door.cell->x, door.cell->y}), (std::array{3, 1}));
  EXPECT_FALSE(door.stat || door.programLine || door.column || door.line);
  const FindingPlace& outside = found[2].place;
  ASSERT_TRUE(outside.stat.has_value());
  EXPECT_EQ((std::array{outside.stat->slot, outside.stat->x, outside.stat->y}), (std::array{2, 70, 3}));
  EXPECT_FALSE(outside.cell || outside.programLine || outside.column);

  std::vector<uint8_t> cut = CompileWorldSource(source);
  // The last record is that of the stat at 70,3, 33 bytes long and without a program, so taking 10
  // bytes cuts into it. The header is whole, which is why the code is -1 and not -4.
  cut.resize(cut.size() - 10);
  const Lines damaged = Check("w.zzt", cut);
  ASSERT_EQ(damaged.size(), 1u);
  EXPECT_EQ(damaged[0].rfind("w.zzt: error: the player refuses this world: not a world file: it ends after " +
                                std::to_string(cut.size()) + " bytes, inside its boards, or a board is damaged (code -1); ",
                            0),
            0u)
      << damaged[0];
  // The refusal concerns the file as a whole, so it names neither a board nor a line.
  const FindingPlace whole = CheckWorld("w.zzt", cut).front().place;
  EXPECT_FALSE(whole.board || whole.line);
}

// A finding in a program of a world file is at the line and column of its word, as the
// same program's finding is in its source (whose program block is indented by two here).
TEST(WorldCheck, AWorldFileFindingIsAtTheColumnOfItsWord) {
  // Line and column are counted from 1 within the program, not in the source; the text is only a
  // beginning, so the hints after it may change without touching this test.
  struct Expected {
    int line, column;
    bool error;
    const char* text;  // how the finding's text starts
  };
  struct ColumnCase {
    const char* name;
    std::vector<std::string> program;
    std::vector<Expected> expected;
  };
  // Columns point at the word at fault, not at its command: "#put s " and "blue " take 12
  // characters, so kee is at 13, and the second command of "/n#char x" has its argument at 9. A
  // word missing at the end of the line is placed one past it, 16 for the 15 characters of
  // "#change red gem". The step /north is reported at its slash, column 1.
  const ColumnCase cases[] = {
      {"arguments", {"#cycle 0", "/n#char x"}, {{1, 8, true, "#cycle needs a number"}, {2, 9, true, "#char needs"}}},
      {"the words of #put",
       {"#put n bleu key", "#put s blue kee", "#put e yellow door"},
       {{1, 8, true, "#put needs [colour] element"},
        {2, 13, true, "#put needs [colour] element"},
        {3, 15, false, "#put makes a door on a black background"}}},
      {"jumps and sends",
       {"@guard", "#zzzz", "#keepr:ready", "#all:nolabel"},
       {{2, 2, true, "#zzzz is no command"},
        {3, 2, false, "no object on this board is named keepr"},
        {4, 6, false, "no other object on this board has the label :nolabel"}}},
      {"a choice and a label",
       {"!nowhere;Go", ":later", "#end"},
       {{1, 2, false, "choosing this sends :nowhere"}, {2, 1, false, "nothing sends :later"}}},
      {"a word the object reads from the next line",
       {"#change red gem", "#end"},
       {{1, 16, true, "#change needs [colour] element on its right; the object shows \"Bad righthand params in "
                      "#change\"; the line ends first"}}},
      {"a step and what follows it", {"/north", "#end", "Hello"},
       {{1, 1, false, "\"/north\" moves north one step and then shows \"orth\""},
        {3, 1, false, "this line is never run: it follows #end"}}},
  };
  constexpr int kIndent = 2, kProgramLine = 7;  // the source line of "program"
  for (const ColumnCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string indent(kIndent, ' ');
    std::string source = kLegend + "board 0 \"Hall\"\n|@O\nstat @\nstat O\n" + indent + "program\n";
    // The program line, the text and the end are all indented alike, and the compiler takes that
    // indent off the text: columns in the world file start at 1, while in the source they are 2
    // further.
    for (const std::string& line : c.program) source += indent + line + "\n";
    source += indent + "end\n";
    const std::vector<Finding> inFile = CheckWorld("w.zzt", CompileWorldSource(source));
    const std::vector<Finding> inSource = CheckWorld("w.kwt", std::vector<uint8_t>(source.begin(), source.end()));
    ASSERT_EQ(inFile.size(), c.expected.size()) << testing::PrintToString(Check("w.zzt", CompileWorldSource(source)));
    ASSERT_EQ(inSource.size(), c.expected.size()) << testing::PrintToString(CheckSource(source));
    for (size_t i = 0; i < inFile.size(); ++i) {
      const Expected& e = c.expected[i];
      const FindingPlace& place = inFile[i].place;
      EXPECT_EQ(place.board, 0);
      EXPECT_EQ(place.boardTitle, "Hall");
      ASSERT_TRUE(place.stat.has_value());
      EXPECT_EQ((std::array{place.stat->slot, place.stat->x, place.stat->y}), (std::array{1, 2, 1}));
      EXPECT_EQ(place.programLine, e.line) << FormatFinding(inFile[i]);
      EXPECT_EQ(place.column, e.column) << FormatFinding(inFile[i]);
      EXPECT_FALSE(place.line.has_value() || place.cell.has_value());
      EXPECT_EQ(inFile[i].error, e.error);
      EXPECT_TRUE(inFile[i].text.starts_with(e.text)) << inFile[i].text;
      EXPECT_EQ(FormatFinding(inFile[i]), "w.zzt: board 0 (Hall), stat at 2,1, program line " + std::to_string(e.line) +
                                              ", column " + std::to_string(e.column) + ": " +
                                              (e.error ? "error: " : "warning: ") + inFile[i].text);
      EXPECT_EQ(inSource[i].place.line, kProgramLine + e.line);
      EXPECT_EQ(inSource[i].place.column, kIndent + e.column);
      EXPECT_EQ(inSource[i].text, inFile[i].text);
    }
  }
}

TEST(WorldCheck, TheDemoWorldChecksClean) {
  // Both the source and the world file are checked, so a finding that shows in only one of the
  // forms is caught as well. The second needs demo.zzt in the build folder.
  EXPECT_EQ(Check("demo.kwt", ReadFileBytes(std::string(KELMO_WORLDS_DIR) + "/demo.kwt")), Lines{});
  EXPECT_EQ(Check("demo.zzt", ReadFileBytes(std::string(KELMO_BUILD_DIR) + "/demo.zzt")), Lines{});
}

}  // namespace
}  // namespace kelmo
