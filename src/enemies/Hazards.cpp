/*
 * Runs the level's small hazards and props, which share no state with one another. Enemy cover
 * turns each hit into whole points of lost health and destroys its node when none are left. Props
 * step toward a target position or rotation every frame and jump back to the values saved in Start
 * once they are within tolerance. Effects record or schedule their end in Start, and the impact
 * sound follows the time scale after its first frame.
 */
#include "enemies/Hazards.h"

#include "platform/Audio.h"
#include "platform/Canvas.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

namespace cl {

// ------------------------------------------------------------------ enemy cover

Instance<EnemyCoverPointHealth> EnemyCoverPointHealth::instance{"EnemyCoverPointHealth"};

void EnemyCoverPointHealth::Awake() { instance = this; }
void EnemyCoverPointHealth::OnDestroy() { instance.Release(this); }

// The cast drops the fraction: 1.9 takes 1 point, and anything under 1 takes none, though both
// effects still appear.
void EnemyCoverPointHealth::TakeHit(const Hit& hit, float amount) { ReduceCPHealth(hit.where, static_cast<int>(amount)); }

void EnemyCoverPointHealth::ReduceCPHealth(const RaycastHit& hit, int amount) {
    if (broken) return;  // shots still in flight find it gone
    // With the default 5 health and hits of 2 it goes 3, 1, -1, so the third hit breaks it.
    health -= amount;
    if (smokeEffect) smokeEffect.Instantiate(N().Position());
    if (hitEffect) hitEffect.Instantiate(hit.point);
    if (health > 0) return;
    broken = true;
    if (Camera* c = Camera::Main()) Tween::Shake(c->GetNode(), {0.08f, 0.05f, 0}, 0.05f);
    Destroy(GetNode());  // whoever hid behind it is exposed
}

void EnemyCoverPointHealth::RegisterStatics() {
    instance.Register([](Json& j) {
        if (EnemyCoverPointHealth* c = instance.Get()) j["health"] = c->health;
    });
}

// ------------------------------------------------------------------ props

void PropMovementScript::Start() {
    // Both are the values each loop returns to, so they must be read before the first Update moves
    // the node. The position is in world space, the rotation in local Euler angles.
    startPosition = N().Position();
    startRotation = N().LocalEulerAngles();
    TrahsHold = std::max(TrahsHold, 0.15f);
}

namespace {
// Tests each axis on its own, so the tolerance is a box around the target rather than a sphere.
bool Within(Vec3 a, Vec3 b, float t) {
    return std::abs(a.x - b.x) <= t && std::abs(a.y - b.y) <= t && std::abs(a.z - b.z) <= t;
}

// Turns `from` toward `to` by at most maxRadians, its length changing by at
// most maxLength (vectors treated as directions with a magnitude).
Vec3 RotateTowards(Vec3 from, Vec3 to, float maxRadians, float maxLength) {
    const float lf = glm::length(from), lt = glm::length(to);
    // A vector of nearly no length has no direction to turn, so it moves in a straight line
    // instead. From (0,0,0) to (0,90,0) with maxLength 1 the result is (0,1,0).
    if (lf < 1e-6f || lt < 1e-6f) {
        const Vec3 d = to - from;
        const float l = glm::length(d);
        return l <= maxLength || l < 1e-6f ? to : from + d / l * maxLength;
    }
    const Vec3 a = from / lf, b = to / lt;
    const float angle = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
    Vec3 dir = b;
    if (angle > maxRadians && angle > 1e-6f) {
        Vec3 axis = glm::cross(a, b);
        // Opposite vectors have a zero cross product, so another perpendicular axis is taken.
        // Crossing with x would fail as well when a lies along x, hence the switch to y.
        if (glm::length(axis) < 1e-6f) axis = std::abs(a.x) < 0.9f ? glm::cross(a, Vec3(1, 0, 0)) : glm::cross(a, Vec3(0, 1, 0));
        dir = glm::angleAxis(maxRadians, glm::normalize(axis)) * a;
    }
    // Length changes separately from direction: going from (0,1,0) to (0,90,0) there is no angle
    // to turn, and the length grows from 1 to 2.
    const float len = lf + std::clamp(lt - lf, -maxLength, maxLength);
    return dir * len;
}
}  // namespace

void PropMovementScript::Update() {
    const float dt = Time::deltaTime;
    if (isMoving) {
        const Vec3 p = N().Position();
        const Vec3 d = targetPosition - p;
        const float l = glm::length(d);
        const float step = speed * dt;
        // Snaps to the target when the step would pass it; this also avoids dividing by a zero
        // distance.
        const Vec3 next = l <= step || l < 1e-6f ? targetPosition : p + d / l * step;
        if (Within(next, targetPosition, TrahsHold))
            N().SetPosition(startPosition);  // arrived: the slide starts over
        else
            N().SetPosition(next);
    }
    if (isRotating) {
        // The Euler angles are treated as a plain vector: speedRotation limits how fast its
        // direction turns, in radians a second, while its length changes by at most 1 degree a
        // frame.
        const Vec3 e = RotateTowards(N().LocalEulerAngles(), targetRotation, speedRotation * dt, 1.0f);
        if (Within(e, targetRotation, TrahsHold))
            N().SetLocalEulerAngles(startRotation);
        else
            N().SetLocalEulerAngles(e);
    }
}

// ------------------------------------------------------------------ spinners

void RotateFan::LateUpdate() { N().Rotate({0, static_cast<float>(Y), static_cast<float>(Z)}); }

void RotateCircle::Start() { _rect = GetComponent<RectTransform>(); }

void RotateCircle::Update() {
    if (!_rect) return;
    // A full turn takes 6 seconds, whatever the frame rate.
    N().Rotate({0, 0, -60.0f * Time::deltaTime});
}

// ------------------------------------------------------------------ effects

void DestroySelf::Start() { Destroy(GetNode(), 0.3f); }

void ParticleSetting::Start() {
    timetemp = static_cast<float>(Time::time);
    // Moved before the first Update, so the SpawnEnd effect also appears at the shifted place.
    N().SetPosition(N().Position() + PositionOffset);
    if (RandomRotation) {
        // Each angle is a component of a random unit quaternion: at most about a degree.
        auto unit = [] {
            Quat q{Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f),
                   Random::Range(-1.0f, 1.0f)};
            return glm::length(q) > 1e-6f ? glm::normalize(q) : Quat{1, 0, 0, 0};
        };
        N().SetRotation(math::FromEuler({unit().x, unit().y, unit().z}));
    }
}

void ParticleSetting::Update() {
    if (Time::time > static_cast<double>(timetemp + LifeTime)) {
        if (SpawnEnd) SpawnEnd.Instantiate(N().Position(), N().Rotation());
        Destroy(GetNode());
        return;
    }
    // With the default -0.5 the light loses half a unit of intensity each second.
    if (Light* l = GetComponent<Light>()) l->intensity += LightIntensityMult * Time::deltaTime;
}

// ------------------------------------------------------------------ impact sound

void AS_SoundOnHit::Start() {
    AudioSource* src = GetComponent<AudioSource>();
    // Leaving audiosource unset here also keeps Update idle.
    if (!src || Sounds.empty()) return;
    audiosource = src;
    src->pitch = std::max(Time::timeScale, 0.5f);
    src->volume = 1;
    src->PlayOneShot(Sounds[static_cast<size_t>(Random::Range(0, static_cast<int>(Sounds.size()) - 1))], 1.0f);
    startFrame = Time::frameCount;
}

void AS_SoundOnHit::Update() {
    // From the next frame on: the sound starts at its raised pitch.
    if (!audiosource || Sounds.empty() || Time::frameCount == startFrame) return;
    // The 0.5 floor from Start no longer applies: at a time scale of 0.3 the sound starts at pitch
    // 0.5, then drops to 0.3.
    audiosource->pitch = Time::timeScale;  // slows down with slow motion
}

}  // namespace cl
