// The arena controller: the second game mode, an endless run on a scrolling
// path. It sits on the arena camera's node and owns the enemy pool, the
// score, the life keys, the pause and death panels and the mode's status
// machine. The moving world (scenery, doors, the waves and the introduction
// of new enemy types) is in ArenaWaves.cpp; pause, death and continue in
// ArenaAlerts.cpp.
#pragma once

#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/Instance.h"
#include "platform/Math.h"
#include "platform/Overlay.h"
#include "platform/Template.h"
#include "ui/VOLabel.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace cl {

class AudioSource;
class Enemy;
class SmoothLookAt;
class Texture;

class GamePlayRushGun : public Behaviour {
public:
    // Stored and compared as plain integers.
    enum Status {
        noStatus = 0,         // nothing advances (paused, introducing an enemy, between states)
        running = 1,          // scenery, doors, enemies and pop-ups advance
        paused = 2,           // a new enemy type appeared: its introduction starts next frame
        allowRun = 3,         // the start routine begins next frame
        firstTimePaused = 4,  // just opened, waiting for the start routine
        plrDead = 5,
    };
    enum Button1 { btnNo = 0, btnPaused = 1, btnResume = 2, btnContinue = 3 };

    static int gameStatus;
    static Instance<GamePlayRushGun> instance;

    // ---- scene fields
    Ref<Node> player;  // carries an AnimationPlayer with "WALKING"
    Ref<Node> playerAnglePoint;
    Ref<Node> spawnPoint;
    Template bulletPrefab;
    Template ragdollPlayer;
    Ref<SmoothLookAt> smoothLookAtScript;
    std::vector<Template> enemyPrefabs;  // one per type, type 1 first
    std::vector<Ref<Node>> enemyArray;   // the pool; its length is the scene's
    std::vector<std::shared_ptr<Texture>> botTexturesArray;  // 4 per type for types 1 … 6
    Ref<Node> backgroundSet1, backgroundSet2;
    std::vector<Ref<Node>> doorArray;  // two doors, each with a left and a right leaf
    Ref<Node> enmStopper1, enmStopper2;
    std::vector<VOLabel> popUpLabels;  // its length is the scene's
    Ref<OverlayText> scoreLabel;
    Ref<OverlayImage> guiTexture_PauseAlert, guiTexture_DeadAlert, guiTexture_blackBg, guitexture_redAlert;
    std::shared_ptr<AudioClip> enmBlastSound1, enmBlastSound2, fireSound, bgMusic, doorOpenSound, plrDeadMusic, sfx_btn,
        sound_NewEnemyAlert, sound_spawnEnemy, sound_Alert;

    // ---- run-time fields
    int64_t score = 0;
    int availableKeys = 0;
    int requiredKeys = 1;
    bool allowEnmToSpawn = false;
    int countSpawnEnemies = 0;
    float enmSpawnTime = 0;
    float spawnTime = 0, currentTime = 0;
    float enmSpeed = 0.08f, bgSpeed = 0.08f;
    float shootDelay = 0;  // in frames
    int savedSelectedType = 0, countHighLightedEnm = 1;
    Ref<Node> targetEnemy;
    Vec3 playerOriginalPos{0}, cameraOriginalPos{0};
    Ref<Node> deadPlayer;
    VOLabel label_Keys, label_RequiredKeys, label_Alert;
    Ref<AudioSource> backgroungMusic;

    // ---- lifecycle
    void Awake() override;
    void Start() override;
    void Update() override;

    // ---- entry points the arena scene calls
    Routine HelpScreenDestory();
    void ShootBullet();
    void PopUpLabelFrom(Node* enemy);
    Routine PlayerDead();
    Routine ResumeEveryThing();
    void ButtonPressed(int value);

    // ---- the moving world (ArenaWaves.cpp)
    void WorldStep();
    Routine RespawnTheEnemies();
    Routine ShowTargetEnemy();
    Routine ReleaseDoorEnemies();

    // ---- panels, death and continue (ArenaAlerts.cpp)
    void PauseAlert();
    Routine DisableAlert();
    Routine DisplayAlerts();
    void ContinueTheGame();
    void SayNotEnoughKeys();  // the death panel's answer to a continue it cannot pay
    Routine ReSpawnThePlayer();
    void SetPopUpLableDeactive();

    Enemy* EnemyAt(size_t slot) const;
    // The score's size and place on the grid of the overlay's area.
    void PlaceScore();
    static void RegisterStatics();

private:
    void UpdatePopUps();
    void PauseForIntroduction();
    void PlayOnce(const std::shared_ptr<AudioClip>& clip);
    void CrossFadePlayer(const char* clip);
    void ScoreText();
    VOLabel NewLabel(const char* name, Vec2 grid, const std::string& text, float size);
    Vec2 Grid(float a, float b) const;
    static int AreaHeight();
    void PlaceAndHide(OverlayImage* img) const;
    Ref<Node> enemiesParent, labelsParent;
};

}  // namespace cl
