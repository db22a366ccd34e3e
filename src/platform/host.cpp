/*
 * Wraps what differs between Windows and POSIX systems, with two versions of the same functions
 * chosen by _WIN32 and shared code after them. Names pass through as UTF-8, so the Windows half
 * converts at the wide-character calls. Ending signals share one flag: CatchEndingSignals installs
 * a handler that stores the first signal in gEndingSignal, EndingSignal lets the program poll it,
 * and a further signal that reaches the handler runs the hook from SetEmergencyCleanup before the
 * default action ends the program.
 */
#include "platform/host.h"

#include "platform/console.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <shellapi.h>
#else
#include <unistd.h>
#endif

#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <algorithm>

namespace kelmo {

#ifdef _WIN32

namespace {

// The first call measures, the second fills. The length is passed explicitly, so no terminator is
// counted; a count of zero gives an empty string.
std::string Utf8FromWide(const std::wstring& wide) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<size_t>(std::max(n, 0)), '\0');
  if (n > 0) WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), n, nullptr, nullptr);
  return text;
}

}  // namespace

std::string ExecutableFolder() {
  std::wstring path(32768, L'\0');
  const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  // A result equal to the buffer size means the path was cut.
  if (n == 0 || n >= path.size()) return ".";
  path.resize(n);
  const size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return ".";
  // For "C:\app.exe" the slash is at 2 and three characters are kept, since "C:" alone means the
  // drive's current folder.
  return Utf8FromWide(path.substr(0, slash == 2 && path[1] == L':' ? 3 : slash));
}

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!wide) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(Utf8FromWide(wide[i]));
  LocalFree(wide);
  return arguments;
}

std::tm LocalTime(std::time_t t) {
  std::tm local{};
  localtime_s(&local, &t);
  return local;
}

std::filesystem::path PathFromUtf8(const std::string& name) {
  // The char8_t string tells the path its bytes are UTF-8; a plain string would be read in the
  // system's code page.
  return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

std::string MakeTemporaryFolder(const std::string& prefix, std::string& error) {
  const std::filesystem::path base = PathFromUtf8(prefix);
  for (int attempt = 0; attempt < 100; ++attempt) {
    // Built anew on each attempt, because _wmktemp_s overwrites the X's. CreateDirectoryW fails on
    // an existing name, which is the one error worth another try.
    std::wstring name = base.wstring() + L"XXXXXX";
    if (_wmktemp_s(name.data(), name.size() + 1) != 0) break;
    if (CreateDirectoryW(name.c_str(), nullptr)) return Utf8FromWide(name);
    if (GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  error = "cannot make a folder " + prefix + "XXXXXX";
  return std::string();
}

#else

std::string ExecutableFolder() {
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  const std::string exe(path, static_cast<size_t>(n));
  const size_t slash = exe.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : exe.substr(0, slash);
}

std::vector<std::string> Utf8Arguments(int argc, char** argv) { return std::vector<std::string>(argv, argv + argc); }

std::tm LocalTime(std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  return local;
}

std::filesystem::path PathFromUtf8(const std::string& name) { return std::filesystem::path(name); }

std::string MakeTemporaryFolder(const std::string& prefix, std::string& error) {
  std::string pattern = prefix + "XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    error = "cannot make a temporary folder " + pattern + ": " + std::strerror(errno);
    return std::string();
  }
  return pattern;
}

#endif

namespace {

volatile std::sig_atomic_t gEndingSignal = 0;
void (*volatile gEmergency)() = nullptr;

void OnEndingSignal(int signal) {
  // One is already kept: after the hook the default action is restored, so the raise ends the
  // program. On POSIX the signal is blocked inside its own handler and takes effect on return.
  if (gEndingSignal != 0) {
    if (gEmergency != nullptr) gEmergency();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    return;
  }
  gEndingSignal = signal;
}

}  // namespace

void CatchEndingSignals() {
#ifdef _WIN32
  for (const int signal : {SIGINT, SIGTERM}) std::signal(signal, OnEndingSignal);
#else
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction action{};
    struct sigaction previous{};
    // sa_flags stays zero, so SA_RESTART is off and a blocking wait is interrupted instead of
    // resumed.
    action.sa_handler = OnEndingSignal;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, &previous);
    // A signal the program was started to ignore (nohup) stays ignored.
    if (previous.sa_handler == SIG_IGN) sigaction(signal, &previous, nullptr);
  }
#endif
}

int EndingSignal() { return gEndingSignal; }

void SetEmergencyCleanup(void (*emergency)()) { gEmergency = emergency; }

std::thread StartBackgroundThread(std::function<void()> work) {
#ifdef _WIN32
  return std::thread(std::move(work));
#else
  // The new thread takes the mask of the one that starts it: every signal blocked from its
  // first instruction on, and the caller's own mask given back.
  sigset_t all, previous;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  std::thread thread(std::move(work));
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return thread;
#endif
}

void EndBySignal(int signal) {
  std::fflush(nullptr);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
  // Reached if the raise did not end the process; SIGINT, 2, gives 130.
  std::exit(128 + signal);
}

std::string PrintableText(std::string text) {
  // Bytes from 0x80 up are kept, so UTF-8 survives; without the unsigned cast they could compare
  // as negative and turn into '?'.
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return text;
}

// The newline is added afterwards, or it would become '?' too.
void PrintMessage(const std::string& text) { WriteText(stderr, PrintableText("kelmo: " + text) + "\n"); }

std::string_view FileNameOf(std::string_view path) {
#ifdef _WIN32
  const size_t separator = path.find_last_of("/\\:");
#else
  const size_t separator = path.find_last_of('/');
#endif
  return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

std::string Utf8FromPath(const std::filesystem::path& path) {
  const std::u8string name = path.u8string();
  return std::string(name.begin(), name.end());
}

double LocalSecondsSinceMidnight() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  const std::tm local = LocalTime(t);
  // The same `now` feeds both parts, so they belong to one instant: 01:02:03.5 gives 3600 + 120 +
  // 3 + 0.5 = 3723.5.
  const double fraction = duration<double>(now - system_clock::from_time_t(t)).count();
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

}  // namespace kelmo
