#include "worldtext/world_watch.h"

#ifndef _WIN32
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/host.h"
#include "worldtext/world_file.h"
#include "worldtext/world_source.h"

namespace kelmo::worldtools {

#ifdef _WIN32

// The Windows build has no watch of files yet; the player refuses --watch before it
// gets here.
bool OpenSourceWatch(SourceWatch& watch, const std::string&, const std::string&, std::string& error) {
  watch = SourceWatch{};
  error = "watching a world source is not available on Windows";
  return false;
}
void CloseSourceWatch(SourceWatch& watch) { watch.fd = -1; }
bool SourceSaved(SourceWatch&) { return false; }
bool WaitForSave(SourceWatch&, int) { return false; }

#else

bool OpenSourceWatch(SourceWatch& watch, const std::string& source, const std::string& out, std::string& error) {
  watch = SourceWatch{};
  watch.source = source;
  watch.out = out;
  const size_t slash = source.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : source.substr(0, slash);
  watch.name = slash == std::string::npos ? source : source.substr(slash + 1);
  watch.fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (watch.fd < 0) {
    error = std::string("cannot watch files: ") + std::strerror(errno);
    return false;
  }
  // The folder is watched rather than the file, so that a save that replaces the file
  // (a new file renamed over the old one) is seen as well as one that rewrites it.
  if (inotify_add_watch(watch.fd, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
    error = "cannot watch " + folder + ": " + std::strerror(errno);
    CloseSourceWatch(watch);
    return false;
  }
  return true;
}

void CloseSourceWatch(SourceWatch& watch) {
  if (watch.fd >= 0) close(watch.fd);
  watch.fd = -1;
}

bool SourceSaved(SourceWatch& watch) {
  if (watch.fd < 0) return false;
  bool saved = false;
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t n = read(watch.fd, buffer, sizeof buffer);
    if (n <= 0) return saved;
    for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if (event->len > 0 && watch.name == event->name) saved = true;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
}

bool WaitForSave(SourceWatch& watch, int timeoutMs) {
  if (watch.fd < 0) return false;
  // Events on other files of the folder wake the wait too; it goes on until the deadline.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (SourceSaved(watch)) return true;
    if (EndingSignal() != 0) return false;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd ready{watch.fd, POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(left.count())) < 0 && errno != EINTR) return false;
  }
}

#endif

WatchedBuild BuildWatchedSource(const SourceWatch& watch, const std::atomic<bool>* stop) {
  const auto stopped = [stop] { return stop != nullptr && stop->load(); };
  WatchedBuild build;
  try {
    const std::vector<uint8_t> text = ReadFileBytes(watch.source);
    if (stopped()) return build;
    build.check = PrepareSourceCheck(watch.source, text, stop);
    if (stopped()) return build;
    if (const auto& e = build.check.compileError) {
      build.failure = {e->line(), std::max(e->column(), 1), e->message()};
      return build;
    }
    WriteFileBytes(watch.out, build.check.world);
    build.compiled = true;
  } catch (const std::exception& e) {
    build.failure = {0, 1, e.what()};
  }
  return build;
}

}  // namespace kelmo::worldtools
