// A dialog of settings, one a row: numbers changed with Left and Right (PageUp and
// PageDown by ten) or typed in digits, texts and other rows acted on with Enter.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kelmo::editor {

enum class SettingKind : uint8_t { Number, Text, Action };

struct Setting {
  std::string label;
  SettingKind kind = SettingKind::Number;
  int low = 0;
  int high = 255;
  int value = 0;
  std::string text;   // a Text setting's value
  size_t longest = 0;  // a Text setting's most characters
};

inline Setting NumberSetting(std::string label, int low, int high, int value) {
  Setting s;
  s.label = std::move(label);
  s.low = low;
  s.high = high;
  s.value = value;
  return s;
}
inline Setting TextSetting(std::string label, std::string text, size_t longest) {
  Setting s;
  s.label = std::move(label);
  s.kind = SettingKind::Text;
  s.text = std::move(text);
  s.longest = longest;
  return s;
}
inline Setting ActionSetting(std::string label) {
  Setting s;
  s.label = std::move(label);
  s.kind = SettingKind::Action;
  return s;
}

struct SettingsDialog {
  std::string title;
  std::vector<Setting> settings;
  // How a setting's value reads; empty: the number or the text.
  std::function<std::string(const Setting&)> shown;
  // Enter on an Action setting (or a Number with a picker): acts on it.
  std::function<void(Setting&)> enter;
  // After every change: puts the values where they belong.
  std::function<void(const std::vector<Setting>&)> store;
};

// Runs the dialog over the editor's screen until Escape.
void RunSettings(SettingsDialog& dialog);

}  // namespace kelmo::editor
