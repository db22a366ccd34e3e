// The page's constants.js carries the C++ tables' values, and the page's scripts do not
// write those facts again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "display/font_format.h"
#include "page_constants.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "platform/web/web_bridge.h"
#include "shell/shell.h"
#include "world/loader.h"

namespace kelmo {
namespace {

// Numbers and folder names are taken from the C++ constants, so changing one there moves the
// expectation with it. The key tables, the extensions and the dead zone are spelled out as literal
// text, so their order, quotes and spacing in the generated script matter as well.
TEST(PageConstants, TheScriptCarriesTheTablesValues) {
  const std::string script = webtools::PageConstantsScript();
  for (const std::string& expected :
       {"game: " + std::to_string(StateGame), "exitGamePrompt: " + std::to_string(StateExitGamePrompt),
        "keyDown: " + std::to_string(WebEventKeyDown), "pointer: " + std::to_string(WebEventPointer),
        "close: " + std::to_string(WebEventClose), std::string("worldFolder: '") + kWebWorldFolder + "'",
        std::string("visitFolder: '") + kWebVisitFolder + "'", "fontFile: '" + std::string(fontformat::kFontFileName) + "'",
        std::string("worldExtensions: Object.freeze(['.zzt', '.sav', '.brd'])"), "width: " + std::to_string(kScreenPixelWidth),
        "stepPeriodMs: " + std::to_string(kStepPeriodMs), std::string("[0, 'ShiftLeft']"),
        std::string("[15, 'ArrowRight']"), std::string("stickDeadZone: 0.5"),
        std::string("stickKeys: Object.freeze({left: 'ArrowLeft', right: 'ArrowRight', up: 'ArrowUp', down: 'ArrowDown'})"),
        std::string("LShift: 'ShiftLeft'"), std::string("Up: 'ArrowUp'"), std::string("F12: 'F12'"),
        std::string("NumpadEnter: 'Enter'"), std::string("Numpad4: 'ArrowLeft'"),
        std::string("pointerButtons: Object.freeze({left: [0, 1], middle: [1, 4], right: [2, 2]})"),
        "maxWorldBytes: " + std::to_string(kMaxWorldFileBytes)}) {
    EXPECT_NE(script.find(expected), std::string::npos) << expected << "\n" << script;
  }
}

// Where `text` holds `fact` other than as a value of KeyboardEvent.key compared ("e.key ===
// 'Enter'": what a key types is the browser's word, not a key's name); npos for nowhere.
size_t WrittenAt(const std::string& text, const std::string& fact) {
  for (size_t at = text.find(fact); at != std::string::npos; at = text.find(fact, at + 1)) {
    // Nine is the length of ".key === ". In "e.key === 'Enter'" the fact starts at 10, the text
    // before it is ".key === " and the search goes on; in "e.code === 'Enter'" it is "code === ",
    // so 11 is returned. A fact nearer the start than nine characters gets a shorter prefix, as at
    // - 9 would wrap round.
    const std::string before = text.substr(at < 9 ? 0 : at - 9, at < 9 ? at : 9);
    if (before != ".key === " && before != ".key !== ") return at;
  }
  return std::string::npos;
}

TEST(PageConstants, ThePagesScriptsDoNotWriteTheFactsAgain) {
  // Folder names are searched with their single quotes, so they count only as whole string
  // literals and may still appear within comments or longer paths. The size limit is searched as
  // bare digits.
  std::vector<std::string> facts = {std::string("'") + kWebWorldFolder + "'", std::string("'") + kWebVisitFolder + "'",
                                    std::string("'") + kWebAppFolder + "'", std::string(".zzt, .sav or .brd"),
                                    std::to_string(kMaxWorldFileBytes), "not a world file"};
  // The browser's names of the keys the player reads, of the keypad's and of the modifiers.
  for (const KeyInfo& key : AllKeys()) {
    const bool engine = std::find(std::begin(kEngineKeys), std::end(kEngineKeys), key.code) != std::end(kEngineKeys);
    // A key without a browser name must be left out: its fact would be '' and would match any
    // empty string literal in the scripts. The remaining names are banned only if the engine reads
    // the key or it belongs to the keypad or the modifiers.
    if (!key.codeName.empty() && (engine || key.codeName.starts_with("Numpad") || key.codeName.starts_with("Control") ||
                                  key.codeName.starts_with("Shift") || key.codeName.starts_with("Alt")))
      facts.push_back("'" + std::string(key.codeName) + "'");
  }
  const std::filesystem::path folder = std::filesystem::path(KELMO_SOURCE_DIR) / "src" / "platform" / "web";
  // Reads the scripts in the source tree, and only those directly in this folder, since
  // directory_iterator does not descend. If the folder is missing it throws, which fails the test
  // instead of passing with nothing checked.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".js") continue;
    std::ifstream in(entry.path());
    std::ostringstream text;
    text << in.rdbuf();
    for (const std::string& fact : facts)
      EXPECT_EQ(WrittenAt(text.str(), fact), std::string::npos) << entry.path().filename() << " writes " << fact;
  }
}

}  // namespace
}  // namespace kelmo
