/*
 * Orbits a target by touch: one finger sets the turn and tilt speeds, two change the field of
 * view, and with none the speeds settle. Each LateUpdate adds the speeds to xRotate and yRotate
 * and rebuilds the whole pose from them. The angles therefore hold the state, and a change made to
 * the transform elsewhere is overwritten. CameraRotate shares ClampAngle.
 */
#include "game/vehicle/CameraShowRotate.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/serial/Reflect.h"

namespace Crashline {

ENGINE_COMPONENT(CameraShowRotate) {
    t.Field("RspeedX", &CameraShowRotate::RspeedX)
        .Field("minAngle", &CameraShowRotate::minAngle)
        .Field("maxAngle", &CameraShowRotate::maxAngle)
        .Field("startCamHeight", &CameraShowRotate::startCamHeight)
        .Field("distance", &CameraShowRotate::distance)
        .Field("target", &CameraShowRotate::target)
        .Field("camera", &CameraShowRotate::camera)
        .Field("xRotate", &CameraShowRotate::xRotate)
        .Field("yRotate", &CameraShowRotate::yRotate)
        .Field("camLeft", &CameraShowRotate::camLeft)
        .Field("resistanceSpeed", &CameraShowRotate::resistanceSpeed)
        .Field("normalSpeed", &CameraShowRotate::normalSpeed)
        .Field("isDebug", &CameraShowRotate::isDebug);
}

float CameraShowRotate::ClampAngle(float angle, float min, float max) {
    // Takes off one turn, and only beyond 360 degrees: with limits of -80 and 80, 370 becomes 10
    // while 350 is cut to 80. std::clamp needs min to be no greater than max.
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return std::clamp(angle, min, max);
}

void CameraShowRotate::OnEnable() {
    // camHeight is copied once, so a value changed later survives switching the camera off and on.
    if (enabledOnce_) return;
    enabledOnce_ = true;
    camHeight = startCamHeight;
}

void CameraShowRotate::LateUpdate() {
    using engine::Input;
    const int touches = Input::TouchCount();
    const float dt = engine::Time::DeltaTime();
    if (touches == 1 || (isDebug && touches >= 1)) {
        if (Input::GetTouch(0).phase == engine::TouchPhase::Moved) {
            // A speed in degrees per frame, as it is added below without the frame time; the clamp
            // keeps a quick swipe to 10 degrees a frame.
            xSpeed = std::clamp(Input::GetAxis("Mouse X") * RspeedX, -10.0f, 10.0f);
            ySpeed = std::clamp(Input::GetAxis("Mouse Y") * RspeedX, -10.0f, 10.0f);
        }
    }
    if (touches >= 2) {
        engine::Touch a = Input::GetTouch(0);
        engine::Touch b = Input::GetTouch(1);
        if (a.phase == engine::TouchPhase::Moved && b.phase == engine::TouchPhase::Moved) {
            float now = engine::Vector2::Distance(a.position, b.position);
            float before = engine::Vector2::Distance(oldPosition1, oldPosition2);
            if (engine::Camera* cam = camera.Get()) {
                // Only the direction of the change counts, not its size: spreading the fingers
                // narrows the view by 2 degrees. The limit is tested before the step, so 31 still
                // goes to 29.
                if (now > before) {
                    if (cam->fieldOfView > 30.0f) cam->fieldOfView -= 2.0f;
                } else if (cam->fieldOfView < 60.0f) {
                    cam->fieldOfView += 2.0f;
                }
            }
            // Kept for the next frame in which both fingers move, which compares its distance with
            // this one.
            oldPosition1 = a.position;
            oldPosition2 = b.position;
        }
    }
    // Only with no finger down, so the easing does not work against a drag. The max and min stop
    // each speed exactly at its goal instead of swinging past it.
    if (touches == 0) {
        // Fling inertia: the turn eases back to the slow idle drift, the tilt stops.
        if (xSpeed > normalSpeed)
            xSpeed = std::max(normalSpeed, xSpeed - resistanceSpeed * dt);
        else if (xSpeed < normalSpeed)
            xSpeed = std::min(normalSpeed, xSpeed + resistanceSpeed * dt);
        // The tilt brakes twice as fast as the turn: with resistanceSpeed 5 and a frame of 0.02 s
        // it loses 0.2 against 0.1.
        if (ySpeed > 0)
            ySpeed = std::max(0.0f, ySpeed - 2.0f * resistanceSpeed * dt);
        else if (ySpeed < 0)
            ySpeed = std::min(0.0f, ySpeed + 2.0f * resistanceSpeed * dt);
    }
    xRotate += xSpeed;
    // Keeps the angle from growing without end; 185 becomes -175, the same heading, so no jump is
    // seen.
    if (xRotate > 180.0f) xRotate -= 360.0f;
    if (xRotate < -180.0f) xRotate += 360.0f;
    // The tilt is limited where the turn is free; the minus sign makes a positive speed lower the
    // angle.
    yRotate = ClampAngle(yRotate - ySpeed, minAngle, maxAngle);

    engine::Quaternion rotation = engine::Quaternion::Euler(yRotate, xRotate, 0);
    // An offset in the camera's own axes: distance puts it behind the centre, while camLeft and
    // camHeight shift it sideways and up across the view.
    direction = engine::Vector3{camLeft, camHeight, -distance};
    engine::Transform* me = GetTransform();
    me->SetRotation(rotation);
    // Without a target the camera circles the world origin.
    engine::Vector3 center = target ? target->Position() : engine::Vector3::Zero();
    // The offset is turned by the same rotation that the camera has, so the centre keeps its place
    // in the view at every angle.
    me->SetPosition(center + rotation * direction);
}

}  // namespace Crashline
