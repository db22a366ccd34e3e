// The source watched for --watch: compiled at start and after each save into a world file
// the player reloads, kept in a temporary folder unless --out names the file.
#pragma once
#include <string>
#include <vector>

#include "app/options.h"
#include "worldtext/world_source.h"
#include "worldtext/world_watch.h"

namespace kelmo {

struct WatchSession {
  worldtools::SourceWatch source;
  std::string tempFolder;    // removed at the end; empty with --out
  bool savePending = false;  // a save the script's reload waited for, not compiled yet
  bool deferErrors = false;  // standard error is the terminal played in: errors wait for the end
  std::vector<std::string> deferred;
  // Where each program of the world compiled last starts in the source, by program index.
  std::vector<worldtools::SourcePlaces::StatPlace> programs;
};

// Starts watching o.watchPath and compiles it; o then plays the compiled world, with the
// source's folder for the file selector unless --dir names another. False after a
// message when the source cannot be watched or does not compile.
bool StartWatch(Options& o, WatchSession& w);

// The script's reload: waits for the next save, which the following poll compiles; the
// error when none comes.
std::string WaitForWatchedSave();

// Stops the watch, prints the errors kept for the end and removes the temporary folder.
void EndWatch(WatchSession& w);

}  // namespace kelmo
