/*
 * Runs the player through one level: character setup, cover changes, standing to fire, pause and
 * win. Update acts on playerStatus, which the buttons, the routines and other classes change. A
 * cover press sets plrRunning, the two collide states ease the player into the new cover through
 * Settle, and a short routine gives back actived. The finishedEnm state passes to win in a single
 * frame and starts the result routine. Tweens call back into the class by message name, so those
 * names must be registered before a tween uses them.
 */
#include "level/GamePlay.h"

#include "enemies/EnemyManager.h"
#include "level/ShooterCamera.h"
#include "level/ResultScreen.h"
#include "shell/MusicPlayingScript.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/StaticState.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/anim/Animation.h"
#include "platform/nav/Navigation.h"
#include "promo/AppPromoCanvas.h"
#include "shell/Monitor.h"
#include "level/LevelMessages.h"
#include "ui/OverlayWording.h"

#include <cmath>

namespace cl {

// RegisterStatics resets these to the same values, so a changed default has to be changed there
// too.
int GamePlay::playerStatus = 0;
Instance<GamePlay> GamePlay::instance{"GamePlay"};
Ref<Node> GamePlay::player;
int GamePlay::muzzleFlash = 0;
int GamePlay::oneTimeFlag = 0;
int GamePlay::bombThrowFlag = 1;
GamePlay::HitHooks GamePlay::hooks;

namespace {

// Levels up to 10 give 100, then each block of five adds 20 until 220 from level 36 on: level 12
// gives 120, level 35 gives 200. Level 0, the default when none is stored, also gets 100.
float FullHealthFor(int level) {
    if (level <= 10) return 100;
    if (level <= 15) return 120;
    if (level <= 20) return 140;
    if (level <= 25) return 160;
    if (level <= 30) return 180;
    if (level <= 35) return 200;
    return 220;
}

// The helpers here skip unset references, so a scene may leave out any of these pieces. This one
// hides only the image and leaves its node active.
void SetImage(const Ref<OverlayImage>& img, bool on) {
    if (img) img->enabled = on;
}
void SetNodeActive(const Ref<Node>& n, bool on) {
    if (n) n->SetActive(on);
}
// Takes a reference to a component and switches the whole node that carries it.
template <typename C>
void SetNodeActive(const Ref<C>& c, bool on) {
    if (c) c->N().SetActive(on);
}

}  // namespace

// ---- creation and first frame

void GamePlay::Awake() {
    fovValue = 30;
    levelNum = Prefs::GetInt("selectedLevel", 0);
    instance = this;
    // A restart from the pause panel reloads the scene while the time scale is still 0; without
    // this the new level would start frozen.
    Time::timeScale = 1;
    MusicPlayingScript::targetMusicFlag = "game";  // the level's own music plays alone

    SetImage(gui_Topdoor, true);
    SetImage(gui_buttomdoor, true);
    // Stands in until ChangePlayer picks the character's own node in Start; it remains if there
    // are no characters.
    player = GetNode();
    playerStatus = actived;
    muzzleFlash = 0;
    playerAnimator = GetComponent<Animator>();
    agent = GetComponent<NavAgent>();
    fullHealth = FullHealthFor(levelNum);

    SetImage(gui_bloodEffect, false);
    SetNodeActive(gui_NextLevel, false);
    SetNodeActive(gui_PauseAlert, false);
    SetImage(leftBtn, false);
    SetImage(gui_Alert, false);
    SetImage(gui_healthAlert, false);
    SetImage(gui_blackBg, false);
    playerStatus = actived;

    // Effects and music have separate sources, so pausing the music does not touch the effects.
    audioSource = N().AddComponent<AudioSource>();
    audioSource->volume = 1;
    backgroundMusic = N().AddComponent<AudioSource>();
    backgroundMusic->loop = true;
    backgroundMusic->volume = 1;
    backgroundMusic->pitch = 1;

    // The names must match the strings given to OnComplete in this file, letter for letter.
    RegisterMessage("TimeScaleZero", [this] { TimeScaleZero(); });
    RegisterMessage("zoomCamera", [this] { zoomCamera(); });
    RegisterMessage("DeactiveBloodImg", [this] { DeactiveBloodImg(); });
}

void GamePlay::Start() {
    selectedPlayer = Prefs::GetInt("SelectedPlayer", 0);
    // With nothing stored the read gives 0, so the first character is written back as the choice.
    if (selectedPlayer == 0) {
        Prefs::SetInt("SelectedPlayer", 1);
        selectedPlayer = Prefs::GetInt("SelectedPlayer", 0);
    }
    selectedPlayer = std::max(selectedPlayer, 0);
    Log::Write("selectedPlayer " + std::to_string(selectedPlayer));
    // A stored number outside the characters (a hand-edited or older store)
    // would index past the arrays: take the first character instead.
    if (selectedPlayer < 1 || selectedPlayer > static_cast<int>(playersArray.size())) {
        if (!playersArray.empty())
            Log::Write("SelectedPlayer " + std::to_string(selectedPlayer) + " is not a character; playing 1");
        selectedPlayer = 1;
    }
    // Must run before the muzzle flashes are hidden below, because it is what assigns them.
    ChangePlayer(selectedPlayer);

    Monitor::gameStatus = 1;
    Monitor::alertStatus = 0;
    OpenDoor();

    playerStandFlag = 1;
    tempObject = Node::Create("obj_Bullet");
    // Kept as the view to return to when the player goes back into cover.
    if (Camera* main = Camera::Main()) actualCameraFOV = main->fieldOfView;
    SetNodeActive(leftMuzzleFlash, false);
    SetNodeActive(rightMuzzleFlash, false);

    shootDelay = 0.15f;
    damagePerShoot = 1;
    fired = false;
    animationStatus = 0;
    timer = 0;
    currentHealth = fullHealth;
    healthFraction = 1;

    if (text_Alert) text_Alert->enabled = false;
    SetNodeActive(gui_Health, false);
    SetImage(gui_bloodEffect, false);
    // The player starts at the left cover, so the camera starts in that seated pose without
    // easing.
    if (camerScriptObj) camerScriptObj->pivotOffset = camerScriptObj->pivotOffsetSitLeftSide;
    FadeOut();
    bombThrowFlag = 1;

    bulletUsed = 0;
    timeTaken = 0;
    headShot = 0;
    // The win subtracts this from the clock to get the level time.
    startTime = static_cast<float>(Time::time);

    if (backgroundMusic && bgMusic) {
        backgroundMusic->clip = bgMusic;
        backgroundMusic->Play();
    }
    if (EnemyManager* spawner = EnemyManager::instance.Get(); spawner && spawner->level == 5)
        SetNodeActive(rightBtn, false);
}

void GamePlay::OnDestroy() {
    instance.Release(this);
    // The node was created on its own in Start, so it is removed here together with its owner.
    if (tempObject) Destroy(tempObject.Get());
}

void GamePlay::ChangePlayer(int currentPlayer) {
    // Characters are numbered from 1 and the arrays from 0: character 2 uses index 1. A number out
    // of range leaves the current character in place.
    const int i = currentPlayer - 1;
    if (i < 0 || i >= static_cast<int>(playersArray.size())) return;
    selectedPlayer = currentPlayer;
    for (auto& p : playersArray) SetNodeActive(p, false);
    player = playersArray[i].Get();
    SetNodeActive(playersArray[i], true);
    // The other arrays may be shorter than the list of characters; a missing entry yields an empty
    // reference instead of a read past the end.
    auto pick = [i](const auto& v) { return i < static_cast<int>(v.size()) ? v[i] : typename std::decay_t<decltype(v)>::value_type{}; };
    if (playerAnimator) playerAnimator->avatar = pick(avatarsArray);
    // Both sides share one flash and one spawn point, so either name reaches the same node.
    leftMuzzleFlash = rightMuzzleFlash = pick(muzzleFlashArray);
    leftSpawnPoint = rightSpawnPoint = pick(spawnPointsArray);
    playerGun = pick(gunsArray);
    playerRenderer = (player && player->ChildCount() > 0) ? player->Child(0) : nullptr;
}

void GamePlay::OpenDoor() {
    auto open = [](const Ref<OverlayImage>& door, float y) {
        if (!door) return;
        Node& n = door->N();
        const float z = n.Position().z;
        // Both halves are first put at height 0, then slide to 1 and -1 in half a second; their
        // depth is kept.
        n.SetPosition({0, 0, z});
        Tween::MoveTo(&n, {0, y, z}, 0.5f).SetEase(Ease::Linear);
    };
    open(gui_Topdoor, 1);
    open(gui_buttomdoor, -1);
}

// ---- each frame

void GamePlay::Update() {
    switch (playerStatus) {
    case actived:
        StandAndCrouch();
        // StandAndCrouch may have set fired just above, so aiming begins in the same frame.
        if (fired) AimAndFire();
        break;
    case collideWithRight:
        Settle(true);
        break;
    case collideWithLeft:
        Settle(false);
        break;
    case finishedEnm: {
        // Changed first, so this block runs once and the effects, the trigger and the routine are
        // not started again next frame.
        playerStatus = win;
        // The z position of fovCube carries a field of view: it goes out to 60 here, and
        // zoomCamera then brings it back to fovValue.
        if (camerScriptObj && camerScriptObj->fovCube)
            Tween::MoveTo(camerScriptObj->fovCube.Get(), {0, 0, 60}, 1.5f)
                .SetEase(Ease::InBack)
                .OnComplete(&N(), "zoomCamera");
        SetNodeActive(winEffect, true);
        if (playerAnimator) playerAnimator->SetTrigger("Win");
        fired = false;
        SetNodeActive(leftMuzzleFlash, false);
        SetNodeActive(rightMuzzleFlash, false);
        // Measured before ShowAlert starts, so its 3 second wait is not part of the level time.
        timeTaken = static_cast<float>(Time::time) - startTime;
        StartRoutine(ShowAlert());
        Monitor::backCam = false;
        break;
    }
    default:
        break;
    }
}

void GamePlay::StandAndCrouch() {
    timer += Time::deltaTime;
    auto* stand = GetComponent<Collider>();
    // "Jump" (space) works like the HUD's fire button: held, the player stays
    // up and fires; let go of both, the player goes back into cover.
    const bool jumpHeld = Input::GetButton("Jump") || Input::GetButtonDown("Jump");
    // playerStandFlag is 1 in cover and ready, 0 while up, and 2 for the half second of going
    // down. A press during 2 does nothing yet; if still held when the flag returns to 1, the
    // player stands up again.
    if ((jumpHeld || Monitor::backCam) && playerStandFlag == 1) {
        playerStandFlag = 0;
        animationStatus = 1;
        fired = true;
        if (playerAnimator) playerAnimator->SetBool("StandForFire", true);
        if (stand) stand->SetEnabled(true);
        if (auto* c = camerScriptObj.Get())
            c->pivotOffset = c->pivotOffset.x > 0 ? c->pivotOffsetShootRightHand : c->pivotOffsetShootLeftHand;
        if (camerScriptObj && camerScriptObj->fovCube)
            Tween::MoveTo(camerScriptObj->fovCube.Get(), {0, 0, fovValue}, 0.25f).SetEase(Ease::Linear);
        StartRoutine(ActiveMuzzleFlash());
    } else if (!jumpHeld && !Monitor::backCam && playerStandFlag == 0) {
        // Blocks standing again until OnCompleteAnimation sets the flag back to 1.
        playerStandFlag = 2;
        shootFlag = 0;
        SetNodeActive(leftMuzzleFlash, false);
        SetNodeActive(rightMuzzleFlash, false);
        if (playerAnimator) {
            playerAnimator->SetBool("StandForFire", false);
            playerAnimator->SetBool("Shoot", false);
        }
        // This collider is on only while the player is up to fire.
        if (stand) stand->SetEnabled(false);
        fired = false;
        animationStatus = 0;
        if (camerScriptObj && camerScriptObj->fovCube)
            Tween::MoveTo(camerScriptObj->fovCube.Get(), {0, 0, actualCameraFOV}, 0.25f).SetEase(Ease::Linear);
        StartRoutine(OnCompleteAnimation());
    }
}

Routine GamePlay::ActiveMuzzleFlash() {
    co_await Wait(0.3f);
    // Catches a short tap. Let go after 0.1 s, the flag stays 2 until 0.6 s, so this check at 0.3
    // s sees it and no flash is left burning in cover.
    if (playerStandFlag == 2) co_return;
    shootFlag = 1;
    if (playerAnimator) playerAnimator->SetBool("Shoot", true);
    // A pause or a cover change during the wait leaves the flash off.
    if (playerStatus == actived) SetNodeActive(muzzleFlash != 0 ? leftMuzzleFlash : rightMuzzleFlash, true);
}

Routine GamePlay::OnCompleteAnimation() {
    co_await Wait(0.5f);
    playerStandFlag = 1;
}

// Back in cover, unless something else (a pause, a death, the win, another
// run) has taken the status meanwhile.
Routine GamePlay::PlayerStatusActive(int startedFor) {
    co_await Wait(0.15f);
    if (playerStatus == startedFor) playerStatus = actived;
}

// ---- cover changes

void GamePlay::Settle(bool rightCover) {
    ShooterGameCamera* c = camerScriptObj.Get();
    if (c) {
        const Vec3 sit = rightCover ? c->pivotOffsetSitRightSide : c->pivotOffsetSitLeftSide;
        // Each frame covers a share of what is left, about a sixth at 60 frames a second. An
        // offset 1 unit away comes within the 0.3 limit after seven frames and then snaps into
        // place.
        c->pivotOffset = glm::mix(c->pivotOffset, sit, Time::deltaTime * 10);
        const float yaw = N().LocalEulerAngles().y;
        const float eased = math::LerpAngle(yaw, 0, Time::deltaTime * 5);
        if (rightCover) N().SetLocalEulerAngles({0, eased, 0});
        else N().SetEulerAngles({0, eased, 0});
        // settled must be false when an arrival begins; otherwise the branch below is skipped and
        // the routine that gives back actived does not start.
        if (settled) {
            c->pivotOffset = sit;  // waiting out the 0.15 s: hold the pose
        } else if (math::Distance(c->pivotOffset, sit) <= 0.3f) {
            // Once per arrival: each copy of the routine would set the status later.
            settled = true;
            c->pivotOffset = sit;
            if (rightCover) N().SetLocalEulerAngles({0, 0, 0});
            else N().SetEulerAngles({0, 0, 0});
            // Only the button towards the opposite cover is offered.
            SetImage(rightCover ? leftBtn : rightBtn, true);
            // The run hid the gun in ButtonPressed; it comes back here.
            SetNodeActive(playerGun, true);
            StartRoutine(BlinkHealthImage());
            StartRoutine(PlayerStatusActive(rightCover ? collideWithRight : collideWithLeft));
        }
    }
    Vec3 s = N().LocalScale();
    // Written each frame for the collide state, while y and z keep the model's own scale.
    s.x = rightCover ? -1.0f : 1.0f;  // the model is mirrored at the right cover
    N().SetLocalScale(s);
}

// CoverButton asks this before it hides its image, and ButtonPressed asks again for presses that
// come by another way.
bool GamePlay::TakesCoverPress() const {
    // A run from the pause panel would go on at time scale 0 and leave the
    // panel without its resume; after the win a run ends in status 0, where
    // the spawner finds the quota met again and the win replays.
    return playerStatus != paused && playerStatus != finishedEnm && playerStatus != win && isDead == 0;
}

void GamePlay::ButtonPressed(int button) {
    // While the player is up or deActived, only buttons 3, 4 and 5 pass, and they do so without
    // the click sound.
    const bool gated = animationStatus != 0 || playerStatus == deActived;
    if (gated && button != 3 && button != 4 && button != 5) return;
    if ((button == 0 || button == 1) && !TakesCoverPress()) return;
    if (!gated) PlayOnce(sound_button);
    switch (static_cast<ButtonEnm>(button)) {
    case ButtonEnm::left:
    case ButtonEnm::right: {
        const bool toLeft = button == 0;
        playerStatus = plrRunning;
        if (playerGun) playerGun->SetActive(false);
        Ref<Node>& target = toLeft ? leftTarget : rightTarget;
        if (target) {
            // The move target has to be placed on the chosen cover before the agent is sent,
            // because the destination is read from it below.
            if (playerMoveTarget) playerMoveTarget->SetPosition(target->Position());
            if (auto* col = target->GetComponent<Collider>()) col->SetEnabled(true);
        }
        if (playerAnimator) playerAnimator->SetBool(toLeft ? "LeftButton" : "RightButton", true);
        if (agent && playerMoveTarget) agent->SetDestination(playerMoveTarget->Position());
        // Remembers the side for ActiveMuzzleFlash, which lights the right flash for 0 and the
        // left one otherwise.
        muzzleFlash = toLeft ? 0 : 1;
        break;
    }
    case ButtonEnm::btnPaused:
        PauseAlert();
        break;
    case ButtonEnm::btnResume:
        playerStatus = actived;
        // Sets time running again, which the waits in the routine started next may depend on.
        DisableAlert();
        StartRoutine(BlinkHealthImage());
        break;
    case ButtonEnm::btnRestart:
        SceneManager::LoadScene(SceneManager::ActiveIndex());
        break;
    default:
        break;
    }
}


void GamePlay::ShowMessage(const std::string& text, int fontNum, int xNum, int yNum, float spacing,
                           const OverlayImage* panel) {
    if (!text_Alert) return;
    OverlayText& t = *text_Alert;
    t.enabled = true;
    // Sizes and offsets are given for a 480 by 320 layout and scaled in whole numbers: size 22 on
    // a 960 wide screen becomes 44, and a y of 55 on a 640 high one becomes 110.
    t.fontSize = Screen::width * fontNum / 480;
    t.pixelOffset = {static_cast<float>(Screen::width * xNum / 480), static_cast<float>(Screen::height * yNum / 320)};
    t.lineSpacing = spacing;
    SetWording(t, text);
    // Comes last so that it works on the final size, offset and words.
    FitMessage(t, panel);
}

// ---- pause, resume

void GamePlay::PauseAlert() {
    // Set at once, so standing, firing and cover presses stop while the panel is still dropping.
    playerStatus = paused;
    SetNodeActive(gui_PauseAlert, true);
    if (backgroundMusic) backgroundMusic->Pause();
    ShowMessage("GamenPaused!!!", 22, 10, 55, 1.2f, gui_PauseAlert.Get());
    SetImage(gui_blackBg, true);
    if (gui_PauseAlert) {
        Node& n = gui_PauseAlert->N();
        const float z = n.Position().z;
        n.SetPosition({0, 1, z});
        // Time is stopped by the completion message after the 0.55 s drop, not at the press.
        Tween::MoveTo(&n, {0, 0, z}, 0.55f).SetEase(Ease::OutBounce).OnComplete(&N(), "TimeScaleZero");
    }
    if (text_Alert) {
        Node& n = text_Alert->N();
        Vec3 p = n.Position();
        // The text starts one unit above its present height but lands at a fixed 0.5, so repeated
        // pauses do not make it drift.
        n.SetPosition({p.x, p.y + 1, p.z});
        Tween::MoveTo(&n, {p.x, 0.5f, p.z}, 0.55f).SetEase(Ease::OutBounce);
    }
}

void GamePlay::TimeScaleZero() { Time::timeScale = 0; }

void GamePlay::DisableAlert() {
    Time::timeScale = 1;
    // Resuming can come during the drop. The tween is stopped so that its completion does not set
    // the time scale to 0 after play has resumed.
    if (gui_PauseAlert && Tween::IsTweening(&gui_PauseAlert->N())) {
        Tween::Stop(&gui_PauseAlert->N());
        if (text_Alert) Tween::Stop(&text_Alert->N());
    }
    if (gui_DeadAlert && Tween::IsTweening(&gui_DeadAlert->N())) Tween::Stop(&gui_DeadAlert->N());
    SetNodeActive(gui_PauseAlert, false);
    if (backgroundMusic) backgroundMusic->Play();
    SetNodeActive(gui_DeadAlert, false);
    if (text_Alert) text_Alert->enabled = false;
    SetImage(gui_blackBg, false);
    SetImage(gui_healthAlert, false);
}

// ---- win

void GamePlay::zoomCamera() {
    // The second half of the win zoom: 1.5 s out and 0.85 s back make 2.35 s, so it is over before
    // ShowAlert's 3 second wait ends.
    if (camerScriptObj && camerScriptObj->fovCube)
        Tween::MoveTo(camerScriptObj->fovCube.Get(), {0, 0, fovValue}, 0.85f).SetEase(Ease::InBack);
}

Routine GamePlay::ShowAlert() {
    int killed = EnemyManager::enemiesKilled + EnemyManager::totalBotsKilled;
    // Built before the wait, so the summary holds the counts at the moment of winning. Seconds are
    // cut, not rounded: 12 kills, 40 bullets, 3 head shots and 75.9 s read 12, 40, 3 and 75, with
    // an empty line between them.
    Monitor::finalLabel = std::to_string(killed) + "\n\n" + std::to_string(bulletUsed) + "\n\n" +
                          std::to_string(headShot) + "\n\n" + std::to_string(static_cast<int>(timeTaken));
    co_await Wait(3);
    // The time has to be handed over before gameStatus reports the win on the next line.
    RecordLevelTime(levelNum, timeTaken, true);
    Monitor::gameStatus = 21;
    if (AppPromoCanvas* promo = AppPromoCanvas::instance.Get()) promo->ShowAd(promo->gameWonTransform.Get());
    if (hooks.onWin) hooks.onWin();
    SetNodeActive(gui_NextLevel, true);
    SetImage(gui_blackBg, true);
    ShowMessage("LEVEL FINISHED", 20, 15, 50, 1);
}

// ---- small services

void GamePlay::EndGame() {
    Log::Write("End");
    StartRoutine(PlayerDead());
}

void GamePlay::EndGameOnInstance() {
    // Lets callers without a pointer to the level end it; with no level present nothing happens.
    if (GamePlay* g = instance.Get()) g->EndGame();
}

void GamePlay::PlayBlastSound() {
    // With no clips there is nothing to index, so leave before the random pick.
    if (sound_Blast.empty()) return;
    PlayOnce(sound_Blast[Random::Range(0, static_cast<int>(sound_Blast.size()) - 1)]);
}

void GamePlay::PlayOnce(const std::shared_ptr<AudioClip>& clip) {
    if (audioSource && clip) audioSource->PlayOneShot(clip);
}

void GamePlay::RegisterStatics() {
    instance.Register(
        [](Json& j) {
            j["playerStatus"] = playerStatus;
            // Written as null while no player node is set, so that the name is not read from an
            // empty reference.
            j["player"] = player ? Json(player->Name()) : Json(nullptr);
            j["muzzleFlash"] = muzzleFlash;
            j["oneTimeFlag"] = oneTimeFlag;
            j["bombThrowFlag"] = bombThrowFlag;
            // The per-level values are added only while a level exists; the statics above are
            // written regardless.
            if (GamePlay* g = instance.Get()) {
                j["currentHealth"] = g->currentHealth;
                j["fullHealth"] = g->fullHealth;
                j["healthFraction"] = g->healthFraction;
                j["isDead"] = g->isDead;
                j["bulletUsed"] = g->bulletUsed;
                j["headShot"] = g->headShot;
                j["side"] = g->side;
                j["playerStandFlag"] = g->playerStandFlag;
                j["timeTaken"] = g->timeTaken;
            }
        },
        [] {
            playerStatus = 0;
            player.Reset();
            muzzleFlash = 0;
            oneTimeFlag = 0;
            bombThrowFlag = 1;
            // Drops the callbacks too, so a later win cannot call into objects that registered for
            // an earlier run.
            hooks = {};
        });
}

}  // namespace cl
