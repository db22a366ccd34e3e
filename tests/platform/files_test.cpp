/*
 * Exercises reading and writing of files against a real scratch folder, one per test.
 * ReadInputFile must sort what it is given into a failure kind with a message, or return the
 * bytes. SafeFile and WriteFileWhole gather output in a partial file beside the target, which
 * replaces the target on Commit, so the tests look at both the contents and the folder's list of
 * names. SameFile compares paths by the file they lead to.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "support/file_size_limit.h"
#include "support/world_testing.h"

namespace kelmo {
namespace {

using worldtools::ScratchFolder;
namespace fs = std::filesystem;

// The byte count is inclusive: 1000 bytes are accepted and 1001 refused. The text completes the
// error message, "more than a test file can be".
constexpr FileLimit kSmall{1000, "a test file"};

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Sorted because a directory iterator gives entries in no fixed order. Comparing the whole list
// also exposes a partial file left behind.
std::vector<std::string> Names(const ScratchFolder& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder.path())) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ReadInputFile, RefusesWhatIsNotAFileWithinItsLimitAtOnce) {
  ScratchFolder folder;
  const std::string fifo = folder.path() + "/fifo";
  // Nothing opens this pipe for writing, so a plain blocking open would hang the test; the refusal
  // has to come without waiting for a writer.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string loop = folder.path() + "/loop";
  // A link to itself never resolves, so the failure is CannotOpen with the system's own text, not
  // NotAFile.
  fs::create_symlink(loop, loop);
  const std::string sparse = folder.Write("sparse", "");
  // One byte over the limit. Resizing sets the length without writing any data.
  fs::resize_file(sparse, kSmall.maxBytes + 1);
  const struct {
    std::string path;
    ReadFailure failure;
    std::string message;
  } cases[] = {
      {folder.path() + "/missing", ReadFailure::CannotOpen, "missing: No such file or directory"},
      {folder.path(), ReadFailure::NotAFile, "it is a folder, not a file"},
      {"/dev/zero", ReadFailure::NotAFile, "cannot read /dev/zero: it is a device, not a file"},
      {fifo, ReadFailure::NotAFile, "fifo: it is a pipe, not a file"},
      {loop, ReadFailure::CannotOpen, "loop: Too many levels of symbolic links"},
      {sparse, ReadFailure::TooLarge, "sparse is larger than 1000 bytes, more than a test file can be"},
  };
  for (const auto& c : cases) {
    const FileRead read = ReadInputFile(c.path, kSmall);
    EXPECT_EQ(read.failure, c.failure) << c.path;
    EXPECT_NE(read.error.find(c.message), std::string::npos) << read.error;
    EXPECT_TRUE(read.bytes.empty()) << c.path;
  }
  const FileRead exact = ReadInputFile(folder.Write("exact", std::string(1000, 'x')), kSmall);
  EXPECT_TRUE(exact.ok()) << exact.error;
  EXPECT_EQ(exact.bytes.size(), 1000u);
}

TEST(ReadInputFile, ReadsAPipeWhenAllowedUpToItsLimit) {
  ScratchFolder folder;
  const std::string fifo = folder.path() + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const size_t length : {size_t{5}, size_t{1001}}) {
    // Opening a pipe waits for its other end, so the writer needs its own thread. It holds
    // references to fifo and length, so it has to be joined before this pass of the loop ends.
    std::thread writer([&] {
      std::ofstream out(fifo, std::ios::binary);
      out << std::string(length, 'p');
    });
    const FileRead read = ReadInputFile(fifo, kSmall, FileSource::FileOrPipe);
    writer.join();
    if (length <= kSmall.maxBytes) {
      EXPECT_TRUE(read.ok()) << read.error;
      EXPECT_EQ(read.bytes.size(), length);
    } else {
      EXPECT_EQ(read.failure, ReadFailure::TooLarge) << read.error;
    }
  }
}

TEST(SafeFile, ReplacesTheTargetWholeKeepingItsPermissionsAndLinks) {
  ScratchFolder folder;
  const std::string target = folder.Write("target", "old contents");
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const std::string link = folder.path() + "/link";
  // The link's text is relative, so it is resolved from the folder that holds the link, not from
  // the working directory.
  fs::create_symlink("target", link);
  // Written through the link: the file behind it gets the new contents and keeps its 0640
  // permissions, while the link itself must not be replaced by a plain file.
  EXPECT_EQ(WriteFileWhole(link, "new"), "");
  EXPECT_EQ(Contents(target), "new");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(WriteFileWhole(folder.path() + "/fresh", ""), "");
  EXPECT_EQ(Names(folder), (std::vector<std::string>{"fresh", "link", "target"}));
}

TEST(SafeFile, AFailureLeavesTheOldFileAndNoPartialFile) {
  ScratchFolder folder;
  const std::string target = folder.Write("world.zzt", "the old world");

  std::string cut;
  {
    // 10000 bytes against a limit of 4096 make the write fail after some have been stored. The
    // inner block confines the limit object to this one call, and the message is checked after it.
    const FileSizeLimit limit(4096);  // the write fails part way
    cut = WriteFileWhole(target, std::string(10000, 'n'));
  }
  EXPECT_EQ(cut, "cannot write " + target + ": File too large");

  SafeFile abandoned;
  ASSERT_EQ(abandoned.Open(target), "");
  abandoned.Write("half");
  abandoned.Abandon();

  const struct {
    std::string path;
    std::string message;
  } refused[] = {
      {folder.path() + "/no/such/folder", "folder: No such file or directory"},
      {folder.path(), "cannot write " + folder.path() + ": it is a folder"},
      {"/dev/full", "cannot write /dev/full: No space left on device"},
  };
  // The device /dev/full can be opened but fails writes with a full disk, so it covers an error
  // that comes after a successful open.
  for (const auto& c : refused) EXPECT_EQ(WriteFileWhole(c.path, "bytes").find(c.message) != std::string::npos, true) << c.path;

  // Checked once after all the failures above: the cut write, the abandoned file and the refused
  // paths must together have left the old contents and no extra name.
  EXPECT_EQ(Contents(target), "the old world");
  EXPECT_EQ(Names(folder), (std::vector<std::string>{"world.zzt"}));
}

TEST(SafeFile, WritesGoToAPartialFileUntilCommitted) {
  ScratchFolder folder;
  const std::string target = folder.Write("rec.txt", "old");
  SafeFile file;
  ASSERT_EQ(file.Open(target), "");
  ASSERT_TRUE(file.Write("line 1\n"));
  // A backward search from position 0 can match only at the start, so this tests the prefix and
  // leaves the rest of the name free.
  EXPECT_EQ(file.PartialPath().rfind(target + ".partial-", 0), 0u);
  // Read while the file is still open, so Write must already have handed its bytes to the system
  // instead of holding them in a buffer.
  EXPECT_EQ(Contents(file.PartialPath()), "line 1\n");
  EXPECT_EQ(Contents(target), "old");
  EXPECT_EQ(file.Commit(), "");
  EXPECT_EQ(Contents(target), "line 1\n");
  EXPECT_EQ(Names(folder), (std::vector<std::string>{"rec.txt"}));
}

TEST(SameFile, KnowsOneFileByAnyOfItsNames) {
  ScratchFolder folder;
  const std::string a = folder.Write("a", "x");
  const std::string b = folder.Write("b", "x");
  fs::create_hard_link(a, folder.path() + "/hard");
  EXPECT_TRUE(SameFile(a, folder.path() + "/./a"));
  EXPECT_TRUE(SameFile(a, folder.path() + "/hard"));
  // Neither path exists yet, so there is no file to compare; the two must be matched through their
  // folder, which the second path leaves and enters again.
  EXPECT_TRUE(SameFile(folder.path() + "/new", folder.path() + "/../" + fs::path(folder.path()).filename().string() + "/new"));
  EXPECT_FALSE(SameFile(a, b));
  EXPECT_FALSE(SameFile(a, folder.path() + "/new"));
}

}  // namespace
}  // namespace kelmo
