// The world file listing. File names are matched and shown in lower case (ASCII letters),
// in the font's codes so that the screen draws their own letters, but each listed entry
// keeps the name as found on disk, so that a file system that tells cases apart can still
// open it.
#include "world/listing.h"
#include "platform/cp437.h"
#include "platform/host.h"

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <utility>

namespace kelmo {
namespace {

namespace fs = std::filesystem;

constexpr int16_t kMaxEntries = 32767;

std::string LowerCase(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Appends the ordinary files of the folder whose lower-cased name ends in extension;
// false when the folder could not be read.
bool AddMatches(const std::string& extension, int16_t& count) {
  std::error_code error;
  fs::directory_iterator it(PathFromUtf8(gListing.folder), error);
  if (error) {
    return error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory;
  }
  for (; it != fs::directory_iterator(); it.increment(error)) {
    if (error) return false;
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    const std::string name = Utf8FromPath(it->path().filename());
    std::string lower = LowerCase(name);
    if (!EndsWith(lower, extension)) continue;
    if (count == kMaxEntries) return true;
    ++count;
    gListing.shown.push_back(Cp437FromUtf8(lower));
    gListing.actual.push_back(name);
  }
  return !error;
}

}  // namespace

void SortWorldListing(WorldListing& listing) {
  const size_t count = listing.shown.size();
  if (count < 3) return;
  std::vector<size_t> order(count - 1);
  std::iota(order.begin(), order.end(), size_t{1});
  // A stable sort gives the order of an exchange of neighbours, ties included.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return listing.shown[a] < listing.shown[b]; });
  std::vector<std::string> shown(1), actual(1);
  shown.reserve(count);
  actual.reserve(count);
  for (const size_t k : order) {
    shown.push_back(std::move(listing.shown[k]));
    actual.push_back(std::move(listing.actual[k]));
  }
  listing.shown = std::move(shown);
  listing.actual = std::move(actual);
}

WorldListing gListing;

void SetWorldFolder(const std::string& path) {
  std::error_code error;
  if (!path.empty() && fs::exists(PathFromUtf8(path), error)) gListing.folder = path;
}

std::string WorldFolder() { return gListing.folder; }

bool IsListedName(const std::string& name) {
  const std::string lower = LowerCase(name);
  for (const char* extension : kWorldFileExtensions)
    if (EndsWith(lower, extension)) return true;
  return false;
}

int16_t ListWorldFiles() {
  gListing.shown.assign(1, std::string());
  gListing.actual.assign(1, std::string());
  int16_t count = 0;
  if (gListing.folder.empty()) return 0;
  for (const char* extension : kWorldFileExtensions) {
    if (!AddMatches(extension, count)) return -1;
  }
  SortWorldListing(gListing);
  return count;
}

}  // namespace kelmo
