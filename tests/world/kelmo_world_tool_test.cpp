/*
 * Runs the built kelmo-world command as a separate process and judges it from outside, by its exit
 * status, the text it prints and the files it leaves. The tests write small sources into a scratch
 * folder of their own, and several keep their cases in a table that spells out the expected
 * messages word for word, so rewording a finding in the tool means changing it here too. Across
 * the cases, status 0 is success, 1 is refused input or an error found in it, and 2 is a wrong
 * command line.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>

#include "support/command_run.h"
#include "support/world_testing.h"

namespace kelmo {
namespace {

using namespace worldtools;

// std::system gives a wait status, from which the exit code has to be unpacked. A run that did not
// end by exiting gives -1, which matches none of the expected codes. The shell splits the
// arguments at spaces, so the paths passed in must contain none.
int RunTool(const std::string& arguments) {
  const std::string command =
      std::string(KELMO_BUILD_DIR) + "/tools/world/kelmo-world " + arguments + " 2>/dev/null";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The comparison is byte for byte, so whatever dump left out of the source, or compile filled in
// differently, would show here for the content the demo has.
TEST(KelmoWorldTool, DumpThenCompileGivesTheDemoWorldBack) {
  ScratchFolder folder;
  const std::string demo = std::string(KELMO_BUILD_DIR) + "/demo.zzt";
  const std::string source = folder.path() + "/demo.kwt";
  const std::string again = folder.path() + "/again.zzt";
  ASSERT_EQ(RunTool("dump " + demo + " " + source), 0);
  ASSERT_EQ(RunTool("compile " + source + " " + again), 0);
  EXPECT_EQ(ReadFileBytes(again), ReadFileBytes(demo));

  // The picture uses Q without a legend line, which fails in compile, and the same text is no
  // world file for dump either. Both are failures on the input, status 1, while an unknown command
  // word is a usage error, status 2.
  const std::string bad = folder.Write("bad.kwt", std::string("board 0\n|Q\n"));
  EXPECT_EQ(RunTool("compile " + bad + " " + folder.path() + "/bad.zzt"), 1);
  EXPECT_EQ(RunTool("dump " + bad), 1);
  EXPECT_EQ(RunTool("frobnicate"), 2);
}

// compile writes only what the player's loader takes, and never over its input; each
// refusal says why in the form of every finding, and writes nothing.
TEST(KelmoWorldTool, CompileRefusesWhatThePlayerWouldRefuse) {
  ScratchFolder folder;
  // One stat line more than the 256 a board holds, the smallest count that must be refused.
  std::string crowded = "board 0\n";
  for (int i = 0; i < 257; ++i) crowded += "stat 1,1\n";
  // The first four cases expect two messages, the finding itself and then the loader's refusal
  // with its code. The last three stop at a single error in the source text.
  const struct {
    std::string source;
    std::string messages;  // after each "FILE"
  } cases[] = {
      {"", ": error: the world has no board: a source needs at least one board line\n"
           ": error: the player refuses this world: not a world file: its header is damaged (code -4); nothing written\n"},
      {"\r\r\n\r", ": error: the world has no board: a source needs at least one board line\n"
                   ": error: the player refuses this world: not a world file: its header is damaged (code -4); nothing written\n"},
      {"keys 2 0 0 0 0 0 0\nboard 0\n",
       ":1:1: error: key byte 1 is 2: the player refuses a key byte other than 0 or 1\n"
       ": error: the player refuses this world: not a world file: its header is damaged (code -4); nothing written\n"},
      {crowded, ":1:1: error: 257 stats, more than the 256 a board holds: the player refuses the world\n"
                ": error: the player refuses this world: not a world file: it ends after 9152 bytes, inside its boards, "
                "or a board is damaged (code -1); nothing written\n"},
      {"board 0\n|\x1b\n", ":2:2: error: picture character '\\x1B' has no legend entry\n"},
      {"board 0\nmessage \"\xC3\"\n", ":2:10: error: byte \\xC3 is no UTF-8: a source is UTF-8 text (write \\xNN in a "
                                     "quoted text for a raw byte)\n"},
      // A world file given as the source: one error, not one a line of its bytes.
      {"\xFF\xFF\n\x01\n\x02\n", ":1:1: error: byte \\xFF is no UTF-8: a source is UTF-8 text (write \\xNN in a "
                                 "quoted text for a raw byte)\n"},
  };
  const std::string tool = std::string(KELMO_BUILD_DIR) + "/tools/world/kelmo-world ";
  // All cases share this output path and none may create it, so a file written by one case would
  // fail the checks of those after it as well.
  const std::string out = folder.path() + "/out.zzt";
  for (const auto& c : cases) {
    const std::string source = folder.Write("w.kwt", c.source);
    const CommandOutcome o = RunCommand(tool + "compile " + source + " " + out + " 2>&1");
    EXPECT_EQ(o.status, 1) << c.source;
    std::string expected;
    // Puts the source's path before each line of the messages: ": error: A\n:1:1: error: B\n"
    // becomes two lines that both start with the path. The loop advances from newline to newline,
    // so text after the last one would be dropped; each expected message has to end in a newline.
    for (size_t at = 0, end; (end = c.messages.find('\n', at)) != std::string::npos; at = end + 1) {
      expected += source + c.messages.substr(at, end + 1 - at);
    }
    EXPECT_EQ(o.output, expected) << c.source;
    EXPECT_FALSE(std::filesystem::exists(out)) << c.source;
  }

  // The same file as input and output, by any name: refused, the input left as it was.
  const std::string source = folder.Write("same.kwt", std::string("board 0\n"));
  // A plain compile first: it shows that the source is good, so the refusal below comes from the
  // output path, and it makes the world that the dump case needs.
  ASSERT_EQ(RunTool("compile " + source + " " + folder.path() + "/same.zzt"), 0);
  const std::string world = folder.path() + "/same.zzt";
  // The compile case reaches the source through "/./", a different spelling of the same path,
  // which a comparison of the two texts would miss. The dump case repeats the path exactly.
  for (const std::string& command : {"compile " + source + " " + folder.path() + "/./same.kwt",
                                     "dump " + world + " " + world}) {
    // Read before the run, because the input is also the file the command would overwrite: the
    // world for dump, the source for compile.
    const std::vector<uint8_t> before = ReadFileBytes(command.starts_with("dump") ? world : source);
    const CommandOutcome o = RunCommand(tool + command + " 2>&1");
    EXPECT_EQ(o.status, 1) << command;
    EXPECT_NE(o.output.find("is the input itself; nothing written"), std::string::npos) << o.output;
    EXPECT_EQ(ReadFileBytes(command.starts_with("dump") ? world : source), before) << command;
  }
}

// compile prints what the check finds; it writes a world with errors only when forced.
TEST(KelmoWorldTool, CompilePrintsTheFindingsAndWritesErrorsOnlyWhenForced) {
  ScratchFolder folder;
  const std::string room = "legend @ player white-on-blue\nlegend O object yellow\nboard 0\n|@O\nstat @\n";
  const std::string broken = folder.Write("broken.kwt", room + "exits east 9\nstat O\nprogram\n#chnage\nend\n");
  const std::string warned = folder.Write("warned.kwt", room + "stat O\nprogram\n#end\n:lost\nend\n");
  const std::string exits = broken + ":6:1: error: the east exit names board 9, and the world has no such board\n";
  const std::string chnage = broken + ":9:2: error: #chnage is no command and no label of this program; the object "
                                      "shows \"Unrecognised command: #chnage\"; the commands are end cycle char play "
                                      "if lock unlock change put die restart; this program has no labels\n";
  // With --force the findings are still printed, but the closing count is gone and the status is
  // 0. Warnings alone neither stop the writing nor change the status.
  const struct {
    std::string arguments;
    int status;
    std::string output;
    bool written;
  } cases[] = {
      {broken, 1, exits + chnage + broken + ": error: 2 errors found; nothing written (--force writes the world anyway)\n",
       false},
      {"--force " + broken, 0, exits + chnage, true},
      {warned, 0,
       warned + ":9:1: warning: nothing sends :lost to this object, and it is no built-in message (touch, shot)\n", true},
  };
  const std::string out = folder.path() + "/out.zzt";
  for (const auto& c : cases) {
    // Without this, the world written by the forced case would still be there for the next one and
    // make its existence check pass for the wrong reason.
    std::filesystem::remove(out);
    const CommandOutcome o = RunCommand(std::string(KELMO_BUILD_DIR) + "/tools/world/kelmo-world compile " +
                                        c.arguments + " " + out + " 2>&1");
    EXPECT_EQ(o.status, c.status) << c.arguments;
    EXPECT_EQ(o.output, c.output) << c.arguments;
    EXPECT_EQ(std::filesystem::exists(out), c.written) << c.arguments;
  }
}

// The tool's standard output only.
CommandOutcome RunToolOutput(const std::string& arguments) {
  // With standard error dropped, an expected output of "" beside a nonzero status says that the
  // refusal put nothing on standard output.
  return RunCommand(std::string(KELMO_BUILD_DIR) + "/tools/world/kelmo-world " + arguments + " 2>/dev/null");
}

TEST(KelmoWorldTool, CheckExitsByWhatItFound) {
  ScratchFolder folder;
  const std::string warned = folder.Write("warned.kwt", std::string("legend O object yellow\nboard 0\n|O\n"
                                                                      "stat O\nprogram\n#end\n:lost\nend\n"));
  const std::string broken = folder.Write("broken.kwt", std::string("legend O object yellow\nboard 0\n|O\n"
                                                                      "stat O\nprogram\n#cycle 0\n:lost\nend\n"));
  const std::string lost = ":7:1: warning: nothing sends :lost to this object, and it is no built-in message (touch, shot)\n";
  // Neither has a player tile.
  const std::string noPlayer = ":2:1: warning: this board has no player tile: in play the game takes its first stat for "
                               "the player (the one at 1,1); draw a player and give it the board's first stat line\n";
  // This text already carries the file's path, as it belongs to one source; the two warnings above
  // are shared by both sources and get their path in the table. Column 8 is the 0 in "#cycle 0",
  // the argument and not the command.
  const std::string cycle = broken + ":6:8: error: #cycle needs a number from 1 to 255; the object shows \"Error: "
                                     "#cycle needs argument\"\n";
  // A finding that quotes the program shows its control characters escaped.
  const std::string escape = folder.Write("escape.kwt", std::string("legend O object yellow\nboard 0\n|O\n"
                                                                      "stat O\nprogram\n#\x1b[2J\nend\n"));
  // ... while the world's characters from 0x80 up show as they were typed, in UTF-8.
  const std::string accent = folder.Write("accent.kwt", std::string("legend O object yellow\nboard 0\n|O\n"
                                                                      "stat O\nprogram\n#caf\u00e9\nend\n"));
  // The last three cases are usage errors: no file, two files and an unknown option. A file that
  // does not exist is a failure on the input instead, status 1.
  const struct {
    std::string arguments;
    int status;
    std::string output;
  } cases[] = {
      {"check " + std::string(KELMO_BUILD_DIR) + "/demo.zzt", 0, ""},
      {"check " + warned, 0, warned + noPlayer + warned + lost},
      {"check --quiet " + warned, 0, ""},
      {"check " + broken, 1, broken + noPlayer + cycle + broken + lost},
      {"check --quiet " + broken, 1, cycle},
      {"check --quiet " + escape, 1,
       escape + ":6:2: error: #\\x1B[2J is no command and no label of this program; the object shows \"Unrecognised "
                "command: #\\x1B[2J\"; the commands are end cycle char play if lock unlock change put die restart; this "
                "program has no labels\n"},
      {"check --quiet " + accent, 1,
       accent + ":6:2: error: #caf\u00e9 is no command and no label of this program; the object shows \"Unrecognised "
                "command: #caf\u00e9\"; the commands are end cycle char play if lock unlock change put die restart; this "
                "program has no labels\n"},
      {"check " + folder.path() + "/missing.kwt", 1, ""},
      {"check", 2, ""},
      {"check a b", 2, ""},
      {"check --loud " + warned, 2, ""},
  };
  for (const auto& c : cases) {
    const CommandOutcome o = RunToolOutput(c.arguments);
    EXPECT_EQ(o.status, c.status) << c.arguments;
    EXPECT_EQ(o.output, c.output) << c.arguments;
  }
}

// Inputs that are no world: a pipe (reading it would wait for a writer), a folder, and a
// file larger than any world. Each is refused with a message, never waited on or read whole.
TEST(KelmoWorldTool, RefusesInputsThatAreNoFile) {
  ScratchFolder folder;
  const std::string pipe = folder.path() + "/pipe.kwt";
  // Nothing ever opens the other end, so a tool that simply opened the pipe for reading would
  // block.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string huge = folder.path() + "/huge.kwt";
  // One byte over the limit is the smallest size to be refused. Resizing gives the file that
  // length without the test having to write the content.
  std::filesystem::resize_file(folder.Write("huge.kwt", std::string()), kMaxInputFileBytes + 1);
  const struct {
    std::string file;
    std::string message;
  } cases[] = {
      {pipe, pipe + ": it is a pipe, not a file"},
      {folder.path(), folder.path() + ": it is a folder, not a file"},
      {huge, huge + " is larger than 64 MiB"},
  };
  for (const auto& c : cases) {
    for (const std::string command : {"check ", "compile ", "map "}) {
      // check takes just its input, while compile and map also need an output path; without it
      // they could fail for that reason and not for the input.
      const std::string out = command == "check " ? "" : " " + folder.path() + "/out";
      // Should the tool wait on the pipe after all, timeout ends it after 60 seconds with status
      // 124, so the test fails and does not hang.
      const CommandOutcome o = RunCommand("timeout 60 " + std::string(KELMO_BUILD_DIR) + "/tools/world/kelmo-world " +
                                          command + c.file + out + " 2>&1");
      EXPECT_EQ(o.status, 1) << command << c.file;
      EXPECT_NE(o.output.find(c.message), std::string::npos) << command << c.file << ": " << o.output;
    }
  }
}

TEST(KelmoWorldTool, HelpListsEveryCommandWithinEightyColumns) {
  const CommandOutcome o = RunToolOutput("--help");
  EXPECT_EQ(o.status, 0);
  for (const char* word : {"compile", "dump", "check", "--quiet", "map", "--scale", "kelmo --watch"}) {
    EXPECT_NE(o.output.find(word), std::string::npos) << word;
  }
  std::istringstream lines(o.output);
  // At most 79 characters leaves the last column of an 80-column terminal free. getline has
  // already removed the newline, so it is not counted.
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
}

}  // namespace
}  // namespace kelmo
