#include <array>

#include "object/object.h"
#include "world/world.h"

namespace kelmo {

namespace {

uint8_t Upper(uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 32) : c; }

// Position of the first `:` + label + CR in the text, letter case ignored; 0 when none.
int FindLabel(std::string_view text, std::string_view label) {
  const size_t needed = label.size() + 2;
  for (size_t at = text.find(':'); at != std::string_view::npos && at + needed <= text.size();
       at = text.find(':', at + 1)) {
    if (static_cast<uint8_t>(text[at + needed - 1]) != CR) continue;
    if (EqualsIgnoreCase(text.substr(at + 1, label.size()), label)) return static_cast<int>(at) + 1;
  }
  return 0;
}

// The first label of a prefix of a text is the text's first label if it ends within the
// prefix, else there is none: an earlier one would have been found first.
int WithinLength(int at, std::string_view label, int length) {
  return at != 0 && at - 1 + static_cast<int>(label.size()) + 2 <= length ? at : 0;
}

// A send reaches every object bound to a program text, and the label it finds is the same
// in all of them: each text is searched once per send, so a send to many bound objects
// costs one search instead of one each. Searches are stamped with the send they belong to.
struct SendSearches {
  uint32_t send = 0;
  std::array<uint32_t, 32768> searchedBy{};
  std::array<int, 32768> found{};
};
SendSearches gSearches;

int FirstLabelInSend(const Stat& stat, std::string_view label) {
  const ProgramView program = ProgramOf(stat);
  const auto index = static_cast<size_t>(stat.ProgramIndex);
  if (stat.ProgramIndex <= 0 || index >= gWorld.ProgramTexts.size()) return FindLabel(program.text, label);
  const std::string& text = gWorld.ProgramTexts[index];
  if (gSearches.searchedBy[index] != gSearches.send) {
    gSearches.searchedBy[index] = gSearches.send;
    gSearches.found[index] = FindLabel(std::string_view(text).substr(0, kProgramBufferSize - 2), label);
  }
  return WithinLength(gSearches.found[index], label, program.Length());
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
  const int at = FindLabel(ProgramOf(*stat).text, label);
  if (at != 0) stat->ProgramPos = static_cast<int16_t>(at);
  return static_cast<int16_t>(at);
}

void SetLabel(int16_t board, int16_t slot, std::string_view label) {
  Stat* stat = StatOf(board, slot);
  if (stat == nullptr) return;
  const int at = FirstLabelInSend(*stat, label);
  if (at != 0) stat->ProgramPos = static_cast<int16_t>(at);
}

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
  if (++gSearches.send == 0) {
    gSearches.searchedBy.fill(0);
    gSearches.send = 1;
  }
  for (int16_t i = 1; i < kStatSlots; ++i) {
    i = FindReceiver(target, board, i, sender);
    if (i == 0) return;
    SetLabel(board, i, label);
  }
}

}  // namespace kelmo
