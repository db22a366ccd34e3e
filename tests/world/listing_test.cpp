/*
 * Checks how a folder becomes the selector's list of files: which names are taken, in what order,
 * and which real file each entry opens. The list is the global gListing, whose shown and actual
 * names run in parallel from entry 1, so sorting has to move both together. The folder tests reset
 * it, choose a folder with SetWorldFolder and call ListWorldFiles, which returns the count and
 * replaces the earlier entries.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "support/world_testing.h"
#include "world/listing.h"
#include "world/loader.h"

namespace kelmo {
namespace {

using worldtools::CompileWorldSource;
using worldtools::ScratchFolder;

// Skips the placeholder at entry 0, which must exist: call this after ListWorldFiles has filled
// the list.
std::vector<std::string> Shown() {
  return std::vector<std::string>(gListing.shown.begin() + 1, gListing.shown.end());
}

TEST(ListWorldFiles, MatchesIgnoringCaseAndOpensByTheRealName) {
  gListing = WorldListing{};
  ScratchFolder folder;
  folder.Write("Tower.ZZT", CompileWorldSource("board 0\n"));
  folder.Write("save1.sav", std::string("x"));
  folder.Write("CAVE.BRD", std::string("x"));
  folder.Write("readme.txt", std::string("x"));
  // No dot, so this is a bare name and not an extension; the folder below has the right extension
  // but is no file.
  folder.Write("zzt", std::string("x"));
  std::filesystem::create_directory(folder.path() + "/folder.zzt");
  SetWorldFolder(folder.path());
  EXPECT_EQ(WorldFolder(), folder.path());
  ASSERT_EQ(ListWorldFiles(), 3);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"cave.brd", "save1.sav", "tower.zzt"}));
  EXPECT_EQ(gListing.actual[1], "CAVE.BRD");
  EXPECT_EQ(gListing.actual[3], "Tower.ZZT");
  // Opened by the actual name, since the lower-case one shown would not be found where file names
  // are case-sensitive.
  EXPECT_EQ(LoadWorld(WorldFolder() + "/" + gListing.actual[3]), 0);
  // The names the page asks about before it keeps a file: those of the files listed.
  for (const char* name : {"Tower.ZZT", "save1.sav", "CAVE.BRD"}) EXPECT_TRUE(IsListedName(name)) << name;
  for (const char* name : {"readme.txt", "zzt", ""}) EXPECT_FALSE(IsListedName(name)) << name;
}

TEST(ListWorldFiles, SortsAllExtensionsTogetherKeepingEqualNamesInOrder) {
  gListing = WorldListing{};
  ScratchFolder folder;
  // a.ZZT and A.zzt are two files only on a case-sensitive file system, which the count of 7
  // relies on.
  for (const char* name : {"d.zzt", "b.zzt", "a.ZZT", "A.zzt", "c.sav", "a.brd", "e.brd"}) {
    folder.Write(name, std::string("x"));
  }
  SetWorldFolder(folder.path());
  ASSERT_EQ(ListWorldFiles(), 7);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"a.brd", "a.zzt", "a.zzt", "b.zzt", "c.sav",
                                                "d.zzt", "e.brd"}));
  // Both spellings of a.zzt are there, each opening its own file.
  EXPECT_NE(gListing.actual[2], gListing.actual[3]);
}

// The listing's sort against an exchange of neighbours (the order the selector has always
// had) over random lists with many equal names: the same order, ties included.
TEST(SortWorldListing, GivesTheExchangeSortsOrderTiesIncluded) {
  // A fixed seed, so a failing trial comes up again on the next run.
  std::mt19937 random(28);
  for (int trial = 0; trial < 200; ++trial) {
    WorldListing listing;
    listing.shown.assign(1, std::string());
    listing.actual.assign(1, std::string());
    const int count = static_cast<int>(random() % 60);
    for (int i = 0; i < count; ++i) {
      // One to three characters out of four allow just 84 names, so ties are frequent. The two
      // bytes above 0x7F must sort after the letters, as std::string compares bytes unsigned.
      std::string name(1 + random() % 3, 'a');
      for (char& c : name) c = static_cast<char>("ab\x80\xE9"[random() % 4]);
      listing.shown.push_back(name);
      // The number makes each actual name unique, which is what reveals the order among equal
      // shown names.
      listing.actual.push_back(name + "#" + std::to_string(i));
    }
    WorldListing expected = listing;
    // Swaps only when strictly smaller, then steps back, so equal names keep their order: b#0,
    // a#1, a#2 ends as a#1, a#2, b#0. It stops going back at 2, because entry 0 is no name.
    for (int n = 2; n <= count;) {
      if (expected.shown[n] >= expected.shown[n - 1]) {
        ++n;
      } else {
        std::swap(expected.shown[n], expected.shown[n - 1]);
        std::swap(expected.actual[n], expected.actual[n - 1]);
        if (n > 2) --n;
      }
    }
    SortWorldListing(listing);
    EXPECT_EQ(listing.shown, expected.shown);
    ASSERT_EQ(listing.actual, expected.actual) << "trial " << trial;
  }
}

TEST(ListWorldFiles, ShowsNamesInTheFontsCodesAndOpensThemByTheirOwn) {
  gListing = WorldListing{};
  ScratchFolder folder;
  folder.Write("Mein Spiel \u00e9.ZZT", CompileWorldSource("board 0\n"));
  folder.Write("Stra\u00dfe \u00d6l \u20ac.sav", std::string("x"));
  SetWorldFolder(folder.path());
  ASSERT_EQ(ListWorldFiles(), 2);
  // The capital Ö stays, as 0x99, while plain letters become small; the euro sign has no code in
  // the font and shows as "?". The literal is split after \xe1 because the following e would be
  // read as another hex digit.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"mein spiel \x82.zzt", "stra\xe1" "e \x99l ?.sav"}));
  EXPECT_EQ(LoadWorld(WorldFolder() + "/" + gListing.actual[1]), 0);
}

TEST(ListWorldFiles, OneNoneAndMissingFolders) {
  // The first call expects no folder, so this reset also has to drop one set by an earlier test.
  gListing = WorldListing{};
  EXPECT_EQ(ListWorldFiles(), 0);  // no folder accepted yet
  SetWorldFolder("/no/such/folder");
  EXPECT_EQ(WorldFolder(), "");

  ScratchFolder folder;
  SetWorldFolder(folder.path());
  EXPECT_EQ(ListWorldFiles(), 0);
  folder.Write("only.sav", std::string("x"));
  EXPECT_EQ(ListWorldFiles(), 1);
  EXPECT_EQ(gListing.shown[1], "only.sav");

  SetWorldFolder(folder.path() + "/missing");
  EXPECT_EQ(WorldFolder(), folder.path());  // kept

  const std::string gone = folder.path() + "/gone";
  // The folder must exist while it is being set, or it would be refused and the earlier one kept.
  std::filesystem::create_directory(gone);
  SetWorldFolder(gone);
  std::filesystem::remove(gone);
  EXPECT_EQ(ListWorldFiles(), 0);  // a folder that no longer exists matches nothing
  EXPECT_EQ(gListing.shown.size(), 1u);  // nothing of the earlier list remains
}

}  // namespace
}  // namespace kelmo
