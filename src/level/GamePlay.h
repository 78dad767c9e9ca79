// The level controller. It lives on the player's node in every level scene:
// it runs the player status machine (cover, stand up and fire, cover change,
// pause, win), resolves the player's shots and keeps the player's health.
// Enemies, the spawner, the HUD bars and the touch controls read its statics.
//
// The shot (aim, bullets, hit resolution) is in GamePlayShooting.cpp, health,
// damage and death in GamePlayHealth.cpp; the rest is in GamePlay.cpp.
#pragma once

#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/Instance.h"
#include "platform/Overlay.h"
#include "platform/Render.h"
#include "platform/Template.h"
#include "platform/physics/Physics.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cl {

class Animator;
class Avatar;
class AudioSource;
class NavAgent;
class ShooterGameCamera;
class SmoothLookAt;

class GamePlay : public Behaviour {
public:
    // Stored as plain integers; other code compares against the numbers.
    enum PlayerStatus {
        actived = 0,           // in cover at a cover position
        deActived = 1,         // dead
        paused = 2,
        plrRunning = 3,        // running to the other cover position
        collideWithRight = 4,  // reached the right cover; camera and model settle
        collideWithLeft = 5,   // reached the left cover; camera and model settle
        noStatus = 6,          // held: instruction screen or first-grenade lesson
        finishedEnm = 7,       // the spawner found the quota killed
        win = 8,
    };
    enum class MuzzleFlash : int { right = 0, left = 1 };
    enum class ButtonEnm : int { left = 0, right = 1, nextLevel = 2, btnPaused = 3, btnResume = 4, btnRestart = 5, none = 6 };

    // ---- shared statics
    static int playerStatus;         // PlayerStatus
    static Instance<GamePlay> instance;
    static Ref<Node> player;         // the selected character's model node
    static int muzzleFlash;          // MuzzleFlash: which flash a stand-up shows
    static int oneTimeFlag;          // stage of the first-grenade lesson (0 … 3)
    static int bombThrowFlag;        // 1: an enemy may throw a grenade now

    // ---- scene references (set by the level scene's builder)
    Ref<OverlayImage> gui_Topdoor, gui_buttomdoor;
    Ref<OverlayImage> leftBtn, rightBtn;
    Ref<OverlayImage> gui_PauseAlert, gui_blackBg, gui_NextLevel, gui_Health;
    Ref<OverlayImage> gui_bloodEffect, gui_healthAlert, gui_DeadAlert;
    Ref<OverlayImage> gui_Alert, gui_indicator, gui_bomb;
    Ref<OverlayText> text_Alert;
    std::vector<Ref<Node>> playersArray;
    std::vector<std::shared_ptr<Avatar>> avatarsArray;
    std::vector<Ref<Node>> gunsArray, muzzleFlashArray, spawnPointsArray;
    std::vector<Template> ragdoll;  // per character: the death ragdoll
    Ref<Node> leftTarget, rightTarget, playerMoveTarget, playerTarget, botTarget, winEffect;
    Ref<ShooterGameCamera> camerScriptObj;
    Ref<SmoothLookAt> SmoothLookAtScript;
    std::shared_ptr<AudioClip> bgMusic, sound_button;
    std::vector<std::shared_ptr<AudioClip>> sound_Blast;

    // Grenades and the first-grenade lesson.
    Template bombPrefab;     // a thrown grenade, carrying BombThrow
    Ref<Node> bomberEnemy;   // the lesson grenadier
    Ref<Node> bombPrefab1;   // the lesson's grenade, hanging at its throw point

    // Shooting.
    Template bulletPrefab, labelPrefab, bulletHitEffect, sparkEffect, holeEffect;
    Material wallHoleMaterial, metalHoleMaterial;
    std::shared_ptr<AudioClip> sound_Shoot, sound_headShot, sound_wall, sound_metal1, sound_metal2;
    RaycastHit hit;
    Vec3 destination{0};

    // Health and death.
    std::vector<std::shared_ptr<Texture>> bloodEffectTextureArray;
    std::shared_ptr<Texture> texture_healthAlert, texture_dead;
    Ref<Node> ragdollRef;
    Template effect;  // a ground bot's blast when it reaches the player
    std::shared_ptr<AudioClip> sound_playerDead;

    // ---- working state
    int selectedPlayer = 1;
    Ref<Node> playerGun, playerRenderer;
    Ref<Node> leftMuzzleFlash, rightMuzzleFlash;
    Ref<Node> leftSpawnPoint, rightSpawnPoint;
    Ref<Animator> playerAnimator;
    Ref<NavAgent> agent;
    Ref<AudioSource> audioSource;      // every sound of the level plays once on it
    Ref<AudioSource> backgroundMusic;  // the level music
    int side = 0;                      // -1 at the left cover, +1 at the right
    int playerStandFlag = 1;           // 1 crouched and ready, 0 standing, 2 going back (0.5 s)
    bool settled = false;              // this arrival's settle has finished (status 4 or 5 until 0)
    bool fired = false;                // standing out of cover to fire
    int animationStatus = 0;           // 1 while standing out of cover
    int shootFlag = 0;                 // 1 once shooting has opened after a stand-up
    float timer = 0;                   // seconds since the last shot
    float shootDelay = 0.15f;
    float damagePerShoot = 1;
    int shootRange = 600;
    int damageECpAmount = 1;
    float fullHealth = 100, currentHealth = 100, healthFraction = 1;
    int isDead = 0;
    float fovValue = 30;
    float actualCameraFOV = 60;
    int levelNum = 0;
    float startTime = 0;
    float timeTaken = 0;
    int bulletUsed = 0, headShot = 0;
    Ref<Node> tempObject;  // "obj_Bullet": the point bullets turn to face

    // ---- lifecycle
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnDestroy() override;

    // ---- operations other code calls
    // A cover-change, pause, resume or restart press (ButtonEnm code).
    void ButtonPressed(int button);
    // Whether a cover press may act now: not while paused, nor once the
    // level is won or lost.
    bool TakesCoverPress() const;
    // The give-up command: ends the level as a loss.
    void EndGame();
    // EndGame on the level's controller, when a level is running.
    static void EndGameOnInstance();
    void PlayBlastSound();
    void ChangePlayer(int currentPlayer);
    // Called by a player bullet's probe when it touches a surface.
    void SendCollisionDetails(RaycastHit hited, Ray ray);
    // Enemy fire, grenades, blasts and lasers.
    void ReduceHealth(float damageAmount);
    void FadeOut();
    void DeactiveBloodImg();

    // ---- warnings, grenades and the first-grenade lesson (GamePlayWarnings.cpp)
    // Grenade warning, started by a grenadier when a throw begins: the
    // picture for 1 s, then the gate reopens 3 to 5 s later.
    void ShowBomb();
    // The first-grenade lesson, started by the lesson grenadier with itself
    // and the grenade it holds; does nothing unless oneTimeFlag is 2.
    void ShowBomb(Node* enemy, Node* bomb);
    // The explanation of a new bot for 7 s: 1 ground bots, 2 flying bots.
    void ShowBotInformation(int type);
    // A grenade copy at pos, flown to plrPos.
    void ThrowbombFrom(Vec3 pos, Vec3 plrPos);
    // Ends the lesson: the grenade flies to where the player is.
    void DeactiveIndicator();
    // The lesson grenadier died before the player reacted (a blast): the
    // lesson ends as if its grenade had landed. Nothing outside stages 1, 2.
    void LessonGrenadierDied();
    static const char* const kGroundBotInformation;
    static const char* const kFlyingBotInformation;
    // What a hit on a drum, a ground bot, a flying bot or a destructible enemy
    // cover does to it; the hazards set these when they join the level.
    struct HitHooks {
        std::function<void(Node& drum, const RaycastHit&)> drum;           // damage to the drum's blast
        std::function<void(Node& bot)> bot;                                // damage 1 to a ground bot
        std::function<bool(Node& bot, const RaycastHit&)> flyingBot;       // own effect, sound, damage 1
        std::function<bool(Node& node, const RaycastHit&, int)> enemyCover;  // true when it was one
        // A ground bot has reached the player (it blinks and beeps), and 2 s
        // later its blast went off.
        std::function<void(Node& bot)> botArrived;
        std::function<void(Node& bot)> botBlasted;
        std::function<void()> onWin;    // the result screen's start
        std::function<void()> onLost;
    };
    static HitHooks hooks;

    // ---- steps tweens and tests reach by name
    void OpenDoor();
    void PauseAlert();
    void DisableAlert();
    void TimeScaleZero();
    void zoomCamera();

    // Timed routines.
    Routine PlayerStatusActive(int startedFor);
    Routine OnCompleteAnimation();
    Routine ActiveMuzzleFlash();
    Routine ShowAlert();
    Routine HandleCollision(RaycastHit h, Ray r);
    Routine DestroyBullet(Ref<Node> blt);
    Routine PlayerDead();
    Routine BlinkHealthImage();
    Routine TriggerRoutine(Ref<Collider> other);
    Routine ShowBombGP();
    Routine ShowBombLesson(Ref<Node> enemy, Ref<Node> bomb);
    Routine ShowBotInformationGP(int type);

    static void RegisterStatics();

private:
    void StandAndCrouch();
    void AimAndFire();
    void Settle(bool rightCover);
    // The message line in the interface language; on `panel`, centred on it
    // and sized to the room above the panel's buttons.
    void ShowMessage(const std::string& text, int fontNum, int xNum, int yNum, float spacing,
                     const OverlayImage* panel = nullptr);
    void PlayOnce(const std::shared_ptr<AudioClip>& clip);
    Node* MakeHole(const RaycastHit& h, const Material& m);
};

}  // namespace cl
