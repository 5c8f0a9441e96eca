/*
 * Sets up a single automatic jump and reports how it ended. Start finds or adds an AutoDriver on
 * the car and gives it the ramp points; Update then polls the driver's brain until it has landed
 * or given up. The result fields are filled only on a landing.
 */
#include "engine/vehicle/RampDemo.h"

#include "engine/core/Log.h"
#include "engine/serial/Reflect.h"
#include "engine/vehicle/AutoDriver.h"
#include "engine/vehicle/VehicleParent.h"

namespace engine::vehicle {

ENGINE_COMPONENT(RampDemo) {
    t.Field("car", &RampDemo::car)
        .Field("rampStart", &RampDemo::rampStart)
        .Field("takeoff", &RampDemo::takeoff)
        .Field("timeLimit", &RampDemo::timeLimit);
}

void RampDemo::Start() {
    VehicleParent* vp = car ? car->GetComponent<VehicleParent>() : nullptr;
    if (!vp || !rampStart || !takeoff) {
        Log::Error("vehicle", "ramp demo needs a car, a ramp start and a takeoff point");
        // Leaves driver_ empty, which makes every Update return at once.
        return;
    }
    AutoDriver* driver = vp->GetComponent<AutoDriver>();
    // An AutoDriver already on the car is reused, so the car does not end up with two.
    if (!driver) driver = vp->GetGameObject()->AddComponent<AutoDriver>();
    driver->vehicle = vp;
    driver->settings.timeLimit = timeLimit;
    driver->Jump(rampStart->Position(), takeoff->Position());
    driver_ = driver;
}

void RampDemo::Update() {
    AutoDriver* driver = driver_.Get();
    if (!driver || reported_) return;
    AutoDriverBrain& brain = driver->Brain();
    if (brain.HasLanded()) {
        reported_ = true;
        landed = true;
        takeoffPoint = brain.TakeoffPoint();
        landingPoint = brain.LandingPoint();
        Vector3 d = landingPoint - takeoffPoint;
        // Dropping the height leaves ground distance: 3 m along x and 4 m along z count as 5 m,
        // however far the car fell.
        d.y = 0.0f;
        jumpDistance = d.Magnitude();
        Log::Info("vehicle", "landed at x={:.2f} y={:.2f} z={:.2f}, jump distance {:.2f} m", landingPoint.x,
                  landingPoint.y, landingPoint.z, jumpDistance);
    } else if (brain.State() == AutoDriverState::GaveUp) {
        // Ends the polling so the warning appears once; landed stays false.
        reported_ = true;
        Log::Warning("vehicle", "ramp demo: the car did not make the jump within {:.0f} s", timeLimit);
    }
}

}  // namespace engine::vehicle
