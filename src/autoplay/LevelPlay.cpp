// The autoplayer in a level: the overlay's panels (instructions, the lesson,
// pause, the result and the death panel), running from threats, and the fight:
// pick an enemy seen on the screen, turn toward it with a drag, stand and fire
// while it is under the crosshair.
#include "autoplay/Autoplayer.h"
#include "autoplay/Seen.h"
#include "enemies/Bots.h"
#include "enemies/Enemy.h"
#include "enemies/FlyingBots.h"
#include "enemies/Lasers.h"
#include "level/FireBullets.h"
#include "level/GamePlay.h"
#include "level/ShooterCamera.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Overlay.h"
#include "platform/Render.h"
#include "platform/Time.h"

#include <algorithm>
#include <cmath>

namespace cl::autoplay {

namespace {

// A drag of five pixels a frame turns the view one degree at sensitivity 1.
float PixelsPerDegree() {
    const FireBullets* f = FireBullets::instance.Get();
    return 5.0f / std::max(0.1f, f ? f->sensitivity : 1.0f);
}

struct Mark {
    Ref<Node> owner;
    Vec3 at{0};
    int kind = 0;  // 0 soldier, 1 ground bot, 2 flying bot
};

Node* HeadOf(Node& soldier) {
    for (Node* c : soldier.Children()) {
        if (c->CompareTag("head")) return c;
        if (Node* h = HeadOf(*c)) return h;
    }
    return nullptr;
}

// Enemies standing where the screen shows them: soldiers by head (or chest),
// ground bots and flying bots by body.
std::vector<Mark> VisibleEnemies(Engine& engine, bool head) {
    std::vector<Mark> marks;
    for (Node* n : engine.Nodes()) {
        if (!n->ActiveInHierarchy()) continue;
        Mark m;
        if (auto* e = n->GetComponent<Enemy>(); e && e->IsLive()) {
            if (e->enemyStatus == Enemy::deActived || e->DeathCounted() || e->enmHealth <= 0) continue;
            Node* h = HeadOf(*n);
            if (!h) continue;
            m.at = h->Position() - (head ? Vec3{0, 0, 0} : Vec3{0, 0.45f, 0});
            m.kind = 0;
        } else if (auto* b = n->GetComponent<Bots>(); b && b->IsLive()) {
            if (b->Dead() || b->health <= 0) continue;
            m.at = (b->body ? b->body->Position() : n->Position()) + Vec3{0, 0.3f, 0};
            m.kind = 1;
        } else if (auto* f = n->GetComponent<FlyingBots>(); f && f->IsLive()) {
            if (f->status < 1 || f->enmHealth <= 0) continue;
            m.at = f->body ? f->body->Position() : n->Position();
            m.kind = 2;
        } else {
            continue;
        }
        const OnScreen s = Project(m.at);
        if (!s.inView || !InSight(m.at, *n)) {
            // A soldier in cover may show only the head; a chest hidden behind cover falls back to it.
            if (m.kind != 0 || head) continue;
            Node* h = HeadOf(*n);
            m.at = h->Position();
            if (!Project(m.at).inView || !InSight(m.at, *n)) continue;
        }
        m.owner = n;
        marks.push_back(m);
    }
    return marks;
}

// A laser whose beam has turned to its lock colour: the shot follows in moments.
bool LaserLocked(Engine& engine) {
    for (Node* n : engine.Nodes()) {
        auto* r = n->GetComponent<RotateLaser>();
        if (!r || !r->IsLive() || !n->ActiveInHierarchy() || !r->lineRenderer || !r->lineRenderer->IsLive()) continue;
        if (r->lineRenderer->material.color == r->laserBlueMat.color && r->plrHited == 1) return true;
    }
    return false;
}

// A ground bot's indicator blinking on the screen.
bool BotBlinking(Engine& engine) {
    for (Node* n : engine.Nodes()) {
        auto* b = n->GetComponent<Bots>();
        if (b && b->IsLive() && !b->Dead() && b->botAlertImage && b->blinkFlag == 1 && b->destroyFlag == 1) return true;
    }
    return false;
}

}  // namespace

void Autoplayer::Level(Engine& engine) {
    GamePlay* g = GamePlay::instance.Get();
    if (!g) return;
    if (LevelPanels(engine)) return;
    const int status = GamePlay::playerStatus;
    if (status != GamePlay::actived) {
        // Running, settling or held: hands off the look and fire.
        hand.EndDrag();
        hand.HoldFire(false, {0, 0});
        return;
    }
    if (Threatened(engine)) return;
    Fight(engine);
}

void Autoplayer::ReportLevel(bool won) {
    if (reported) return;
    reported = true;
    GamePlay* g = GamePlay::instance.Get();
    if (!g) return;
    const float seconds = won ? g->timeTaken : static_cast<float>(Time::time) - g->startTime;
    Log::Write(ResultLine(g->levelNum, won, seconds, g->bulletUsed, g->headShot, std::max(0.0f, g->currentHealth)));
    ++results;
    if (won) ++wins;
}

// Panels over the level; true when one took the turn.
bool Autoplayer::LevelPanels(Engine& engine) {
    const int status = GamePlay::playerStatus;
    if (status == GamePlay::win || status == GamePlay::finishedEnm || status == GamePlay::deActived) {
        hand.EndDrag();
        hand.HoldFire(false, {0, 0});
        if (status == GamePlay::win) ReportLevel(true);
        if (status == GamePlay::deActived) ReportLevel(false);
        // Next level on the result screen; after a death the restart beside it.
        if (Node* next = ShownButton(engine, 8)) TapWhenSeen(engine, next, 1.5f);
        else if (Node* again = Shown(engine, "restartBtn")) TapWhenSeen(engine, again, 1.5f);
        return true;
    }
    if (Node* help = Shown(engine, "InstructionScreen")) return TapWhenSeen(engine, help, 1.0f);
    if (Node* resume = Shown(engine, "resumeBtn")) return TapWhenSeen(engine, resume);
    if (Node* hubResume = ShownButton(engine, 6)) return TapWhenSeen(engine, hubResume);
    if (status == GamePlay::noStatus) {
        // The first-grenade lesson points at the right cover button.
        if (Shown(engine, "gui_indicator"))
            if (Node* right = Shown(engine, "rightBtn")) return TapWhenSeen(engine, right);
        return true;
    }
    return false;
}

// A grenade warning, a blinking ground bot or a locked laser: go down and run
// to the other cover, as often as the profile does.
bool Autoplayer::Threatened(Engine& engine) {
    const bool threat = Shown(engine, "gui_bomb") || BotBlinking(engine) || LaserLocked(engine);
    if (!threat) {
        threatSince = -1;
        return false;
    }
    if (threatSince < 0) {
        threatSince = now;
        runFromThreat = Uniform(0, 1) < skill.coverChance;
    }
    if (!runFromThreat || now - threatSince < skill.reaction) return false;
    GamePlay* g = GamePlay::instance.Get();
    hand.EndDrag();
    hand.HoldFire(false, {0, 0});
    if (g->animationStatus != 0 || g->playerStandFlag != 1) return true;  // still going down
    Node* button = Shown(engine, g->side < 0 ? "rightBtn" : "leftBtn");
    if (!button) button = Shown(engine, "rightBtn") ? Shown(engine, "rightBtn") : Shown(engine, "leftBtn");
    if (button && !hand.Busy()) {
        hand.TapNode(engine, *button);
        threatSince = now + 3;  // one run per threat
        runFromThreat = false;
    }
    return true;
}

Vec2 Autoplayer::TurnDrag(float dx, float dy, float pixelsPerDegree) const {
    const float most = skill.turnRate / 60.0f * Time::deltaTime * 60.0f;
    const float tx = std::clamp(dx * skill.aimGain, -most, most), ty = std::clamp(dy * skill.aimGain, -most, most);
    return {tx * pixelsPerDegree, ty * pixelsPerDegree};
}

void Autoplayer::Fight(Engine& engine) {
    GamePlay* g = GamePlay::instance.Get();
    std::vector<Mark> marks = VisibleEnemies(engine, aimHead);
    Vec2 fireAt{0, 0};
    if (Node* fire = Shown(engine, "fireButton")) {
        Rect r;
        if (engine.ScreenRectOf(*fire, r)) fireAt = r.Center();
    }

    // Keep the enemy aimed at while it is seen; else take the one nearest the crosshair.
    const Mark* pick = nullptr;
    for (const Mark& m : marks)
        if (target && m.owner.Get() == target.Get()) pick = &m;
    if (!pick) {
        float best = 1e9f;
        for (const Mark& m : marks) {
            const Vec2 d = DegreesToCentre(Project(m.at).at);
            // Drones and bots first: they hurt most and die quickest.
            const float score = std::hypot(d.x, d.y) - (m.kind == 0 ? 0 : 15);
            if (score < best) best = score, pick = &m;
        }
        if (pick) {
            target = pick->owner;
            targetSince = now;
            aimHead = Uniform(0, 1) < skill.headAim;  // the next soldier: head or chest
        }
    }
    if (!pick) {
        target.Reset();
        if (now - lastTargetSeen > 0.6) hand.HoldFire(false, fireAt);
        // Nothing in sight: look back toward the street ahead, slowly.
        if (auto* cam = g->camerScriptObj.Get(); cam && !hand.FireHeld()) {
            const float err = -cam->angleH;
            if (std::abs(err) > 2) hand.Drag(TurnDrag(err * 0.3f, 0, PixelsPerDegree()));
            else hand.EndDrag();
        }
        return;
    }
    lastTargetSeen = now;
    if (now - targetSince < skill.reaction) return;  // seen, not yet acted on

    if (now - aimOffsetAt > skill.aimErrorEvery) {
        aimOffsetAt = now;
        aimOffset = {Normal(skill.aimError), Normal(skill.aimError)};
    }
    const Vec2 off = DegreesToCentre(Project(pick->at).at) + aimOffset;
    hand.Drag(TurnDrag(off.x, off.y, PixelsPerDegree()));
    // Stand and fire once the mark is near the crosshair; stay up while it is.
    const float miss = std::hypot(off.x, off.y);
    if (miss < skill.fireWithin || (hand.FireHeld() && miss < skill.fireWithin * 3)) hand.HoldFire(true, fireAt);
}

}  // namespace cl::autoplay
