#include "arena/ArenaParts.h"

#include "arena/GamePlayRushGun.h"
#include "enemies/Enemy.h"
#include "level/FireBullets.h"
#include "platform/Input.h"
#include "platform/Node.h"
#include "platform/Overlay.h"
#include "platform/Render.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/anim/Animation.h"
#include "shell/ButtonResponder.h"

#include <algorithm>
#include <cmath>

namespace cl {

namespace {

GamePlayRushGun* Arena() { return GamePlayRushGun::instance.Get(); }

constexpr float kIntroSettle = 1.2f;    // seconds the camera takes to reach a new enemy
// Seconds a new enemy is shown before the run goes on untapped: a held fire
// key or finger never makes a fresh tap, and the run must not wait on one.
constexpr float kIntroShown = 4.0f;
constexpr float kSightDistance = 40.0f;  // how far ahead of the gun the resting sight marks

// Where the gun's own line is on the screen, that far ahead.
Vec2 RestingSight(const Node& aim, const Camera& cam) {
    const Vec3 s = cam.WorldToScreenPoint(aim.Position() + aim.Forward() * kSightDistance);
    if (s.z <= 0) return {Screen::width * 0.5f, Screen::height * 0.5f};
    return {s.x, s.y};
}

// A barrier of a shut door that the enemy stands at.
bool AtBarrier(const Node* enemy, const Node* barrier) {
    if (!barrier || barrier->Hidden() || !barrier->ActiveInHierarchy()) return false;
    const Vec3 e = enemy->Position(), b = barrier->Position();
    return e.z > b.z && e.z - b.z < 1.0f;
}

}  // namespace

void ArenaEnemy::Update() {
    GamePlayRushGun* g = Arena();
    Enemy* e = GetNode()->GetComponent<Enemy>();
    if (!g || !e || e->enemyStatus != Enemy::actived || GamePlayRushGun::gameStatus != GamePlayRushGun::running) return;
    Node* n = GetNode();
    for (const Ref<Node>& b : {g->enmStopper1, g->enmStopper2}) {
        if (!AtBarrier(n, b.Get())) continue;
        e->enemyStatus = Enemy::collideWithDoor;
        Tween::Pause(n);
        if (auto* a = n->GetComponent<AnimationPlayer>()) a->Stop();
        return;
    }
    Node* player = g->player.Get();
    if (!player) return;
    const Vec3 d = n->Position() - player->Position();
    if (std::fabs(d.z) < reach && std::fabs(d.x) < 2.5f && std::fabs(d.y) < 3.0f) {
        g->StartRoutine(g->PlayerDead());
        return;
    }
    // Gone past the player without touching it (the walkers keep to their
    // lane): back to the pool, unscored.
    if (d.z < -25.0f) {
        Tween::Stop(n);
        e->enemyStatus = Enemy::deActived;
        n->SetPosition(Vec3(-500));
        n->SetActive(false);
    }
}

void ArenaBullet::Update() {
    age += Time::deltaTime;
    GamePlayRushGun* g = Arena();
    if (!g || age > life) {
        if (age > life) Destroy(GetNode());
        return;
    }
    // The whole path since last frame counts, so a fast bullet cannot pass
    // through an enemy between two frames.
    const Vec3 p = GetNode()->Position();
    const Vec3 from = started ? last : p;
    started = true;
    last = p;
    auto nearest = [&](Vec3 c) {
        const Vec3 d = p - from;
        const float len2 = glm::dot(d, d);
        const float t = len2 > 0 ? std::clamp(glm::dot(c - from, d) / len2, 0.0f, 1.0f) : 0.0f;
        return glm::length(from + d * t - c);
    };
    for (size_t i = 0; i < g->enemyArray.size(); ++i) {
        Enemy* e = g->EnemyAt(i);
        if (!e || !e->GetNode()->ActiveInHierarchy()) continue;
        if (e->enemyStatus != Enemy::actived && e->enemyStatus != Enemy::collideWithDoor) continue;
        Node* n = e->GetNode();
        // Enemies stand on the ground; aim at their middle.
        const Vec3 c = n->Position() + Vec3(0, 1.0f, 0);
        if (nearest(c) > radius * std::max(1.0f, n->LocalScale().x * 1.5f)) continue;
        Destroy(GetNode());
        if (--e->enmHealth > 0) return;
        Tween::Stop(n);
        e->enemyStatus = Enemy::deActived;
        g->PopUpLabelFrom(n);
        n->SetPosition(Vec3(-500));
        n->SetActive(false);
        return;
    }
}

void ArenaControls::Update() {
    GamePlayRushGun* g = Arena();
    if (!g) return;
    const int status = GamePlayRushGun::gameStatus;
    auto tappedNow = [] {
        bool tapped = Input::GetButtonDown("Jump") || Input::GetMouseButtonUp(0);
        for (const Touch& t : Input::Touches()) tapped |= t.phase == TouchPhase::Ended;
        return tapped;
    };

    // Fire and pause are there while the run is live: not under a panel,
    // during an introduction or once the player is down.
    for (OverlayImage* b : {fireButton.Get(), pauseButton.Get()})
        if (b) b->GetNode()->SetHidden(status != GamePlayRushGun::running);

    // The help overlay covers the screen until a tap (its lines included)
    // takes it away and starts the run.
    if (Node* help = helpScreen.Get(); help && help->ActiveSelf()) {
        if (status == GamePlayRushGun::firstTimePaused && tappedNow()) {
            help->SetActive(false);
            GamePlayRushGun::gameStatus = GamePlayRushGun::allowRun;
        }
        return;
    }

    // A tap (or click, or Space) after an introduction has shown its enemy
    // carries on with the run; so does waiting a few seconds.
    const bool introShowing = status == GamePlayRushGun::noStatus && g->targetEnemy && !g->allowEnmToSpawn &&
                              !(g->guiTexture_PauseAlert && !g->guiTexture_PauseAlert->GetNode()->Hidden());
    if (introShowing && !introducing) introducing = true, introTime = 0;
    if (introducing) {
        introTime += Time::deltaTime;
        // The camera has arrived at the enemy before a tap counts.
        const bool ready = introTime > kIntroSettle && status == GamePlayRushGun::noStatus;
        if (Node* hint = introHint.Get()) hint->SetHidden(!ready);
        if (ready && (tappedNow() || introTime > kIntroSettle + kIntroShown)) {
            introducing = false;
            if (Node* hint = introHint.Get()) hint->SetHidden(true);
            g->targetEnemy = nullptr;
            g->StartRoutine(g->ResumeEveryThing());
        }
        return;
    }

    if (Input::GetButtonDown("Cancel")) {
        if (status == GamePlayRushGun::running) g->ButtonPressed(GamePlayRushGun::btnPaused);
        else if (status == GamePlayRushGun::noStatus && Time::timeScale == 0) g->ButtonPressed(GamePlayRushGun::btnResume);
        return;
    }
    if (status != GamePlayRushGun::running) {
        fireTouch = -1;
        // A fall levels the gun (and the respawn after it): the sight goes
        // back to the gun's resting line.
        if (status == GamePlayRushGun::plrDead) sightMoved = false;
        return;
    }

    // Fire: the button held by a touch or the mouse, or Space.
    OverlayImage* fire = fireButton.Get();
    bool firing = Input::GetButton("Jump");
    Vec2 drag{0, 0};
    if (FireBullets::isTouchedCancled == 1) fireTouch = -1, FireBullets::isTouchedCancled = 0;
    for (const Touch& t : Input::Touches()) {
        const bool onFire = fire && fire->Showing() && fire->HitTest(t.position);
        if (t.phase == TouchPhase::Began && onFire) fireTouch = t.fingerId;
        if (t.fingerId == fireTouch) {
            if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) fireTouch = -1;
            else firing = true;
        } else if (t.phase == TouchPhase::Moved) {
            drag += t.deltaPosition;
        }
    }
    if (Input::TouchCount() == 0 && Input::GetMouseButton(0)) {
        const Vec2 m = Input::MousePosition();
        if (Input::GetMouseButtonDown(0)) mouseOnFire = fire && fire->Showing() && fire->HitTest(m);
        if (mouseOnFire) firing = true;
        else if (!Input::GetMouseButtonDown(0)) drag += m - lastMouse;
        lastMouse = m;
    } else {
        mouseOnFire = false;
    }
    if (firing) g->ShootBullet();

    AimSight(*g, drag);
}

// Dragging moves the sight; the gun turns so that its line passes under the
// sight where the sight's ray comes down to the gun's height, which is where
// an enemy under the sight stands, so a shot goes where the player looks.
// Until the first drag (and after a death or a respawn, which level the gun)
// the sight marks where the level gun's line is, ahead on the path.
void ArenaControls::AimSight(GamePlayRushGun& g, Vec2 drag) {
    OverlayImage* mark = crosshair.Get();
    Node* aim = g.playerAnglePoint.Get();
    Camera* cam = Camera::Main();
    const Rect area = OverlayArea();
    if (!aim || !cam || area.width <= 0 || area.height <= 0) return;
    if (drag.x != 0 || drag.y != 0) {
        if (!sightMoved) sight = RestingSight(*aim, *cam);
        sightMoved = true;
        const float margin = area.height * 0.05f;
        sight.x = std::clamp(sight.x + drag.x * sensitivity, area.x + margin, area.xMax() - margin);
        sight.y = std::clamp(sight.y + drag.y * sensitivity, area.y + margin, area.yMax() - margin);
    }
    if (!sightMoved) {
        sight = RestingSight(*aim, *cam);
    } else {
        const Ray ray = cam->ScreenPointToRay(sight);
        Vec3 target = ray.origin + ray.direction * kSightDistance;
        if (ray.direction.y < -1e-3f) {
            const float t = (aim->Position().y - ray.origin.y) / ray.direction.y;
            if (t > 0) target = ray.origin + ray.direction * t;
        }
        const Vec3 dir = target - aim->Position();
        if (math::Length(dir) > 1.0f) aim->SetRotation(math::LookRotation(math::Normalize(dir)));
    }
    if (mark) {
        Node* n = mark->GetNode();
        n->SetPosition({(sight.x - area.x) / area.width, (sight.y - area.y) / area.height, n->Position().z});
    }
}

void ArenaButton::OnPointerUp(const PointerEvent&) {
    if (GamePlayRushGun* g = Arena()) g->ButtonPressed(value);
}

void ArenaHomeButton::OnPointerUp(const PointerEvent&) { ButtonResponder::RunCommand(3); }


}  // namespace cl
