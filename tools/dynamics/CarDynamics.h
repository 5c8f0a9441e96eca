#pragma once
// The dynamics probe: drives one catalogue car through a fixed set of manoeuvres on flat
// ground with the game's physics and reports what it did. The figures make tuning
// reviewable (the table under docs/) and let tests check that the garage bars and titles
// agree with how each car drives.
//
// Every manoeuvre runs in a scene of its own on a flat slab, one physics step per frame;
// the current App must advance 0.02 s a frame (AppConfig::fixedFrameDelta).
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/vehicle/CarInfo.h"

namespace Crashline {

/// A car to measure: its template and what the catalogue says of it.
struct ProbeCar {
    std::string name;
    CarAttribute bars;
    engine::GameObject* proto = nullptr;
};

struct CarDynamics {
    std::string name;
    CarAttribute bars;
    float mass = 0;        ///< kg
    float to50 = -1;       ///< s from standstill to 50 km/h flat out, -1 when never reached
    float to100 = -1;      ///< s to 100 km/h, -1 when never reached
    float topSpeed = 0;    ///< km/h after 25 s flat out
    float stop100 = -1;    ///< m from 100 km/h to standstill on full brakes
    float lateral40 = 0;   ///< g, steady full lock at 40 km/h
    float lateral70 = 0;   ///< g, steady full lock at 70 km/h
    bool rolled = false;   ///< it went onto its side or roof at full lock
    float powerSlide = 0;  ///< degrees of tail-out slip, full throttle at half lock from 40 km/h
    float wall60 = 0;      ///< motor health after a wall at 60 km/h
    float wall80 = 0;      ///< motor health after a wall at 80 km/h
    float health80 = 0;    ///< total health (the game's weighted value) after the 80 km/h wall
};

/// The catalogue's cars in garage order (from the "Protos/CarCatalogue" template).
std::vector<ProbeCar> CatalogueCars();

/// Runs every manoeuvre on one car. Leaves the App in an empty scene.
CarDynamics MeasureCar(const ProbeCar& car);

/// Motor health at or below which the game counts a car as wrecked.
constexpr float kWreckedMotorHealth = 0.2f;

/// The figures as a Markdown table, one row a car.
std::string DynamicsTable(const std::vector<CarDynamics>& cars);

}  // namespace Crashline
