// The level controller's warnings: the bot explanations, the grenade warning
// with its gate, the thrown grenade, and the first-grenade lesson of level 5.
#include "enemies/BombThrow.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyManager.h"
#include "enemies/HeadParent.h"
#include "level/GamePlay.h"
#include "level/LevelMessages.h"
#include "level/ShooterCamera.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Tween.h"
#include "platform/anim/Animation.h"
#include "platform/physics/Physics.h"
#include "shell/Monitor.h"
#include "ui/OverlayWording.h"

namespace cl {

namespace {

// Overlay pixel sizes on the 480 x 320 grid, in whole-number arithmetic.
float GridX(int n) { return static_cast<float>(Screen::width * n / 480); }
float GridY(int m) { return static_cast<float>(Screen::height * m / 320); }

}  // namespace

const char* const GamePlay::kGroundBotInformation =
    "When you see a Botnindicator,Try to Shoot it\nOr change cover pointnWhen it start blinking";
const char* const GamePlay::kFlyingBotInformation =
    "Daduzuda(bot) is  powerful \nand can harm you... \nbeaware and try to shoot \nit as quick as possible.";

// ---- bot explanations

void GamePlay::ShowBotInformation(int type) { StartRoutine(ShowBotInformationGP(type)); }

Routine GamePlay::ShowBotInformationGP(int type) {
    if (gui_Alert) {
        gui_Alert->pixelInset = {GridX(4), GridY(205), GridX(190), GridY(70)};
        gui_Alert->enabled = true;
    }
    if (text_Alert) {
        OverlayText& t = *text_Alert;
        t.lineSpacing = 1;
        t.pixelOffset = {GridX(-230), GridY(113)};
        t.enabled = true;
        t.fontSize = Screen::width * 14 / 480;
        if (type == 2) SetWording(t, kFlyingBotInformation);
        else if (type == 1) SetWording(t, kGroundBotInformation);
        if (gui_Alert) FitPanelText(t, *gui_Alert);
    }
    co_await Wait(7);
    if (text_Alert) text_Alert->enabled = false;
    if (gui_Alert) gui_Alert->enabled = false;
}

// ---- the grenade warning and gate

void GamePlay::ShowBomb() { StartRoutine(ShowBombGP()); }

Routine GamePlay::ShowBombGP() {
    if (gui_bomb) gui_bomb->enabled = true;
    co_await Wait(1);
    if (gui_bomb) gui_bomb->enabled = false;
    co_await Wait(static_cast<float>(Random::Range(3, 5)));
    bombThrowFlag = 1;
}

void GamePlay::ThrowbombFrom(Vec3 pos, Vec3 plrPos) {
    if (!bombPrefab) {
        Log::Write("ThrowbombFrom: the level has no grenade template; no grenade is thrown");
        return;
    }
    Node* copy = bombPrefab.Instantiate(pos);
    auto* flight = copy ? copy->GetComponent<BombThrow>() : nullptr;
    if (!flight) {
        Log::Write("ThrowbombFrom: grenade template \"" + bombPrefab.Name() + "\" has no BombThrow; removed");
        if (copy) Destroy(copy);
        return;
    }
    StartRoutine(flight->SimulateBomb(Ref<Node>(copy), plrPos));
}

// ---- the first-grenade lesson

void GamePlay::ShowBomb(Node* enemy, Node* bomb) { StartRoutine(ShowBombLesson(Ref<Node>(enemy), Ref<Node>(bomb))); }

Routine GamePlay::ShowBombLesson(Ref<Node> enemy, Ref<Node> bomb) {
    if (oneTimeFlag != 2) co_return;
    EnemyManager::spawnEnemyFlag = 0;
    if (rightBtn) rightBtn->N().SetActive(true);

    // Back into cover, whatever the player was doing.
    playerStandFlag = 1;
    if (playerAnimator) {
        playerAnimator->SetBool("StandForFire", false);
        playerAnimator->SetBool("Shoot", false);
    }
    if (auto* stand = GetComponent<Collider>()) stand->SetEnabled(false);
    fired = false;
    animationStatus = 0;
    shootFlag = 0;
    if (leftMuzzleFlash) leftMuzzleFlash->SetActive(false);
    if (rightMuzzleFlash) rightMuzzleFlash->SetActive(false);

    // The pointer, a downward arrow 100 x 40 on the 480 x 320 grid, just
    // above the right-hand cover button, wherever the layout puts it.
    if (gui_indicator && rightBtn && rightBtn->enabled) {
        const Rect b = rightBtn->ScreenRect();
        const float w = GridX(100), h = GridY(40);
        // The inset is from the pointer's own origin (which an advert banner may raise).
        const Rect now = gui_indicator->ScreenRect();
        const Vec2 origin{now.x - gui_indicator->pixelInset.x, now.y - gui_indicator->pixelInset.y};
        gui_indicator->pixelInset = {b.x + (b.width - w) * 0.5f - origin.x, b.y + b.height + GridY(4) - origin.y, w, h};
        gui_indicator->enabled = true;
    }
    if (camerScriptObj && camerScriptObj->fovCube)
        Tween::MoveTo(camerScriptObj->fovCube.Get(), {0, 0, actualCameraFOV}, 0.25f).SetEase(Ease::Linear);
    if (gui_bomb) gui_bomb->enabled = true;
    bomberEnemy = enemy;
    bombPrefab1 = bomb;
    playerStatus = noStatus;
    Monitor::alertStatus = 8;

    for (int i = 1; oneTimeFlag == 2; ++i) {
        if (gui_indicator) gui_indicator->enabled = i % 2 == 0;
        co_await Wait(0.25f);
    }
}

void GamePlay::DeactiveIndicator() {
    Monitor::alertStatus = -8;
    EnemyManager::spawnEnemyFlag = 1;
    if (gui_bomb) gui_bomb->enabled = false;
    Enemy* soldier = bomberEnemy ? bomberEnemy->GetComponent<Enemy>() : nullptr;
    if (soldier && soldier->bomb) soldier->bomb->SetHidden(true);
    if (gui_indicator) gui_indicator->enabled = false;
    if (gui_Alert) gui_Alert->enabled = false;
    if (text_Alert) text_Alert->enabled = false;

    if (bomberEnemy) {
        if (auto* a = bomberEnemy->GetComponent<Animator>()) a->SetEnabled(true);
        for (auto* c : bomberEnemy->GetComponents<CapsuleCollider>()) c->SetEnabled(true);
        // Its head back in the shots' way, on the soldier's own layer.
        for (auto* h : bomberEnemy->GetComponentsInChildren<HeadParent>(true))
            if (h->parent.Get() == bomberEnemy.Get()) h->N().SetLayer(bomberEnemy->Layer());
    }
    // The grenade lands where the player was when the button was pressed.
    if (bombPrefab1 && player)
        if (auto* flight = bombPrefab1->GetComponent<BombThrow>())
            StartRoutine(flight->SimulateBomb(bombPrefab1, player->Position()));
    if (soldier) {
        StartRoutine(soldier->SitIdle(bomberEnemy));
        soldier->timeBetweenStand = static_cast<float>(Random::Range(10, 19));
        soldier->enmStandTimer = 0;
    }
    bombThrowFlag = 1;
}

// A blast can kill the lesson grenadier, which shots cannot: without it the
// lesson would hold spawning, and maybe the player, for good.
void GamePlay::LessonGrenadierDied() {
    const int stage = oneTimeFlag;
    if (stage != 1 && stage != 2) return;
    oneTimeFlag = 3;
    EnemyManager::spawnEnemyFlag = 1;
    bombThrowFlag = 1;
    if (rightBtn) rightBtn->N().SetActive(true);
    if (stage != 2 || !bomberEnemy) return;  // the lesson had not come on screen yet
    Monitor::alertStatus = -8;
    if (gui_bomb) gui_bomb->enabled = false;
    if (gui_indicator) gui_indicator->enabled = false;
    if (bombPrefab1) Destroy(bombPrefab1.Get());  // the frozen grenade goes with its thrower
    if (playerStatus == noStatus) playerStatus = actived;
}

}  // namespace cl
