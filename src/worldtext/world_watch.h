// Watching a world source for the player's --watch option: each time the file is saved
// (written in place, or replaced by a rename as many editors save), it is compiled into
// a world file for the player to load.
#pragma once
#include <atomic>
#include <string>

#include "worldtext/world_check.h"

namespace kelmo::worldtools {

struct SourceWatch {
  int fd = -1;          // the inotify instance watching the source's folder
  std::string source;   // the watched source
  std::string name;     // its file name within the folder
  std::string out;      // where its compiled world goes
};

// Starts watching source; false with a reason in error when the system offers no watch.
bool OpenSourceWatch(SourceWatch& watch, const std::string& source, const std::string& out, std::string& error);
void CloseSourceWatch(SourceWatch& watch);

// True when the source has been saved since the last call; never waits.
bool SourceSaved(SourceWatch& watch);

// Waits up to timeoutMs milliseconds for a save of the source; true when one came.
bool WaitForSave(SourceWatch& watch, int timeoutMs);

// The first mistake a compile met: its source line (0 when it is not about a line, such
// as a file that cannot be read) and what is wrong.
struct CompileFailure {
  int line = 0;  // 0: a mistake of no line
  int column = 1;
  std::string message;  // UTF-8
};

// A save of the source made into a world as far as that needs no engine: the source read
// once, compiled, checked for what the loader takes (check.world holds the world file's
// bytes, and FinishCheck does the rest) and written to the watch's out file. It touches no
// module state, so it may run on any thread; once *stop turns true it gives up between
// stages and at the next line it reads, with compiled false and no failure.
struct WatchedBuild {
  bool compiled = false;
  CompileFailure failure;  // the first mistake, when it did not compile
  PreparedCheck check;
};
WatchedBuild BuildWatchedSource(const SourceWatch& watch, const std::atomic<bool>* stop = nullptr);

}  // namespace kelmo::worldtools
