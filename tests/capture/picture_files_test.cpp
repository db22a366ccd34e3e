// The files a script's picture lines write, seen through the headless backend.
#include "capture/picture_files.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstddef>
#include <filesystem>
#include <string>

#include "platform/headless/headless_platform.h"
#include "support/world_testing.h"

#if defined(__SANITIZE_ADDRESS__)
#define KELMO_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELMO_ASAN 1
#endif
#endif
#ifdef KELMO_ASAN
// The sanitizer runtime's count (GCC installs no header that declares it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace kelmo {
namespace {

// Heap bytes in use. AddressSanitizer replaces malloc, and glibc's own figures stay 0
// under it, so its allocator is asked there; elsewhere glibc's, with the large blocks it
// maps on their own.
size_t HeapInUse() {
#ifdef KELMO_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

// Each `screen` line to a file of its own is written and forgotten: a long script of them
// does not keep a picture per file (about 1 MB each) in memory.
TEST(PictureFiles, ScreenCapturesToManyFilesAreWrittenAndNotKept) {
  const worldtools::ScratchFolder scratch;
  const std::filesystem::path folder = scratch.path();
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
  const size_t before = HeapInUse();
  for (int i = 0; i < kCaptures + 1; ++i) p.Yield();
  const size_t after = HeapInUse();
  EXPECT_TRUE(p.WriteErrors().empty());
  EXPECT_TRUE(std::filesystem::exists(folder / std::to_string(kCaptures - 1)));
  EXPECT_LT(after - std::min(after, before), 8u << 20);  // fewer than 8 pictures' worth
}

}  // namespace
}  // namespace kelmo
