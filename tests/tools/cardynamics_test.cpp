// The catalogue's cars through the dynamics probe: what the garage bars and titles promise
// must show in how each car drives. The checks are orders and limits, not exact figures,
// so a retune passes as long as every car still drives as the garage says.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/AppFixture.h"
#include "tools/dynamics/CarDynamics.h"

using namespace Crashline;

namespace {

class CarDynamicsProbe : public testsupport::AppFixture {
  protected:
    // One physics step a frame, as the probe expects.
    void Configure(engine::AppConfig& config) override { config.fixedFrameDelta = 0.02f; }
};

bool TitleSays(const CarDynamics& c, const char* words) {
    return c.bars.specialTitle.find(words) != std::string::npos;
}

TEST_F(CarDynamicsProbe, GarageBarsAndTitlesAgreeWithHowEveryCarDrives) {
    NewScene();
    std::vector<ProbeCar> cars = CatalogueCars();
    ASSERT_GE(cars.size(), 5u);
    std::vector<CarDynamics> rows;
    for (const ProbeCar& car : cars) {
        ASSERT_NE(car.proto, nullptr) << car.name;
        rows.push_back(MeasureCar(car));
    }
    std::printf("%s", DynamicsTable(rows).c_str());

    for (const CarDynamics& c : rows) {
        SCOPED_TRACE(c.name);
        EXPECT_GT(c.to100, 0.0f) << "reaches 100 km/h";
        EXPECT_GT(c.stop100, 25.0f);
        EXPECT_LE(c.stop100, 50.0f) << "stops from 100 km/h within 50 m";
        EXPECT_FALSE(c.rolled) << "stays on its wheels at full lock";
        EXPECT_GT(c.wall60, kWreckedMotorHealth + 0.1f) << "a 60 km/h wall never wrecks a car";
        EXPECT_LE(c.wall80, c.wall60) << "a harder hit does more";
    }
    for (const CarDynamics& a : rows)
        for (const CarDynamics& b : rows) {
            std::string pair = a.name + " vs " + b.name;
            if (a.bars.speed > b.bars.speed) {
                EXPECT_GT(a.topSpeed, b.topSpeed) << pair << ": more speed bars, lower top speed";
            }
            if (a.bars.power > b.bars.power) {
                EXPECT_LT(a.to100, b.to100) << pair << ": more power bars, later to 100 km/h";
            }
            if (a.bars.controllability > b.bars.controllability) {
                EXPECT_GT(a.lateral40, b.lateral40) << pair << ": more control bars, less grip at 40 km/h";
                EXPECT_GT(a.lateral70, b.lateral70) << pair << ": more control bars, less grip at 70 km/h";
            }
            if (a.name == b.name) continue;
            // The titles: the tail-slider slides most under throttle, the tough one takes a crash best.
            if (TitleSays(a, "甩尾")) {
                EXPECT_GT(a.powerSlide, b.powerSlide) << pair;
            }
            if (TitleSays(a, "撞不坏")) {
                EXPECT_GT(a.wall80, b.wall80) << pair;
                EXPECT_GT(a.health80, b.health80) << pair;
            }
        }
    int slider = 0, tough = 0;
    for (const CarDynamics& c : rows) {
        slider += TitleSays(c, "甩尾") ? 1 : 0;
        tough += TitleSays(c, "撞不坏") ? 1 : 0;
    }
    EXPECT_EQ(slider, 1) << "one car promises a tail slide";
    EXPECT_EQ(tough, 1) << "one car promises to take a crash";
}

TEST_F(CarDynamicsProbe, FiguresAreTheSameOnEveryRun) {
    // The table in docs/ is only worth reading if the probe measures the same car alike.
    NewScene();
    std::vector<ProbeCar> cars = CatalogueCars();
    ASSERT_FALSE(cars.empty());
    CarDynamics first = MeasureCar(cars.front());
    CarDynamics again = MeasureCar(cars.front());
    EXPECT_EQ(first.to100, again.to100);
    EXPECT_EQ(first.stop100, again.stop100);
    EXPECT_EQ(first.lateral70, again.lateral70);
    EXPECT_EQ(first.wall80, again.wall80);
    EXPECT_EQ(DynamicsTable({first}), DynamicsTable({again}));
}

}  // namespace
