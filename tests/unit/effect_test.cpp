// The effect manager's clock, ages, the ten-second limit, pausing and removal order, with an
// injected microsecond clock so that every age is exact.
#include <gtest/gtest.h>

#include <vector>

#include "engine/effect/EffectService.hpp"

using namespace varnel;

namespace {

struct Probe : IEffect {
  Probe(std::vector<double>* ages, int* deaths, double lifetime = 1e9)
      : ages_(ages), deaths_(deaths), lifetime_(lifetime) {}
  ~Probe() override { ++*deaths_; }
  bool update(double t) override {
    ages_->push_back(t);
    return t < lifetime_;
  }
  std::vector<double>* ages_;
  int* deaths_;
  double lifetime_;
};

struct Fixture : ::testing::Test {
  uint64_t now = 1'000'000'000;  // far from the clock's origin, like a real counter
  CEffect service{[this] { return now; }};
  void SetUp() override { ASSERT_TRUE(service.init()); }
  void advance(double seconds) { now += static_cast<uint64_t>(seconds * 1'000'000); }
};

}  // namespace

using EffectManager = Fixture;

TEST_F(EffectManager, AgesFollowTheClockTimesTheSpeed) {
  std::vector<double> ages;
  int deaths = 0;
  Effect fx(service);
  fx.update();  // the first update of a record measures from the origin; nothing is alive yet
  ASSERT_TRUE(fx.add<Probe>(&ages, &deaths));
  advance(0.5);
  fx.update();
  fx.setSpeed(2.0);
  advance(0.25);
  fx.update();
  fx.setSpeed(0.0);
  advance(3.0);
  fx.update();
  ASSERT_EQ(ages.size(), 3u);
  EXPECT_DOUBLE_EQ(ages[0], 0.5);
  EXPECT_DOUBLE_EQ(ages[1], 1.0);  // twice as fast
  EXPECT_DOUBLE_EQ(ages[2], 1.0);  // frozen, but still called
}

TEST_F(EffectManager, RemovedAfterTenSecondsWithoutACall) {
  std::vector<double> ages;
  int deaths = 0;
  Effect fx(service);
  fx.update();
  fx.add<Probe>(&ages, &deaths);
  advance(10.0);
  fx.update();  // exactly 10.0 is still alive
  EXPECT_EQ(fx.num_effects(), 1u);
  advance(0.000001);
  fx.update();
  EXPECT_EQ(fx.num_effects(), 0u);
  EXPECT_EQ(ages.size(), 1u);
  EXPECT_EQ(deaths, 1);
}

TEST_F(EffectManager, PauseFreezesAgesAndRefusesNewEffects) {
  std::vector<double> ages;
  int deaths = 0;
  Effect fx(service);
  fx.update();
  fx.add<Probe>(&ages, &deaths);
  advance(1.0);
  fx.update();
  fx.pause();
  EXPECT_FALSE(fx.add<Probe>(&ages, &deaths));  // refused and deleted at once
  EXPECT_EQ(deaths, 1);
  advance(5.0);
  fx.update();  // still drawn, age frozen
  fx.resume();
  advance(0.5);
  fx.update();  // measured from the paused update: no jump
  ASSERT_EQ(ages.size(), 3u);
  EXPECT_DOUBLE_EQ(ages[1], 1.0);
  EXPECT_DOUBLE_EQ(ages[2], 1.5);
}

TEST_F(EffectManager, PauseResumeWithoutAnUpdateMeasuresFromTheOrigin) {
  std::vector<double> ages;
  int deaths = 0;
  Effect fx(service);
  fx.update();
  fx.add<Probe>(&ages, &deaths);
  fx.add<Probe>(&ages, &deaths);
  fx.pause();
  fx.resume();
  advance(0.1);
  fx.update();
  EXPECT_EQ(fx.num_effects(), 0u);
  EXPECT_TRUE(ages.empty());
  EXPECT_EQ(deaths, 2);
}

TEST_F(EffectManager, RemovalKeepsOrderAndClearDeletesEachOnce) {
  std::vector<double> a, b, c;
  int deaths = 0;
  Effect fx(service);
  fx.update();
  fx.add<Probe>(&a, &deaths, 0.0);  // ends at its first call
  fx.add<Probe>(&b, &deaths);
  fx.add<Probe>(&c, &deaths);
  advance(0.1);
  fx.update();
  EXPECT_EQ(a.size(), 1u);  // called once: drawn in the frame in which it ends
  EXPECT_EQ(b.size(), 1u);  // the entry that moved up was still visited
  EXPECT_EQ(c.size(), 1u);
  EXPECT_EQ(fx.num_effects(), 2u);
  fx.clear();
  EXPECT_EQ(fx.num_effects(), 0u);
  EXPECT_EQ(deaths, 3);
}

TEST_F(EffectManager, LastHandleReleasesTheRecordAndItsEffects) {
  std::vector<double> ages;
  int deaths = 0;
  const std::size_t before = service.recordCount();
  {
    Effect fx(service);
    Effect copy = fx;
    fx.add<Probe>(&ages, &deaths);
    EXPECT_EQ(service.recordCount(), before + 1);
  }
  EXPECT_EQ(service.recordCount(), before);
  EXPECT_EQ(deaths, 1);
}
