/*
 * Builds tweens that move, scale, rotate or shake a Transform. Most functions wrap a getter and a
 * setter in lambdas and pass them to detail::MakeValueTween, either through Make or MakeAxis or,
 * for quaternions, directly. Shakes instead fill in a TweenState themselves, with a startup step
 * that draws random waypoints and an apply step that follows them. The lambdas hold a Ref and test
 * it before use, so a step that runs after the Transform is gone changes nothing. A null Transform
 * gives an empty Tween, and the others have the Transform set as their target.
 */
#include "engine/tween/TransformTweens.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/tween/TweenState.h"

namespace engine {

namespace {

// Brings an angle difference into (-180, 180]. fmod keeps the sign, so both corrections are
// needed: 350 becomes -10, -350 becomes 10, and -180 becomes 180.
float WrapDelta(float d) {
    d = std::fmod(d, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

// Returns an end angle that is the same direction but at most half a turn from the start on each
// axis. From 350 to 10 the difference -340 wraps to 20, so the end becomes 370; it must not be
// folded back into 0..360, or the turn would run the long way round. Axes are treated separately,
// so this is not the shortest rotation overall.
Vector3 ShortWay(const Vector3& start, const Vector3& end) {
    return {start.x + WrapDelta(end.x - start.x), start.y + WrapDelta(end.y - start.y),
            start.z + WrapDelta(end.z - start.z)};
}

// Shared path for Vector3 tweens. Callers create their Ref and lambdas before the null check here,
// so those lambdas must test the Ref themselves.
Tween Make(Transform* t, std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end,
           float duration, std::function<Vector3(const Vector3&, const Vector3&)> adjust = {}) {
    if (!t) return {};
    Tween tw =
        detail::MakeValueTween<Vector3>(std::move(get), std::move(set), end, duration, std::move(adjust));
    tw.SetTarget(t);
    return tw;
}

Tween MakeAxis(Transform* t, int axis, float end, float duration) {
    if (!t) return {};
    Ref<Transform> ref(t);
    Tween tw = detail::MakeValueTween<float>([ref, axis] { return ref ? ref->LocalPosition()[axis] : 0.0f; },
                                             [ref, axis](float v) {
                                                 if (!ref) return;
                                                 // The position is read afresh at each step and one
                                                 // component replaced, so tweens on X, Y and Z can
                                                 // run together without undoing each other.
                                                 Vector3 p = ref->LocalPosition();
                                                 p[axis] = v;
                                                 ref->SetLocalPosition(p);
                                             },
                                             end, duration);
    tw.SetTarget(t);
    return tw;
}

// The shake's waypoints: offsets from the start, the first and last zero. Each shake turns
// back from the last (randomness shrinks some and, past 90, lets a few keep their direction).
std::vector<Vector3> ShakePoints(float duration, Vector3 strength, int vibrato, float randomness,
                                 bool fadeOut) {
    // vibrato counts segments per second: 10 over 0.5 seconds gives 5 segments and 6 points. The
    // minimum of 2 leaves at least one point between the two zero ends, even for a zero or
    // negative vibrato.
    const int segments = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
    randomness = std::clamp(randomness, 0.0f, 180.0f);
    std::vector<Vector3> pts(static_cast<size_t>(segments) + 1);
    Vector3 sign{Random::Value() < 0.5f ? -1.0f : 1.0f, Random::Value() < 0.5f ? -1.0f : 1.0f,
                 Random::Value() < 0.5f ? -1.0f : 1.0f};
    // At randomness 90 or more shrink is 0.5, so a draw of 1 halves an offset and a draw of 0
    // leaves it full. Above 90, keep grows as well, up to 0.5 at 180.
    const float shrink = 0.5f * std::min(randomness, 90.0f) / 90.0f;
    const float keep = randomness > 90.0f ? (randomness - 90.0f) / 180.0f : 0.0f;
    for (int i = 1; i < segments; ++i) {
        // With 5 segments the fade runs 0.8, 0.6, 0.4, 0.2 over the inner points, leading down to
        // the zero at the end.
        const float fade = fadeOut ? static_cast<float>(segments - i) / static_cast<float>(segments) : 1.0f;
        Vector3 p;
        for (int a = 0; a < 3; ++a) {
            // The first inner point uses the random starting sign as it is. Later ones flip per
            // axis unless the draw falls below keep, and a keep of 0 makes them alternate
            // strictly.
            if (i > 1 && Random::Value() >= keep) sign[a] = -sign[a];
            p[a] = strength[a] * sign[a] * (1.0f - shrink * Random::Value()) * fade;
        }
        pts[static_cast<size_t>(i)] = p;
    }
    return pts;
}

// Spreads the segments evenly over the eased fraction and interpolates within one. With 6 points,
// 0.5 gives x = 2.5, halfway between points 2 and 3. An empty list, as before startup has filled
// it, gives a zero offset.
Vector3 PathAt(const std::vector<Vector3>& pts, float eased) {
    if (pts.size() < 2) return {};
    const float segs = static_cast<float>(pts.size() - 1);
    float x = std::clamp(eased, 0.0f, 1.0f) * segs;
    // At eased = 1, x equals the segment count, so the index is held at the last segment and the
    // fraction becomes 1, which lands on the final point.
    size_t i = std::min(static_cast<size_t>(x), pts.size() - 2);
    return Vector3::LerpUnclamped(pts[i], pts[i + 1], x - static_cast<float>(i));
}

Tween Shake(Transform* t, float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut,
            bool rotation) {
    if (!t) return {};
    auto s = detail::NewTweenState(detail::TweenState::Kind::Tweener, duration);
    // Linear keeps the waypoints evenly spaced in time; another ease would bunch the turns
    // together.
    s->ease = Ease::Linear;
    struct Data {
        Vector3 start;
        std::vector<Vector3> points;
    };
    // Shared by both lambdas, so the start and points that startup writes are the ones apply
    // reads.
    auto data = std::make_shared<Data>();
    Ref<Transform> ref(t);
    s->startup = [=](bool) {
        if (!ref) return;
        // The pose is taken at startup rather than when the tween is created, so the shake centres
        // on wherever the Transform is by then. Each startup also draws a new set of points.
        data->start = rotation ? ref->LocalEulerAngles() : ref->LocalPosition();
        data->points = ShakePoints(duration, strength, vibrato, randomness, fadeOut);
    };
    s->apply = [=](float eased, int) {
        if (!ref) return;
        // Sets the start plus an offset, not a change to the current value, so other movement of
        // the same property during the shake is overwritten. The last offset is zero, which
        // returns the Transform to its start.
        Vector3 v = data->start + PathAt(data->points, eased);
        if (rotation)
            ref->SetLocalRotation(Quaternion::Euler(v));
        else
            ref->SetLocalPosition(v);
    };
    Tween tw(s);
    tw.SetTarget(t);
    return tw;
}

}  // namespace

Tween DOMove(Transform* t, Vector3 end, float duration) {
    Ref<Transform> r(t);
    return Make(
        t, [r] { return r ? r->Position() : Vector3{}; },
        [r](Vector3 v) {
            if (r) r->SetPosition(v);
        },
        end, duration);
}
Tween DOLocalMove(Transform* t, Vector3 end, float duration) {
    Ref<Transform> r(t);
    return Make(
        t, [r] { return r ? r->LocalPosition() : Vector3{}; },
        [r](Vector3 v) {
            if (r) r->SetLocalPosition(v);
        },
        end, duration);
}
Tween DOLocalMoveX(Transform* t, float end, float duration) {
    return MakeAxis(t, 0, end, duration);
}
Tween DOLocalMoveY(Transform* t, float end, float duration) {
    return MakeAxis(t, 1, end, duration);
}
Tween DOLocalMoveZ(Transform* t, float end, float duration) {
    return MakeAxis(t, 2, end, duration);
}

Tween DOScale(Transform* t, Vector3 end, float duration) {
    Ref<Transform> r(t);
    return Make(
        t, [r] { return r ? r->LocalScale() : Vector3::One(); },
        [r](Vector3 v) {
            if (r) r->SetLocalScale(v);
        },
        end, duration);
}
// The three axes share one end value, so a start of (1, 2, 1) with end 3 finishes at (3, 3, 3) and
// its proportions change on the way.
Tween DOScale(Transform* t, float end, float duration) {
    return DOScale(t, Vector3{end, end, end}, duration);
}

// Interpolates world Euler angles per axis and converts to a quaternion at each step. From 0 to
// 370, Fast has ShortWay reduce the end to 10, while other modes pass no adjustment. The
// conditional names the std::function type because a bare function and nullptr would not give one.
Tween DORotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode) {
    Ref<Transform> r(t);
    return Make(
        t, [r] { return r ? r->EulerAngles() : Vector3{}; },
        [r](Vector3 v) {
            if (r) r->SetRotation(Quaternion::Euler(v));
        },
        endEuler, duration,
        mode == RotateMode::Fast ? std::function<Vector3(const Vector3&, const Vector3&)>(ShortWay)
                                 : nullptr);
}
Tween DOLocalRotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode) {
    Ref<Transform> r(t);
    return Make(
        t, [r] { return r ? r->LocalEulerAngles() : Vector3{}; },
        [r](Vector3 v) {
            if (r) r->SetLocalRotation(Quaternion::Euler(v));
        },
        endEuler, duration,
        mode == RotateMode::Fast ? std::function<Vector3(const Vector3&, const Vector3&)>(ShortWay)
                                 : nullptr);
}
// Make handles Vector3 values only, so the null check and SetTarget are repeated here. Working on
// quaternions avoids the Euler angles, and with them the choice of mode.
Tween DORotateQuaternion(Transform* t, Quaternion end, float duration) {
    if (!t) return {};
    Ref<Transform> r(t);
    Tween tw = detail::MakeValueTween<Quaternion>([r] { return r ? r->Rotation() : Quaternion::Identity(); },
                                                  [r](Quaternion q) {
                                                      if (r) r->SetRotation(q);
                                                  },
                                                  end, duration);
    tw.SetTarget(t);
    return tw;
}
Tween DOLocalRotateQuaternion(Transform* t, Quaternion end, float duration) {
    if (!t) return {};
    Ref<Transform> r(t);
    Tween tw =
        detail::MakeValueTween<Quaternion>([r] { return r ? r->LocalRotation() : Quaternion::Identity(); },
                                           [r](Quaternion q) {
                                               if (r) r->SetLocalRotation(q);
                                           },
                                           end, duration);
    tw.SetTarget(t);
    return tw;
}

// The strength is in degrees per Euler axis, added to the local angles; DOShakePosition applies it
// to the local position instead.
Tween DOShakeRotation(Transform* t, float duration, Vector3 strength, int vibrato, float randomness,
                      bool fadeOut) {
    return Shake(t, duration, strength, vibrato, randomness, fadeOut, true);
}
Tween DOShakePosition(Transform* t, float duration, Vector3 strength, int vibrato, float randomness,
                      bool fadeOut) {
    return Shake(t, duration, strength, vibrato, randomness, fadeOut, false);
}

}  // namespace engine
