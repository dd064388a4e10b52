// Random numbers from one Mersenne twister (the MT11213b variant) per thread, seeded from the
// operating system unless a fixed seed was set for reproducible runs.
#pragma once

#include <cstdint>
#include <optional>
#include <random>

namespace varnel {

using MT11213b = std::mersenne_twister_engine<uint32_t, 32, 351, 175, 19, 0xCCAB8EE7u, 11, 0xFFFFFFFFu, 7, 0x31B6AB00u,
                                              15, 0xFFE50000u, 17, 1812433253u>;

// The calling thread's generator, created on its first use.
MT11213b& ThreadRandomEngine();

// Makes every generator created from now on start from `seed` (mixed with the thread's order
// of creation, so threads still differ); the replay driver uses it for repeatable pictures.
// Also reseeds the calling thread's generator.
void SetRandomSeed(std::optional<uint32_t> seed);

// Uniform over the closed range a..b, without modulo bias.
int Random(int a, int b);
// a + u * (b - a), u uniform in [0, 1) with 53 significant bits.
double Random(double a, double b);

// The draws themselves, on an explicit generator (what the two above use).
int RandomInt(MT11213b& gen, int a, int b);
double RandomReal(MT11213b& gen, double a, double b);

}  // namespace varnel
