#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>

#include "tools/world/world_testing.h"

namespace kelmo {
namespace {

using namespace worldtools;

int RunTool(const std::string& arguments) {
  const std::string command =
      std::string(KELMO_BUILD_DIR) + "/tools/world/kelmo-world " + arguments + " 2>/dev/null";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(KelmoWorldTool, DumpThenCompileGivesTheDemoWorldBack) {
  ScratchFolder folder;
  const std::string demo = std::string(KELMO_BUILD_DIR) + "/demo.zzt";
  const std::string source = folder.path() + "/demo.kwt";
  const std::string again = folder.path() + "/again.zzt";
  ASSERT_EQ(RunTool("dump " + demo + " " + source), 0);
  ASSERT_EQ(RunTool("compile " + source + " " + again), 0);
  EXPECT_EQ(ReadFileBytes(again), ReadFileBytes(demo));

  const std::string bad = folder.Write("bad.kwt", std::string("board 0\n|Q\n"));
  EXPECT_EQ(RunTool("compile " + bad + " " + folder.path() + "/bad.zzt"), 1);
  EXPECT_EQ(RunTool("dump " + bad), 1);
  EXPECT_EQ(RunTool("frobnicate"), 2);
}

}  // namespace
}  // namespace kelmo
