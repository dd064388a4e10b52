#include "engine/base/Random.hpp"

#include <array>
#include <atomic>
#include <mutex>

namespace varnel {
namespace {

std::mutex g_seedMutex;
std::optional<uint32_t> g_fixedSeed;
std::atomic<uint32_t> g_threadOrdinal{0};

MT11213b makeEngine() {
  std::array<uint32_t, 8> words{};
  {
    std::lock_guard lock(g_seedMutex);
    if (g_fixedSeed) {
      words[0] = *g_fixedSeed;
      words[1] = g_threadOrdinal.fetch_add(1);
    } else {
      std::random_device device;
      for (auto& w : words) w = device();
    }
  }
  // std::seed_seq spreads the eight words over the 351 state words; the engine itself guards
  // against an all-zero state.
  std::seed_seq seq(words.begin(), words.end());
  return MT11213b(seq);
}

thread_local std::optional<MT11213b> t_engine;

}  // namespace

MT11213b& ThreadRandomEngine() {
  if (!t_engine) t_engine.emplace(makeEngine());
  return *t_engine;
}

void SetRandomSeed(std::optional<uint32_t> seed) {
  {
    std::lock_guard lock(g_seedMutex);
    g_fixedSeed = seed;
    g_threadOrdinal = 0;
  }
  t_engine.emplace(makeEngine());
}

int RandomInt(MT11213b& gen, int a, int b) {
  const uint32_t n = static_cast<uint32_t>(b) - static_cast<uint32_t>(a) + 1u;
  if (n == 0) return static_cast<int>(static_cast<uint32_t>(a) + gen());
  // Largest multiple of n that fits in 2^32; when n divides 2^32 every draw is accepted.
  const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % n);
  uint32_t v;
  do {
    v = gen();
  } while (v >= limit);
  return static_cast<int>(static_cast<uint32_t>(a) + v % n);
}

double RandomReal(MT11213b& gen, double a, double b) {
  const uint64_t d0 = gen();
  const uint64_t d1 = gen();
  // (d0 + d1 * 2^32) / 2^64, kept to 53 significant bits so that it stays below 1.
  const uint64_t bits = (d0 | (d1 << 32)) >> 11;
  const double u = static_cast<double>(bits) * 0x1.0p-53;
  return a + u * (b - a);
}

int Random(int a, int b) { return RandomInt(ThreadRandomEngine(), a, b); }

double Random(double a, double b) { return RandomReal(ThreadRandomEngine(), a, b); }

}  // namespace varnel
