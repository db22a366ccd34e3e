#include "platform/terminal/terminal_session.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "platform/host.h"

namespace kelmo {
namespace {

constexpr char kEnterAlt[] = "\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[0m\x1b[2J";
constexpr char kLeaveAlt[] = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";
// Key event reports: ask; turn on for all keys with presses, repeats and releases
// (flags 1, 2 and 8 pushed on the alternate screen's own stack); turn off.
constexpr char kQueryKeyEvents[] = "\x1b[?u";
constexpr char kEnableKeyEvents[] = "\x1b[>11u";
constexpr char kDisableKeyEvents[] = "\x1b[<u";
// Mouse reports: button presses, releases and moves while a button is held, with
// coordinates in the SGR form (any size, releases told by button).
constexpr char kEnableMouse[] = "\x1b[?1002h\x1b[?1006h";
constexpr char kDisableMouse[] = "\x1b[?1006l\x1b[?1002l";

// Signals that end the program at once: the terminal is restored, then the signal takes
// its previous course. (SIGINT, SIGTERM and SIGHUP end the run in order instead: see
// CatchEndingSignals.) The faults go on to the previous handler (a sanitizer's report, a
// core dump) when the faulting instruction runs again.
constexpr int kEndingSignals[] = {SIGQUIT, SIGABRT};
constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};

struct TerminalSession {
  termios saved{};
  volatile sig_atomic_t rawActive = 0;
  volatile sig_atomic_t altActive = 0;
  volatile sig_atomic_t keyEventsActive = 0;
  volatile sig_atomic_t mouseActive = 0;
  volatile sig_atomic_t resized = 0;
  bool open = false;
  struct sigaction previous[NSIG]{};
};

TerminalSession gSession;
std::terminate_handler gPreviousTerminate = nullptr;

void WriteAll(const char* bytes, size_t length) {
  while (length > 0) {
    const ssize_t n = write(STDOUT_FILENO, bytes, length);
    if (n > 0) {
      bytes += n;
      length -= static_cast<size_t>(n);
    } else if (n < 0 && errno == EAGAIN) {
      pollfd out{STDOUT_FILENO, POLLOUT, 0};
      poll(&out, 1, 100);
    } else if (!(n < 0 && errno == EINTR)) {
      return;  // the terminal is gone; nothing more can be shown
    }
  }
}

void OnEndingSignal(int signal) {
  const int savedErrno = errno;
  RestoreTerminal();
  sigaction(signal, &gSession.previous[signal], nullptr);
  raise(signal);  // blocked until this handler returns, then takes its previous course
  errno = savedErrno;
}

void OnFault(int signal) {
  RestoreTerminal();
  sigaction(signal, &gSession.previous[signal], nullptr);
}

void OnResize(int) { gSession.resized = 1; }

// An exception nobody catches: restore first, so that its report is seen.
void OnTerminate() {
  RestoreTerminal();
  if (gPreviousTerminate) gPreviousTerminate();
  std::abort();
}

void Install(int signal, void (*handler)(int)) {
  struct sigaction action{};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, &gSession.previous[signal]);
  // A signal the program was started to ignore stays ignored.
  if (gSession.previous[signal].sa_handler == SIG_IGN) sigaction(signal, &gSession.previous[signal], nullptr);
}

}  // namespace

bool TerminalIsUsable() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return false;
  const char* term = std::getenv("TERM");
  return term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
}

bool QueryTerminalSize(TerminalSize& size) {
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return false;
  size = {ws.ws_col, ws.ws_row};
  return true;
}

bool OpenTerminalSession(std::string& error) {
  if (gSession.open) return true;
  if (tcgetattr(STDIN_FILENO, &gSession.saved) != 0) {
    error = std::string("cannot read the terminal's settings: ") + std::strerror(errno);
    return false;
  }
  for (int s : kEndingSignals) Install(s, OnEndingSignal);
  for (int s : kFaultSignals) Install(s, OnFault);
  Install(SIGWINCH, OnResize);
  SetEmergencyCleanup(RestoreTerminal);
  std::atexit(RestoreTerminal);
  gPreviousTerminate = std::set_terminate(OnTerminate);
  gSession.open = true;
  return true;
}

bool EnterRawMode() {
  termios raw = gSession.saved;
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON);
  raw.c_cflag |= CS8;
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
  raw.c_cc[VMIN] = 0;  // reads return at once with what has arrived
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) return false;
  gSession.rawActive = 1;
  return true;
}

void LeaveRawMode() {
  if (!gSession.rawActive) return;
  tcsetattr(STDIN_FILENO, TCSANOW, &gSession.saved);
  gSession.rawActive = 0;
}

void EnterAltScreen() {
  gSession.altActive = 1;
  WriteAll(kEnterAlt, sizeof kEnterAlt - 1);
}

void QueryKeyEvents() {
  if (gSession.altActive) WriteAll(kQueryKeyEvents, sizeof kQueryKeyEvents - 1);
}

void EnableKeyEvents() {
  if (!gSession.altActive || gSession.keyEventsActive) return;
  gSession.keyEventsActive = 1;
  WriteAll(kEnableKeyEvents, sizeof kEnableKeyEvents - 1);
}

void EnableMouseReports() {
  if (!gSession.altActive || gSession.mouseActive) return;
  gSession.mouseActive = 1;
  WriteAll(kEnableMouse, sizeof kEnableMouse - 1);
}

void DisableMouseReports() {
  if (!gSession.mouseActive) return;
  gSession.mouseActive = 0;
  WriteAll(kDisableMouse, sizeof kDisableMouse - 1);
}

void LeaveAltScreen() {
  if (!gSession.altActive) return;
  DisableMouseReports();
  if (gSession.keyEventsActive) WriteAll(kDisableKeyEvents, sizeof kDisableKeyEvents - 1);
  gSession.keyEventsActive = 0;
  WriteAll(kLeaveAlt, sizeof kLeaveAlt - 1);
  gSession.altActive = 0;
}

void RestoreTerminal() {
  LeaveAltScreen();
  LeaveRawMode();
}

void WriteTerminal(std::string_view bytes) { WriteAll(bytes.data(), bytes.size()); }

std::string ReadTerminal(int timeoutMs, bool& hangup) {
  pollfd in{STDIN_FILENO, POLLIN, 0};
  const int ready = poll(&in, 1, timeoutMs);
  if (ready <= 0) return {};
  if ((in.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) hangup = true;
  if ((in.revents & POLLIN) == 0) return {};
  char buffer[4096];
  const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
  if (n < 0 && errno != EINTR && errno != EAGAIN) hangup = true;
  return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

bool TakeResized() {
  if (!gSession.resized) return false;
  gSession.resized = 0;
  return true;
}

}  // namespace kelmo
