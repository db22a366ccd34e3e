/*
 * Draws repeatable numbers from one 64-bit state: the same seed and the same order of calls give
 * the same results.
 */
#include "board/random.h"

#include <cstdint>
#include <cstring>

namespace kelmo {
namespace {

// xorshift64*: small, fast and the same on every platform.
uint64_t gRandomState = 0x9E3779B97F4A7C15ULL;

}  // namespace

void SeedRandom(double seed) {
  uint64_t bits = 0;
  static_assert(sizeof(bits) == sizeof(seed));
  std::memcpy(&bits, &seed, sizeof(bits));
  gRandomState = (bits ^ 0x9E3779B97F4A7C15ULL) * 0xBF58476D1CE4E5B9ULL;
  // A state of 0 would stay 0 through every shift and exclusive or.
  if (gRandomState == 0) gRandomState = 0x9E3779B97F4A7C15ULL;
}

double TimeOfDaySeed(double secondsSinceMidnight) {
  return static_cast<double>(static_cast<float>(secondsSinceMidnight));
}

double Rnd() {
  gRandomState ^= gRandomState >> 12;
  gRandomState ^= gRandomState << 25;
  gRandomState ^= gRandomState >> 27;
  const uint64_t r = gRandomState * 0x2545F4914F6CDD1DULL;
  // The top 53 bits over 2^53 fit a double exactly, so the result stays below 1.
  return static_cast<double>(r >> 11) * (1.0 / 9007199254740992.0);
}

int RandomBelow(int n) { return static_cast<int>(Rnd() * n); }

uint64_t RandomState() { return gRandomState; }
void SetRandomState(uint64_t state) { gRandomState = state; }

}  // namespace kelmo
