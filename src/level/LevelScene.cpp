/*
 * Assembles a playable level in code from its table row and layout. Each scene name is registered
 * with a function that loads the data, then builds the route check, world, spawner, player,
 * camera, cover and overlay in that order. Later steps take nodes and components from earlier
 * ones: the player and spawner use the world's points, the camera is written into the controller,
 * and the overlay reads it from there. If the data cannot be loaded, nothing is built and the menu
 * is loaded instead.
 */
#include "level/LevelScene.h"

#include "art/Animations.h"
#include "art/Effects.h"
#include "art/Models.h"
#include "art/Sounds.h"
#include "enemies/BombThrow.h"
#include "enemies/EnemyManager.h"
#include "enemies/EnemyTemplates.h"
#include "enemies/HazardSetup.h"
#include "level/GamePlay.h"
#include "level/InstructionPanel.h"
#include "level/LevelData.h"
#include "level/LevelFlow.h"
#include "level/LevelHud.h"
#include "level/LevelRoutes.h"
#include "level/LevelTemplates.h"
#include "level/LevelWorld.h"
#include "level/PlayerDamage.h"
#include "level/PlayerShot.h"
#include "level/ShooterCamera.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Overlay.h"
#include "platform/anim/Animation.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Physics.h"

namespace cl {

// Registration goes through this function, so a scene name made here for levels 1 to kLevelScenes
// matches a registered one.
std::string LevelSceneName(int level) { return "level_" + std::to_string(level); }

CapsuleCollider* AddPlayerTrunk(Node* player) {
    auto* trunk = player->AddComponent<CapsuleCollider>();
    // A trigger reports contacts without pushing anything, so the body does not block what touches
    // it.
    trunk->isTrigger = true;
    trunk->radius = 0.3f;
    trunk->height = 1.3f;
    // Half the height, so the capsule runs from the node's origin at the feet up to 1.3.
    trunk->center = {0, 0.65f, 0};
    return trunk;
}

Node* AddBotTarget(Node* player) {
    // Inside the trunk whether the player crouches or stands, and carried
    // along on a cover change: staying put is what the drones punish.
    Node* chest = Node::Create("botTarget", player);
    chest->SetLocalPosition({0, 1.0f, 0});
    return chest;
}

// Registers builders only; no level data is read until a scene is built. The level number is
// captured by value, so each function keeps its own number after the loop has moved on.
void RegisterLevelScenes() {
    for (int level = 1; level <= kLevelScenes; ++level)
        Scenes::Register(LevelSceneName(level), [level] { BuildLevelScene(level); });
}

namespace {

// The character's avatar as seen from the controller's node, which animates
// every character below it.
std::shared_ptr<Avatar> AvatarBelow(const std::string& model) {
    // The shared avatar's bone paths start at the character itself, but the animator sits one node
    // higher. Each path therefore gets the model's name in front: "a/b" under a model named "M"
    // becomes "M/a/b". The model's node name must match that prefix.
    auto a = std::make_shared<Avatar>(model);
    for (const auto& [bone, path] : art::CharacterAvatar()->bones) a->Map(bone, model + "/" + path);
    return a;
}

std::shared_ptr<AudioClip> Clip(const char* name) { return Clips::Get(name); }

// The player: the controller's node with its colliders, agent and animator,
// and one model per playable character below it.
GamePlay* BuildPlayer(const LevelWorld& world, Vec3 at) {
    Node* node = Node::Create("Player");
    node->SetTag("shooterPlr");
    node->SetLayer(Layers::IgnoreRaycast);  // the aim ray and the camera pass the player
    node->SetPosition(at);

    // The collider standing up enables (upper body), then the body enemy fire
    // hits and the trigger that meets the cover targets, grenades and bots.
    auto* stand = node->AddComponent<BoxCollider>();
    stand->isTrigger = true;
    stand->size = {0.5f, 0.6f, 0.4f};
    // With a height of 0.6 this box spans 1.15 to 1.75, overlapping the top of the trunk at 1.3,
    // so no gap opens between the two when it is enabled.
    stand->center = {0, 1.45f, 0};
    stand->SetEnabled(false);
    AddPlayerTrunk(node);

    auto* agent = node->AddComponent<NavAgent>();
    agent->speed = 4.5f;
    agent->acceleration = 20;
    agent->angularSpeed = 360;
    // The agent's radius equals the trunk's, so the width used for walking matches the body that
    // gets hit.
    agent->radius = 0.3f;
    agent->height = 1.8f;
    auto* anim = node->AddComponent<Animator>();
    anim->controller = art::CharacterController();

    GamePlay* g = node->AddComponent<GamePlay>();
    // The arrays filled here run in parallel: character i sits at index i - 1 in each of them.
    // Every pass must push exactly one entry to every array, even a null gun or flash, or the
    // later characters would be paired with another's parts.
    for (int i = 1; i <= art::kPlayerCount; ++i) {
        Node* model = art::BuildPlayer(i, node);
        // The layer has to reach every part of the model, not just its top node, or the aim ray
        // would hit the player's own limbs.
        model->SetLayerRecursively(Layers::IgnoreRaycast);
        Node* gun = model->FindDeep("gun");
        Node* spawn = model->FindDeep("bulletSpawnPoint");
        Node* flash = model->FindDeep("muzzleFlash");
        // A model without its own flash gets one built at its bullet spawn point; with neither,
        // the entry stays null.
        if (!flash && spawn) flash = art::BuildMuzzleFlash(spawn);
        if (flash) flash->AddComponent<MuzzleFlashAnimate>();
        g->playersArray.emplace_back(model);
        // Uses the name the model was built with, so a rename has to come before this line.
        g->avatarsArray.push_back(AvatarBelow(model->Name()));
        g->gunsArray.emplace_back(gun);
        g->muzzleFlashArray.emplace_back(flash);
        g->spawnPointsArray.emplace_back(spawn);
        g->ragdoll.push_back(PlayerRagdollTemplate(i));
    }
    // These markers belong to the built world; the controller is handed the same nodes, not
    // copies.
    g->leftTarget = world.leftTarget;
    g->rightTarget = world.rightTarget;
    g->playerMoveTarget = world.playerMoveTarget;
    g->playerTarget = world.playerTarget;
    g->botTarget = AddBotTarget(node);

    g->bulletPrefab = PlayerBulletTemplate();
    g->labelPrefab = HeadShotLabelTemplate();
    g->bulletHitEffect = BulletHitEffectTemplate();
    g->sparkEffect = SparkEffectTemplate();
    g->holeEffect = HoleEffectTemplate();
    g->wallHoleMaterial = WallHoleMaterial();
    g->metalHoleMaterial = MetalHoleMaterial();
    g->effect = PlayerBlastTemplate();
    g->bombPrefab = GrenadeTemplate();

    g->bgMusic = Clip("music_level");
    g->sound_button = Clip("button_click");
    g->sound_Blast = {Clip("blast_small"), Clip("blast_big")};
    g->sound_Shoot = Clip("rifle_shot");
    g->sound_headShot = Clip("head_shot");
    g->sound_wall = Clip("impact_wall");
    g->sound_metal1 = Clip("impact_metal1");
    g->sound_metal2 = Clip("impact_metal2");
    g->sound_playerDead = Clip("player_dead");
    // Five pictures, blood_0 to blood_4, stored so that the index equals the number in the name.
    for (int i = 0; i < 5; ++i) g->bloodEffectTextureArray.push_back(Textures::Get("blood_" + std::to_string(i)));
    g->texture_healthAlert = Textures::Get("low_health");
    g->texture_dead = Textures::Get("dead_tint");

    // Built ahead of time below the player, so it moves along with the player, and kept inactive
    // until something switches it on.
    Node* win = art::BuildSparks({0, 1.2f, 0.6f}, {0, 1, 0}, 24, true, node);
    win->SetName("winEffect");
    win->SetActive(false);
    g->winEffect = win;
    return g;
}

// Needs the finished player, because the camera's target becomes the player's child and the
// controller receives both camera scripts.
void BuildCamera(const LevelWorld& world, GamePlay& g) {
    Node* camNode = Node::Create("Main Camera");
    camNode->SetTag("MainCamera");
    camNode->SetPosition(world.cameraPosition);
    camNode->SetEulerAngles(world.cameraEuler);
    auto* cam = camNode->AddComponent<Camera>();
    cam->fieldOfView = 60;
    cam->backgroundColor = world.skyColor;
    cam->farClip = 400;

    Node* fov = Node::Create("fovCube");
    // The node's z position carries the field of view, 60 at the start, so take it from the camera
    // instead of writing the number twice.
    fov->SetPosition({0, 0, cam->fieldOfView});
    Node* target = Node::Create("cameraTarget", g.GetNode());
    target->SetLocalPosition({0, 0.5f, 0});
    // The camera's wall ray leaves out its target's layer: the player's, not
    // the level's, or it would pass through every wall.
    target->SetLayer(g.N().Layer());

    auto* shooter = camNode->AddComponent<ShooterGameCamera>();
    shooter->fovCube = fov;
    shooter->cameraTarget = target;
    auto* look = camNode->AddComponent<SmoothLookAt>();
    // Must be set before the overlay is built: BuildLevelOverlay copies this pointer into the
    // touch look, which would otherwise be given an unset one.
    g.camerScriptObj = shooter;
    g.SmoothLookAtScript = look;
}

// Copies the row's limits and the world's points into the spawner. The row's flags decide which
// soldier templates it gets, so a kind that is switched off is never handed over here.
void BuildSpawner(int level, const LevelRow& row, const LevelWorld& world) {
    Node* node = Node::Create("EnemyManager");
    auto* m = node->AddComponent<EnemyManager>();
    m->level = level;
    m->totalEnm = row.totalEnm;
    m->maximumBomer = row.maximumBomer;
    m->maximumBot = row.maximumBot;
    m->maximumFlyingBots = row.maximumFlyingBots;
    m->enmSpnPointArray = world.spawnPoints;
    m->enmCoverPtArray = world.groundCoverPoints;
    m->topEnmCoverPtArray = world.topCoverPoints;
    m->flyingBotsCoverPointArray = world.hoverPoints;
    m->flyingBotsSpawnPointArray = world.flyingSpawnPoints;
    if (row.riflemen) m->enemyPrefabArray.push_back(SoldierTemplate(1));
    if (row.grenadiers) m->enemyPrefabArray.push_back(SoldierTemplate(2));
    // Snipers go into a field of their own and not into the common list, which keeps them apart
    // from the ground soldiers.
    if (row.snipers) m->snipperEnemy = SoldierTemplate(0);
    AddLevelHazards(row, world, *m);  // bots, drones, the laser sniper, drums and enemy cover
    auto* info = node->AddComponent<OverlayText>();
    // The text component exists from the start but draws nothing until it is enabled.
    info->enabled = false;
    m->txt_Info = info;
}

void BuildCoverBlocks(const LevelWorld& world) {
    for (const Ref<Node>& b : world.coverBlocks) {
        // An entry may be null, and such a block gets no health component.
        if (!b) continue;
        auto* h = b->AddComponent<PlayerCoverPointHealth>();
        h->effect = CoverHitEffectTemplate();
        h->smokeEffect = CoverSmokeTemplate();
    }
}

}  // namespace

void BuildLevelScene(int level) {
    const std::optional<LevelRow> row = LevelRowFor(level);
    // The layout is looked up only when the row exists, since its name comes from that row.
    const std::optional<LevelLayout> layout = row ? LayoutFor(*row) : std::nullopt;
    if (!row || !layout) {
        Log::Write("Level " + std::to_string(level) + " cannot be built; back to the main menu");
        SceneManager::LoadScene("FirstScene");
        // Leaves before the first node is created, so no half-built level remains while the menu
        // loads.
        return;
    }
    // First, so that it starts before the rest of the level and can hold it back.
    auto* routes = Node::Create("LevelRouteCheck")->AddComponent<LevelRouteCheck>();
    routes->level = level;
    routes->layoutPath = LayoutPath(*row);
    // The check keeps its own copy, because it runs in the first frame, when this function's local
    // layout is gone.
    routes->layout = *layout;
    const LevelWorld world = BuildLevelWorld(*layout);
    BuildSpawner(level, *row, world);  // the controller's first frame reads it
    GamePlay* g = BuildPlayer(world, layout->leftCover);
    BuildCamera(world, *g);
    BuildCoverBlocks(world);

    Node* overlay = Node::Create("LevelOverlay");
    // Comes after the camera and player, since it both reads and fills the controller's fields.
    BuildLevelOverlay(overlay, *g);
    // Added to the same overlay node, with the row's enemy total passed along for the panel; other
    // levels have no such screen.
    if (level == 1) BuildInstructionScreen(overlay, row->totalEnm);
    Node::Create("AnalyticsHelper")->AddComponent<AnalyticsHelper>();
}

}  // namespace cl
