// Listing the world files (".zzt", ".sav", ".brd") of the world folder.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kelmo {

// The extensions of the files the selector lists (the page's world list too).
inline constexpr const char* kWorldFileExtensions[] = {".zzt", ".sav", ".brd"};

struct WorldListing {
  std::string folder;
  // 1-based as the selector shows them: index 0 is unused.
  std::vector<std::string> shown;   // lower-cased names in the font's codes
  std::vector<std::string> actual;  // names as found on disk, for opening
};

extern WorldListing gListing;

// Accepts path as the world folder when a folder or file of that name exists.
void SetWorldFolder(const std::string& path);
std::string WorldFolder();
// Whether the selector lists a file of this name (its extension, in any case).
bool IsListedName(const std::string& name);
// Sorts entries 1.. by shown name, equal names keeping their order: the order an exchange
// of neighbours gives, in O(n log n).
void SortWorldListing(WorldListing& listing);
// Lists the matching files of the world folder, sorted by lower-cased name: the count
// (0 when none, or when no folder was ever accepted), or -1 when the folder could not be read.
int16_t ListWorldFiles();

}  // namespace kelmo
