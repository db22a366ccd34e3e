// make_page_constants: writes the page's constants.js from the player's C++ tables.
//   make_page_constants OUT.js
#include <cstdio>
#include <string>

#include "page_constants.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: make_page_constants OUT.js\n", stderr);
    return 2;
  }
  const std::string text = kelmo::webtools::PageConstantsScript();
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr || std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fclose(out) != 0) {
    std::fprintf(stderr, "make_page_constants: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
