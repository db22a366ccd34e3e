#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "object/object.h"
#include "world/world.h"

namespace kelmo {

namespace {

uint8_t Upper(uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 32) : c; }
uint8_t Lower(uint8_t c) { return c >= 'A' && c <= 'Z' ? static_cast<uint8_t>(c + 32) : c; }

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

// Letter-case-blind order of two texts, as EqualsIgnoreCase sees them: below, equal or above 0.
int CompareIgnoreCase(std::string_view a, std::string_view b) {
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    const int d = Lower(static_cast<uint8_t>(a[i])) - Lower(static_cast<uint8_t>(b[i]));
    if (d != 0) return d;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// Every place of a text where a label could be found: a ':' whose line goes on to a CR,
// the label being what lies between. Sorted by the label's length, then its letters with
// case ignored, then position, so that the first label equal to a word is found by one
// binary search rather than by trying every ':' of the text, which a text of colons makes
// slow. Built on a text's first search and kept with a copy of the text it was built from.
struct LabelSite {
  int at;      // position of the ':' (from 0)
  int length;  // of the label after it
};

struct TextLabels {
  std::string text;
  std::vector<LabelSite> sites;
  uint32_t checkedInTurn = 0;  // the turn whose searches found the text unchanged; 0 none

  std::string_view LabelAt(const LabelSite& site) const {
    return std::string_view(text).substr(static_cast<size_t>(site.at) + 1, static_cast<size_t>(site.length));
  }

  void Build(std::string_view from) {
    text.assign(from);
    sites.clear();
    lastSearched = false;
    size_t line = 0;
    for (size_t cr = text.find(static_cast<char>(CR)); cr != std::string::npos;
         line = cr + 1, cr = text.find(static_cast<char>(CR), line)) {
      for (size_t at = text.find(':', line); at < cr; at = text.find(':', at + 1)) {
        sites.push_back(LabelSite{static_cast<int>(at), static_cast<int>(cr - at - 1)});
      }
    }
    std::sort(sites.begin(), sites.end(), [this](const LabelSite& a, const LabelSite& b) {
      if (a.length != b.length) return a.length < b.length;
      const int order = CompareIgnoreCase(LabelAt(a), LabelAt(b));
      return order != 0 ? order < 0 : a.at < b.at;
    });
  }

  // Position (from 1) of the first `:` + label + CR, or 0; the label holds no CR.
  int Find(std::string_view label) {
    // Senders tend to send one label over and over: the latest answer is kept.
    if (lastSearched && label == lastLabel) return lastFound;
    const auto length = static_cast<int>(label.size());
    const auto first = std::lower_bound(sites.begin(), sites.end(), label, [&](const LabelSite& site, std::string_view key) {
      return site.length != length ? site.length < length : CompareIgnoreCase(LabelAt(site), key) < 0;
    });
    const bool found = first != sites.end() && first->length == length && EqualsIgnoreCase(LabelAt(*first), label);
    lastSearched = true;
    lastLabel.assign(label);
    lastFound = found ? first->at + 1 : 0;
    return lastFound;
  }

 private:
  bool lastSearched = false;
  std::string lastLabel;
  int lastFound = 0;
};

std::vector<TextLabels> gTextLabels;  // by program index

// The turn the searches belong to, counted from 1, while an object runs its statements.
struct TurnSearches {
  uint32_t turn = 0;
  bool running = false;
};
TurnSearches gTurnSearches;

// Position (from 1) of the first label of program text index (cut to what a program may
// hold), or 0. The index is a valid one.
int FirstLabelOfText(size_t index, std::string_view label) {
  const std::string_view text = std::string_view(gWorld.ProgramTexts[index]).substr(0, kProgramBufferSize - 2);
  if (std::any_of(label.begin(), label.end(), [](char c) { return static_cast<uint8_t>(c) == CR; })) {
    return FindLabel(text, label);
  }
  // Entries past the world's texts are left from another world.
  if (gTextLabels.size() != gWorld.ProgramTexts.size()) gTextLabels.resize(gWorld.ProgramTexts.size());
  TextLabels& labels = gTextLabels[index];
  if (!gTurnSearches.running || labels.checkedInTurn != gTurnSearches.turn) {
    if (labels.text != text) labels.Build(text);
    labels.checkedInTurn = gTurnSearches.running ? gTurnSearches.turn : 0;
  }
  return labels.Find(label);
}

// A send reaches every object bound to a program text, and the label it finds is the same
// in all of them: each text is searched once per send, so a send to many bound objects
// costs one search instead of one each. Searches are stamped with the send they belong to;
// the sends of one label within one turn share their searches, the texts being unchanged.
struct SendSearches {
  uint32_t send = 0;
  std::array<uint32_t, 32768> searchedBy{};
  std::array<int, 32768> found{};
  std::string label;
  uint32_t turn = 0;  // of the label's searches; 0 outside a turn
};
SendSearches gSearches;

void StartSend(std::string_view label) {
  if (gTurnSearches.running && gSearches.turn == gTurnSearches.turn && gSearches.label == label) return;
  if (++gSearches.send == 0) {
    gSearches.searchedBy.fill(0);
    gSearches.send = 1;
  }
  gSearches.label.assign(label);
  gSearches.turn = gTurnSearches.running ? gTurnSearches.turn : 0;
}

int FirstLabelInSend(const Stat& stat, std::string_view label) {
  const ProgramView program = ProgramOf(stat);
  const auto index = static_cast<size_t>(stat.ProgramIndex);
  if (stat.ProgramIndex <= 0 || index >= gWorld.ProgramTexts.size()) return FindLabel(program.text, label);
  if (gSearches.searchedBy[index] != gSearches.send) {
    gSearches.searchedBy[index] = gSearches.send;
    gSearches.found[index] = FirstLabelOfText(index, label);
  }
  return WithinLength(gSearches.found[index], label, program.Length());
}

bool IsWord(std::string_view target, std::string_view upper) {
  if (target.size() != upper.size()) return false;
  for (size_t i = 0; i < target.size(); ++i) {
    if (Upper(static_cast<uint8_t>(target[i])) != static_cast<uint8_t>(upper[i])) return false;
  }
  return true;
}

}  // namespace

// The first label of a stat's program: searched in the whole text it names, then cut to
// the stat's length.
int FirstLabel(const Stat& stat, std::string_view label) {
  const ProgramView program = ProgramOf(stat);
  const auto index = static_cast<size_t>(stat.ProgramIndex);
  if (stat.ProgramIndex <= 0 || index >= gWorld.ProgramTexts.size()) return FindLabel(program.text, label);
  return WithinLength(FirstLabelOfText(index, label), label, program.Length());
}

bool IsNamed(const ProgramView& program, std::string_view name) {
  const std::string_view text = program.text;
  return text.size() >= name.size() + 2 && text[0] == '@' &&
         static_cast<uint8_t>(text[name.size() + 1]) == CR && EqualsIgnoreCase(text.substr(1, name.size()), name);
}

int16_t SendLabel(int16_t board, int16_t slot, std::string_view label) {
  Stat* stat = StatOf(board, slot);
  if (stat == nullptr) return 0;
  const int at = FirstLabel(*stat, label);
  if (at != 0) stat->ProgramPos = static_cast<int16_t>(at);
  return static_cast<int16_t>(at);
}

namespace {

// The objects a send's target word names: all of them, all but the sender, or those of a name.
struct Receivers {
  std::string_view target;
  bool all;
  bool others;
};

Receivers ReceiversOf(std::string_view target) { return {target, IsWord(target, "ALL"), IsWord(target, "OTHERS")}; }

int16_t NextReceiver(const Receivers& r, const Board& b, int start, int16_t sender) {
  for (int i = start < 0 ? 0 : start; i < kStatSlots; ++i) {
    const Stat& s = b.Stats[i];
    if (!s.Active || s.P2 != 0 || !InGrid(s.X, s.Y) || b.Tiles[s.Y][s.X].Element != Object) continue;
    if (r.all || (r.others && i != sender) || IsNamed(ProgramOf(s), r.target)) return static_cast<int16_t>(i);
  }
  return 0;
}

}  // namespace

int16_t FindReceiver(std::string_view target, int16_t board, int16_t start, int16_t sender) {
  if (!IsBoardIndex(board)) return 0;
  return NextReceiver(ReceiversOf(target), gWorld.Boards[board], start, sender);
}

void SendToObjects(int16_t board, std::string_view target, std::string_view label, int16_t sender) {
  if (!IsBoardIndex(board)) return;
  StartSend(label);
  Board& b = gWorld.Boards[board];
  for (int16_t i = FindReceiver(target, board, 1, sender); i != 0; i = FindReceiver(target, board, i + 1, sender)) {
    Stat& stat = b.Stats[i];
    const int at = FirstLabelInSend(stat, label);
    if (at != 0) stat.ProgramPos = static_cast<int16_t>(at);
  }
}

void ResetLabelSearches() {
  gTextLabels.clear();
  gTurnSearches = {};
  gSearches = {};
}

void BeginTurnSearches() {
  if (++gTurnSearches.turn == 0) {
    for (TextLabels& labels : gTextLabels) labels.checkedInTurn = 0;
    gTurnSearches.turn = 1;
  }
  gTurnSearches.running = true;
}

void EndTurnSearches() { gTurnSearches.running = false; }

}  // namespace kelmo
