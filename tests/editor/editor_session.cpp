/*
 * Parses a script, plays it to the editor through a headless platform and gathers the outcome,
 * write errors and pictures in one EditSession. Module states are reset first, since runs share
 * the test's process.
 */
#include "editor/editor_session.h"

#include "platform/headless/headless_platform.h"
#include "shell/shell.h"
#include "support/captured_pictures.h"
#include "support/headless_fixture.h"

namespace kelmo::editor {
namespace {

class RetypingPlatform : public HeadlessPlatform {
 public:
  RetypingPlatform(const HeadlessConfig& config, const std::function<void(PressedKey&)>& asTyped)
      : HeadlessPlatform(config), asTyped_(asTyped) {}

  bool TakeKeyPress(PressedKey& key) override {
    if (!HeadlessPlatform::TakeKeyPress(key)) return false;
    // An empty function would throw if called, and the default argument is empty.
    if (asTyped_) asTyped_(key);
    return true;
  }

 private:
  // Held by reference: the caller's function must outlive the platform.
  const std::function<void(PressedKey&)>& asTyped_;
};

}  // namespace

EditSession RunEditorScript(const std::string& worldPath, const std::string& script,
                            const std::function<void(PressedKey&)>& asTyped) {
  ResetModuleStates();
  CapturedPictures pictures;
  HeadlessConfig config = HeadlessOptions::DefaultTestConfig();
  // The platform gets only a pointer, so pictures is declared before it and outlives it.
  config.pictures = &pictures;
  config.showEveryPress = true;
  RetypingPlatform platform(config, asTyped);
  const ParsedScript parsed = ParseScript(script);
  EditSession session;
  if (!parsed.ok()) {
    // A script that fails to parse never starts the editor; end keeps its defaults.
    session.writeErrors.push_back(parsed.error);
    return session;
  }
  platform.SetScript(parsed.commands);
  session.end = RunEditor(platform, {worldPath});
  session.writeErrors = platform.WriteErrors();
  session.pictures = std::move(pictures.pictures);
  return session;
}

std::string ScreenRow(const Surface& picture, int row) { return RowText(picture, row); }

}  // namespace kelmo::editor
