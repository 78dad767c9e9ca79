/*
 * Runs the ground bot and the drum's blast zone. A bot chases the player from Update until the
 * player goes down or wins; shots reach it through TakeHit and ReduceHealth, a drum's blast
 * through BlastBot, and `dead` makes sure its kill is counted once between them. Blast marks
 * soldiers and bots with blastableFlag as they enter the zone, and once the drum's health is used
 * up the trigger reports kill those still marked. The static botImageFlag is shared by the ground
 * bots and decides whose indicator comes on.
 */
#include "enemies/Bots.h"

#include "enemies/Enemy.h"
#include "enemies/EnemyManager.h"
#include "enemies/HealthBar.h"
#include "enemies/PlayerLink.h"
#include "enemies/PlayerLink.h"
#include "platform/Audio.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Overlay.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/StaticState.h"
#include "platform/Tween.h"
#include "platform/anim/Animation.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Physics.h"

namespace cl {

// Set to 1 by the bot that shows its indicator and put back to 0 when a bot is shot down or
// blasted, which lets another bot show its own.
int Bots::botImageFlag = 0;

namespace {
const StaticState::Declaration kStatics{"Bots"};

void PlayBlast() {
    playerlink::PlayBlastSound();
}
void ShakeCamera(Vec3 amount, float seconds) {
    if (Camera* c = Camera::Main()) Tween::Shake(c->GetNode(), amount, seconds);
}
void CountKill(int kind) {
    if (EnemyManager* m = EnemyManager::instance.Get()) m->CountEnemiesKilled(kind);
}
// The explosion 1 unit above the bot, turned as the template is.
void Explode(const Template& t, Node& bot) {
    if (t) t.Instantiate(bot.Position() + Vec3{0, 1, 0});
}
}  // namespace

// ------------------------------------------------------------------ ground bot

void Bots::Start() {
    if (guiTexture_alertPrefab) {
        Node* img = guiTexture_alertPrefab.Instantiate();
        img->SetPosition({0, 0, img->Position().z});
        img->SetLocalRotation(Quat{1, 0, 0, 0});
        if (auto* o = img->GetComponent<OverlayImage>()) {
            // The inset is laid out for a 480 by 320 screen and scaled to the real one: at 960 by
            // 640 it lies at 730, 520 and measures 120 by 100.
            o->pixelInset = {static_cast<float>(Screen::width * 365 / 480), static_cast<float>(Screen::height * 260 / 320),
                             static_cast<float>(Screen::width * 60 / 480), static_cast<float>(Screen::height * 50 / 320)};
            o->enabled = false;
        }
        botAlertImage = img;
    }
    playerlink::PlayOnce(alertSound);
    agent = GetComponent<NavAgent>();
    // The bar stays hidden until the first hit, when ReduceHealth shows it.
    healthbar::ShowFrame(healthBar, false);
    actualWidth = healthBar ? healthBar->LocalScale().x : 1.0f;
    // The share of the bar that one hit removes: a width of 0.9 and health 3 give 0.3. A health of
    // 0 or less is taken as 1 to avoid a division by zero.
    damagePerShoot = actualWidth / static_cast<float>(health > 0 ? health : 1);

    size_t skin = 0;
    if (!textureArray.empty()) {
        if (EnemyManager::botFirstTimeFlag == 1)
            EnemyManager::botFirstTimeFlag = 2;  // the first bot of its lesson wears the first skin
        else
            skin = static_cast<size_t>(Random::Range(0, static_cast<int>(textureArray.size()) - 1));
        if (body)
            for (MeshRenderer* r : body->GetComponentsInChildren<MeshRenderer>(true)) r->material.texture = textureArray[skin];
    }
    Log::Write("Bots: ground bot \"" + N().Name() + "\" in play, skin " + std::to_string(skin));
}

// Clears the reference as well, so a second call does nothing and Update and StartBlinking no
// longer find an image to switch.
void Bots::DestroyIndicator() {
    if (botAlertImage) Destroy(botAlertImage.Get());
    botAlertImage.Reset();
}

void Bots::Update() {
    // Only a bot that still has its indicator takes the flag, so a dying one, whose image is
    // already gone, leaves it for another.
    if (botImageFlag == 0 && botAlertImage) {
        if (auto* o = botAlertImage->GetComponent<OverlayImage>()) o->enabled = true;
        botImageFlag = 1;
    }
    const int status = playerlink::Status();
    // While the chase is on, the target is set again each frame to follow the player, and the
    // return keeps the end-of-game steps below from running. BlastBot ends the chase through
    // destroyFlag.
    if (status != playerlink::kDeActived && status != playerlink::kWin && destroyFlag == 0) {
        if (NavAgent* a = agent.Get(); a && a->Enabled())
            if (Node* player = playerlink::Player()) a->SetDestination(player->Position());
        return;
    }
    if (status == playerlink::kWin && !wonBlast) {
        // Every bot left goes up with the win, once.
        wonBlast = true;
        Explode(effectPrefab, N());
        if (body) body->SetActive(false);
        DestroyIndicator();
        Destroy(GetNode(), 0.2f);
    }
    // Disabling the agent makes this condition false, so the block doesn't repeat on the following
    // frames.
    if (status == playerlink::kDeActived && agent && agent->Enabled()) {
        agent->SetEnabled(false);
        if (animationObject)
            if (auto* p = animationObject->GetComponent<AnimationPlayer>()) p->SetEnabled(false);
        DestroyIndicator();
    }
}

void Bots::TakeHit(const Hit& hit, float amount) {
    // The routine is started on the hit's runner when there is one, otherwise on the bot. The cast
    // below drops fractions, so an amount of 1.9 takes 1 point.
    Behaviour& runner = hit.runner ? *hit.runner : *this;
    runner.StartRoutine(ReduceHealth(static_cast<int>(amount)));
}

// Takes one hit and, when health reaches 0, carries out the death. With health 3 and hits of 1 the
// first two return early and the third goes on to the explosion.
Routine Bots::ReduceHealth(int damage) {
    if (dead) co_return;  // a hit in its last moment
    Ref<Bots> self(this);
    healthbar::ShowFrame(healthBar, true);
    healthbar::Shrink(healthBar, damagePerShoot);
    health -= damage;
    if (health > 0) co_return;
    // Set before the wait, so that further hits or a drum's blast during the 0.15 s neither
    // explode the bot again nor count it twice.
    dead = true;
    ShakeCamera({0.25f, 0.2f, 0.2f}, 0.2f);
    healthbar::ShowFrame(healthBar, false);
    DestroyIndicator();
    if (body) body->SetActive(false);
    // The node stays for the wait with its body hidden, so its collider is turned off to match.
    if (Collider* c = GetComponent<Collider>()) c->SetEnabled(false);
    Explode(effectPrefab, N());
    CountKill(EnemyManager::botKill);
    PlayBlast();
    co_await Wait(0.15f);
    // A static, so it is reset even if the bot went away during the wait; only the Destroy needs
    // the bot alive.
    botImageFlag = 0;
    if (self) Destroy(GetNode());
}

// Death by a drum: the kill is counted and the indicator freed for another bot, but there is no
// explosion or sound here, since the drum's own cover it.
void Bots::BlastBot() {
    if (dead) return;
    dead = true;
    CountKill(EnemyManager::botKill);
    destroyFlag = 1;
    botImageFlag = 0;
    DestroyIndicator();
    Destroy(GetNode(), 0.1f);
}

Routine Bots::StartBlinking() {
    Ref<Bots> self(this);
    // The image is off on even steps and on for odd ones, so it goes dark first and lights up 0.25
    // s later. `self` is tested before blinkFlag, because the bot may be gone after a wait.
    for (int i = 0; self && blinkFlag == 1; ++i) {
        if (botAlertImage)
            if (auto* o = botAlertImage->GetComponent<OverlayImage>()) o->enabled = i % 2 == 1;
        co_await Wait(0.25f);
    }
}

void Bots::PlayAlertSound() { playerlink::PlayOnce(sound_alert); }

void Bots::RegisterStatics() {
    StaticState::Register(
        "Bots", [] { return Json{{"botImageFlag", botImageFlag}}; }, [] { botImageFlag = 0; });
}

// ------------------------------------------------------------------ drum

void Blast::TakeHit(const Hit& hit, float amount) { ReduceHealth(hit.where, static_cast<int>(amount)); }

void Blast::ReduceHealth(const RaycastHit&, int amount) {
    if (blastFlag == 1) return;  // gone up already
    health -= amount;
    if (health > 0) return;
    // From here on OnTriggerStay kills what is marked in the zone, and further shots on the drum
    // are ignored.
    blastFlag = 1;
    if (effect) effect.Instantiate(N().Position());
    if (blastableItem) {
        // Hidden rather than destroyed: OnTriggerEnter reads this state to turn away those who
        // arrive after the explosion.
        blastableItem->SetHidden(true);
        if (Collider* c = blastableItem->GetComponent<Collider>()) c->SetEnabled(false);
    }
    PlayBlast();
    ShakeCamera({0.3f, 0.3f, 0.5f}, 0.5f);
}

namespace {
// Soldiers in cover show only their head collider, and a bot its parts:
// either way the one that owns the collider is found above it.
Enemy* SoldierOf(Collider& c) { return c.N().GetComponentInParent<Enemy>(); }
Bots* BotOf(Collider& c) { return c.N().GetComponentInParent<Bots>(); }
}  // namespace

// Only marks those who come in while the drum stands; the killing is left to OnTriggerStay.
void Blast::OnTriggerEnter(Collider& other) {
    const bool shown = blastableItem && !blastableItem->Hidden();
    if (!shown) return;  // those arriving after the explosion are not caught
    if (Enemy* e = SoldierOf(other)) e->blastableFlag = 1;
    if (Bots* b = BotOf(other)) b->blastableFlag = 1;
}

void Blast::OnTriggerStay(Collider& other) {
    if (blastFlag != 1) return;
    Enemy* e = SoldierOf(other);
    Bots* b = BotOf(other);
    if (e && e->blastableFlag == 1) {
        e->BlastEnemy();
        // Cleared so that the next report of the same soldier, or of another of its colliders,
        // doesn't blast it again.
        e->blastableFlag = 0;
        ShakeCamera({0.5f, 0.5f, 0.5f}, 0.5f);
    }
    if (b && b->blastableFlag == 1) {
        b->BlastBot();
        // The bot can still be written to here, as BlastBot destroys its node only after a delay.
        b->blastableFlag = 0;
    }
    // The zone goes 1 s after the first report once the drum is down.
    if (!destroying) {
        // Trigger reports keep coming while someone is in the zone; the flag lets only the first
        // start the countdown.
        destroying = true;
        StartRoutine(DestroySelf());
    }
}

// Whoever leaves before the drum goes up loses the mark and survives the blast.
void Blast::OnTriggerExit(Collider& other) {
    if (Enemy* e = SoldierOf(other)) e->blastableFlag = 0;
    if (Bots* b = BotOf(other)) b->blastableFlag = 0;
}

Routine Blast::DestroySelf() {
    Ref<Blast> self(this);
    co_await Wait(1.0f);
    if (!self) co_return;
    // Ends the tweens on the camera's node, blast shakes included, before the zone is removed.
    if (Camera* c = Camera::Main()) Tween::Stop(c->GetNode());
    Destroy(GetNode());
}

}  // namespace cl
