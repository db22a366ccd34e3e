#include "platform/headless/script.h"

#include <cctype>
#include <charconv>

namespace kelmo {
namespace {

struct NamedKey {
  std::string_view name;
  int code;
};

constexpr NamedKey kNamedKeys[] = {
    {"Escape", 1},   {"Enter", 28},  {"Space", 57},  {"LShift", 42}, {"RShift", 54},
    {"Up", 200},     {"Down", 208},  {"Left", 203},  {"Right", 205}, {"F1", 59},
    {"F2", 60},      {"F3", 61},     {"F4", 62},     {"F5", 63},     {"F6", 64},
    {"F7", 65},      {"F8", 66},     {"F9", 67},     {"F10", 68},    {"F11", 87},
    {"F12", 88},
};

// DirectInput codes of the letters A..Z (scan codes of a US layout).
constexpr int kLetterCodes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                  49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool ParseNumber(std::string_view word, int& value) {
  if (word.empty()) return false;
  for (char c : word)
    if (c < '0' || c > '9') return false;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  return ec == std::errc() && end == word.data() + word.size();
}

std::vector<std::string_view> SplitWords(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    const size_t start = i;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

}  // namespace

int KeyCodeByName(std::string_view name) {
  for (const NamedKey& k : kNamedKeys)
    if (SameName(name, k.name)) return k.code;
  if (name.size() == 1) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (c >= 'A' && c <= 'Z') return kLetterCodes[c - 'A'];
    if (c >= '1' && c <= '9') return c - '1' + 2;
    if (c == '0') return 11;
    return -1;
  }
  int code = 0;
  if (ParseNumber(name, code) && code <= 255) return code;
  return -1;
}

ParsedScript ParseScript(std::string_view text) {
  ParsedScript result;
  int lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const std::vector<std::string_view> words = SplitWords(line);
    if (words.empty()) continue;

    auto fail = [&](const std::string& why) {
      result.commands.clear();
      result.error = "line " + std::to_string(lineNumber) + ": " + why;
      return result;
    };
    auto add = [&](ScriptOp op, int value, std::string_view path = {}) {
      result.commands.push_back({op, value, std::string(path), lineNumber});
    };
    const std::string_view op = words[0];
    const size_t arguments = words.size() - 1;
    auto needs = [&](size_t n) { return arguments == n; };

    if (op == "wait") {
      int ms = 0;
      if (!needs(1) || !ParseNumber(words[1], ms)) return fail("wait needs a number of milliseconds");
      add(ScriptOp::Wait, ms);
    } else if (op == "down" || op == "up" || op == "tap") {
      if (!needs(1)) return fail(std::string(op) + " needs one key");
      const int key = KeyCodeByName(words[1]);
      if (key < 0) return fail("unknown key \"" + std::string(words[1]) + "\"");
      if (op == "up") {
        add(ScriptOp::Up, key);
      } else {
        add(ScriptOp::Down, key);
        if (op == "tap") {
          add(ScriptOp::Wait, 30);
          add(ScriptOp::Up, key);
          add(ScriptOp::Wait, 30);
        }
      }
    } else if (op == "click") {
      if (!needs(0)) return fail("click takes no argument");
      add(ScriptOp::Click, 0);
    } else if (op == "screen" || op == "png") {
      // The path is the rest of the line, so it may hold blanks.
      if (arguments == 0) return fail(std::string(op) + " needs a path");
      const size_t from = static_cast<size_t>(words[1].data() - line.data());
      const size_t to = static_cast<size_t>(words.back().data() + words.back().size() - line.data());
      add(op == "screen" ? ScriptOp::Screen : ScriptOp::Png, 0, line.substr(from, to - from));
    } else {
      return fail("unknown command \"" + std::string(op) + "\"");
    }
  }
  return result;
}

}  // namespace kelmo
