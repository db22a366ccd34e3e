// Start-up on the headless backend: the form's load (input, display set-up, the loading
// screen, the font decoded from MODE437.cpi, the colour tables), the state loop and the
// title screen, up to the first frame the title screen presents.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>

#include "bench_support.h"
#include "board/simulation.h"
#include "display/display.h"
#include "display/text_screen.h"
#include "input/input.h"
#include "object/object.h"
#include "platform/headless/headless_platform.h"
#include "shell/shell.h"
#include "world/listing.h"
#include "world/world.h"

namespace kelmo {
namespace {

struct FirstFrame {};

// Ends the run at the first flip, which is the first presented frame: the loading screen
// is drawn on the front buffer and shown without one.
class FirstFramePlatform : public HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  bool Flip() override {
    HeadlessPlatform::Flip();
    throw FirstFrame{};
  }
};

// The title screen's menu heading on row 7 of the picture.
bool ShowsTitle(const Surface& front) {
  const auto row = front.cellChar.begin() + 6 * kCellColumns;
  return std::string(row, row + kCellColumns).find("Pick a command:") != std::string::npos;
}

void BM_StartupToFirstTitleFrame(benchmark::State& state) {
  const HeadlessConfig config = BenchConfig();
  if (!std::filesystem::exists(config.appFolder + "/MODE437.cpi")) {
    state.SkipWithError("MODE437.cpi is not in the build folder: build the whole project first");
    return;
  }
  std::optional<FirstFramePlatform> platform;
  for (auto _ : state) {
    platform.emplace(config);
    ResetModuleStates();
    gShell.haveSeed = true;
    gShell.seed = 1;
    gShell.WorldSearchFolder = platform->AppFolder();
    SetPlatform(&*platform);
    bool reached = false;
    try {
      Form_Load();
    } catch (const FirstFrame&) {
      reached = true;
    } catch (const ApplicationEnded&) {
    }
    state.PauseTiming();
    if (!reached || !ShowsTitle(*platform->FrontBuffer())) {
      state.SkipWithError(reached ? "the first frame is not the title screen"
                                  : "the application ended before its first frame");
      SetPlatform(nullptr);
      break;
    }
    StopDisplay();
    ShutdownInput();
    SetPlatform(nullptr);
    platform.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartupToFirstTitleFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelmo
