// The page writes no PNG files: its replays run with the files of `png` lines off, and it
// saves the pictures it is asked for through the browser (share.js).
#include "capture/png_writer.h"

namespace kelmo {

bool WritePng(const std::string& path, const Surface&, std::string& error) {
  error = "the page writes no picture files (" + path + ")";
  return false;
}

}  // namespace kelmo
