// What docs/hacking.md says of the code's shape, checked against the tree: the layer table
// names every folder of src/ and each folder includes only its own layer and those below,
// the engine declares no virtual call of its own, and each folder of tests/ is a folder of
// src/ or one the guide names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace kelmo {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const fs::path kSource = KELMO_SOURCE_DIR;

std::string Guide() { return ReadText(kSource / "docs" / "hacking.md"); }

// The rank of each folder of src/ (and of src/main.cpp) in the guide's layer table, from 0 at
// the bottom; folders of one row share it.
std::map<std::string, int> LayerRanks() {
  std::map<std::string, int> ranks;
  std::istringstream lines(Guide());
  const std::regex folder("`src/([a-z_]+)(/|\\.cpp)`");
  int rank = 0;
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("| `src/")) continue;
    const std::string firstCell = line.substr(0, line.find('|', 1));
    for (std::sregex_iterator m(firstCell.begin(), firstCell.end(), folder), end; m != end; ++m) {
      ranks[(*m)[1].str() + ((*m)[2] == ".cpp" ? ".cpp" : "")] = rank;
    }
    ++rank;
  }
  return ranks;
}

// The folder of src/ a file belongs to ("main.cpp" for the file at the top).
std::string FolderOf(const fs::path& file) { return fs::relative(file, kSource / "src").begin()->string(); }

bool IsCode(const fs::path& p) {
  const std::string e = p.extension().string();
  return e == ".cpp" || e == ".h";
}

TEST(HackingGuide, EachFolderOfSrcIncludesOnlyItsLayerAndThoseBelow) {
  const std::map<std::string, int> ranks = LayerRanks();
  for (const auto& entry : fs::directory_iterator(kSource / "src")) {
    const std::string name = entry.path().filename().string();
    if (entry.is_directory() || IsCode(entry.path())) {
      EXPECT_EQ(ranks.count(name), 1u) << "the layer table of docs/hacking.md does not name src/" << name;
    }
  }
  const std::regex include("#include \"([a-z_]+)/");
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(kSource / "src")) {
    if (!entry.is_regular_file() || !IsCode(entry.path())) continue;
    ++files;
    const std::string folder = FolderOf(entry.path());
    if (ranks.count(folder) == 0) continue;
    const std::string text = ReadText(entry.path());
    for (std::sregex_iterator m(text.begin(), text.end(), include), end; m != end; ++m) {
      const std::string used = (*m)[1];
      if (ranks.count(used) == 0) continue;
      EXPECT_LE(ranks.at(used), ranks.at(folder)) << entry.path() << " includes " << used << "/, a layer above";
    }
  }
  EXPECT_GT(files, 100);
}

TEST(HackingGuide, TheEngineAndTheWorldDeclareNoVirtualCall) {
  const std::regex declared("\\bvirtual\\s+[A-Za-z_~]");
  for (const char* folder : {"world", "shell", "display", "input", "screens", "board", "object"}) {
    for (const auto& entry : fs::recursive_directory_iterator(kSource / "src" / folder)) {
      if (!entry.is_regular_file() || !IsCode(entry.path())) continue;
      const std::string text = ReadText(entry.path());
      EXPECT_FALSE(std::regex_search(text, declared)) << entry.path();
    }
  }
}

TEST(HackingGuide, EveryFolderOfTestsIsOneOfSrcOrNamedInTheGuide) {
  const std::string guide = Guide();
  for (const auto& entry : fs::directory_iterator(kSource / "tests")) {
    if (!entry.is_directory()) continue;
    const std::string name = entry.path().filename().string();
    const bool mirrors = fs::is_directory(kSource / "src" / name);
    EXPECT_TRUE(mirrors || guide.find("`tests/" + name + "/`") != std::string::npos)
        << "tests/" << name << "/ is no folder of src/, and docs/hacking.md does not say what it holds";
  }
}

}  // namespace
}  // namespace kelmo
