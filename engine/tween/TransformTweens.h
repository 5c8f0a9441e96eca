#pragma once
// Transform tweens. Each one targets the transform, so it stops silently when the transform's
// object is destroyed, and Tween::Kill(transform) stops them all. A null transform gives a
// none handle. Rotations in degrees, positions in metres (or canvas units), durations in seconds.
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace engine {

/// How Euler rotations travel: Fast takes the short way per axis (330 -> 30 goes through 0);
/// FastBeyond360 goes exactly from the start angles to the given ones (0 -> 720 spins twice).
enum class RotateMode { Fast, FastBeyond360 };

Tween DOMove(Transform* t, Vector3 end, float duration);
Tween DOLocalMove(Transform* t, Vector3 end, float duration);
Tween DOLocalMoveX(Transform* t, float end, float duration);
Tween DOLocalMoveY(Transform* t, float end, float duration);
Tween DOLocalMoveZ(Transform* t, float end, float duration);
/// Local scale.
Tween DOScale(Transform* t, Vector3 end, float duration);
Tween DOScale(Transform* t, float end, float duration);
/// World rotation to Euler angles.
Tween DORotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween DORotateQuaternion(Transform* t, Quaternion end, float duration);
/// Local rotation to Euler angles.
Tween DOLocalRotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotateQuaternion(Transform* t, Quaternion end, float duration);

/// Shakes the local rotation about where it is and ends exactly there.
/// strength: largest swing per axis, degrees (e.g. (0, 0, 30)); vibrato: shakes per second
/// (10); randomness: 0..180 degrees of variation between shakes, 0 is a regular back and
/// forth (90); fadeOut: the swings shrink to nothing by the end. Linear ease unless set.
Tween DOShakeRotation(Transform* t, float duration, Vector3 strength = {0, 0, 90}, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);
/// The same for the local position (strength in metres or canvas units).
Tween DOShakePosition(Transform* t, float duration, Vector3 strength = {1, 1, 1}, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);

}  // namespace engine
