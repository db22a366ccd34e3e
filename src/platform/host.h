// What the host system tells every backend: where the program lives and the local time;
// and the few file-system calls whose form differs between systems. Paths are UTF-8.
#pragma once
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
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
// fopen for a UTF-8 name.
std::FILE* OpenFile(const std::string& name, const char* mode);
// Makes a new private folder `prefix` + six characters; its name, or empty with the
// reason in `error`.
std::string MakeTemporaryFolder(const std::string& prefix, std::string& error);

}  // namespace kelmo
