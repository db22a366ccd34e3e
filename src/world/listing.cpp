#include "world/listing.h"

namespace kelmo {
WorldListing gListing;
void SetWorldFolder(const std::string& path) { gListing.folder = path; }
std::string WorldFolder() { return gListing.folder; }
int16_t ListWorldFiles() { return 0; }
}  // namespace kelmo
