// The pictures a script's `screen` and `png` lines capture, kept by path for a test to
// read. Every call is passed on to `next` (the files, say) when there is one; `captured`,
// when set, runs after each capture with its path.
#pragma once
#include <functional>
#include <map>
#include <string>

#include "platform/headless/script_pictures.h"

namespace kelmo {

class CapturedPictures final : public ScriptPictures {
 public:
  explicit CapturedPictures(ScriptPictures* next = nullptr) : next_(next) {}

  std::string Capture(const ScriptCommand& command, const Surface& shown) override {
    pictures[command.path] = shown;
    const std::string error = next_ ? next_->Capture(command, shown) : "";
    if (captured) captured(command.path);
    return error;
  }
  std::string StartGif(const ScriptCommand& command, const Surface& shown, int64_t nowMs) override {
    return next_ ? next_->StartGif(command, shown, nowMs) : "";
  }
  std::string Presented(const Surface& shown, int64_t nowMs) override {
    return next_ ? next_->Presented(shown, nowMs) : "";
  }
  std::string ClockAt(int64_t nowMs, bool last) override { return next_ ? next_->ClockAt(nowMs, last) : ""; }

  std::map<std::string, Surface> pictures;
  std::function<void(const std::string& path)> captured;

 private:
  ScriptPictures* next_;
};

}  // namespace kelmo
