// make_page_constants: writes the page's constants.js from the player's C++ tables.
//   make_page_constants OUT.js
#include <cstdio>
#include <string>

#include "page_constants.h"
#include "platform/files.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: make_page_constants OUT.js\n", stderr);
    return 2;
  }
  const std::string text = kelmo::webtools::PageConstantsScript();
  if (const std::string error = kelmo::WriteFileWhole(argv[1], text); !error.empty()) {
    std::fprintf(stderr, "make_page_constants: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
