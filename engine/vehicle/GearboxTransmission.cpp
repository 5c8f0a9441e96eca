/*
 * Turns motor torque into output torque and output speed back into motor-side rpm, both through
 * the ratio of the current gear. Feedback is gathered from the outputs upwards and torque is
 * handed down to them. UpdateGear changes the gear that both directions read, and its shift timer
 * holds the torque at zero until it runs out.
 */
#include "engine/vehicle/GearboxTransmission.h"

#include <cmath>

#include "engine/serial/Reflect.h"

namespace engine::vehicle {

ENGINE_COMPONENT(GearboxTransmission) {
    t.Field("gears", &GearboxTransmission::gears)
        .Field("finalDrive", &GearboxTransmission::finalDrive)
        .Field("startGear", &GearboxTransmission::startGear)
        .Field("automatic", &GearboxTransmission::automatic)
        .Field("upshiftRPM", &GearboxTransmission::upshiftRPM)
        .Field("downshiftRPM", &GearboxTransmission::downshiftRPM)
        .Field("shiftDelay", &GearboxTransmission::shiftDelay)
        .Field("outputDrives", &GearboxTransmission::outputDrives);
}

void GearboxTransmission::Awake() {
    // An empty gear list leaves -1 here, which Ratio() answers with 0.
    if (startGear < 0 || startGear >= static_cast<int>(gears.size()))
        startGear = static_cast<int>(gears.size()) - 1;
    currentGear = startGear;
}

float GearboxTransmission::Ratio() const {
    if (currentGear < 0 || currentGear >= static_cast<int>(gears.size())) return 0.0f;
    return gears[currentGear] * finalDrive;
}

int GearboxTransmission::ChooseGear(int gear, float fraction, bool wantReverse) const {
    int last = static_cast<int>(gears.size()) - 1;
    if (last < 0) return 0;
    if (wantReverse) return 0;
    if (gear <= 1) return std::min(startGear, last);  // leaving reverse or neutral
    if (!automatic) return gear;
    // The gap between the thresholds prevents hunting: at 0.88 a shift from 3.4 to 2.1 drops the
    // fraction to about 0.54, still above 0.42.
    if (fraction > upshiftRPM && gear < last) return gear + 1;
    if (fraction < downshiftRPM && gear > startGear) return gear - 1;
    return gear;
}

void GearboxTransmission::UpdateGear(float fraction, bool wantReverse, float dt) {
    if (shiftTimer > 0.0f) shiftTimer = std::max(0.0f, shiftTimer - dt);
    // Even a reverse request waits until a running shift ends.
    if (Shifting()) return;
    int next = ChooseGear(currentGear, fraction, wantReverse);
    if (next != currentGear) {
        // Direction changes engage at once; only shifts within the forward gears cut torque.
        bool forwardShift = next > 1 && currentGear > 1;
        currentGear = next;
        if (forwardShift) shiftTimer = shiftDelay;
    }
}

void GearboxTransmission::PropagateFeedback() {
    float sum = 0.0f;
    int n = 0;
    for (auto& out : outputDrives) {
        if (DriveComponent* d = out.Get()) {
            d->PropagateFeedback();
            sum += d->drive.feedbackRPM;
            ++n;
        }
    }
    // Outputs at 500 and 700 rpm in gear 2 give 600 * 3.4 * 3.6 = 7344 rpm.
    drive.feedbackRPM = n > 0 ? sum / static_cast<float>(n) * Ratio() : 0.0f;
}

void GearboxTransmission::PropagateTorque() {
    int n = 0;
    for (auto& out : outputDrives)
        if (out.Get()) ++n;
    // Zero is still written during a shift, so no output keeps its earlier torque.
    float each = (n > 0 && !Shifting()) ? drive.torque * Ratio() / static_cast<float>(n) : 0.0f;
    for (auto& out : outputDrives) {
        if (DriveComponent* d = out.Get()) {
            d->drive.torque = each;
            d->PropagateTorque();
        }
    }
}

}  // namespace engine::vehicle
