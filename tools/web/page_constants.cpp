/*
 * Builds the text of a JavaScript file from the player's C++ tables, so that the page's scripts
 * and the player cannot drift apart. Small helpers turn tables of names, numbers and key codes
 * into pieces of JavaScript source; PageConstantsScript first gathers the longer lists as strings
 * and then writes them, with the plain constants, into one frozen object. Nothing is escaped on
 * the way, so the names and texts in the tables must already be fit for JavaScript.
 */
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

namespace kelmo::webtools {
namespace {

// A JavaScript string literal for text of printable ASCII.
std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// One property of a JavaScript object. The name is written without quotes, so it must be a valid
// JavaScript identifier.
struct Named {
  const char* name;
  int value;
};

// N comes from the array itself, so a field added to a table needs no count changed. For example
// {{"a", 1}, {"b", 2}} becomes Object.freeze({a: 1, b: 2}).
template <size_t N>
std::string Object(const Named (&fields)[N]) {
  std::string out = "Object.freeze({";
  for (size_t i = 0; i < N; ++i) out += std::string(i == 0 ? "" : ", ") + fields[i].name + ": " + std::to_string(fields[i].value);
  return out + "})";
}

// The browser's name (KeyboardEvent.code) of the key with DirectInput code `code`.
std::string CodeName(uint8_t code) { return Quoted(KeyByCode(code)->codeName); }

// A frozen object of `fields` written as "name: value".
std::string Frozen(const std::string& fields) { return "Object.freeze({" + fields + "})"; }

// An empty list marks the first item, which gets no comma before it: "" and "a" give "a", then "a"
// and "b" give "a, b". The callers therefore start from an empty string.
std::string Joined(const std::string& list, const std::string& item) { return list + (list.empty() ? "" : ", ") + item; }

}  // namespace

std::string PageConstantsScript() {
  // The scripts know these values by the names on the left. Renumbering an enumerator reaches them
  // with the next build, but renaming a string here breaks each script that reads it.
  const Named screens[] = {{"stop", StateStop},         {"title", StateTitle}, {"selector", StateSelector},
                           {"quitPrompt", StateQuitPrompt}, {"game", StateGame},   {"exitGamePrompt", StateExitGamePrompt}};
  const Named events[] = {{"none", WebEventNone},         {"keyDown", WebEventKeyDown},       {"keyUp", WebEventKeyUp},
                          {"focusLost", WebEventFocusLost}, {"mousePress", WebEventMousePress}, {"close", WebEventClose},
                          {"pointer", WebEventPointer}, {"text", WebEventText},
                          {"keyRepeat", WebEventKeyRepeat}};
  const Named screen[] = {{"columns", kScreenColumns},     {"rows", kScreenRows},
                          {"cellWidth", kCellPixelWidth},  {"cellHeight", kCellPixelHeight},
                          {"width", kScreenPixelWidth},    {"height", kScreenPixelHeight}};
  // Pairs in a list rather than an object, because a button is a number here and not a name: each
  // item reads [button, 'key name'].
  std::string pad;
  for (const PadButtonKey& b : kPadButtonKeys)
    pad = Joined(pad, "[" + std::to_string(static_cast<int>(b.button)) + ", " + CodeName(b.key) + "]");
  const std::string stick = "left: " + CodeName(kStickKeys.left) + ", right: " + CodeName(kStickKeys.right) +
                            ", up: " + CodeName(kStickKeys.up) + ", down: " + CodeName(kStickKeys.down);
  std::string extensions;
  for (const char* e : kWorldFileExtensions) extensions = Joined(extensions, Quoted(e));
  std::string keys;
  // KeyByCode's result is used without a test, so a code put into any of these key tables must
  // also have an entry there. scriptName becomes a bare property name, codeName a quoted value.
  for (const uint8_t code : kEngineKeys) keys = Joined(keys, std::string(KeyByCode(code)->scriptName) + ": " + CodeName(code));
  std::string keypad;
  for (const KeypadKey& k : kKeypadMainKeys) keypad = Joined(keypad, std::string(KeyByCode(k.keypad)->codeName) + ": " + CodeName(k.main));
  std::string buttons;
  for (const WebButton& b : kWebButtons)
    buttons = Joined(buttons, std::string(b.name) + ": [" + std::to_string(b.button) + ", " + std::to_string(b.heldBit) + "]");

  // Strings go through Quoted, while numbers are written bare. Object.freeze reaches one level
  // only, so the nested objects and the two lists carry a freeze of their own. The 'use strict'
  // line still works below the opening comment, because a directive may have comments before it
  // but no other statement.
  std::ostringstream out;
  out << "// The facts the page shares with the player, written from the player's C++ tables when\n"
         "// the page is built (tools/web/page_constants.cpp): the scripts read them here.\n"
         "'use strict';\n"
         "const KelmoConstants = Object.freeze({\n"
      << "  // The shell's screens, as the player reports them.\n"
      << "  screens: " << Object(screens) << ",\n"
      << "  // The page's events for the player (web_bridge.h).\n"
      << "  events: " << Object(events) << ",\n"
      << "  // The browser's names of the keys the player reads, by the names scripts give them: the\n"
      << "  // page takes these from the browser and leaves it every other key.\n"
      << "  keys: " << Frozen(keys) << ",\n"
      << "  // Keys of the keypad that act as a key of the main block while the browser reports them\n"
      << "  // as that key (KeyboardEvent.key): Enter always, the arrows with Num Lock off.\n"
      << "  keypadKeys: " << Frozen(keypad) << ",\n"
      << "  // The mouse's buttons: [MouseEvent.button, the button's bit in MouseEvent.buttons].\n"
      << "  pointerButtons: " << Frozen(buttons) << ",\n"
      << "  // The largest file a world can be, and the files the world list shows.\n"
      << "  maxWorldBytes: " << kMaxWorldFileBytes << ",\n"
      << "  worldExtensions: Object.freeze([" << extensions << "]),\n"
      << "  // Folders of the page's file system.\n"
      << "  worldFolder: " << Quoted(kWebWorldFolder) << ",\n"
      << "  visitFolder: " << Quoted(kWebVisitFolder) << ",\n"
      << "  appFolder: " << Quoted(kWebAppFolder) << ",\n"
      << "  fontFile: " << Quoted(fontformat::kFontFileName) << ",\n"
      << "  // The text screen and the simulation's step.\n"
      << "  screen: " << Object(screen) << ",\n"
      << "  stepPeriodMs: " << kStepPeriodMs << ",\n"
      << "  // Gamepads: [standard button, the key it holds], the stick's lean that counts and the\n"
      << "  // key each way it leans holds.\n"
      << "  gamepadButtons: Object.freeze([" << pad << "]),\n"
      << "  stickDeadZone: " << kStickDeadZone << ",\n"
      << "  stickKeys: " << Frozen(stick) << ",\n"
      << "});\n";
  return out.str();
}

}  // namespace kelmo::webtools
