// Reading the manual page and the README, for tests that every option and script command
// the program knows is documented where a user looks.
#pragma once
#include <string>
#include <string_view>

namespace kelmo {

// A file of the source tree, by its path from the top.
std::string SourceFile(const std::string& path);

// The text of `document` from the line that starts with `heading` to the next line that
// starts with `nextHeading` (or the end).
std::string Section(const std::string& document, std::string_view heading, std::string_view nextHeading);

// True when a tagged paragraph of the manual page's `section` (".TP" and then ".B", ".BI"
// or ".BR") starts with `name`, followed by `argument` in lower case when there is one.
bool ManualDescribes(const std::string& manual, std::string_view section, std::string_view name,
                     std::string_view argument);

}  // namespace kelmo
