// The compile of a watched source's saves, on a thread of its own, so that the game plays
// and answers keys meanwhile. The latest save wins: a save during a compile makes that
// compile obsolete (it stops at the next line it reads, and its world is never shown), and
// at most one save waits. The thread touches no module state of the engine; the player
// takes each finished build between two steps.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "worldtext/world_watch.h"

namespace kelmo {

struct WatchCompiler;
// Ends the thread: a compile under way gives up at its next line; no build is kept. Once
// stopped, it may be stopped again.
void StopCompiler(WatchCompiler& compiler);

struct WatchCompiler {
  // A run left by an exception still ends the thread before its state goes.
  ~WatchCompiler() { StopCompiler(*this); }

  const worldtools::SourceWatch* source = nullptr;
  std::thread thread;
  std::mutex mutex;
  std::condition_variable changed;
  std::atomic<bool> abandon{false};  // the compile under way is obsolete, or the watch ends
  uint64_t saves = 0;                // saves seen so far
  uint64_t started = 0;              // the save the thread compiles or compiled last
  bool ending = false;
  std::optional<worldtools::WatchedBuild> built;  // the latest save's build, until taken
  // Runs on the compiling thread once a build is ready, before it is handed over; tests
  // hold a build there to act while it is under way.
  std::function<void()> beforeHandOver;
};

// Starts the thread; it compiles nothing until a save is seen.
void StartCompiler(WatchCompiler& compiler, const worldtools::SourceWatch& source);
// A save was seen: compiles it, giving up on any compile under way and any build not taken.
void CompileLatestSave(WatchCompiler& compiler);
// The latest save's build once it is ready; nothing while it is under way.
std::optional<worldtools::WatchedBuild> TakeBuild(WatchCompiler& compiler);
// Waits until the latest save's build is ready; false when an ending signal came first.
bool WaitForBuild(WatchCompiler& compiler);

}  // namespace kelmo
