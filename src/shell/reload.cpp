#include "shell/reload.h"

#include <utility>

#include "board/simulation.h"
#include "screens/screens.h"
#include "shell/shell.h"
#include "world/loader.h"
#include "world/world.h"

namespace kelmo {

ReloadState gReload;

void PollWorldReload() {
  if (gReload.Poll == nullptr) return;
  const ReloadNews news = gReload.Poll();
  switch (news.kind) {
    case ReloadNews::Kind::None: break;
    case ReloadNews::Kind::World:
      if (const int16_t code = ReloadWorld(news.text); code != kLoadOk) {
        ShowReloadFailure("The new world cannot be loaded");
        if (gReload.Refused != nullptr) gReload.Refused(code);
      }
      break;
    case ReloadNews::Kind::Failed: ShowReloadFailure(news.text); break;
  }
}

int16_t ReloadWorld(const std::string& path) {
  World previous = std::move(gWorld);
  const std::string previousResult = gShell.LoadResultText;
  gWorld = World{};
  const int16_t code = LoadWorld(path);
  gShell.LoadResultText = LoadResultTextOf(code);
  if (code != kLoadOk) {
    gWorld = std::move(previous);
    gShell.LoadResultText = previousResult;
    return code;
  }
  const int16_t board = previous.CurrentBoard;
  const bool inGame = gShell.AppState == StateGame;
  const int16_t first = inGame ? static_cast<int16_t>(gWorld.StartBoard + 1) : 1;
  gWorld.CurrentBoard = IsBoardIndex(board) ? board : first;
  if (inGame) {
    RedrawGameScreen();
  } else {
    RedrawTitleScreen();
  }
  return kLoadOk;
}

void ShowReloadFailure(const std::string& text) {
  if (IsBoardIndex(gWorld.CurrentBoard)) ShowFlashMessage(text, gWorld.CurrentBoard);
}

}  // namespace kelmo
