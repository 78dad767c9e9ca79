#include "arena/ArenaScene.h"

#include "arena/ArenaParts.h"
#include "arena/GamePlayRushGun.h"
#include "art/Animations.h"
#include "art/Models.h"
#include "enemies/Enemy.h"
#include "level/LevelTemplates.h"
#include "level/ShooterCamera.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Node.h"
#include "platform/Overlay.h"
#include "platform/Prefs.h"
#include "platform/Render.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "shell/MenuKit.h"
#include "shell/PlayerSelection.h"
#include "ui/VolabelInstantiater.h"

#include <string>

namespace cl {

namespace {

constexpr int kTypes = 12;
constexpr int kPopUps = 6;
constexpr float kBlock = 204.0f;

// The legacy clip player, with a clip under the name the arena plays.
AnimationPlayer* AddClips(Node* n, const char* pose, const char* name) {
    auto* a = n->AddComponent<AnimationPlayer>();
    a->avatar = art::CharacterAvatar();
    if (auto clip = art::Clip(pose)) a->AddClip(clip, name);
    return a;
}

Node* Block(const Color& c, Vec3 at, Vec3 size, Node* parent, const char* name) {
    Node* n = Node::Create(name, parent);
    n->SetLocalPosition(at);
    n->SetLocalScale(size);
    auto* r = n->AddComponent<MeshRenderer>();
    r->mesh = Meshes::Get("kit_box");
    r->material.color = c;
    return n;
}

// One scenery block: the path, walls on both sides and a door across it.
Node* SceneryBlock(const char* name, float z, Ref<Node>& door, Ref<Node>& stopper, const char* stopperName) {
    Node* set = Node::Create(name);
    set->SetPosition({0, 0, z});
    art::BuildGround({40, kBlock}, set);
    for (int side : {-1, 1})
        for (int k = 0; k < 6; ++k) {
            Node* w = art::BuildWall({2, 6.0f + (k % 3) * 2.5f, kBlock / 6 - 2}, k % 2 ? art::WallKind::Brick : art::WallKind::Concrete, set);
            w->SetLocalPosition({side * 18.0f, 0, -kBlock / 2 + kBlock / 12 + k * kBlock / 6});
        }
    Node* d = Node::Create("door", set);
    d->SetLocalPosition({0, 0, 40});
    d->SetTag("0");
    Block(Color::Hex(0x3a4a5a), {-5, 4, 0}, {10, 8, 0.6f}, d, "leftLeaf");
    Block(Color::Hex(0x3a4a5a), {5, 4, 0}, {10, 8, 0.6f}, d, "rightLeaf");
    Block(Color::Hex(0x22262b), {0, 8.5f, 0}, {22, 1, 1}, d, "lintel");
    // The barrier keeps enemies on the far side while the door is shut.
    Node* s = Block(Color(0.9f, 0.2f, 0.1f, 0.6f), {0, 0.1f, 1.5f}, {20, 0.2f, 0.3f}, set, stopperName);
    s->SetLocalPosition({0, 0.1f, 41.5f});
    door = d;
    stopper = s;
    return set;
}

Template EnemyTemplate(int type) {
    return Template("arenaEnemy" + std::to_string(type), [type] {
        Node* n = nullptr;
        Node* body = nullptr;
        if (type <= 3) {
            static constexpr art::SoldierKind kKinds[] = {art::SoldierKind::Rifleman, art::SoldierKind::Grenadier,
                                                          art::SoldierKind::Sniper};
            n = art::BuildSoldier(kKinds[type - 1]);
            AddClips(n, "Run", "Take 001");
            body = n->FindDeep("torso");
        } else if (type <= 5) {
            n = art::BuildDrone(type - 4);
            body = n->FindDeep("body");
        } else if (type == 6) {
            n = art::BuildGroundBot(0);
            body = n->FindDeep("body");
        } else {
            // Types 7 to 12: heavier walkers, each its own size and skin.
            n = art::BuildSoldier(type % 2 ? art::SoldierKind::Grenadier : art::SoldierKind::Rifleman);
            AddClips(n, "Walk", "Take 001");
            const float k = 1.15f + 0.07f * static_cast<float>(type - 7);
            if (Node* b = n->Find("body")) b->SetLocalScale(Vec3(k));
            if (Node* t = n->FindDeep("torso"))
                if (auto* r = t->GetComponent<MeshRenderer>())
                    r->material.color = Color::Hex(0x5a6f3a + 0x0b0407 * (type - 7));
            body = n->FindDeep("torso");
        }
        n->SetName("arenaEnemy" + std::to_string(type));
        n->SetTag("enemy");
        auto* e = n->AddComponent<Enemy>();
        e->SetEnabled(false);  // a record only: the arena moves it
        e->enmType = type;
        e->body = body;
        n->AddComponent<ArenaEnemy>();
        return n;
    });
}

Template BulletTemplate() {
    return Template("arenaBullet", [] {
        Node* n = Node::Create("arenaBullet");
        n->SetLocalScale(Vec3(0.12f));
        auto* r = n->AddComponent<MeshRenderer>();
        r->mesh = Meshes::Get("kit_sphere");
        r->material.color = Color::Hex(0xffd27a);
        r->material.shading = Shading::Unlit;
        auto* body = n->AddComponent<RigidBody>();
        body->mass = 1;  // the shot's push of 10000 sends it at 200 units a second
        body->useGravity = false;
        n->AddComponent<ArenaBullet>();
        return n;
    });
}

OverlayImage* Picture(Node* root, const char* name, Vec3 at, Rect inset, const char* texture,
                      Color c = {0.5f, 0.5f, 0.5f, 0.5f}) {
    Node* n = Node::Create(name, root);
    n->SetPosition(at);
    auto* img = n->AddComponent<OverlayImage>();
    img->texture = Textures::Get(texture);
    img->pixelInset = inset;
    img->color = c;
    return img;
}

OverlayText* Words(Node* root, const char* name, Vec3 at, const std::string& text, int size) {
    Node* n = Node::Create(name, root);
    n->SetPosition(at);
    auto* t = n->AddComponent<OverlayText>();
    t->text = text;
    t->fontSize = size;
    t->anchor = TextAnchor::MiddleCenter;
    t->alignment = TextAlignment::Center;
    t->fontStyle = FontStyle::Bold;
    return t;
}

// Panel buttons follow their panel: shown while it is.
class PanelButtons : public Behaviour {
public:
    Ref<OverlayImage> panel;
    std::vector<Ref<OverlayImage>> buttons;
    void Update() override {
        const bool on = panel && !panel->GetNode()->Hidden();
        for (auto& b : buttons)
            if (b) b->enabled = on;
    }
};

void BuildOverlay(Node* root, GamePlayRushGun& g, ArenaControls& c) {
    const float W = static_cast<float>(Screen::width), H = static_cast<float>(Screen::height);
    const Rect full{0, 0, W, H};
    const Rect panel{W * 0.25f, H * 0.2f, W * 0.5f, H * 0.6f};
    g.guitexture_redAlert = Picture(root, "guitexture_redAlert", {0, 0, 2}, full, "dead_tint");
    g.guiTexture_blackBg = Picture(root, "guiTexture_blackBg", {0, 0, 3}, full, "dim", {0.5f, 0.5f, 0.5f, 0.3f});
    g.guiTexture_PauseAlert = Picture(root, "guiTexture_PauseAlert", {0, 0, 6}, panel, "panel");
    g.guiTexture_DeadAlert = Picture(root, "guiTexture_DeadAlert", {0, 0, 6}, panel, "panel_alert");

    const float bs = H * 0.14f;
    OverlayImage* pause = Picture(root, "btnPaused", {1, 1, 5}, {-bs * 1.2f, -bs * 1.2f, bs, bs}, "btn_pause");
    pause->GetNode()->AddComponent<ArenaButton>()->value = GamePlayRushGun::btnPaused;
    OverlayImage* resume = Picture(root, "btnResume", {0.5f, 0.25f, 8}, {-bs * 0.5f, 0, bs, bs}, "btn_resume");
    resume->GetNode()->AddComponent<ArenaButton>()->value = GamePlayRushGun::btnResume;
    OverlayImage* cont = Picture(root, "btnContinue", {0.5f, 0.25f, 8}, {-bs * 1.3f, 0, bs, bs}, "btn_yes");
    cont->GetNode()->AddComponent<ArenaButton>()->value = GamePlayRushGun::btnContinue;
    // Leaving the arena: the main menu's command, from the death panel.
    OverlayImage* home = Picture(root, "btnHome", {0.5f, 0.25f, 8}, {bs * 0.3f, 0, bs, bs}, "btn_home");
    home->GetNode()->AddComponent<ArenaButton>()->value = GamePlayRushGun::btnNo;
    home->GetNode()->AddComponent<ArenaHomeButton>();
    auto* pb = root->AddComponent<PanelButtons>();
    pb->panel = g.guiTexture_PauseAlert;
    pb->buttons = {resume};
    auto* db = Node::Create("deadButtons", root)->AddComponent<PanelButtons>();
    db->panel = g.guiTexture_DeadAlert;
    db->buttons = {cont, home};

    OverlayImage* fire = Picture(root, "fireButton", {1, 0, 5}, {-bs * 1.6f, H * 0.06f, bs * 1.3f, bs * 1.3f}, "btn_fire");
    c.fireButton = fire;
    Picture(root, "crosshair", {0.5f, 0.5f, 1}, {-24, -24, 48, 48}, "crosshair");

    Node* score = Node::Create("scoreLabel", root);
    score->SetPosition({0.5f, 0.5f, 7});
    auto* st = score->AddComponent<OverlayText>();
    st->anchor = TextAnchor::UpperLeft;
    st->fontStyle = FontStyle::Bold;
    g.scoreLabel = st;

    // The help overlay: how to play; a tap starts the run.
    OverlayImage* help = Picture(root, "HelpScreen", {0, 0, 20}, full, "dim", {0.5f, 0.5f, 0.5f, 0.45f});
    const int big = static_cast<int>(H * 0.07f), small = static_cast<int>(H * 0.035f);
    Words(help->GetNode(), "helpTitle", {0.5f, 0.72f, 21}, "ARENA", big);
    Words(help->GetNode(), "helpLine1", {0.5f, 0.58f, 21}, "Hold the path against endless waves.", small);
    Words(help->GetNode(), "helpLine2", {0.5f, 0.51f, 21}, "Hold FIRE or Space to shoot; drag to aim.", small);
    Words(help->GetNode(), "helpLine3", {0.5f, 0.44f, 21}, "Life keys bring you back; each continue costs double.", small);
    Words(help->GetNode(), "helpLine4", {0.5f, 0.3f, 21}, "Tap to start", small);
    c.helpScreen = help->GetNode();
}

void BuildArenaScene() {
    MenuKit::BuildPersistent();
    if (!VolabelInstantiater::instance) {
        auto* f = Node::Create("VolabelInstantiater")->AddComponent<VolabelInstantiater>();
        f->volabelPerfab = Template("volabel", [] {
            Node* n = Node::Create("volabel");
            n->SetPosition({0.5f, 0.5f, 9});
            n->AddComponent<OverlayText>();
            return n;
        });
    }

    Node* sun = Node::Create("sun");
    sun->SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>()->type = Light::Type::Directional;

    // The player walks on the spot; the world comes to it.
    const int character = std::clamp(PlayerSelection::playerNumber, 1, 4);
    Node* player = art::BuildPlayer(character);
    player->SetName("player");
    player->SetPosition({-3, 0, -3.2f});
    AddClips(player, "Walk", "WALKING");
    Node* aim = Node::Create("playerAnglePoint", player);
    aim->SetLocalPosition({0.3f, 1.4f, 0});
    Node* muzzle = Node::Create("spawnPoint", aim);
    muzzle->SetLocalPosition({0, 0, 0.8f});

    Node* camNode = Node::Create("ArenaCamera");
    camNode->SetTag("MainCamera");
    camNode->SetPosition({0, 8, -10});
    auto* cam = camNode->AddComponent<Camera>();
    cam->farClip = 600;
    cam->backgroundColor = Color(0.79f, 0.86f, 0.92f, 1);
    auto* look = camNode->AddComponent<SmoothLookAt>();
    auto* g = camNode->AddComponent<GamePlayRushGun>();
    auto* controls = camNode->AddComponent<ArenaControls>();

    g->player = player;
    g->playerAnglePoint = aim;
    g->spawnPoint = muzzle;
    g->bulletPrefab = BulletTemplate();
    g->ragdollPlayer = PlayerRagdollTemplate(character);
    g->smoothLookAtScript = look;
    for (int t = 1; t <= kTypes; ++t) g->enemyPrefabs.push_back(EnemyTemplate(t));
    g->enemyArray.resize(kTypes * 2);
    for (int t = 0; t < 6; ++t)
        for (int v = 0; v < 4; ++v)
            g->botTexturesArray.push_back(Textures::Get(t >= 3 ? art::DroneSkinName(v % art::kBotSkins)
                                                                : art::BotSkinName((v + t) % art::kBotSkins)));
    Ref<Node> door0, door1, stop0, stop1;
    g->backgroundSet1 = SceneryBlock("backgroundSet1", 60, door0, stop0, "enmStopper1");
    g->backgroundSet2 = SceneryBlock("backgroundSet2", 60 + kBlock, door1, stop1, "enmStopper2");
    g->doorArray = {door0, door1};
    g->enmStopper1 = stop0;
    g->enmStopper2 = stop1;
    g->popUpLabels.resize(kPopUps);

    Node* overlay = Node::Create("ArenaOverlay");
    BuildOverlay(overlay, *g, *controls);

    auto clip = [](const char* n) { return Clips::Get(n); };
    g->enmBlastSound1 = clip("blast_small");
    g->enmBlastSound2 = clip("blast_big");
    g->fireSound = clip("rifle_shot");
    g->bgMusic = clip("music_level");
    g->doorOpenSound = clip("impact_metal2");
    g->plrDeadMusic = clip("player_dead");
    g->sfx_btn = clip("button_click");
    g->sound_NewEnemyAlert = clip("warning_beep");
    g->sound_spawnEnemy = clip("bot_beep");
    g->sound_Alert = clip("alert_beep");
}

}  // namespace

void RegisterArenaScene() { Scenes::Register("ArenaScene", BuildArenaScene); }

}  // namespace cl
