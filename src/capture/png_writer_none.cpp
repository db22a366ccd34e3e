// A build without zlib (the page) writes no PNG files: its replays run with the files of
// `png` lines off, and the page saves the pictures it is asked for through the browser.
#include "capture/png_writer.h"

namespace kelmo {

bool WritePng(const std::string& path, const Surface&, std::string& error) {
  error = "the page writes no picture files (" + path + ")";
  return false;
}

}  // namespace kelmo
