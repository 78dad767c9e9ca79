// The arena's panels: pause, the player's death with the life-key continue,
// and the respawn that follows a paid continue.
#include "arena/GamePlayRushGun.h"

#include "arena/ArenaLayout.h"

#include "enemies/Enemy.h"
#include "level/FireBullets.h"
#include "level/ShooterCamera.h"
#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/anim/Animation.h"
#include "services/KWBridge.h"

namespace cl {

namespace {

const Vec3 kRespawnAt{-3, 1.6f, -3.2f};
constexpr float kStandingHeight = 1.6f;  // from a character's feet to its middle

Node* NodeOf(OverlayImage* img) { return img ? img->GetNode() : nullptr; }

// This sets the node's hidden flag, not its active state, and ignores a null image. ArenaControls
// reads the same flag on the pause panel to tell a pause from an enemy's introduction.
void Show(OverlayImage* img, bool on) {
    if (Node* n = NodeOf(img)) n->SetHidden(!on);
}

// In Arabic the panels read from the right: a label placed from the middle
// with `anchor` stands mirrored across it.
void InReadingOrder(VOLabel& label, TextAnchor anchor) {
    if (!ArenaReadsRightToLeft()) return;
    // The current x is negated, so this must run once after each setPosition; a second call would
    // move the label back.
    label.setPosition(-label.position.x, label.position.y);
    label.setAnchor(MirroredAnchor(anchor));
}

// A message in the interface language; "Game nnPaused!!!" reads as two lines.
void Say(VOLabel& label, const std::string& english) {
    if (Node* n = label.self.Get()) SayInArena(n->GetComponent<OverlayText>(), english);
}

}  // namespace

// Under noStatus ArenaControls hides the fire and pause buttons and takes no shots while the panel
// drops. Its Cancel key resumes only when timeScale is also 0, so a press during the drop does
// nothing.
void GamePlayRushGun::PauseAlert() {
    gameStatus = noStatus;
    Show(guiTexture_PauseAlert.Get(), true);
    if (AudioSource* m = backgroungMusic.Get()) m->Pause();

    label_Alert.setActive(true);
    const Vec2 at = Grid(10, 55);
    label_Alert.setPosition(at.x, at.y);
    InReadingOrder(label_Alert, TextAnchor::UpperLeft);
    label_Alert.setColor(1, 1, 1, 1);
    Say(label_Alert, "Game nnPaused!!!");
    Show(guiTexture_blackBg.Get(), true);
    KWBridge::LaunchAdInterstitial();

    // The game stops only once the panel has dropped in.
    if (Node* panel = NodeOf(guiTexture_PauseAlert.Get())) {
        const float z = panel->Position().z;
        panel->SetPosition({0, 1, z});
        Tween::MoveTo(panel, {0, 0, z}, 0.55f).SetEase(Ease::OutBounce).OnComplete([] { Time::timeScale = 0; });
    } else {
        // With no panel there is no tween to finish, so the clock stops at once.
        Time::timeScale = 0;
    }
    if (Node* l = label_Alert.self.Get()) {
        const Vec3 p = l->Position() + Vec3(0, 1, 0);
        l->SetPosition(p);
        Tween::MoveTo(l, {p.x, 0.5f, p.z}, 0.55f).SetEase(Ease::OutBounce);
    }
    PlayOnce(sound_Alert);
}

Routine GamePlayRushGun::DisableAlert() {
    PlayOnce(sound_Alert);
    Time::timeScale = 1;
    for (OverlayImage* img : {guiTexture_PauseAlert.Get(), guiTexture_DeadAlert.Get()}) {
        Node* panel = NodeOf(img);
        // A panel closed while still dropping must lose its tween: the pause panel's completion
        // handler would set timeScale back to 0 after it has just been set to 1.
        if (panel && Tween::IsTweening(panel)) {
            Tween::Stop(panel);
            if (Node* l = label_Alert.self.Get()) Tween::Stop(l);
        }
    }
    label_Alert.setActive(false);
    Show(guiTexture_PauseAlert.Get(), false);
    if (AudioSource* m = backgroungMusic.Get()) m->UnPause();
    Show(guiTexture_DeadAlert.Get(), false);
    auto hideLabels = [this] {
        for (VOLabel* l : {&label_Keys, &label_RequiredKeys, &label_Alert}) l->setActive(false);
        Show(guiTexture_blackBg.Get(), false);
    };
    hideLabels();
    Show(guitexture_redAlert.Get(), false);
    co_await Wait(0.6f);
    // Labels may have been turned on during the wait, for instance by DisplayAlerts coming out of
    // its own, so they are hidden a second time.
    hideLabels();
}

Routine GamePlayRushGun::PlayerDead() {
    PlayOnce(enmBlastSound2);
    // From here ArenaEnemy::Update returns early, so another enemy reaching the player does not
    // start this routine again.
    gameStatus = plrDead;
    if (playerAnglePoint) playerAnglePoint->SetLocalEulerAngles(Vec3(0));
    // ArenaControls picks this up on its next running frame, forgets the finger on the fire button
    // and resets the flag to 0.
    FireBullets::isTouchedCancled = 1;
    KWBridge::LaunchAdInterstitial();
    SetPopUpLableDeactive();
    allowEnmToSpawn = false;
    PlayOnce(plrDeadMusic);

    for (size_t i = 0; i < enemyArray.size(); ++i) {
        Enemy* e = EnemyAt(i);
        if (!e || e->enemyStatus == Enemy::deActived) continue;
        // noStatus takes an enemy out of play without pooling it: bullets and door checks skip it,
        // and it stays where it is until ReSpawnThePlayer clears it away.
        e->enemyStatus = Enemy::noStatus;
        if (auto* a = e->GetNode()->GetComponent<AnimationPlayer>()) a->Stop();
        Tween::Stop(e->GetNode());
    }

    if (ragdollPlayer) {
        Node* body = ragdollPlayer.Instantiate(playerOriginalPos, Quat(1, 0, 0, 0));
        deadPlayer = body;
        if (auto* a = body->GetComponent<AnimationPlayer>()) a->SetEnabled(false);
        if (SmoothLookAt* look = smoothLookAtScript.Get(); look && body->ChildCount() > 1 && body->Child(1)->ChildCount() > 0)
            look->target = body->Child(1)->Child(0);
        const Vec3 off{static_cast<float>(Random::Range(-4, 3)), static_cast<float>(Random::Range(0, 3)),
                       static_cast<float>(Random::Range(0, 9))};
        Tween::LookTo(body, body->Position() - off, 2.0f);
    }
    Show(guitexture_redAlert.Get(), true);
    co_await Wait(2.0f);
    // The panel starts to drop about 3.5 s after the death, 2 s waited here and 1.5 s in
    // DisplayAlerts; the labels follow 0.65 s later, once it has landed.
    StartRoutine(DisplayAlerts());
}

Routine GamePlayRushGun::DisplayAlerts() {
    co_await Wait(1.5f);
    PlayOnce(sound_Alert);
    auto place = [this](VOLabel& l, Vec2 grid) {
        const Vec2 p = Grid(grid.x, grid.y);
        l.setPosition(p.x, p.y);
        l.setColor(1, 1, 1, 1);
        l.setOpacity(0);
    };
    place(label_Keys, {-130, 90});
    label_Keys.setString(std::string(" ").append(std::to_string(availableKeys)));
    place(label_RequiredKeys, {135, -108});
    label_RequiredKeys.setString(std::string(" ").append(std::to_string(requiredKeys)));
    place(label_Alert, {-157, 20});
    label_Alert.setAnchor(TextAnchor::UpperLeft);
    label_Alert.setAlignment(TextAlignment::Center);
    // Mirroring has to come after the placing and the setAnchor above, which would otherwise
    // overwrite the mirrored anchor.
    for (VOLabel* l : {&label_Keys, &label_RequiredKeys, &label_Alert}) InReadingOrder(*l, TextAnchor::UpperLeft);

    if (Node* panel = NodeOf(guiTexture_DeadAlert.Get())) {
        panel->SetHidden(false);
        const float z = panel->Position().z;
        panel->SetPosition({0, 1, z});
        Tween::MoveTo(panel, {0, 0, z}, 0.65f).SetEase(Ease::OutBounce);
    }
    co_await Wait(0.65f);
    Show(guiTexture_blackBg.Get(), true);
    for (VOLabel* l : {&label_Keys, &label_RequiredKeys, &label_Alert}) l->setActive(true);
    Say(label_Alert, "Use life keys to Continue the game ? ");
    for (VOLabel* l : {&label_Keys, &label_RequiredKeys, &label_Alert})
        if (Node* n = l->self.Get()) Tween::AlphaTo(n, 1, 0.75f);
}

// Does nothing when the keys fall short. Each continue doubles the price of the next: with 7 keys
// and a cost of 2, 5 are left and the cost is 4, then 1 is left and the cost of 8 is refused.
void GamePlayRushGun::ContinueTheGame() {
    if (availableKeys < requiredKeys) return;
    availableKeys -= requiredKeys;
    Prefs::SetInt("available_Keys", availableKeys);
    requiredKeys *= 2;
    StartRoutine(ReSpawnThePlayer());
}

void GamePlayRushGun::SayNotEnoughKeys() {
    Log::Write("arena: continue costs " + std::to_string(requiredKeys) + " keys, " +
               std::to_string(availableKeys) + " held");
    label_Alert.setActive(true);
    // The label is shared with the question and may still be faded out by DisplayAlerts, so its
    // opacity is forced up.
    label_Alert.setOpacity(255);
    Say(label_Alert, "Not enough life keys!");
    PlayOnce(sound_Alert);
}

// The scene is reset first, then the player blinks, and only then does gameStatus become running,
// so enemies cannot touch the player before the blinking ends.
Routine GamePlayRushGun::ReSpawnThePlayer() {
    if (playerAnglePoint) playerAnglePoint->SetLocalEulerAngles(Vec3(0));
    Node* body = player.Get();
    if (body) {
        // Back where it stood at the start: (−3, 1.6, −3.2) for a model held
        // at its middle; ours stand on their feet, 1.6 lower, and would float.
        body->SetPosition(kRespawnAt - Vec3(0, kStandingHeight, 0));
        body->SetActive(false);
    }
    if (deadPlayer) Destroy(deadPlayer.Get());
    deadPlayer = nullptr;
    for (size_t i = 0; i < enemyArray.size(); ++i) {
        Enemy* e = EnemyAt(i);
        if (!e || e->enemyStatus == Enemy::deActived) continue;
        e->enemyStatus = Enemy::deActived;
        e->GetNode()->SetPosition(Vec3(-500));
        e->GetNode()->SetActive(false);
    }
    Node* cam = GetNode();
    cam->SetPosition(cameraOriginalPos);
    cam->SetLocalEulerAngles(Vec3(0));
    co_await Wait(0.5f);
    // Even steps show the player and odd ones hide it, five blinks in about a second. The count
    // must stay even, or the last step would leave the player inactive.
    for (int k = 1; k <= 10; ++k) {
        // The node is fetched anew after each wait, since it may be destroyed while the routine is
        // suspended.
        if (Node* p = player.Get()) p->SetActive(k % 2 == 0);
        co_await Wait(0.1f);
    }
    co_await Wait(0.5f);
    if (Node* p = player.Get())
        if (auto* a = p->GetComponent<AnimationPlayer>()) a->Play("WALKING");
    gameStatus = running;
    Time::timeScale = 1;
    // The run is already live here; the player gets eight seconds before new enemies may spawn.
    co_await Wait(8.0f);
    allowEnmToSpawn = true;
}

}  // namespace cl
