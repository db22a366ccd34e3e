#include "capture/snapshot.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/application.h"
#include "capture/screen_text.h"
#include "platform/headless/headless_platform.h"
#include "support/captured_pictures.h"
#include "support/headless_fixture.h"

namespace kelmo {
namespace {

// A window whose user presses Print Screen at the 300th yield.
class PrintScreenAt300 : public HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  WindowEvent Yield() override {
    ++yields_;
    return HeadlessPlatform::Yield();
  }
  bool TakePrintScreen() override { return yields_ == 300; }
  int yields_ = 0;
};

// Print Screen saves the picture in the current folder and says so on the message row
// with the file's name, for a few seconds; a picture that cannot be saved is said there too.
TEST(Snapshot, PrintScreenSavesThePictureAndNamesItOnTheMessageRow) {
  const std::filesystem::path before = std::filesystem::current_path();
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kelmo-snapshot-test";
#ifdef _WIN32
  const bool cases[] = {true};  // Windows keeps the current folder from being removed
#else
  const bool cases[] = {true, false};
#endif
  for (const bool writable : cases) {
    SCOPED_TRACE(writable);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(writable ? folder : folder / "gone");
    std::filesystem::current_path(writable ? folder : folder / "gone");
    if (!writable) std::filesystem::remove(folder / "gone");
    CapturedPictures captured;
    HeadlessConfig config = HeadlessOptions::DefaultTestConfig();
    config.pictures = &captured;
    PrintScreenAt300 window(config);
    window.SetScript(ParseScript("wait 800\nscreen note\nwait 4000\nscreen later\n").commands);
    SnapshotPlatform live(window, false);
    ResetModuleStates();
    RunApplication(live, StartSettings{});
    std::filesystem::current_path(before);
    ASSERT_EQ(captured.pictures.size(), 2u);
    const std::string row = RowText(captured.pictures.at("note"), 25, 1, 60);
    if (writable) {
      ASSERT_EQ(gSnapshot.lastName.size(), 25u) << gSnapshot.lastName;
      EXPECT_TRUE(std::filesystem::is_regular_file(folder / gSnapshot.lastName));
      EXPECT_NE(row.find("Picture saved as " + gSnapshot.lastName), std::string::npos) << row;
    } else {
      EXPECT_NE(row.find("Print Screen: the picture cannot be saved"), std::string::npos) << row;
    }
    EXPECT_EQ(RowText(captured.pictures.at("later"), 25, 1, 60), std::string(60, ' '));
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace kelmo
