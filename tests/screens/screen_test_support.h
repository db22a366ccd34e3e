// Helpers for the screen tests: compact views of screen rows and the runs that need a world.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/surface.h"
#include "support/headless_fixture.h"
#include "support/world_testing.h"

namespace kelmo::screens_test {

// Script lines that open the world file selector from the title screen.
inline const std::string kOpenSelector = "wait 20\ntap W\nwait 20\n";

// n script lines "tap KEY".
std::string Taps(const char* key, int n);

// Runs the application on a script with the given folder as its world folder.
RunResult RunWithWorldFolder(const worldtools::ScratchFolder& folder, const std::string& script,
                             HeadlessOptions options = {});

// One letter per attribute the screens use ('?' for any other), so that a row's colours read
// as a short string: '.' 0x00, 'w' 0x0F, 'b' 0x1F, 'c' 0x1B, 'y' 0x1E, 'r' 0x1C, 'k' 0x30, 'g' 0x70.
std::string AttrClasses(const Surface& s, int row, int column = 1, int length = 80);

// An expected sidebar row: the 20 characters of columns 61 to 80 and their attribute letters.
struct SidebarRow {
  std::string text;
  std::string attrs;
};

inline const SidebarRow kBlankRow{std::string(20, ' '), std::string(20, 'b')};

// The three banner rows every sidebar starts with.
std::vector<SidebarRow> BannerRows();

// Compares rows 1 to 25 of the sidebar with the expected rows; one failure per differing row.
void ExpectSidebar(const Surface& s, const std::vector<SidebarRow>& rows);

// True when columns 1..60 of a row hold nothing but cleared or blank black cells.
bool LeftAreaRowBlank(const Surface& s, int row);
// Expects that of every row from fromRow to 25; one failure per row that is not.
void ExpectLeftAreaBlank(const Surface& s, int fromRow = 1);

}  // namespace kelmo::screens_test
