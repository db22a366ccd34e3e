/*
 * Runs compiles on a background thread and hands over only the newest save's result. The mutex
 * guards the counters, the ending flag and the finished build, while the compile itself runs
 * unlocked so that new saves can be announced.
 */
#include "app/watch_compiler.h"

#include <chrono>
#include <utility>

#include "platform/host.h"

namespace kelmo {
namespace {

void CompileSaves(WatchCompiler& c) {
  std::unique_lock lock(c.mutex);
  for (;;) {
    c.changed.wait(lock, [&] { return c.ending || c.saves != c.started; });
    if (c.ending) return;
    // Catches up with the newest save at once: if saves goes from 1 to 3 during a compile, that
    // build is dropped and 3 is compiled next, never 2.
    const uint64_t save = c.started = c.saves;
    // Cleared while still locked, so a save arriving after the unlock sets it again and is not
    // lost.
    c.abandon = false;
    lock.unlock();
    worldtools::WatchedBuild build = worldtools::BuildWatchedSource(*c.source, &c.abandon);
    if (c.beforeHandOver) c.beforeHandOver();
    lock.lock();
    if (c.ending) return;
    if (save != c.saves) continue;  // saved again meanwhile: that save is compiled next
    c.built = std::move(build);
    c.changed.notify_all();
  }
}

}  // namespace

void StartCompiler(WatchCompiler& c, const worldtools::SourceWatch& source) {
  c.source = &source;
  c.thread = StartBackgroundThread([&c] { CompileSaves(c); });
}

void CompileLatestSave(WatchCompiler& c) {
  const std::lock_guard lock(c.mutex);
  ++c.saves;
  c.built.reset();
  c.abandon = true;
  c.changed.notify_all();
}

std::optional<worldtools::WatchedBuild> TakeBuild(WatchCompiler& c) {
  const std::lock_guard lock(c.mutex);
  return std::exchange(c.built, std::nullopt);
}

bool WaitForBuild(WatchCompiler& c) {
  std::unique_lock lock(c.mutex);
  // Woken every so often to see an ending signal, which only the waiting thread receives.
  while (!c.changed.wait_for(lock, std::chrono::milliseconds(50), [&] { return c.built.has_value(); })) {
    if (EndingSignal() != 0) return false;
  }
  return true;
}

void StopCompiler(WatchCompiler& c) {
  // Nothing to end when the thread was never started or has already been joined.
  if (!c.thread.joinable()) return;
  {
    const std::lock_guard lock(c.mutex);
    c.ending = true;
    c.abandon = true;
    c.changed.notify_all();
  }
  c.thread.join();
  // After the join no thread can store another build, so this needs no lock.
  c.built.reset();
}

}  // namespace kelmo
