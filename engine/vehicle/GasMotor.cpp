/*
 * Runs the motor for one physics step: reads wheel speed through the output drives, lets the
 * gearbox pick a gear, eases the rpm, then sends torque back down the same drives. The order
 * matters, since gear choice needs fresh feedback and torque depends on the new rpm. Health scales
 * the torque and also switches boost and smoke, whose effects are triggered only when their state
 * changes.
 */
#include "engine/vehicle/GasMotor.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/serial/Reflect.h"
#include "engine/vehicle/Effects.h"
#include "engine/vehicle/GearboxTransmission.h"

namespace engine::vehicle {

ENGINE_COMPONENT(GasMotor) {
    t.Field("health", &GasMotor::health)
        .Field("torqueCurve", &GasMotor::torqueCurve)
        .Field("maxTorque", &GasMotor::maxTorque)
        .Field("maxRPM", &GasMotor::maxRPM)
        .Field("idleRPM", &GasMotor::idleRPM)
        .Field("rpmResponse", &GasMotor::rpmResponse)
        .Field("damagedPower", &GasMotor::damagedPower)
        .Field("smokeHealth", &GasMotor::smokeHealth)
        .Field("boostPower", &GasMotor::boostPower)
        .Field("outputDrives", &GasMotor::outputDrives)
        .Field("transmission", &GasMotor::transmission)
        .Field("boostLoopSnd", &GasMotor::boostLoopSnd)
        .Field("boostParticles", &GasMotor::boostParticles)
        .Field("smoke", &GasMotor::smoke);
}

void GasMotor::Awake() {
    health = Mathf::Clamp01(health);
    rpm = idleRPM;
}

float GasMotor::AvailableTorque(float rpmNow) const {
    if (health <= 0.0f || maxRPM <= 0.0f) return 0.0f;
    // With damagedPower 0.35, health 0.5 gives a factor of 0.675, so a 260 Nm peak drops to 175.5
    // Nm. Health 0 never gets here, so the factor does not fall to damagedPower itself.
    float healthFactor = Mathf::Lerp(damagedPower, 1.0f, health);
    return maxTorque * std::max(0.0f, torqueCurve.Evaluate(rpmNow / maxRPM)) * healthFactor;
}

void GasMotor::Drive(float throttleInput, bool wantReverse, bool boost, float dt) {
    throttle = Mathf::Clamp01(throttleInput);
    GearboxTransmission* box = transmission.Get();
    int n = 0;
    // Refreshes the feedback of each live drive and returns the largest magnitude, so rolling
    // against the engaged gear still counts as positive rpm. It also recounts n, which the torque
    // split below relies on.
    auto wheelRpm = [&] {
        float most = 0.0f;
        n = 0;
        for (auto& out : outputDrives) {
            if (DriveComponent* d = out.Get()) {
                d->PropagateFeedback();
                most = std::max(most, std::fabs(d->drive.feedbackRPM));
                ++n;
            }
        }
        return most;
    };
    // With a gearbox, coupling means a nonzero ratio and no shift in progress; without one, a
    // single live output is enough.
    auto isCoupled = [&] { return box ? (box->Ratio() != 0.0f && !box->Shifting()) : n > 0; };
    float feedback = wheelRpm();
    if (box) {
        // Shift on the rpm the wheels ask for in the engaged gear, not on the motor's eased
        // rpm: that lags a shift behind and would shift again and again (third to sixth at once).
        float ask = box->Ratio() != 0.0f ? std::max(idleRPM, feedback) : rpm;
        box->UpdateGear(ask / std::max(maxRPM, 1.0f), wantReverse, dt);
        // Read again because UpdateGear may have changed the ratio, and the first value would
        // belong to the old gear.
        feedback = wheelRpm();
    }
    // Free-revving when nothing holds it back (neutral, shifting, wheels in the air) rises
    // with the throttle; otherwise the rpm is tied to the wheels.
    bool coupled = isCoupled();
    float target = coupled ? std::max(idleRPM, feedback) : Mathf::Lerp(idleRPM, maxRPM * 0.9f, throttle);
    // At rpmResponse 10 and a step of 0.02 s the rpm closes a fifth of the gap. The target may
    // exceed maxRPM by 5 percent, which lets the rpm reach the limiter below.
    rpm = Mathf::Lerp(rpm, std::min(target, maxRPM * 1.05f), rpmResponse * dt);

    bool wasBoosting = boosting;
    // Boost needs throttle and a living motor, so lifting off or losing the last health ends it
    // and stops its effects even while the button is held.
    boosting = boost && throttle > 0.0f && health > 0.0f;
    if (boosting != wasBoosting) {
        auto apply = boosting ? PlayEffect : StopEffect;
        apply(boostLoopSnd.Get());
        for (auto& p : boostParticles) apply(p.Get());
    }
    torque = AvailableTorque(rpm) * throttle * (boosting ? boostPower : 1.0f);
    if (rpm >= maxRPM) torque = 0.0f;  // rev limiter
    float each = n > 0 ? torque / static_cast<float>(n) : 0.0f;
    // Drives are written even when the torque is 0; otherwise they would keep pushing with the
    // last step's value.
    for (auto& out : outputDrives) {
        if (DriveComponent* d = out.Get()) {
            d->drive.torque = each;
            d->PropagateTorque();
        }
    }

    bool shouldSmoke = health < smokeHealth;
    // smoking_ starts false, so a motor that begins below smokeHealth starts smoking on its first
    // Drive.
    if (shouldSmoke != smoking_) {
        smoking_ = shouldSmoke;
        if (shouldSmoke)
            PlayEffect(smoke.Get());
        else
            StopEffect(smoke.Get());
    }
}

void GasMotor::Damage(float amount) {
    // Ignoring zero and negative amounts keeps a negative one from repairing the motor.
    if (amount <= 0.0f) return;
    health = std::max(0.0f, health - amount);
}

}  // namespace engine::vehicle
