// Helpers for tests that need a loaded world or world files on disk.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "worldtext/world_file.h"
#include "worldtext/world_source.h"

namespace kelmo::worldtools {

// Compiles a world source and loads it into gWorld as the player would load its file;
// returns the loader's result code. Throws SourceError on a mistake in the text.
int16_t LoadWorldSource(const std::string& text);

// Rows 1..rows of board b of gWorld, columns 1..columns, drawn with the picture
// characters of the legend lines in source (typically the fixture the world was loaded
// from): each cell shows the character whose legend entry is its tile, the lowest such
// character when several are, or '?' when none is. Text tiles show their character. The
// rows compare directly with a fixture's picture rows (without the bars):
//   EXPECT_EQ(BoardPicture(1, kFixture, 3, 6), (Rows{"######", "# @B #", "######"}));
std::vector<std::string> BoardPicture(int16_t board, const std::string& source, int rows = 25,
                                      int columns = 60);

// A fresh, empty folder under the system's temporary folder, removed with everything
// in it when the object goes.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }
  // Writes a file of the folder and returns its full path.
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const;
  std::string Write(const std::string& name, const std::string& text) const;

 private:
  std::string path_;
};

}  // namespace kelmo::worldtools
