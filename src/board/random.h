// The one random generator of the simulation, seeded once per run.
#pragma once
#include <cstdint>

namespace kelmo {

void SeedRandom(double seed);
// The seed a run takes when none is given: the seconds since local midnight at single
// precision. A recording names this seed, so that its replay draws the same numbers.
double TimeOfDaySeed(double secondsSinceMidnight);
// Uniform in [0, 1).
double Rnd();
// Int(Rnd * n): 0..n-1.
int RandomBelow(int n);
// The generator's state, for a caller that draws outside play (the world checker reads
// `rnd` directions through the interpreter's own readers) and then puts it back.
uint64_t RandomState();
void SetRandomState(uint64_t state);

}  // namespace kelmo
