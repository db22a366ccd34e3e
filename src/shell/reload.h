// Reloading the world in place while the player runs. A host that watches a world's source
// (the --watch option) is asked at each pass of the title and game screens for a freshly
// compiled world, or for the reason the source did not compile.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kelmo {

struct ReloadNews {
  enum class Kind { None, World, Failed } kind = Kind::None;
  std::string text;            // what went wrong
  std::vector<uint8_t> world;  // the world file's bytes
};

struct ReloadState {
  // The host's answer to "anything new?"; nullptr when nothing is watched.
  ReloadNews (*Poll)() = nullptr;
  // Told the loader's result code when a world the host gave cannot be loaded; may be nullptr.
  void (*Refused)(int16_t code) = nullptr;
  // A reload in a game keeps the player's cell (when the new board has room there) and
  // the counters.
  bool keepPlace = false;
  // Why the last news brought no world: shown on the message row until one loads.
  std::string failure;
};

extern ReloadState gReload;

// Asks the host and acts on its news: loads a new world in place, or shows why there is none.
// Called only between steps of the title and game screens, never inside a step.
void PollWorldReload();

// Loads a world file's bytes in place of the running world: the screen showing stays, and
// so does the board index shown when the new world has it (else the screen's own first
// board); a game goes on from that board as a fresh load has it. Returns the loader's result code;
// on any but kLoadOk the running world is kept.
int16_t ReloadWorld(const std::vector<uint8_t>& world);

// Shows why a reload did not happen on the message row of the board shown, with a note
// that the old world still runs, and keeps it there until a world loads.
void ShowReloadFailure(const std::string& text);

// Moves the player (stat 0) of board to cell (x, y) when that cell of the playing area is
// empty or is the player's own; false, nothing moved, otherwise.
bool MovePlayerTo(int16_t board, int x, int y);

}  // namespace kelmo
