#include "arena/GamePlayRushGun.h"

#include "arena/ArenaLayout.h"

#include "enemies/Enemy.h"
#include "hub/Monitor.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/Time.h"
#include "platform/anim/Animation.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "shell/MusicPlayingScript.h"
#include "ui/VolabelInstantiater.h"

#include <algorithm>

namespace cl {

namespace {
// Labels are made at the screen's middle, above the panels: their offsets
// on the grid count from there (made at the origin, the bottom left corner,
// the keys and the message would stand off the screen).
const Vec3 kLabelHome{0.5f, 0.5f, 9};
}  // namespace

int GamePlayRushGun::gameStatus = GamePlayRushGun::noStatus;
Instance<GamePlayRushGun> GamePlayRushGun::instance{"GamePlayRushGun"};

void GamePlayRushGun::Awake() {
    instance = this;
    MusicPlayingScript::targetMusicFlag = "game";
    // The first run ever starts with no keys; the flag keeps later runs'
    // count from being reset.
    if (Prefs::GetInt("comeOnceFlag11", 0) == 0) {
        Prefs::SetInt("available_Keys", 0);
        Prefs::SetInt("comeOnceFlag11", 1);
    }
    Time::timeScale = 1;
}

// The grid is the overlay's area: the screen less an advert banner's strip,
// which the overlay lays out above (placed on the whole screen's height, the
// score would stand above the top edge while a banner shows).
Vec2 GamePlayRushGun::Grid(float a, float b) const {
    const Rect area = OverlayArea();
    const int w = static_cast<int>(area.width), h = static_cast<int>(area.height);
    return {static_cast<float>(static_cast<int>(w * a) / 480), static_cast<float>(static_cast<int>(h * b) / 320)};
}

int GamePlayRushGun::AreaHeight() { return static_cast<int>(OverlayArea().height); }

VOLabel GamePlayRushGun::NewLabel(const char* name, Vec2 grid, const std::string& text, float size) {
    Node* n = nullptr;
    if (VolabelInstantiater* f = VolabelInstantiater::instance.Get(); f && f->volabelPerfab)
        n = f->volabelPerfab.Instantiate(kLabelHome);
    if (!n) {  // no label factory in the scene: a bare overlay text does the same job
        n = Node::Create(name);
        n->SetPosition(kLabelHome);
        n->AddComponent<OverlayText>();
    }
    n->SetName(name);
    VOLabel l;
    const Vec2 p = Grid(grid.x, grid.y);
    l.VOLabelInitilize(n, p.x, p.y, 0, text, size);
    return l;
}

void GamePlayRushGun::PlaceAndHide(OverlayImage* img) const {
    if (img) img->GetNode()->SetHidden(true);
}

void GamePlayRushGun::Start() {
    // The hub's loading picture came up with the command that opened the
    // arena; it goes once the arena runs, as it does for a level.
    Monitor::alertStatus = Monitor::alertNone;
    gameStatus = firstTimePaused;
    if (player) playerOriginalPos = player->Position();
    cameraOriginalPos = GetNode()->Position();
    score = 0;
    availableKeys = Prefs::GetInt("available_Keys", 0);
    requiredKeys = 1;
    allowEnmToSpawn = false;
    countSpawnEnemies = 0;
    enmSpawnTime = spawnTime = currentTime = 0;
    enmSpeed = bgSpeed = 0.08f;
    shootDelay = 0;
    savedSelectedType = 0;
    countHighLightedEnm = 1;
    targetEnemy = nullptr;

    enemiesParent = Node::Create("EnemiesParent");
    labelsParent = Node::Create("Lables");

    PlaceAndHide(guiTexture_PauseAlert.Get());
    PlaceAndHide(guiTexture_DeadAlert.Get());
    PlaceAndHide(guiTexture_blackBg.Get());
    PlaceAndHide(guitexture_redAlert.Get());

    auto* music = GetNode()->AddComponent<AudioSource>();
    music->loop = true;
    music->playOnAwake = true;
    music->clip = bgMusic;
    music->volume = 1;
    music->pitch = 1;
    music->Play();
    backgroungMusic = music;

    // The pool: two slots per type, parked far away until a wave needs them.
    for (size_t i = 0; i < enemyArray.size(); ++i) {
        const size_t t = i / 2;
        if (t >= enemyPrefabs.size() || !enemyPrefabs[t]) continue;
        Node* e = enemyPrefabs[t].Instantiate(Vec3(-500));
        if (Enemy* en = e->GetComponent<Enemy>()) {
            en->enemyStatus = Enemy::deActived;
            en->enmType = static_cast<int>(t) + 1;
        }
        e->SetActive(false);
        e->SetParent(enemiesParent.Get());
        enemyArray[i] = e;
    }

    const float m = static_cast<float>((AreaHeight() * 20) / 320);
    for (size_t i = 0; i < popUpLabels.size(); ++i) {
        VOLabel l = NewLabel("popUpLabel", {0, 0}, "DummyStr", m);
        l.setAnchor(TextAnchor::MiddleCenter);
        l.setAlignment(TextAlignment::Center);
        l.setColor(1, 1, 1, 1);
        l.iTag = 0;
        l.setActive(false);
        l.self->SetParent(labelsParent.Get());
        popUpLabels[i] = l;
    }

    PlaceScore();
    if (OverlayText* s = scoreLabel.Get()) s->color = Color::White();
    ScoreText();

    label_Keys = NewLabel("label_Keys", {160, 140}, "Keys : " + std::to_string(availableKeys), m * 1.2f);
    label_Keys.setAnchor(TextAnchor::UpperLeft);
    label_Keys.setAlignment(TextAlignment::Left);
    label_RequiredKeys =
        NewLabel("label_RequiredKeys", {115, -100}, "Keys : " + std::to_string(requiredKeys), m * 0.8f);
    label_RequiredKeys.setAnchor(TextAnchor::UpperLeft);
    label_RequiredKeys.setAlignment(TextAlignment::Left);
    label_Alert = NewLabel("label_Alert", {-180, 90}, "dummy", m * 0.9f);
    label_Alert.setAnchor(TextAnchor::UpperLeft);
    label_Alert.setAlignment(TextAlignment::Center);
    label_Alert.setColor(0, 0, 0, 1);
    label_Alert.iTag = 0;
    for (VOLabel* l : {&label_Keys, &label_RequiredKeys, &label_Alert}) l->setActive(false);
}

void GamePlayRushGun::Update() {
    switch (gameStatus) {
        case allowRun:
            gameStatus = noStatus;
            StartRoutine(HelpScreenDestory());
            break;
        case paused: PauseForIntroduction(); break;
        case running:
            WorldStep();
            UpdatePopUps();
            break;
        default: break;
    }
}

void GamePlayRushGun::PlayOnce(const std::shared_ptr<AudioClip>& clip) {
    if (!clip) return;
    if (AudioSource* s = backgroungMusic.Get()) s->PlayOneShot(clip);
}

void GamePlayRushGun::CrossFadePlayer(const char* clip) {
    if (!player) return;
    if (auto* a = player->GetComponent<AnimationPlayer>()) a->CrossFade(clip);
}

void GamePlayRushGun::ScoreText() {
    if (OverlayText* s = scoreLabel.Get()) {
        SayInArena(s, "Score : ");
        s->text += std::to_string(score);
    }
}

void GamePlayRushGun::PlaceScore() {
    if (OverlayText* s = scoreLabel.Get()) {
        s->fontSize = (AreaHeight() * 25) / 320;
        s->pixelOffset = Grid(-220, 155);
    }
}

Enemy* GamePlayRushGun::EnemyAt(size_t slot) const {
    if (slot >= enemyArray.size() || !enemyArray[slot]) return nullptr;
    return enemyArray[slot]->GetComponent<Enemy>();
}

Routine GamePlayRushGun::HelpScreenDestory() {
    CrossFadePlayer("WALKING");
    gameStatus = running;
    co_await Wait(7.0f);
    allowEnmToSpawn = true;
    co_await Wait(0.2f);
    enmSpawnTime = 6;
}

void GamePlayRushGun::ShootBullet() {
    if (shootDelay <= 0) {
        PlayOnce(fireSound);
        if (bulletPrefab && spawnPoint) {
            Node* b = bulletPrefab.Instantiate(spawnPoint->Position(), spawnPoint->Rotation());
            if (auto* body = b->GetComponent<RigidBody>()) body->AddForce(b->Forward() * 10000.0f);
        }
        shootDelay = 6;
    }
    shootDelay -= Time::deltaTime * 60.0f;
}

void GamePlayRushGun::PopUpLabelFrom(Node* enemy) {
    score += 50;
    PlayOnce(Random::Range(0, 1) == 0 ? enmBlastSound1 : enmBlastSound2);
    ScoreText();
    for (VOLabel& l : popUpLabels) {
        if (l.iTag != 0) continue;
        l.iTag = 1;
        l.setActive(true);
        l.setString("+50");
        if (Node* n = l.self.Get(); n && enemy) {
            Vec3 p = enemy->Position();
            // Screen-relative as the overlay counts it: over the area above
            // an advert banner, so the pop-up stands where the enemy was.
            const Rect area = OverlayArea();
            if (Camera* cam = Camera::Main(); cam && area.width > 0 && area.height > 0) {
                const Vec3 s = cam->WorldToScreenPoint(p);
                p = {(s.x - area.x) / area.width, (s.y - area.y) / area.height, s.z};
            }
            n->SetPosition(p + Vec3(0, 0.1f, 0.05f));
        }
        return;
    }
    // Every label is busy: the points count, no pop-up shows.
}

void GamePlayRushGun::UpdatePopUps() {
    const float dt = Time::deltaTime;
    for (VOLabel& l : popUpLabels) {
        if (l.iTag != 1) continue;
        const Vec2 target{l.position.x, l.position.y + dt * 10 * 60};
        const Vec2 p = l.position + (target - l.position) * std::clamp(dt * 5, 0.0f, 1.0f);
        l.setPosition(p.x, p.y);
        l.setOpacity(static_cast<float>(l.opacity) - dt * 2 * 60);
        if (l.opacity <= 0) {
            l.setPosition(0, 0);
            l.setOpacity(255);
            l.iTag = 0;
            l.setActive(false);
        }
    }
}

void GamePlayRushGun::SetPopUpLableDeactive() {
    for (VOLabel& l : popUpLabels) {
        if (l.iTag != 1) continue;
        l.iTag = 0;
        l.setActive(false);
    }
}

void GamePlayRushGun::ButtonPressed(int value) {
    PlayOnce(sfx_btn);
    switch (value) {
        case btnPaused:
            PauseAlert();
            SetPopUpLableDeactive();
            break;
        case btnResume:
            StartRoutine(DisableAlert());
            gameStatus = running;
            break;
        case btnContinue:
            // Unpaid, the death panel stays with its way home and says why
            // nothing else happens: closed, it would leave the player on a
            // dead run with no button left.
            if (availableKeys < requiredKeys) {
                SayNotEnoughKeys();
                break;
            }
            StartRoutine(DisableAlert());
            ContinueTheGame();
            break;
        default: break;
    }
}

void GamePlayRushGun::RegisterStatics() {
    instance.Register(
        [](Json& j) {
            j["gameStatus"] = gameStatus;
            if (GamePlayRushGun* g = instance.Get()) {
                j["score"] = g->score;
                j["availableKeys"] = g->availableKeys;
                j["requiredKeys"] = g->requiredKeys;
                j["countSpawnEnemies"] = g->countSpawnEnemies;
                j["enmSpawnTime"] = g->enmSpawnTime;
            }
        },
        [] { gameStatus = noStatus; });
}

}  // namespace cl
