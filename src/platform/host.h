// What the host system tells every backend: where the program lives and the local time;
// and the few file-system calls whose form differs between systems. Paths are UTF-8.
#pragma once
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace kelmo {

// The folder of the running executable, without a trailing separator.
std::string ExecutableFolder();
// Seconds since local midnight, with fraction.
double LocalSecondsSinceMidnight();
// The local calendar time of `t`.
std::tm LocalTime(std::time_t t);

// The program's arguments in UTF-8 (on Windows read again from the wide command line,
// since argv there holds them in the ANSI code page).
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// The path a UTF-8 name stands for (on Windows the wide-character path the system opens).
std::filesystem::path PathFromUtf8(const std::string& name);
// The part of a path after its last folder separator ('/'; on Windows also '\\' and the
// ':' of a drive), for any bytes.
std::string_view FileNameOf(std::string_view path);
// The UTF-8 name of a path.
std::string Utf8FromPath(const std::filesystem::path& path);
// `text` with its control characters (which a terminal could take as commands) shown as
// '?', for messages that name files or quote them.
std::string PrintableText(std::string text);
// Prints "kelmo: " and `text`, made printable, on standard error.
void PrintMessage(const std::string& text);

// SIGTERM, SIGINT and SIGHUP ask the program to end. Once CatchEndingSignals has run, the
// first such signal is kept (EndingSignal() returns it) and every backend's yield reports
// it as a close of the window, so the run unwinds as after one: the terminal given back,
// a recording put in place, a temporary folder removed. A second one ends the program at
// once, after `emergency` (which must be safe in a signal handler) when one is set.
void CatchEndingSignals();
int EndingSignal();
void SetEmergencyCleanup(void (*emergency)());
// Ends the program as the signal would have: the status a shell sees is 128 + signal.
[[noreturn]] void EndBySignal(int signal);

// Starts a thread for work in the background that no signal is delivered to, so that the
// signals above still wake the thread that waits for input.
std::thread StartBackgroundThread(std::function<void()> work);

// Makes a new private folder `prefix` + six characters; its name, or empty with the
// reason in `error`.
std::string MakeTemporaryFolder(const std::string& prefix, std::string& error);

}  // namespace kelmo
