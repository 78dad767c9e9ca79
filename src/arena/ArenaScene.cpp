/*
 * Builds the whole arena in code when the scene named "ArenaScene" is opened: the player, the
 * camera, two scenery blocks, the overlay and the templates for enemies and bullets. The small
 * helpers at the top each make one kind of node, and BuildArenaScene joins them by filling the
 * fields of the GamePlayRushGun and ArenaControls it puts on the camera. Nothing moves here: the
 * controller instantiates the enemy templates into its pool in Start and scrolls the blocks while
 * a run is live. Start reads the templates, the array sizes and the panels, so all of them must be
 * set before it runs. Several numbers and the order of some children are relied on by the
 * controller's code.
 */
#include "arena/ArenaScene.h"

#include "arena/ArenaLayout.h"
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

// Enemy types are numbered 1 to 12, with one template each. The pool has two slots per type, 24 in
// all.
constexpr int kTypes = 12;
// At most six score pop-ups show at once. With all six busy a kill still scores, but shows no
// label.
constexpr int kPopUps = 6;
// Length of a block along z. It must equal kBlockLength in ArenaWaves.cpp, or a block that wraps
// leaves a gap or overlaps the other.
constexpr float kBlock = 204.0f;

// The legacy clip player, with a clip under the name the arena plays.
AnimationPlayer* AddClips(Node* n, const char* pose, const char* name) {
    // The pose chooses the movement, while the name is what Play and CrossFade ask for, so
    // different poses can answer to "Take 001". If the pose has no clip, the player component is
    // still added, but empty.
    auto* a = n->AddComponent<AnimationPlayer>();
    a->avatar = art::CharacterAvatar();
    if (auto clip = art::Clip(pose)) a->AddClip(clip, name);
    return a;
}

// The size becomes the node's own scale, so anything hung under a block would be stretched with
// it.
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
            // Six walls a side stand 34 apart (204 / 6) and are 32 long, which leaves gaps of 2.
            // Their centres run from -85 to 85, and the heights repeat as 6, 8.5 and 11.
            Node* w = art::BuildWall({2, 6.0f + (k % 3) * 2.5f, kBlock / 6 - 2}, k % 2 ? art::WallKind::Brick : art::WallKind::Concrete, set);
            w->SetLocalPosition({side * 18.0f, 0, -kBlock / 2 + kBlock / 12 + k * kBlock / 6});
        }
    // WorldStep takes the door's child 0 as the left leaf and child 1 as the right one, so the
    // leaves must be added before the lintel and the posts.
    Node* d = Node::Create("door", set);
    d->SetLocalPosition({0, 0, 40});
    // The tag holds the door's state for WorldStep: "0" is shut, "2" is open.
    d->SetTag("0");
    // A gate taller than the camera (8 up), which passes through it.
    Block(Color::Hex(0x3a4a5a), {-5, 5.5f, 0}, {10, 11, 0.6f}, d, "leftLeaf");
    // The leaves are 10 wide and centred at -5 and 5, so shut they meet at x = 0 and fill the path
    // from -10 to 10.
    Block(Color::Hex(0x3a4a5a), {5, 5.5f, 0}, {10, 11, 0.6f}, d, "rightLeaf");
    Block(Color::Hex(0x22262b), {0, 12.5f, 0}, {24.4f, 1.2f, 1.2f}, d, "lintel");
    for (float x : {-11.6f, 11.6f}) Block(Color::Hex(0x22262b), {x, 6, 0}, {1.2f, 12, 1.2f}, d, "post");
    // The barrier keeps enemies on the far side while the door is shut.
    Node* s = Block(Color(0.9f, 0.2f, 0.1f, 0.6f), {0, 0.1f, 1.5f}, {20, 0.2f, 0.3f}, set, stopperName);
    // The barrier hangs on the set and not on the door, so its place has to include the door's own
    // 40: 40 + 1.5 = 41.5. This replaces the position passed to Block.
    s->SetLocalPosition({0, 0.1f, 41.5f});
    door = d;
    stopper = s;
    return set;
}

// The type is captured by value because the builder runs later, when the template is instantiated.
// The body found here is the part whose texture RespawnTheEnemies changes for types 1 to 6.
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
            // Types 4 and 5 become drone kinds 0 and 1.
            n = art::BuildDrone(type - 4);
            body = n->FindDeep("body");
        } else if (type == 6) {
            n = art::BuildGroundBot(0);
            body = n->FindDeep("body");
        } else {
            // Types 7 to 12: heavier walkers, each its own size and skin.
            n = art::BuildSoldier(type % 2 ? art::SoldierKind::Grenadier : art::SoldierKind::Rifleman);
            AddClips(n, "Walk", "Take 001");
            // The scale runs from 1.15 for type 7 to 1.5 for type 12. It goes on the "body" child
            // because the spawn routine sets the root's scale to 0 and grows it to 1, which would
            // wipe out a size kept there.
            const float k = 1.15f + 0.07f * static_cast<float>(type - 7);
            if (Node* b = n->Find("body")) b->SetLocalScale(Vec3(k));
            // Each type adds the same step to the colour, from 0x5a6f3a for type 7 to 0x91835d for
            // type 12. No channel overflows into the next within that range; more types would need
            // this checked again.
            if (Node* t = n->FindDeep("torso"))
                if (auto* r = t->GetComponent<MeshRenderer>())
                    r->material.color = Color::Hex(0x5a6f3a + 0x0b0407 * (type - 7));
            body = n->FindDeep("torso");
        }
        n->SetName("arenaEnemy" + std::to_string(type));
        n->SetTag("enemy");
        auto* e = n->AddComponent<Enemy>();
        e->SetEnabled(false);  // a record only: the arena moves it
        // Start writes the type again from the slot number (slot / 2 + 1), which agrees only while
        // the templates are listed in type order.
        e->enmType = type;
        e->body = body;
        n->AddComponent<ArenaEnemy>();
        return n;
    });
}

// Bullets are not pooled: ShootBullet instantiates one per shot at the muzzle, with the muzzle's
// rotation, and pushes it along its forward axis.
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
        // Without gravity the bullet flies straight along the line the muzzle points.
        body->useGravity = false;
        n->AddComponent<ArenaBullet>();
        return n;
    });
}

// The z orders the overlay, higher on top. A child's z adds to its panel's: a button at 2 on a
// panel at 6 stands at 8, still under the controller's labels at 9.
OverlayImage* Picture(Node* parent, const char* name, float z, const char* texture,
                      Color c = {0.5f, 0.5f, 0.5f, 0.5f}) {
    Node* n = Node::Create(name, parent);
    n->SetLocalPosition({0, 0, z});
    auto* img = n->AddComponent<OverlayImage>();
    img->texture = Textures::Get(texture);
    img->color = c;
    return img;
}

// The caller still has to pass the result to Place, which is where position and font size are
// given.
OverlayText* Words(ArenaLayout* lay, Node* parent, const char* name, float z, const std::string& english,
                   TextAnchor anchor = TextAnchor::MiddleCenter) {
    Node* n = Node::Create(name, parent);
    n->SetLocalPosition({0, 0, z});
    auto* t = n->AddComponent<OverlayText>();
    lay->Say(t, english);
    t->anchor = anchor;
    t->alignment = TextAlignment::Center;
    t->fontStyle = FontStyle::Bold;
    return t;
}

// Everything on the screen, on the grid of 480 x 320 that the controller
// places its labels on (see ArenaLayout). Panels drop in from above with
// their captions and buttons, which are their children.
void BuildOverlay(Node* root, GamePlayRushGun& g, ArenaControls& c) {
    auto* lay = root->AddComponent<ArenaLayout>();
    // Anchors are fractions of the screen, and the offsets given to Place count from them in grid
    // units.
    const Vec2 corner{0, 0}, middle{0.5f, 0.5f};
    const Rect full{0, 0, 480, 320};

    g.guitexture_redAlert = lay->Place(Picture(root, "guitexture_redAlert", 2, "dead_tint"), corner, full);
    g.guiTexture_blackBg =
        lay->Place(Picture(root, "guiTexture_blackBg", 3, "dim", {0.5f, 0.5f, 0.5f, 0.3f}), corner, full);
    // A round button on its panel that sends its value to the controller.
    auto button = [&](Node* panel, const char* name, const char* texture, int value, Rect grid) {
        OverlayImage* b = Picture(panel, name, 2, texture);
        b->GetNode()->AddComponent<ArenaButton>()->value = value;
        return lay->Place(b, middle, grid, true);
    };

    // Pause: the title on the right of a pause sign, the resume button below.
    g.guiTexture_PauseAlert = lay->Place(Picture(root, "guiTexture_PauseAlert", 6, "panel"), middle, {-150, -100, 300, 200});
    Node* pp = g.guiTexture_PauseAlert->GetNode();
    lay->Place(Words(lay, pp, "pauseTitle", 1, "PAUSED"), middle, {0, 84}, 18);
    lay->Place(Picture(pp, "pauseSign", 1, "btn_pause"), middle, {-55, 30, 64, 64}, true);
    button(pp, "btnResume", "btn_resume", GamePlayRushGun::btnResume, {0, -52, 46, 46});
    lay->Place(Words(lay, pp, "resumeCaption", 2, "RESUME"), middle, {0, -86}, 11);

    // Death: the keys held (top left), the question, and the continue button
    // with what it costs (bottom right); home leaves the arena.
    g.guiTexture_DeadAlert = lay->Place(Picture(root, "guiTexture_DeadAlert", 6, "panel_alert"), middle, {-200, -145, 400, 295});
    // The home button on this panel carries two behaviours. ButtonPressed has no case for btnNo
    // and just plays the click; ArenaHomeButton does the leaving.
    Node* dp = g.guiTexture_DeadAlert->GetNode();
    lay->Place(Words(lay, dp, "deadTitle", 1, "YOU ARE DOWN"), middle, {0, 122}, 20);
    lay->Place(Picture(dp, "keysIcon", 1, "life_key"), middle, {-151, 78, 30, 30}, true);
    button(dp, "btnContinue", "btn_yes", GamePlayRushGun::btnContinue, {90, -96, 52, 52});
    lay->Place(Words(lay, dp, "costCaption", 1, "Cost"), middle, {150, -86}, 12);
    lay->Place(Picture(dp, "costIcon", 1, "life_key"), middle, {166, -117, 20, 20}, true);
    // Leaving the arena: the main menu's command.
    button(dp, "btnHome", "btn_home", GamePlayRushGun::btnNo, {-90, -96, 52, 52})->GetNode()->AddComponent<ArenaHomeButton>();

    // The HUD: pause at the top right, fire at the bottom right, the sight
    // where the gun points (ArenaControls moves it).
    OverlayImage* pause = Picture(root, "btnPaused", 5, "btn_pause");
    pause->GetNode()->AddComponent<ArenaButton>()->value = GamePlayRushGun::btnPaused;
    lay->Place(pause, {1, 1}, {-30, -30, 42, 42}, true);
    c.pauseButton = pause;
    // Named apart from the level HUD's fire button, which the kept hub carries.
    OverlayImage* fire = Picture(root, "arenaFireButton", 5, "btn_fire");
    lay->Place(fire, {1, 0}, {-46, 50, 58, 58}, true);
    // The fire button gets no ArenaButton: firing lasts as long as it is held, so ArenaControls
    // watches it instead of a tap.
    c.fireButton = fire;
    OverlayImage* sight = Picture(root, "crosshair", 1, "crosshair");
    sight->GetNode()->SetPosition({0.5f, 0.5f, 1});
    lay->Place(sight, corner, {0, 0, 22, 22}, true);
    c.crosshair = sight;

    Node* score = Node::Create("scoreLabel", root);
    // Only the anchor point is set here. The controller's PlaceScore gives the label its font size
    // and its offset from the middle, so it is not handed to the layout.
    score->SetPosition({0.5f, 0.5f, 7});
    auto* st = score->AddComponent<OverlayText>();
    st->anchor = TextAnchor::UpperLeft;
    st->fontStyle = FontStyle::Bold;
    g.scoreLabel = st;

    // A new enemy type is being shown: what it is and how to go on.
    Node* hint = Node::Create("introHint", root);
    hint->SetPosition({0, 0, 12});
    lay->Place(Words(lay, hint, "introTitle", 0, "NEW ENEMY"), {0.5f, 1}, {0, -34}, 24);
    lay->Place(Words(lay, hint, "introTap", 0, "Tap to fight on"), {0.5f, 0}, {0, 34}, 14);
    hint->SetHidden(true);
    c.introHint = hint;

    // The help overlay: how to play; a tap starts the run.
    OverlayImage* help = Picture(root, "HelpScreen", 20, "dim", {0.5f, 0.5f, 0.5f, 0.45f});
    // At depth 20 the help covers the HUD, the panels and the controller's labels.
    lay->Place(help, corner, full);
    Node* hp = help->GetNode();
    lay->Place(Words(lay, hp, "helpTitle", 1, "ARENA"), middle, {0, 72}, 26);
    lay->Place(Words(lay, hp, "helpLine1", 1, "Hold the path against endless waves."), middle, {0, 26}, 13);
    lay->Place(Words(lay, hp, "helpLine2", 1, "Hold FIRE or Space to shoot; drag to aim."), middle, {0, 4}, 13);
    lay->Place(Words(lay, hp, "helpLine3", 1, "Life keys bring you back; each continue costs double."), middle, {0, -18}, 13);
    lay->Place(Words(lay, hp, "helpLine4", 1, "Tap to start"), middle, {0, -62}, 13);
    c.helpScreen = hp;
    lay->Apply();
}

void BuildArenaScene() {
    MenuKit::BuildPersistent();
    // A label factory that already exists is kept, so opening the arena again does not add a
    // second one.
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
    // The clamped number also picks the ragdoll below, so the figure that falls is the one that
    // was walking.
    Node* player = art::BuildPlayer(character);
    player->SetName("player");
    player->SetPosition({-3, 0, -3.2f});
    AddClips(player, "Walk", "WALKING");
    // The muzzle is a child of the aim point, 0.8 ahead of it, so turning the aim point swings the
    // muzzle and sets the direction of the bullets.
    Node* aim = Node::Create("playerAnglePoint", player);
    aim->SetLocalPosition({0.3f, 1.4f, 0});
    Node* muzzle = Node::Create("spawnPoint", aim);
    muzzle->SetLocalPosition({0, 0, 0.8f});

    Node* camNode = Node::Create("ArenaCamera");
    camNode->SetTag("MainCamera");
    // ResumeEveryThing flies the camera back to these same coordinates after an introduction.
    // Change both together.
    camNode->SetPosition({0, 8, -10});
    auto* cam = camNode->AddComponent<Camera>();
    // Far enough for the scenery: a block that has just wrapped is centred near 278 and ends near
    // 380, about 390 from the camera.
    cam->farClip = 600;
    cam->backgroundColor = Color(0.79f, 0.86f, 0.92f, 1);
    auto* look = camNode->AddComponent<SmoothLookAt>();
    // The controller must sit on the camera's node, because its introduction routines move
    // GetNode() as the camera.
    auto* g = camNode->AddComponent<GamePlayRushGun>();
    auto* controls = camNode->AddComponent<ArenaControls>();

    g->player = player;
    g->playerAnglePoint = aim;
    g->spawnPoint = muzzle;
    g->bulletPrefab = BulletTemplate();
    g->ragdollPlayer = PlayerRagdollTemplate(character);
    g->smoothLookAtScript = look;
    // The order matters: Start fills pool slot i from template i / 2, so type t has to be at index
    // t - 1.
    for (int t = 1; t <= kTypes; ++t) g->enemyPrefabs.push_back(EnemyTemplate(t));
    g->enemyArray.resize(kTypes * 2);
    // Four skins per type for types 1 to 6, stored at 4 * (type - 1) + variant, the index
    // RespawnTheEnemies computes. Type 2 with variant 2 is entry 6. Here t is the type less one,
    // so types 4 to 6 take the drone skins.
    for (int t = 0; t < 6; ++t)
        for (int v = 0; v < 4; ++v)
            g->botTexturesArray.push_back(Textures::Get(t >= 3 ? art::DroneSkinName(v % art::kBotSkins)
                                                                : art::BotSkinName((v + t) % art::kBotSkins)));
    Ref<Node> door0, door1, stop0, stop1;
    // The first block covers z from -42 to 162 and the second from 162 to 366, so they join
    // without a gap. Their doors start at 100 and 304.
    g->backgroundSet1 = SceneryBlock("backgroundSet1", 60, door0, stop0, "enmStopper1");
    g->backgroundSet2 = SceneryBlock("backgroundSet2", 60 + kBlock, door1, stop1, "enmStopper2");
    // Door 0 belongs with enmStopper1 and door 1 with enmStopper2; WorldStep pairs them by index.
    g->doorArray = {door0, door1};
    g->enmStopper1 = stop0;
    g->enmStopper2 = stop1;
    // Only the count is set here; Start makes the labels.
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
