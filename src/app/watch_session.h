// The source watched for --watch: compiled at start and after each save into a world file
// the player reloads, kept in a temporary folder unless --out names the file.
#pragma once
#include <string>
#include <vector>

#include "app/options.h"
#include "app/watch_compiler.h"
#include "worldtext/world_source.h"
#include "worldtext/world_watch.h"

namespace kelmo {

struct WatchSession {
  worldtools::SourceWatch source;
  WatchCompiler compiler;    // compiles each save while the game plays on
  std::string tempFolder;    // removed at the end; empty with --out
  bool deferErrors = false;  // standard error is the terminal played in: errors wait for the end
  std::vector<std::string> deferred;
  // Where each program of the world compiled last starts in the source, by program index.
  std::vector<worldtools::SourcePlaces::StatPlace> programs;
};

// Starts watching o.watchPath and compiles it; o then plays the compiled world, with the
// source's folder for the file selector unless --dir names another. False after a
// message when the source cannot be watched or does not compile. Each later save is
// compiled on the compiler's thread, and the following pass of the title or game screen
// loads its world.
bool StartWatch(Options& o, WatchSession& w);

// The script's reload: waits for the next save and for its compile, which the following
// poll loads; the error when no save comes.
std::string WaitForWatchedSave();

// Stops the watch (a compile under way gives up), prints the errors kept for the end and
// removes the temporary folder.
void EndWatch(WatchSession& w);

}  // namespace kelmo
