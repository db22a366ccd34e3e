#include "object/object.h"

namespace kelmo {

namespace {

uint8_t Upper(uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 32) : c; }

// Position of the first `:` + label + CR in the program, letter case ignored; 0 when none.
int FindLabel(const ProgramView& program, std::string_view label) {
  const std::string_view text = program.text;
  const size_t needed = label.size() + 2;
  for (size_t at = text.find(':'); at != std::string_view::npos && at + needed <= text.size();
       at = text.find(':', at + 1)) {
    if (static_cast<uint8_t>(text[at + needed - 1]) != CR) continue;
    if (EqualsIgnoreCase(text.substr(at + 1, label.size()), label)) return static_cast<int>(at) + 1;
  }
  return 0;
}

bool IsNamed(const ProgramView& program, std::string_view name) {
  const std::string_view text = program.text;
  return text.size() >= name.size() + 2 && text[0] == '@' &&
         static_cast<uint8_t>(text[name.size() + 1]) == CR && EqualsIgnoreCase(text.substr(1, name.size()), name);
}

bool IsWord(std::string_view target, std::string_view upper) {
  if (target.size() != upper.size()) return false;
  for (size_t i = 0; i < target.size(); ++i) {
    if (Upper(static_cast<uint8_t>(target[i])) != static_cast<uint8_t>(upper[i])) return false;
  }
  return true;
}

}  // namespace

int16_t SendLabel(int16_t board, int16_t slot, std::string_view label) {
  Stat* stat = StatOf(board, slot);
  if (stat == nullptr) return 0;
  const int at = FindLabel(ProgramOf(*stat), label);
  if (at != 0) stat->ProgramPos = static_cast<int16_t>(at);
  return static_cast<int16_t>(at);
}

void SetLabel(int16_t board, int16_t slot, std::string_view label) { SendLabel(board, slot, label); }

int16_t FindReceiver(std::string_view target, int16_t board, int16_t start, int16_t sender) {
  if (!IsBoardIndex(board)) return 0;
  const Board& b = gWorld.Boards[board];
  const bool all = IsWord(target, "ALL");
  const bool others = IsWord(target, "OTHERS");
  for (int i = start < 0 ? 0 : start; i < kStatSlots; ++i) {
    const Stat& s = b.Stats[i];
    if (s.Active != -1 || s.P2 != 0 || !InGrid(s.X, s.Y) || b.Tiles[s.Y][s.X].Element != Object) continue;
    if (all || (others && i != sender) || IsNamed(ProgramOf(s), target)) return static_cast<int16_t>(i);
  }
  return 0;
}

void SendToObjects(int16_t board, std::string_view target, std::string_view label, int16_t sender) {
  for (int16_t i = 1; i < kStatSlots; ++i) {
    i = FindReceiver(target, board, i, sender);
    if (i == 0) return;
    SetLabel(board, i, label);
  }
}

}  // namespace kelmo
