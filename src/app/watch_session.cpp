#include "app/watch_session.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

#include "app/messages.h"
#include "board/random.h"
#include "object/object.h"
#include "platform/cp437.h"
#include "platform/console.h"
#include "platform/host.h"
#include "shell/reload.h"
#include "world/loader.h"
#include "world/world.h"
#include "worldtext/world_check.h"
#include "worldtext/world_file.h"

namespace kelmo {
namespace {

WatchSession* gWatch = nullptr;  // the watch the reload poll reads, while one runs

// Reports a failed compile on standard error as editors read it; returns the text the
// message row shows.
std::string ReportCompileFailure(WatchSession& w, const worldtools::CompileFailure& failure) {
  const std::string where =
      w.source.source + (failure.line > 0 ? ":" + std::to_string(failure.line) + ":" + std::to_string(failure.column) : "");
  const std::string line = worldtools::EscapedText("kelmo: " + where + ": error: " + failure.message);
  if (w.deferErrors) {
    w.deferred.push_back(line);
  } else {
    WriteText(stderr, line + "\n");
  }
  // The message row draws font codes.
  return Cp437FromUtf8((failure.line > 0 ? "line " + std::to_string(failure.line) + ": " : "") + failure.message);
}

void Report(WatchSession& w, const std::string& text) {
  const std::string line = worldtools::EscapedText(text);
  if (w.deferErrors) {
    w.deferred.push_back(line);
  } else {
    WriteText(stderr, line + "\n");
  }
}

// A save that compiled: where its programs start, for the errors objects flash in play,
// and the rest of its check, printed. The running world and the random generator are kept
// aside while the checker loads the new world and reads its programs.
void ReportFindings(WatchSession& w, worldtools::PreparedCheck& check) {
  w.programs = worldtools::ProgramPlaces(check);
  World running = std::move(gWorld);
  const uint64_t random = RandomState();
  const std::vector<worldtools::Finding> findings = worldtools::FinishCheck(check);
  SetRandomState(random);
  gWorld = std::move(running);
  for (const worldtools::Finding& f : findings) Report(w, "kelmo: " + worldtools::FormatFinding(f));
}

// An error an object of the watched world flashes: its source line and its name.
void ReportObjectError(const Stat& object, int position, std::string_view text) {
  WatchSession& w = *gWatch;
  const size_t index = static_cast<size_t>(std::max<int16_t>(object.ProgramIndex, 0));
  const ProgramView program = ProgramOf(object);
  int line = 1, start = 1;
  for (int p = 1; p < position && p <= program.Length(); ++p) {
    if (program.At(p) == CR) ++line, start = p + 1;
  }
  std::string where = w.source.source;
  if (index > 0 && index < w.programs.size() && w.programs[index].programLine > 0) {
    const auto& place = w.programs[index];
    where += ":" + std::to_string(place.programLine + line) + ":" + std::to_string(place.programIndent + position - start + 1);
  }
  const std::string name = program.Length() > 1 && program.At(1) == '@'
                               ? " " + std::string(program.Slice(1, program.LineEnd(1)))
                               : "";
  Report(w, "kelmo: " + where + ": error: object" + worldtools::ShownText(name) + " at " + std::to_string(object.X) +
                "," + std::to_string(object.Y) + " shows \"" + worldtools::ShownText(text) + "\"");
}

// Why a compiled world cannot be played, and where to learn more.
worldtools::CompileFailure RefusedWorld(const WatchSession& w, int16_t code) {
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(PathFromUtf8(w.source.out), ec);
  return {0, 1, "the player cannot load the compiled world: " + LoadResultText(code, ec ? 0 : size) + "; kelmo-world check " +
                 w.source.source + " says why"};
}

ReloadNews PollWatch() {
  WatchSession& w = *gWatch;
  if (worldtools::SourceSaved(w.source)) CompileLatestSave(w.compiler);
  std::optional<worldtools::WatchedBuild> build = TakeBuild(w.compiler);
  if (!build) return {};
  if (!build->compiled) return {ReloadNews::Kind::Failed, ReportCompileFailure(w, build->failure), {}};
  ReportFindings(w, build->check);
  return {ReloadNews::Kind::World, {}, std::move(build->check.world)};
}

// A save that compiled to a world the loader refuses: the running world stays.
void ReportRefusedWorld(int16_t code) { ReportCompileFailure(*gWatch, RefusedWorld(*gWatch, code)); }

}  // namespace

std::string WaitForWatchedSave() {
  WatchSession& w = *gWatch;
  if (!worldtools::WaitForSave(w.source, 60000)) {
    return EndingSignal() != 0 ? "" : "no save of " + w.source.source + " within 60 seconds";
  }
  CompileLatestSave(w.compiler);
  WaitForBuild(w.compiler);  // false only for an ending signal, which ends the run
  return {};
}

void EndWatch(WatchSession& w) {
  StopCompiler(w.compiler);
  worldtools::CloseSourceWatch(w.source);
  for (const std::string& line : w.deferred) WriteText(stderr, line + "\n");
  w.deferred.clear();
  std::error_code ec;
  if (!w.tempFolder.empty()) std::filesystem::remove_all(PathFromUtf8(w.tempFolder), ec);
  gReload = {};
  gObject.ReportError = nullptr;
  gWatch = nullptr;
}

bool StartWatch(Options& o, WatchSession& w) {
  std::string out = o.outPath;
  const std::filesystem::path source(o.watchPath);
  if (out.empty()) {
    const char* tmp = std::getenv("TMPDIR");
    std::string error;
    const std::string folder =
        MakeTemporaryFolder(std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/kelmo-watch-", error);
    if (folder.empty()) {
      PrintMessage(error);
      return false;
    }
    w.tempFolder = folder;
    out = folder + "/" + source.stem().string() + ".zzt";
  }
  std::string error;
  // The watch starts before the first compile, so a save during it is not missed.
  if (!worldtools::OpenSourceWatch(w.source, o.watchPath, out, error)) {
    PrintMessage(error);
    EndWatch(w);
    return false;
  }
  worldtools::WatchedBuild build = worldtools::BuildWatchedSource(w.source);
  if (!build.compiled) {
    ReportCompileFailure(w, build.failure);
    EndWatch(w);
    return false;
  }
  // A world the loader refuses (too many stats or too much text on a board) compiles all
  // the same; at start there is no world to keep, so that ends the run too.
  const int16_t code = LoadWorldBytes(build.check.world.data(), build.check.world.size());
  gWorld = {};
  if (code != kLoadOk) {
    ReportCompileFailure(w, RefusedWorld(w, code));
    EndWatch(w);
    return false;
  }
  ReportFindings(w, build.check);
  StartCompiler(w.compiler, w.source);
  o.worldPath = out;
  if (o.folder.empty()) o.folder = source.has_parent_path() ? source.parent_path().string() : ".";
  gWatch = &w;
  gReload.Poll = PollWatch;
  gReload.Refused = ReportRefusedWorld;
  gReload.keepPlace = o.keepPlace;
  gObject.ReportError = ReportObjectError;
  return true;
}

}  // namespace kelmo
