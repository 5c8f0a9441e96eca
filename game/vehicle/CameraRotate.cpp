/*
 * Turns mouse input into an orbit around a target. OnEnable takes the start from the camera's pose
 * and averageDistance; each LateUpdate then changes the wanted angles or distance, eases the
 * actual ones towards them and works out the position last. The rotation field links these steps:
 * the drag and idle branches renew it, while the zoom branch leaves the earlier value for the
 * position.
 */
#include "game/vehicle/CameraRotate.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/serial/Reflect.h"
#include "game/vehicle/CameraShowRotate.h"

namespace Crashline {

ENGINE_COMPONENT(CameraRotate) {
    t.Field("targetObject", &CameraRotate::targetObject)
        .Field("targetOffset", &CameraRotate::targetOffset)
        .Field("averageDistance", &CameraRotate::averageDistance)
        .Field("maxDistance", &CameraRotate::maxDistance)
        .Field("minDistance", &CameraRotate::minDistance)
        .Field("xSpeed", &CameraRotate::xSpeed)
        .Field("ySpeed", &CameraRotate::ySpeed)
        .Field("yMinLimit", &CameraRotate::yMinLimit)
        .Field("yMaxLimit", &CameraRotate::yMaxLimit)
        .Field("zoomSpeed", &CameraRotate::zoomSpeed)
        .Field("zoomDampening", &CameraRotate::zoomDampening)
        .Field("rotateOnOff", &CameraRotate::rotateOnOff);
}

void CameraRotate::OnEnable() {
    // Set up once, so switching the viewer off and on keeps its angles and zoom.
    if (initialized_) return;
    initialized_ = true;
    engine::Transform* me = GetTransform();
    if (!targetObject) {
        engine::GameObject* go = engine::GameObject::Create("Cam Target");
        // Straight ahead at averageDistance, so with no offset the first position worked out is
        // where the camera already stands.
        go->GetTransform()->SetPosition(me->Position() + me->Forward() * averageDistance);
        targetObject = go->GetTransform();
    }
    currentDistance = desiredDistance = averageDistance;
    position = me->Position();
    rotation = currentRotation = desiredRotation = me->Rotation();
    xDeg = engine::Vector3::Angle(engine::Vector3::Right(), me->Right());
    yDeg = engine::Vector3::Angle(engine::Vector3::Up(), me->Up());
}

void CameraRotate::LateUpdate() {
    using engine::Input;
    using engine::KeyCode;
    engine::Transform* target = targetObject.Get();
    if (!target) return;
    // A fixed step, so the viewer feels the same at any frame rate it is run at.
    constexpr float kStep = 0.02f;
    if (Input::GetMouseButton(2) && Input::GetKey(KeyCode::LeftAlt) && Input::GetKey(KeyCode::LeftControl)) {
        // Scaled by the distance, so zooming is finer close up: at 5 m, with zoomSpeed 40, an axis
        // value of 1 moves 0.02 * 40 * 0.125 * 5 = 0.5 m.
        desiredDistance -= Input::GetAxis("Mouse Y") * kStep * static_cast<float>(zoomSpeed) * 0.125f *
                           std::fabs(desiredDistance);
    } else if (Input::GetMouseButton(0)) {
        xDeg += Input::GetAxis("Mouse X") * xSpeed * kStep;
        yDeg -= Input::GetAxis("Mouse Y") * ySpeed * kStep;
        // The default limits of -80 and 80 stop the view short of straight up or down, where the
        // orbit would tip over.
        yDeg =
            CameraShowRotate::ClampAngle(yDeg, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
        desiredRotation = engine::Quaternion::Euler(yDeg, xDeg, 0);
        currentRotation = GetTransform()->Rotation();
        // With zoomDampening 5 the weight is 0.1, a tenth of the remaining angle per frame.
        rotation = engine::Quaternion::Lerp(currentRotation, desiredRotation, kStep * zoomDampening);
        GetTransform()->SetRotation(rotation);
        // Both are cleared, so after a drag the idle turn waits again and starts from rest.
        idleTimer = 0;
        idleSmooth = 0;
    } else {
        idleTimer += kStep;
        // The timer counts fixed steps, not seconds on a clock: a limit of 1 is passed after about
        // 50 frames.
        if (rotateOnOff >= 0 && idleTimer > rotateOnOff) {
            // Grows on its own value, from 0.0001 in the first frame up to 1, so the turn sets in
            // gently. At 1, with xSpeed 200, it adds 0.2 degrees a frame.
            idleSmooth = std::min(1.0f, idleSmooth + (idleSmooth + kStep) * 0.005f);
            xDeg += idleSmooth * xSpeed * 0.001f;
        }
        yDeg =
            CameraShowRotate::ClampAngle(yDeg, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
        desiredRotation = engine::Quaternion::Euler(yDeg, xDeg, 0);
        currentRotation = GetTransform()->Rotation();
        // Runs before the idle turn starts as well, so a released drag still eases to its wanted
        // angle, at twice the drag's weight.
        rotation = engine::Quaternion::Lerp(currentRotation, desiredRotation, kStep * zoomDampening * 2.0f);
        GetTransform()->SetRotation(rotation);
    }
    desiredDistance -= Input::GetAxis("Mouse ScrollWheel") * kStep * static_cast<float>(zoomSpeed) *
                       std::fabs(desiredDistance);
    // Limits both ways of zooming in one place, before the easing reads the value.
    desiredDistance = std::clamp(desiredDistance, minDistance, maxDistance);
    // The weight is held to 1 at most, so a large zoomDampening cannot overshoot the wanted
    // distance.
    currentDistance =
        currentDistance + (desiredDistance - currentDistance) * std::clamp(kStep * zoomDampening, 0.0f, 1.0f);
    // Uses the eased rotation that the camera itself has, so with no offset the target stays in
    // the middle of the view.
    position = target->Position() - (rotation * engine::Vector3::Forward() * currentDistance + targetOffset);
    GetTransform()->SetPosition(position);
}

}  // namespace Crashline
