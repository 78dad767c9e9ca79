// The autoplayer in the arena: past the help overlay and each enemy's
// introduction with a tap, the sight dragged onto the nearest enemy on the
// screen and fire held while it is there; after a fall it pays to continue
// while it has the keys, else goes home.
#include "arena/GamePlayRushGun.h"
#include "autoplay/Autoplayer.h"
#include "autoplay/Seen.h"
#include "enemies/Enemy.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Overlay.h"
#include "platform/Time.h"

#include <algorithm>
#include <cmath>

namespace cl::autoplay {

void Autoplayer::Arena(Engine& engine) {
    GamePlayRushGun* g = GamePlayRushGun::instance.Get();
    if (!g || now - sceneTime < 1.0) return;
    const int status = GamePlayRushGun::gameStatus;
    if (Node* help = Shown(engine, "HelpScreen")) {
        TapWhenSeen(engine, help, 1.0f);
        return;
    }
    if (Node* hint = Shown(engine, "introHint")) {
        hand.EndDrag();
        hand.HoldFire(false, {0, 0});
        TapWhenSeen(engine, hint, 0.5f);
        return;
    }
    if (Node* resume = Shown(engine, "btnResume")) {
        TapWhenSeen(engine, resume);
        return;
    }
    if (status == GamePlayRushGun::plrDead) {
        hand.EndDrag();
        hand.HoldFire(false, {0, 0});
        const bool paid = g->availableKeys >= g->requiredKeys;
        if (Node* b = Shown(engine, paid ? "btnContinue" : "btnHome")) TapWhenSeen(engine, b, 1.0f);
        return;
    }
    if (status != GamePlayRushGun::running) {
        hand.EndDrag();
        hand.HoldFire(false, {0, 0});
        return;
    }

    // Where the sight is, and the enemy nearest it on the screen.
    Node* sightNode = Shown(engine, "crosshair");
    Node* gun = g->playerAnglePoint.Get();
    Rect r;
    if (!sightNode || !gun || !engine.ScreenRectOf(*sightNode, r)) return;
    const Vec2 sight = r.Center();
    Vec2 fireAt{0, 0};
    if (Node* fire = Shown(engine, "arenaFireButton"); fire && engine.ScreenRectOf(*fire, r)) fireAt = r.Center();
    const Node* best = nullptr;
    Vec2 bestAt{0, 0};
    float bestDistance = 1e9f;
    for (const Ref<Node>& n : g->enemyArray) {
        if (!n || !n->ActiveInHierarchy()) continue;
        auto* e = n->GetComponent<Enemy>();
        if (!e || e->enmHealth <= 0 || (e->enemyStatus != Enemy::actived && e->enemyStatus != Enemy::collideWithDoor)) continue;
        const Vec3 p = n->Position();
        const OnScreen s = Project({p.x, gun->Position().y, p.z});
        if (!s.inView) continue;
        // The nearest on the path is the one that reaches the player first.
        if (s.distance < bestDistance) bestDistance = s.distance, best = n.Get(), bestAt = s.at;
    }
    if (!best) {
        hand.HoldFire(false, fireAt);
        hand.EndDrag();
        target.Reset();
        return;
    }
    if (target.Get() != best) {
        target = const_cast<Node*>(best);
        targetSince = now;
        aimOffset = {Normal(skill.aimError * 8), Normal(skill.aimError * 8)};  // pixels on the sight
    }
    if (now - targetSince < skill.reaction) return;
    const Vec2 off = bestAt + aimOffset - sight;
    // The sight moves a pixel per pixel of drag; the turn rate caps it like the level's look.
    const float most = skill.turnRate / 60.0f * Time::deltaTime * 60.0f * 5.0f;
    hand.Drag({std::clamp(off.x * skill.aimGain, -most, most), std::clamp(off.y * skill.aimGain, -most, most)});
    const float miss = std::hypot(off.x, off.y);
    hand.HoldFire(miss < Screen::height * 0.08f, fireAt);
}

}  // namespace cl::autoplay
