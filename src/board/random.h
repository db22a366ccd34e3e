// The one random generator of the simulation, seeded once per run.
#pragma once

namespace kelmo {

void SeedRandom(double seed);
// Uniform in [0, 1).
double Rnd();
// Int(Rnd * n): 0..n-1.
int RandomBelow(int n);

}  // namespace kelmo
