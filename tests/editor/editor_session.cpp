#include "editor/editor_session.h"

#include "platform/headless/headless_platform.h"
#include "shell/shell.h"
#include "support/captured_pictures.h"
#include "support/headless_fixture.h"

namespace kelmo::editor {

EditSession RunEditorScript(const std::string& worldPath, const std::string& script) {
  ResetModuleStates();
  CapturedPictures pictures;
  HeadlessConfig config = HeadlessOptions::DefaultTestConfig();
  config.pictures = &pictures;
  config.showEveryPress = true;
  HeadlessPlatform platform(config);
  const ParsedScript parsed = ParseScript(script);
  EditSession session;
  if (!parsed.ok()) {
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
