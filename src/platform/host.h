// What the host system tells every backend: where the program lives and the local time;
// and the few file-system calls whose form differs between systems. Paths are UTF-8.
#pragma once
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

namespace kelmo {

// The folder of the running executable, without a trailing separator.
std::string ExecutableFolder();
// Seconds since local midnight, with fraction.
double LocalSecondsSinceMidnight();
// The local calendar time of `t`.
std::tm LocalTime(std::time_t t);

// The path a UTF-8 name stands for (on Windows the wide-character path the system opens).
std::filesystem::path PathFromUtf8(const std::string& name);
// fopen for a UTF-8 name.
std::FILE* OpenFile(const std::string& name, const char* mode);
// Makes a new private folder `prefix` + six characters; its name, or empty with the
// reason in `error`.
std::string MakeTemporaryFolder(const std::string& prefix, std::string& error);

}  // namespace kelmo
