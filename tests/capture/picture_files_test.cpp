// The files a script's picture lines write, seen through the headless backend.
#include "capture/picture_files.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <filesystem>
#include <string>

#include "platform/headless/headless_platform.h"

namespace kelmo {
namespace {

// Each `screen` line to a file of its own is written and forgotten: a long script of them
// does not keep a picture per file (about 1 MB each) in memory.
TEST(PictureFiles, ScreenCapturesToManyFilesAreWrittenAndNotKept) {
  const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "kelmo-screen-captures";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  constexpr int kCaptures = 40;
  std::string script;
  for (int i = 0; i < kCaptures; ++i) script += "screen " + (folder / std::to_string(i)).string() + "\nwait 1\n";
  PictureFiles files;
  HeadlessConfig config;
  config.pictures = &files;
  HeadlessPlatform p(config);
  p.SetMode(640, 350, 32);
  p.CreateFlipChain();
  p.SetScript(ParseScript(script).commands);
  // Heap in use, with the large blocks malloc maps on their own.
  auto inUse = [] {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
  };
  const size_t before = inUse();
  for (int i = 0; i < kCaptures + 1; ++i) p.Yield();
  const size_t after = inUse();
  EXPECT_TRUE(p.WriteErrors().empty());
  EXPECT_TRUE(std::filesystem::exists(folder / std::to_string(kCaptures - 1)));
  EXPECT_LT(after - std::min(after, before), 8u << 20);  // fewer than 8 pictures' worth
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace kelmo
