// The page's constants.js carries the C++ tables' values, and the page's scripts do not
// write those facts again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "display/font_format.h"
#include "page_constants.h"
#include "platform/screen.h"
#include "platform/web/web_bridge.h"
#include "shell/shell.h"
#include "world/loader.h"

namespace kelmo {
namespace {

TEST(PageConstants, TheScriptCarriesTheTablesValues) {
  const std::string script = webtools::PageConstantsScript();
  for (const std::string& expected :
       {"game: " + std::to_string(StateGame), "exitGamePrompt: " + std::to_string(StateExitGamePrompt),
        "keyDown: " + std::to_string(WebEventKeyDown), "pointer: " + std::to_string(WebEventPointer),
        "close: " + std::to_string(WebEventClose), "noMemory: " + std::to_string(kLoadNoMemory),
        "badHeader: " + std::to_string(kLoadBadHeader), std::string("worldFolder: '") + kWebWorldFolder + "'",
        std::string("visitFolder: '") + kWebVisitFolder + "'", "fontFile: '" + std::string(fontformat::kFontFileName) + "'",
        std::string("worldExtensions: Object.freeze(['.zzt', '.sav', '.brd'])"), "width: " + std::to_string(kScreenPixelWidth),
        "stepPeriodMs: " + std::to_string(kStepPeriodMs), std::string("[0, 'ShiftLeft']"),
        std::string("[15, 'ArrowRight']"), std::string("stickDeadZone: 0.5")}) {
    EXPECT_NE(script.find(expected), std::string::npos) << expected << "\n" << script;
  }
}

TEST(PageConstants, ThePagesScriptsDoNotWriteTheFactsAgain) {
  const std::filesystem::path folder = std::filesystem::path(KELMO_SOURCE_DIR) / "src" / "platform" / "web";
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".js") continue;
    std::ifstream in(entry.path());
    std::ostringstream text;
    text << in.rdbuf();
    for (const std::string& fact : {std::string("'") + kWebWorldFolder + "'", std::string("'") + kWebVisitFolder + "'",
                                    std::string("'") + kWebAppFolder + "'", std::string(".zzt, .sav or .brd")}) {
      EXPECT_EQ(text.str().find(fact), std::string::npos) << entry.path().filename() << " writes " << fact;
    }
  }
}

}  // namespace
}  // namespace kelmo
