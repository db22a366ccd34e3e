#include "platform/headless/script.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <utility>

namespace kelmo {
namespace {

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

// Appends the commands of one line to `out`; returns the error, empty when the line is sound.
std::string ParseLine(std::string_view line, int lineNumber, bool& sawCommand, std::deque<ScriptCommand>& out) {
  if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
  const std::vector<std::string_view> words = SplitWords(line);
  if (words.empty()) return {};

  auto add = [&](ScriptOp op, int value, std::string_view path = {}) {
    out.push_back({op, value, std::string(path), lineNumber});
  };
  // The words from `first` to `last` and the blanks between them, as written.
  auto span = [&](size_t first, size_t last) {
    const size_t from = static_cast<size_t>(words[first].data() - line.data());
    const size_t to = static_cast<size_t>(words[last].data() + words[last].size() - line.data());
    return line.substr(from, to - from);
  };
  const std::string_view op = words[0];
  const size_t arguments = words.size() - 1;
  auto needs = [&](size_t n) { return arguments == n; };
  const bool first = !std::exchange(sawCommand, true);

  if (op == "seed") {
    double seed = 0;
    const std::string_view w = arguments == 1 ? words[1] : std::string_view();
    const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), seed);
    if (!needs(1) || ec != std::errc() || end != w.data() + w.size() || !std::isfinite(seed))
      return "seed needs a number";
    if (!first) return "seed must come before every other command";
    add(ScriptOp::Seed, 0);
    out.back().seed = seed;
  } else if (op == "wait" || op == "skip") {
    int ms = 0;
    if (!needs(1) || !ParseNumber(words[1], ms)) return std::string(op) + " needs a number of milliseconds";
    add(op == "wait" ? ScriptOp::Wait : ScriptOp::Skip, ms);
  } else if (op == "down" || op == "up" || op == "tap") {
    if (!needs(1)) return std::string(op) + " needs one key";
    const int key = KeyCodeByName(words[1]);
    if (key < 0) return "unknown key \"" + std::string(words[1]) + "\"";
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
  } else if (op == "click" || op == "reload") {
    if (!needs(0)) return std::string(op) + " takes no argument";
    add(op == "click" ? ScriptOp::Click : ScriptOp::Reload, 0);
  } else if (op == "screen" || op == "png") {
    // The path is the rest of the line, so it may hold blanks.
    if (arguments == 0) return std::string(op) + " needs a path";
    add(op == "screen" ? ScriptOp::Screen : ScriptOp::Png, 0, span(1, words.size() - 1));
  } else if (op == "gif") {
    int ms = 0;
    if (arguments < 2 || !ParseNumber(words.back(), ms)) return "gif needs a path and a number of milliseconds";
    add(ScriptOp::Gif, ms, span(1, words.size() - 2));
  } else {
    return "unknown command \"" + std::string(op) + "\"";
  }
  return {};
}

}  // namespace

ScriptLine ReadScriptLine(std::istream& in, std::string& line) {
  line.clear();
  std::streambuf* buffer = in.rdbuf();
  for (int c; (c = buffer ? buffer->sbumpc() : EOF) != EOF;) {
    if (c == '\n') return ScriptLine::Read;
    if (line.size() == kLongestScriptLine) return ScriptLine::TooLong;
    line += static_cast<char>(c);
  }
  in.setstate(std::ios::eofbit);
  return line.empty() ? ScriptLine::End : ScriptLine::Read;
}

bool ReadScriptCommand(ScriptReader& reader, ScriptCommand& command) {
  std::string line;
  while (reader.ready.empty() && reader.error.empty() && reader.in) {
    const ScriptLine read = ReadScriptLine(*reader.in, line);
    if (read == ScriptLine::End) break;
    ++reader.line;
    const std::string why = read == ScriptLine::TooLong
                                ? "longer than " + std::to_string(kLongestScriptLine) + " characters"
                                : ParseLine(line, reader.line, reader.sawCommand, reader.ready);
    if (!why.empty()) {
      reader.ready.clear();
      reader.error = "line " + std::to_string(reader.line) + ": " + why;
    }
  }
  if (reader.ready.empty()) return false;
  command = std::move(reader.ready.front());
  reader.ready.pop_front();
  return true;
}

ScriptCheck CheckScript(std::istream& in) {
  ScriptReader reader;
  reader.in = &in;
  ScriptCheck check;
  ScriptCommand command;
  for (bool first = true; ReadScriptCommand(reader, command); first = false)
    if (first && command.op == ScriptOp::Seed) {
      check.haveSeed = true;
      check.seed = command.seed;
    }
  check.error = reader.error;
  return check;
}

ParsedScript ParseScript(std::string_view text) {
  std::istringstream in{std::string(text)};
  ScriptReader reader;
  reader.in = &in;
  ParsedScript result;
  ScriptCommand command;
  while (ReadScriptCommand(reader, command)) result.commands.push_back(std::move(command));
  if (!reader.error.empty()) {
    result.commands.clear();
    result.error = reader.error;
  }
  return result;
}

}  // namespace kelmo
