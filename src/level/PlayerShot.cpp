/*
 * Per-frame behaviours around a player's shot: the bullet probes ahead and passes its hit to
 * GamePlay, the flash takes a random shape, and the labels climb while fading. They share no
 * state. Each label ends itself once its alpha reaches zero.
 */
#include "level/PlayerShot.h"

#include "level/GamePlay.h"
#include "platform/Canvas.h"
#include "platform/Input.h"
#include "platform/Overlay.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/physics/Physics.h"

namespace cl {

void PlayerBulletCollision::Update() {
    RaycastHit h;
    if (!Physics::Raycast(N().Position(), N().Forward(), h, probeLength)) return;
    // The tag doubles as the latch: after a report it is "0", so later hits end here.
    if (!N().CompareTag("bullet")) return;
    N().SetTag("0");  // each bullet reports once
    const Ray aim = Physics::ScreenPointToRay({Screen::width * 0.5f, Screen::height * 0.5f});
    if (GamePlay* g = GamePlay::instance.Get()) g->SendCollisionDetails(h, aim);
}

void MuzzleFlashAnimate::Update() {
    N().SetLocalScale({1, Random::Range(0.5f, 1.5f), Random::Range(0.2f, 5.0f)});
    const Vec3 e = N().LocalEulerAngles();
    N().SetLocalEulerAngles({e.x, e.y, Random::Range(0.0f, 90.0f)});
}

void Label::Update() {
    auto* t = GetComponent<OverlayText>();
    if (!t) return;
    // The step is 20 * 5 * deltaTime, 100 pixels a second at any frame rate; from alpha 1 the fade
    // lasts 2.5 s.
    t->pixelOffset = glm::mix(t->pixelOffset, t->pixelOffset + Vec2{0, 20}, Time::deltaTime * 5);
    t->color.a -= 0.4f * Time::deltaTime;
    if (t->color.a <= 0) Destroy(GetNode());
}

void HeadLabel::Awake() {}

void HeadLabel::Update() {
    auto* rect = GetComponent<RectTransform>();
    auto* img = GetComponent<CanvasImage>();
    if (!img) return;
    Vec3 p = N().LocalPosition();
    p.y = math::Lerp(p.y, p.y + 50, Time::deltaTime * 5);
    N().SetLocalPosition(p);
    (void)rect;
    img->color.a -= 0.4f * Time::deltaTime;
    if (img->color.a <= 0) Destroy(N().Root());
}

}  // namespace cl
