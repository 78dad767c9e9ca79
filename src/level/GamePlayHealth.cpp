// The player's health: hits, the blood splash and its fade, the low-health
// blink, the death routine, and what enters the player's trigger.
#include "enemies/PlayerDamage.h"
#include "hub/Monitor.h"
#include "hub/ResultScreen.h"
#include "level/GamePlay.h"
#include "level/ShooterCamera.h"
#include "platform/Audio.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/anim/Animation.h"
#include "platform/nav/Navigation.h"
#include "promo/AppPromoCanvas.h"

namespace cl {

// Damage counts only in cover (0) or on the run (3); in any other status the hit is dropped whole,
// with no splash or sound. Health is not clamped: 10 left minus 15 gives -5, and healthFraction
// becomes -0.05 when fullHealth is 100.
void GamePlay::ReduceHealth(float damageAmount) {
    if (playerStatus != actived && playerStatus != plrRunning) return;
    currentHealth -= damageAmount;
    healthFraction = currentHealth / fullHealth;
    // While a splash is still showing, a further hit keeps its picture and plays no second sound.
    if (gui_bloodEffect && !gui_bloodEffect->enabled) {
        PlayOnce(sound_headShot);
        const int n = std::min<int>(5, static_cast<int>(bloodEffectTextureArray.size()));
        if (n > 0) gui_bloodEffect->texture = bloodEffectTextureArray[Random::Range(0, n - 1)];
        gui_bloodEffect->enabled = true;
    }
    FadeOut();
    // The limit is strict: with fullHealth 100, a drop from 35 to 20 starts no blink, but any
    // lower value does.
    if (currentHealth < fullHealth * 0.2f) StartRoutine(BlinkHealthImage());
    if (currentHealth <= 0) StartRoutine(PlayerDead());
}

void GamePlay::FadeOut() {
    if (!gui_bloodEffect) return;
    // The tween calls its completion step by name, so this string must change together with the
    // method.
    Tween::AlphaTo(&gui_bloodEffect->N(), 0, 1).SetEase(Ease::Linear).OnComplete(&N(), "DeactiveBloodImg");
}

void GamePlay::DeactiveBloodImg() {
    if (!gui_bloodEffect) return;
    gui_bloodEffect->enabled = false;
    // The fade leaves alpha at 0; without this reset the next splash would be enabled but
    // invisible.
    gui_bloodEffect->color.a = 1;
}

Routine GamePlay::BlinkHealthImage() {
    if (!gui_healthAlert) co_return;
    if (currentHealth < fullHealth * 0.2f) {
        gui_healthAlert->texture = texture_healthAlert;
    } else {
        gui_healthAlert->enabled = false;
        co_return;
    }
    for (int n = 0;; ++n) {
        if (gui_healthAlert) gui_healthAlert->enabled = n % 2 == 0;
        co_await Wait(0.3f);
        // Tested between the wait and the next toggle, so once health is gone the loop ends
        // without touching the image, which PlayerDead uses for the death picture.
        const bool low = currentHealth < fullHealth * 0.2f && currentHealth > 0;
        if (!low || (playerStatus != actived && playerStatus != plrRunning)) co_return;
    }
}

Routine GamePlay::PlayerDead() {
    // Only the first call gets past this point, so the sound, the body and the result happen once.
    if (isDead == 1) co_return;
    isDead = 1;
    PlayOnce(sound_playerDead);
    if (gui_healthAlert) {
        gui_healthAlert->texture = texture_dead;
        gui_healthAlert->enabled = true;
    }
    if (playerRenderer) playerRenderer->SetActive(false);
    for (auto* c : N().GetComponents<CapsuleCollider>()) c->SetEnabled(false);
    if (agent) agent->SetEnabled(false);
    if (Camera* main = Camera::Main()) main->fieldOfView = actualCameraFOV;
    if (leftMuzzleFlash) leftMuzzleFlash->SetActive(false);
    if (rightMuzzleFlash) rightMuzzleFlash->SetActive(false);
    // From here ReduceHealth ignores hits and TriggerRoutine no longer counts a cover as reached.
    playerStatus = deActived;

    // selectedPlayer counts from 1, so character 1 takes ragdoll[0]; an index out of range or an
    // empty template just leaves no body.
    const int i = selectedPlayer - 1;
    if (i >= 0 && i < static_cast<int>(ragdoll.size()) && ragdoll[i]) {
        Node* body = ragdoll[i].Instantiate(N().Position(), N().LocalRotation());
        ragdollRef = body;
        if (SmoothLookAtScript)
            if (auto* pr = body->GetComponent<PlayerRagdoll>()) SmoothLookAtScript->target = pr->target;
    }
    Monitor::backCam = false;

    co_await Wait(1.5f);
    // Read after the pause, so the recorded time includes those 1.5 s.
    timeTaken = static_cast<float>(Time::time) - startTime;
    if (gui_DeadAlert) {
        Node& n = gui_DeadAlert->N();
        n.SetActive(true);  // a resume deactivates it, with its restart button
        const float z = n.Position().z;
        n.SetPosition({0, 1, z});
        Tween::MoveTo(&n, {0, 0, z}, 0.65f).SetEase(Ease::OutBounce);
    }
    RecordLevelTime(levelNum, timeTaken, false);
    Monitor::gameStatus = 23;
    if (AppPromoCanvas* promo = AppPromoCanvas::instance.Get()) promo->ShowAd(promo->gameLostTransform.Get());
    if (hooks.onLost) hooks.onLost();
    // As long as the board's drop above, so the body stays until the board has landed.
    co_await Wait(0.65f);
    if (ragdollRef) Destroy(ragdollRef.Get());
    if (winEffect) winEffect->SetActive(false);
}

// The routine can outlast this call by 2 s, so it gets a Ref it can test again instead of the
// plain reference.
void GamePlay::OnTriggerEnter(Collider& other) { StartRoutine(TriggerRoutine(Ref<Collider>(&other))); }

Routine GamePlay::TriggerRoutine(Ref<Collider> other) {
    if (!other) co_return;
    Node& n = other->N();
    ShooterGameCamera* c = camerScriptObj.Get();
    // Reaching a cover does not undo a death, a pause or the win.
    const bool arrives = isDead == 0 && playerStatus != deActived && playerStatus != paused &&
                         playerStatus != finishedEnm && playerStatus != win;
    const bool left = n.CompareTag("leftTarget"), right = n.CompareTag("rightTarget");
    if (left || right) {
        // The cover's trigger and the animator flag are switched off whatever the status; only the
        // status, side and camera limits depend on arrives.
        other->SetEnabled(false);
        if (playerAnimator) playerAnimator->SetBool(left ? "LeftButton" : "RightButton", false);
    }
    if (left && arrives) {
        settled = false;
        // This status, like its right-hand twin, is not one ReduceHealth accepts, so the player
        // takes no damage until the settle ends.
        playerStatus = collideWithLeft;
        if (c) {
            c->minHorizotalAngle = c->actualMinHorizotalAngle;
            c->maxHorizotalAngle = c->actualMaxHorizotalAngle;
        }
        side = -1;
    } else if (right && arrives) {
        settled = false;
        playerStatus = collideWithRight;
        if (c) {  // mirrored at the right cover
            // Negated and swapped, so the minimum stays below the maximum: a range of -10 to 40
            // becomes -40 to 10.
            c->minHorizotalAngle = -c->actualMaxHorizotalAngle;
            c->maxHorizotalAngle = -c->actualMinHorizotalAngle;
        }
        side = 1;
    }
    if (n.CompareTag("bomb")) {
        n.SetTag("0");  // a grenade hurts once
        ReduceHealth(15);
    } else if (n.CompareTag("botCollider")) {
        // Clearing the tag keeps a second entry from starting another countdown for the same bot.
        n.SetTag("0");
        Ref<Node> bot(n.Parent());
        if (bot && hooks.botArrived) hooks.botArrived(*bot);
        co_await Wait(2);
        if (!other) co_return;
        // The new tag arms OnTriggerStay, so the blast hurts only a player still inside the
        // trigger after the 2 s.
        other->N().SetTag("blast");
        if (bot) {
            if (effect) effect.Instantiate(bot->Position() + Vec3{0, 1, 0});
            if (hooks.botBlasted) hooks.botBlasted(*bot);
            // The short delay keeps the tagged collider alive long enough for OnTriggerStay to see
            // it.
            Destroy(bot.Get(), 0.2f);
        }
    }
}

void GamePlay::OnTriggerStay(Collider& other) {
    if (!other.N().CompareTag("blast")) return;
    // The bot is the collider's parent; removing it here keeps one blast from hurting on and on.
    if (Node* p = other.N().Parent()) Destroy(p);
    ReduceHealth(15);
}

}  // namespace cl
