// Runs the real application (Form_Load and the state loop) in-process on the headless
// backend, driven by a script, and hands back the screens the script captured.
//
//   RunResult r = RunHeadless("wait 200\nscreen title\ntap Q\ntap Y\n");
//   EXPECT_EQ(RowText(r.surfaces.at("title"), 1).substr(0, 5), "Kelmo");
//   EXPECT_EQ(DumpAttr(r.screens.at("title"), 1, 1), 0x1f);
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "input/input.h"
#include "platform/headless/headless_platform.h"
#include "shell/shell.h"  // ResetModuleStates

namespace kelmo {

struct HeadlessOptions {
  double seed = 1;
  // Folder searched for worlds; empty means the application's folder.
  std::string worldFolder;
  // The backend's set-up; its appFolder defaults to the build folder, where the font lives.
  HeadlessConfig config = DefaultTestConfig();
  // The rules of input; the engine's own default unless a test asks for the program's.
  InputRules rules;
  // Whether the script's `screen`, `png` and `gif` lines write their files.
  bool writeFiles = false;
  // Start through RunApplication, as the programs do (with its fallback to a window),
  // instead of Form_Load alone.
  bool application = false;
  // Runs right after a `screen` or `png` line took its picture, with its path: a test
  // may change the engine's state there, between two script lines.
  std::function<void(const std::string& path)> afterCapture;
  // Runs once the module states are reset, before the start: a test may set up state of
  // its own there (a watched source, say).
  std::function<void()> beforeStart;

  static HeadlessConfig DefaultTestConfig();
};

struct RunResult {
  // True when the application ended through its unload path.
  bool ended = false;
  // True when the script ran to its end (the end of the script closes the window); false
  // when the application ended first, for example through the quit prompt.
  bool scriptFinished = false;
  // Non-empty when the script did not parse ("line N: ...").
  std::string scriptError;
  // Dumps written by `screen NAME` (the text format of the automation mode), by NAME.
  std::map<std::string, std::string> screens;
  // The front buffers captured by `screen NAME` and `png NAME`, pixels and cells.
  std::map<std::string, Surface> surfaces;
  HeadlessStats stats;
  int32_t endTick = 0;
  // What RunApplication returned (with `application`).
  StartFailure failed = StartFailure::None;
};

// Resets every module's state, runs Form_Load with the script and returns what it saw.
// Nothing is written to disk unless `options.writeFiles`.
RunResult RunHeadless(const std::string& script, const HeadlessOptions& options = {});

// Reading a dump: the UTF-8 text of one cell or one row, and a cell's attribute (1-based).
std::string DumpCell(const std::string& dump, int column, int row);
std::string DumpRow(const std::string& dump, int row);
uint8_t DumpAttr(const std::string& dump, int column, int row);

// Reading a captured buffer's cells: code page 437 bytes as drawn (1-based).
uint8_t CellChar(const Surface& s, int column, int row);
uint8_t CellAttr(const Surface& s, int column, int row);
// `length` characters of a row from `column` on (the whole row by default).
std::string RowText(const Surface& s, int row, int column = 1, int length = 80);

}  // namespace kelmo
