// Listing the world files (".zzt", ".sav", ".brd") of the world folder.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kelmo {

struct WorldListing {
  std::string folder;
  // 1-based as the selector shows them: index 0 is unused.
  std::vector<std::string> shown;   // lower-cased names
  std::vector<std::string> actual;  // names as found on disk, for opening
};

extern WorldListing gListing;

void SetWorldFolder(const std::string& path);
std::string WorldFolder();
int16_t ListWorldFiles();

}  // namespace kelmo
