// The digest a recording names its world by, against known values (lengths around the
// 64-byte block and its 56-byte padding limit).
#include "capture/sha256.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace kelmo {
namespace {

TEST(Sha256, FileDigestsMatchKnownValues) {
  const struct {
    std::string bytes;
    const char* digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  const std::string path = testing::TempDir() + std::to_string(getpid()) + "_kelmo_sha256";
  for (const auto& c : cases) {
    std::ofstream(path, std::ios::binary) << c.bytes;
    EXPECT_EQ(FileSha256(path), c.digest) << c.bytes.size() << " bytes";
  }
  std::remove(path.c_str());
  EXPECT_EQ(FileSha256(path), "");
}

}  // namespace
}  // namespace kelmo
