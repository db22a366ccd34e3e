// The object language: object turns, commands, parameter words, labels and the
// message window.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "world/world.h"

namespace kelmo {

inline constexpr int kProgramBufferSize = 32769;
inline constexpr int kMessageLineSlots = 256;

struct ObjectState {
  Stat CurrentObject{};
  std::array<uint8_t, kProgramBufferSize> ProgramBuffer{};
  std::array<std::string, kMessageLineSlots> MessageLines{};
  int16_t MessageLineCount = 0;
  int16_t CommandBudget = 0;
};

extern ObjectState gObject;

void RunObject(int16_t board, int16_t slot);
void StepObject(int16_t board, int16_t slot, int16_t dx, int16_t dy);
void ExecuteCommand(int16_t& position, int16_t board, int16_t slot);

int16_t SendLabel(int16_t board, int16_t slot, std::string_view label);
void SetLabel(int16_t board, int16_t slot, std::string_view label);
int16_t FindReceiver(std::string_view target, int16_t board, int16_t start, int16_t sender);
void SendToObjects(int16_t board, std::string_view target, std::string_view label, int16_t sender);

void ShowObjectMessage(int16_t board, int16_t slot);

}  // namespace kelmo
