#include "page_constants.h"

#include <sstream>
#include <string_view>

#include "display/font_format.h"
#include "platform/gamepad_map.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "platform/web/web_bridge.h"
#include "shell/shell.h"
#include "world/listing.h"
#include "world/loader.h"
#include "world/world_layout.h"

namespace kelmo::webtools {
namespace {

// A JavaScript string literal for text of printable ASCII.
std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

struct Named {
  const char* name;
  int value;
};

template <size_t N>
std::string Object(const Named (&fields)[N]) {
  std::string out = "Object.freeze({";
  for (size_t i = 0; i < N; ++i) out += std::string(i == 0 ? "" : ", ") + fields[i].name + ": " + std::to_string(fields[i].value);
  return out + "})";
}

}  // namespace

std::string PageConstantsScript() {
  const Named screens[] = {{"stop", StateStop},         {"title", StateTitle}, {"selector", StateSelector},
                           {"quitPrompt", StateQuitPrompt}, {"game", StateGame},   {"exitGamePrompt", StateExitGamePrompt}};
  const Named events[] = {{"none", WebEventNone},         {"keyDown", WebEventKeyDown},       {"keyUp", WebEventKeyUp},
                          {"focusLost", WebEventFocusLost}, {"mousePress", WebEventMousePress}, {"close", WebEventClose},
                          {"pointer", WebEventPointer}, {"text", WebEventText}};
  const Named loadResults[] = {{"ok", kLoadOk},           {"readFailed", kLoadReadFailed}, {"cannotOpen", kLoadCannotOpen},
                               {"notWorld", kLoadNotWorld}, {"badHeader", kLoadBadHeader},   {"noMemory", kLoadNoMemory}};
  const Named screen[] = {{"columns", kScreenColumns},     {"rows", kScreenRows},
                          {"cellWidth", kCellPixelWidth},  {"cellHeight", kCellPixelHeight},
                          {"width", kScreenPixelWidth},    {"height", kScreenPixelHeight}};
  std::string pad;
  for (const PadButtonKey& b : kPadButtonKeys) {
    pad += std::string(pad.empty() ? "" : ", ") + "[" + std::to_string(static_cast<int>(b.button)) + ", " +
           Quoted(KeyByCode(b.key)->codeName) + "]";
  }
  std::string extensions;
  for (const char* e : kWorldFileExtensions) extensions += std::string(extensions.empty() ? "" : ", ") + Quoted(e);

  std::ostringstream out;
  out << "// The facts the page shares with the player, written from the player's C++ tables when\n"
         "// the page is built (tools/web/page_constants.cpp): the scripts read them here.\n"
         "'use strict';\n"
         "const KelmoConstants = Object.freeze({\n"
      << "  // The shell's screens, as the player reports them.\n"
      << "  screens: " << Object(screens) << ",\n"
      << "  // The page's events for the player (web_bridge.h).\n"
      << "  events: " << Object(events) << ",\n"
      << "  // The loader's result codes, and the size of a world file's header.\n"
      << "  loadResults: " << Object(loadResults) << ",\n"
      << "  headerBytes: " << layout::kHeaderBytes << ",\n"
      << "  // The files the world list shows.\n"
      << "  worldExtensions: Object.freeze([" << extensions << "]),\n"
      << "  // Folders of the page's file system.\n"
      << "  worldFolder: " << Quoted(kWebWorldFolder) << ",\n"
      << "  visitFolder: " << Quoted(kWebVisitFolder) << ",\n"
      << "  appFolder: " << Quoted(kWebAppFolder) << ",\n"
      << "  fontFile: " << Quoted(fontformat::kFontFileName) << ",\n"
      << "  // The text screen and the simulation's step.\n"
      << "  screen: " << Object(screen) << ",\n"
      << "  stepPeriodMs: " << kStepPeriodMs << ",\n"
      << "  // Gamepads: [standard button, the key it holds], and the stick's lean that counts.\n"
      << "  gamepadButtons: Object.freeze([" << pad << "]),\n"
      << "  stickDeadZone: " << kStickDeadZone << ",\n"
      << "});\n";
  return out.str();
}

}  // namespace kelmo::webtools
