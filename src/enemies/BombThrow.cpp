/*
 * Flies a grenade along a ballistic arc and sets off its blast at the end. SimulateBomb places the
 * target marker, works out speed and duration once, then moves the grenade frame by frame and
 * calls Explode, which takes the blast position from the marker. The marker is a node of its own,
 * so both Explode and OnDestroy have to remove it. GrenadeTemplate builds the model, its trigger
 * and this behaviour.
 */
#include "enemies/BombThrow.h"

#include "art/Effects.h"
#include "art/Palette.h"
#include "art/Parts.h"
#include "enemies/PlayerLink.h"
#include "platform/Render.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

namespace cl {

void BombThrow::Awake() { target = Node::Create("target"); }

void BombThrow::OnDestroy() {
    if (target) Destroy(target.Get());
}

Routine BombThrow::SimulateBomb(Ref<Node> bomb, Vec3 plrPos) {
    Ref<BombThrow> self(this);
    if (!bomb) co_return;
    grenade = bomb;
    if (!target) target = Node::Create("target");
    target->SetPosition(plrPos);

    const Vec3 start = bomb->Position();
    target_Distance = math::Distance(start, plrPos);
    const float theta = firingAngle * 0.017453292f;
    // The range formula solved for the squared speed, d * g / sin(2 * angle). For 10 units at 45
    // degrees and gravity 9.8 it is 98, so Vx and Vy are both 7 and the flight lasts about 1.43 s.
    bomb_Velocity = target_Distance / (std::sin(2 * theta) / gravity);
    Vx = std::sqrt(bomb_Velocity) * std::cos(theta);
    Vy = std::sqrt(bomb_Velocity) * std::sin(theta);
    flightDuration = target_Distance / Vx;
    // A zero distance makes the duration 0 / 0, which is NaN; an angle of 100 degrees makes the
    // sine negative and the square roots NaN. Both end up here.
    if (!std::isfinite(flightDuration) || !std::isfinite(Vy) || flightDuration < 0) {
        // A throw at its own feet, or an angle or gravity that gives no arc:
        // it goes off where it lies.
        if (target_Distance > 1e-4f)
            Log::Write("Grenade: no arc at " + std::to_string(firingAngle) + " degrees and gravity " +
                       std::to_string(gravity) + "; it goes off where it is");
        // A zero duration skips the flight loop, and the marker moves to the start because Explode
        // places the blast by it.
        flightDuration = 0;
        Vx = Vy = 0;
        target->SetPosition(start);
    }
    // Turns the grenade to face the target, as the steps below carry it forward along z; with no
    // distance there is no direction to face.
    if (target_Distance > 1e-4f) bomb->LookAt(plrPos);
    elapse_time = 0;

    while (elapse_time < flightDuration) {
        // The last step is cut to the time left and the rise uses the middle
        // of the step, so the grenade comes down on the target point itself.
        const float dt = std::min(Time::deltaTime, flightDuration - elapse_time);
        // Summed over the whole flight the rise is Vy * T - g * T * T / 2, which comes to 0 for
        // the computed T whatever the frame lengths: 7 * 1.43 less 4.9 * 2.04.
        bomb->Translate({0, (Vy - gravity * (elapse_time + dt * 0.5f)) * dt, Vx * dt});
        elapse_time += dt;
        co_await NextFrame();
        // The behaviour or the grenade may have been destroyed during the wait, so both are
        // checked before a member is touched again.
        if (!self || !bomb) co_return;
    }
    Explode();
}

void BombThrow::Explode() {
    playerlink::PlayBlastSound();
    if (Camera* main = Camera::Main()) Tween::Shake(main->GetNode(), {0.5f, 0.5f, 0.5f}, 0.5f);
    const Vec3 at = target ? target->Position() : N().Position();
    if (blastEffect) blastEffect.Instantiate(at + Vec3(0, 0.5f, 0));
    if (target) Destroy(target.Get());
    // The grenade and its trigger tagged "bomb" outlast the start of the blast by 0.2 s.
    if (grenade) Destroy(grenade.Get(), 0.2f);
}

Template GrenadeTemplate() {
    return Template("Grenade", [] {
        art::EnsureArt();
        Node* root = Node::Create("Grenade");
        root->SetTag("bomb");
        art::AddPart(root, "grenade", "kit_icosphere", {0, 0, 0}, {0.1f, 0.12f, 0.1f}, art::MatFlat(art::palette::riflemanHelmet));
        art::AddPart(root, "fuse", "kit_cylinder_flat", {0, 0.07f, 0}, {0.03f, 0.04f, 0.03f}, art::MatLit(art::palette::gunMetal));
        // Comes after the parts are added, so that they take the layer too.
        root->SetLayerRecursively(Layers::IgnoreRaycast);
        auto* c = root->AddComponent<SphereCollider>();
        c->isTrigger = true;
        c->radius = 0.3f;
        auto* b = root->AddComponent<BombThrow>();
        b->blastEffect = Template("GrenadeBlast", [] { return art::BuildExplosion(Vec3(0), 2.5f); });
        return root;
    });
}

}  // namespace cl
