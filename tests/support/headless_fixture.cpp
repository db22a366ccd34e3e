/*
 * Plays a script against the application on a headless platform inside the test process and reads
 * cells back from the pictures it captured. A run works through global shell and input state, so
 * it resets that first, then applies the options, starts the application and copies the results
 * out of its local objects. The Dump readers take apart the text form of a picture and the Cell
 * readers index a surface; both count from 1.
 */
#include "support/headless_fixture.h"

#include <sstream>
#include <vector>

#include "app/application.h"
#include "board/simulation.h"
#include "display/display.h"
#include "display/text_screen.h"
#include "input/input.h"
#include "object/object.h"
#include "capture/picture_files.h"
#include "capture/screen_text.h"
#include "capture/snapshot.h"
#include "shell/shell.h"
#include "support/captured_pictures.h"
#include "world/listing.h"
#include "world/world.h"

namespace kelmo {

HeadlessConfig HeadlessOptions::DefaultTestConfig() {
  HeadlessConfig config;
  config.appFolder = KELMO_BUILD_DIR;
  return config;
}

RunResult RunHeadless(const std::string& script, const HeadlessOptions& options) {
  RunResult result;
  ParsedScript parsed = ParseScript(script);
  // A script that does not parse returns before global state is touched, with ended and
  // scriptFinished still false.
  if (!parsed.ok()) {
    result.scriptError = parsed.error;
    return result;
  }
  // Declaration order matters here: captured may point to files, and config points to captured, so
  // each must outlive its user.
  PictureFiles files;
  CapturedPictures captured(options.writeFiles ? &files : nullptr);
  captured.captured = options.afterCapture;
  HeadlessConfig config = options.config;
  config.pictures = &captured;
  HeadlessPlatform platform(config);
  platform.SetScript(std::move(parsed.commands));
  ResetModuleStates();
  ResetCaptureStates();
  gShell.haveSeed = true;
  gShell.seed = options.seed;
  gInput.rules = options.rules;
  gShell.WorldSearchFolder = options.worldFolder.empty() ? platform.AppFolder() : options.worldFolder;
  if (options.beforeStart) options.beforeStart();
  if (options.application) {
    StartSettings start;
    start.folder = gShell.WorldSearchFolder;
    start.haveSeed = true;
    start.seed = options.seed;
    result.failed = RunApplication(platform, start);
    // Set whatever RunApplication returned, so a failed start shows in failed; the other branch
    // needs ApplicationEnded to set it.
    result.ended = true;
  } else {
    SetPlatform(&platform);
    try {
      Form_Load();
    } catch (const ApplicationEnded&) {
      result.ended = true;
    }
    SetPlatform(nullptr);
  }
  for (const auto& [path, picture] : captured.pictures) {
    result.surfaces[path] = picture;
    result.screens[path] = ScreenText(picture);
  }
  result.scriptFinished = platform.ScriptFinished();
  result.stats = platform.Stats();
  result.endTick = platform.TickCount();
  return result;
}

namespace {

std::vector<std::string> DumpLines(const std::string& dump) {
  std::vector<std::string> lines;
  std::istringstream in(dump);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Byte length of the UTF-8 sequence that starts with `lead`.
size_t Utf8Length(unsigned char lead) { return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4; }

}  // namespace

std::string DumpRow(const std::string& dump, int row) {
  const std::vector<std::string> lines = DumpLines(dump);
  if (row < 1 || row > kScreenTextRows || lines.size() < static_cast<size_t>(row)) return {};
  return lines[row - 1];
}

std::string DumpCell(const std::string& dump, int column, int row) {
  const std::string line = DumpRow(dump, row);
  size_t at = 0;
  // Columns count characters, not bytes, so this steps over whole UTF-8 sequences: after a
  // three-byte character in column 1, column 2 starts at byte 3.
  for (int c = 1; c < column && at < line.size(); ++c) at += Utf8Length(static_cast<unsigned char>(line[at]));
  if (column < 1 || at >= line.size()) return {};
  return line.substr(at, Utf8Length(static_cast<unsigned char>(line[at])));
}

uint8_t DumpAttr(const std::string& dump, int column, int row) {
  const std::vector<std::string> lines = DumpLines(dump);
  // Text rows take indexes 0 to kScreenTextRows - 1 and the empty line the next, which puts row 1
  // at kScreenTextRows + 1.
  const size_t index = static_cast<size_t>(kScreenTextRows + row);  // after the empty line
  if (row < 1 || row > kScreenTextRows || column < 1 || column > kCellColumns || lines.size() <= index)
    return 0;
  // Each cell is two hex digits: column 3 reads characters 4 and 5, and "1f" there gives 31.
  return static_cast<uint8_t>(std::stoi(lines[index].substr((column - 1) * 2, 2), nullptr, 16));
}

namespace {
bool InCells(int column, int row) { return column >= 1 && column <= kCellColumns && row >= 1 && row <= kCellRows; }
}  // namespace

uint8_t CellChar(const Surface& s, int column, int row) {
  if (!InCells(column, row)) return 0;
  return s.cellChar[static_cast<size_t>(row - 1) * kCellColumns + (column - 1)];
}

uint8_t CellAttr(const Surface& s, int column, int row) {
  if (!InCells(column, row)) return 0;
  return s.cellAttr[static_cast<size_t>(row - 1) * kCellColumns + (column - 1)];
}

std::string RowText(const Surface& s, int row, int column, int length) {
  std::string text;
  // Stops at the right edge, so the text can be shorter than length; a row outside the screen
  // yields zero bytes instead.
  for (int c = column; c < column + length && c <= kCellColumns; ++c)
    text += static_cast<char>(CellChar(s, c, row));
  return text;
}

}  // namespace kelmo
