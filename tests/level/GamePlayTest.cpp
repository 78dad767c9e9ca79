// The level controller headless, frame by frame, on a small scene of its own:
// a floor, a wall ahead, the camera and the player with its references.
#include "enemies/EnemyManager.h"
#include "level/GamePlay.h"
#include "level/LevelScene.h"
#include "level/LevelTemplates.h"
#include "level/PlayerDamage.h"
#include "level/ShooterCamera.h"
#include "platform/Random.h"
#include "platform/Tween.h"
#include "platform/anim/Animation.h"
#include "support/GameFixture.h"

namespace cl::test {

// Drives the level controller by hand and checks its state after a counted number of frames, at 60
// frames to the second. Most tests call Build for a small scene, then act through Hold, queued
// input, ButtonPressed or ReduceHealth and read the flags on g, the static GamePlay::playerStatus
// and Monitor::gameStatus. Build has to come before any use of g or camera, which are null until
// then. The later tests load real level scenes instead and take the controller from
// GamePlay::instance.
class GamePlayTest : public GameFixture {
protected:
    // The level is stored before the player exists, because the controller takes its full health
    // from it; level 3 gives 100, the figure the damage tests count down from. The fixed seed
    // makes random choices repeat.
    void Build(int level = 3, bool wall = true) {
        Prefs::SetInt("selectedLevel", level);
        Random::Seed(7);
        engine->BeginBatch();  // as a scene build: Awake once every field is set
        Node* floor = Node::Create("floor");
        floor->SetTag("land");
        // The floor is 1 thick and centred at -0.5, so its top lies at height 0.
        floor->SetPosition({0, -0.5f, 10});
        floor->AddComponent<BoxCollider>()->size = {40, 1, 40};
        if (wall) {
            Node* w = Node::Create("wall");
            w->SetTag("blocker");
            // Centred at z 15 and 1 thick, the wall has its near face at z 14.5, which the
            // shooting test expects as the point of impact.
            w->SetPosition({0, 2, 15});
            w->AddComponent<BoxCollider>()->size = {40, 6, 1};
        }
        Node* camNode = Node::Create("Main Camera");
        camNode->SetTag("MainCamera");
        camNode->AddComponent<Camera>();
        Node* fov = Node::Create("fovCube");
        fov->SetPosition({0, 0, 60});
        camera = camNode->AddComponent<ShooterGameCamera>();
        camera->fovCube = fov;

        Node* p = Node::Create("Player");
        p->SetTag("shooterPlr");
        p->SetLayer(Layers::IgnoreRaycast);
        p->AddComponent<BoxCollider>()->isTrigger = true;
        p->AddComponent<CapsuleCollider>()->isTrigger = true;
        g = p->AddComponent<GamePlay>();
        Node* model = Node::Create("model", p);
        Node::Create("body", model);
        Node* spawn = Node::Create("spawn", model);
        spawn->SetLocalPosition({0.3f, 1.4f, 0.5f});
        Node* flash = Node::Create("flash", spawn);
        // One model is enough here, so each array gets a single entry, and the spawn node also
        // serves as the gun.
        g->playersArray = {Ref<Node>(model)};
        g->spawnPointsArray = {Ref<Node>(spawn)};
        g->muzzleFlashArray = {Ref<Node>(flash)};
        g->gunsArray = {Ref<Node>(spawn)};
        g->bulletPrefab = PlayerBulletTemplate();
        g->holeEffect = HoleEffectTemplate();
        g->camerScriptObj = camera;
        Node* target = Node::Create("cameraTarget", p);
        target->SetLocalPosition({0, 0.5f, 0});
        camera->cameraTarget = target;
        auto image = [](const char* name) {
            Node* n = Node::Create(name);
            return Ref<OverlayImage>(n->AddComponent<OverlayImage>());
        };
        g->gui_bloodEffect = image("gui_bloodEffect");
        g->gui_healthAlert = image("gui_healthAlert");
        g->gui_PauseAlert = image("gui_PauseAlert");
        g->gui_DeadAlert = image("gui_DeadAlert");
        g->leftBtn = image("leftBtn");
        g->rightBtn = image("rightBtn");
        g->bloodEffectTextureArray = {Textures::Get("blood_0"), Textures::Get("blood_1")};
        g->text_Alert = Node::Create("text_Alert")->AddComponent<OverlayText>();
        engine->EndBatch();
        Frame(2);
    }
    // The button state outlives the call: it stays down or up through later Frame calls until the
    // next Hold changes it.
    void Hold(bool down, int frames) {
        Monitor::backCam = down;
        Frame(frames);
    }
    GamePlay* g = nullptr;
    ShooterGameCamera* camera = nullptr;
};

// The cases sit on the edges of the bands: 10 still gives 100 and 11 already 120, while 35 gives
// 200 and 36 gives 220. No batch is open, so the health can be read right after AddComponent, and
// the level must be stored before that call.
TEST_F(GamePlayTest, FullHealthFollowsTheLevel) {
    struct Case { int level; float health; };
    for (Case c : {Case{0, 100}, {10, 100}, {11, 120}, {16, 140}, {25, 160}, {30, 180}, {35, 200}, {36, 220}, {40, 220}}) {
        Prefs::SetInt("selectedLevel", c.level);
        Node* n = Node::Create("p");
        GamePlay* gp = n->AddComponent<GamePlay>();
        EXPECT_EQ(gp->fullHealth, c.health) << "level " << c.level;
        DestroyImmediate(n);
    }
}

TEST_F(GamePlayTest, FirstFrameStartsInTheLeftCover) {
    Build();
    EXPECT_EQ(GamePlay::playerStatus, GamePlay::actived);
    // The player is already on the left, so the button leading there is off.
    EXPECT_FALSE(g->leftBtn->enabled);
    EXPECT_EQ(camera->pivotOffset, camera->pivotOffsetSitLeftSide);
    EXPECT_EQ(g->currentHealth, g->fullHealth);
    EXPECT_EQ(Monitor::gameStatus, 1);
    EXPECT_TRUE(log->Contains("selectedPlayer 1"));
    EXPECT_EQ(Prefs::GetInt("SelectedPlayer", 0), 1);  // a stored 0 becomes 1
}

TEST_F(GamePlayTest, StandUpOpensShootingAfterAPauseAndCrouchBlocksForHalfASecond) {
    Build();
    Hold(true, 1);
    // Stand flag 0 means up and 2 means down. Standing and fired change in the first frame, while
    // shootFlag waits for the 0.3 s to pass.
    EXPECT_EQ(g->playerStandFlag, 0);
    EXPECT_TRUE(g->fired);
    EXPECT_EQ(g->shootFlag, 0);
    Frame(19);  // 0.33 s
    EXPECT_EQ(g->shootFlag, 1);
    Hold(false, 1);
    EXPECT_EQ(g->playerStandFlag, 2);
    EXPECT_FALSE(g->fired);
    // Only 20 frames (0.33 s) have passed since the crouch; the 12 that follow bring it to 32, or
    // 0.53 s, past the block.
    Hold(true, 20);  // held again within 0.5 s: stays down
    EXPECT_EQ(g->playerStandFlag, 2);
    EXPECT_FALSE(g->fired);
    Frame(12);
    EXPECT_EQ(g->playerStandFlag, 0);  // 0.5 s on, the held button stands it up
    EXPECT_TRUE(g->fired);

    // A release within 0.3 s never opens shooting.
    Hold(false, 40);
    Hold(true, 5);
    // Thirty more frames carry the clock well past 0.3 s from the press, so an opening still
    // pending from it would show up in shootFlag.
    Hold(false, 30);
    EXPECT_EQ(g->shootFlag, 0);
}

TEST_F(GamePlayTest, JumpKeyHeldStandsAndFiresLikeTheFireButton) {
    Build();
    Input::QueueButton("Jump", true);
    // One second covers the 0.3 s before shooting opens and leaves 0.7 s for shots.
    Frame(60);
    EXPECT_TRUE(g->fired);
    EXPECT_GT(g->bulletUsed, 0);
    Input::QueueButton("Jump", false);
    Frame(2);
    EXPECT_FALSE(g->fired);
}

TEST_F(GamePlayTest, ShotsAreAtLeastAFifteenthApartAndNothingIsFiredAtTheSky) {
    Build();
    Hold(true, 18);  // shooting opens at 0.3 s
    // Counting starts here so that a shot fired as shooting opens does not upset the limits below;
    // 60 frames at 9 per shot give 6.67, so 6 or 7.
    const int before = g->bulletUsed;
    Hold(true, 60);
    // 1 s of fire at one shot per 0.15 s (frames of 1/60 s: every 9th frame).
    EXPECT_GE(g->bulletUsed - before, 6);
    EXPECT_LE(g->bulletUsed - before, 7);
    // Both points share x and y, so only the depth is compared, against the wall's near face.
    EXPECT_NEAR(math::Distance(g->destination, Vec3(g->destination.x, g->destination.y, 14.5f)), 0, 0.01f);

    // The sky: no wall, and the camera looking up.
    TearDown();
    // The fixture is restarted inside the test to get an empty scene. The old g and camera must
    // not be touched until Build has set them again.
    SetUp();
    Build(3, false);
    camera->angleV = camera->maxVerticalAngle;
    // Raising the lower pitch limit keeps the clamp from letting the view sink back towards the
    // ground during the two seconds of fire.
    camera->minVerticalAngle = 29;
    Hold(true, 120);
    EXPECT_EQ(g->bulletUsed, 0);
}

// Status 0 is in cover and 3 is running; in the others a hit must change neither health nor the
// blood image. Both are reset for each case, so one result cannot carry into the next.
TEST_F(GamePlayTest, HitsCountOnlyInCoverOrRunning) {
    Build();
    struct Case { int status; bool counts; };
    for (Case c : {Case{0, true}, {3, true}, {1, false}, {2, false}, {4, false}, {5, false}, {6, false}, {7, false}, {8, false}}) {
        g->currentHealth = g->fullHealth;
        g->gui_bloodEffect->enabled = false;
        GamePlay::playerStatus = c.status;
        g->ReduceHealth(5);
        EXPECT_EQ(g->currentHealth, c.counts ? g->fullHealth - 5 : g->fullHealth) << "status " << c.status;
        EXPECT_EQ(g->gui_bloodEffect->enabled, c.counts) << "status " << c.status;
    }
}

TEST_F(GamePlayTest, BloodFadesAndTheWarningBlinksOnlyBelowAFifth) {
    Build();
    // Level 3 starts at 100, so 20 remain. The warning needs less than a fifth, which the single
    // point taken later brings about.
    g->ReduceHealth(80);  // exactly 20 % left
    EXPECT_TRUE(g->gui_bloodEffect->enabled);
    Frame(70);
    EXPECT_FALSE(g->gui_bloodEffect->enabled);  // faded in 1 s
    EXPECT_FALSE(g->gui_healthAlert->enabled);
    g->ReduceHealth(1);
    EXPECT_TRUE(g->gui_healthAlert->enabled);
    Frame(20);
    EXPECT_FALSE(g->gui_healthAlert->enabled);  // 0.3 s on, 0.3 s off
    // That is 38 frames or 0.63 s since the warning came on, so the 0.3 s on and 0.3 s off are
    // over and it shows again.
    Frame(18);
    EXPECT_TRUE(g->gui_healthAlert->enabled);
}

TEST_F(GamePlayTest, DeathRunsOnceAndEndsInTheLostMode) {
    Build();
    g->ReduceHealth(60);
    // The second hit takes 100 down to -20, with no clamp at zero. It also leaves the status at
    // deActived, where the third hit no longer counts, so -20 must stand.
    g->ReduceHealth(60);
    EXPECT_EQ(g->isDead, 1);
    EXPECT_EQ(GamePlay::playerStatus, GamePlay::deActived);
    g->EndGame();  // already dead: nothing more
    g->ReduceHealth(60);
    EXPECT_FLOAT_EQ(g->currentHealth, -20);
    Frame(80);
    EXPECT_EQ(Monitor::gameStatus, 1);  // the panel drops 1.5 s after the fall
    // 80 frames are 1.33 s and these bring it to 95, or 1.58 s, so the two checks bracket the 1.5
    // s delay.
    Frame(15);
    EXPECT_EQ(Monitor::gameStatus, 23);
    // The time before death was only Build's two frames, so the level clock must have run on
    // during the fall.
    EXPECT_GT(g->timeTaken, 1.4f);
    EXPECT_EQ(log->Count("End"), 1);
}

TEST_F(GamePlayTest, PauseFreezesAfterThePanelAndAnEarlyResumeKeepsTime) {
    Build();
    g->ButtonPressed(3);
    EXPECT_EQ(GamePlay::playerStatus, GamePlay::paused);
    Frame(10);
    g->ButtonPressed(4);  // inside the 0.55 s
    // 70 frames (1.17 s) after the pause, its delayed freeze would long have struck; the early
    // resume must have called it off.
    Frame(60);
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_EQ(GamePlay::playerStatus, GamePlay::actived);
    g->ButtonPressed(3);
    // 40 frames are 0.67 s, past the 0.55 s, so this time the freeze does land.
    Frame(40);
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_EQ(g->text_Alert->text, "Game\nPaused!!!");  // the plain "n" is a line break
    g->ButtonPressed(4);
    // No frame is stepped in between: the resume has to restore the time scale within the call
    // itself.
    EXPECT_EQ(Time::timeScale, 1);
}

// Button 1 would start the run to the right cover, and is refused while the player stands. Pause
// (3) and resume (4) get through, and each must change the status at once, as no frame follows.
TEST_F(GamePlayTest, PressesWhileStandingAreIgnoredButResumeStillWorks) {
    Build();
    Hold(true, 2);
    g->ButtonPressed(1);
    EXPECT_EQ(GamePlay::playerStatus, GamePlay::actived);
    g->ButtonPressed(3);
    EXPECT_EQ(GamePlay::playerStatus, GamePlay::paused);
    g->ButtonPressed(4);
    EXPECT_EQ(GamePlay::playerStatus, GamePlay::actived);
}

TEST_F(GamePlayTest, WinWritesTheSummaryAtOnceAndTheWonModeThreeSecondsLater) {
    Build();
    g->bulletUsed = 9;
    g->headShot = 2;
    Frame(120);
    // Setting the status by hand stands for the last enemy falling; the controller picks it up in
    // the next frame and moves on to win.
    GamePlay::playerStatus = GamePlay::finishedEnm;
    Frame(1);
    EXPECT_EQ(GamePlay::playerStatus, GamePlay::win);
    ASSERT_TRUE(Monitor::finalLabel.has_value());
    // The order is kills, shots, head shots and whole seconds. The 120 frames and the few around
    // them make just over 2 s, cut to 2.
    EXPECT_EQ(*Monitor::finalLabel, "0\n\n9\n\n2\n\n2");
    Frame(170);
    EXPECT_EQ(Monitor::gameStatus, 1);
    // The checks bracket the delay: 170 frames are 2.83 s, 185 are 3.08 s.
    Frame(15);
    EXPECT_EQ(Monitor::gameStatus, 21);
    EXPECT_EQ(g->text_Alert->text, "LEVEL FINISHED");
}

TEST_F(GamePlayTest, CameraPresetsFollowTheAspectAndPitchStartsDown) {
    struct Case { int w, h; float a; };
    // The sideways offsets scale with the aspect relative to 3:2: 1200 x 800 gives 1.0, and 1280 x
    // 720 gives 1.778 / 1.5 = 1.185. The height offset stays 1. The screen size must be set before
    // the camera is added, since the offsets are worked out at that moment.
    for (Case c : {Case{1200, 800, 1.0f}, {1280, 720, 1280.0f / 720 / 1.5f}, {2400, 1080, 2400.0f / 1080 / 1.5f}}) {
        Screen::width = c.w;
        Screen::height = c.h;
        Node* n = Node::Create("cam");
        auto* cam = n->AddComponent<ShooterGameCamera>();
        EXPECT_NEAR(cam->pivotOffsetSitLeftSide.x, c.a, 1e-5f);
        EXPECT_NEAR(cam->pivotOffsetSitRightSide.x, -c.a, 1e-5f);
        EXPECT_NEAR(cam->pivotOffsetShootRightHand.x, 1.25f * c.a, 1e-5f);
        EXPECT_EQ(cam->pivotOffsetShootLeftHand.y, 1);
        DestroyImmediate(n);
    }
    // The screen size is static, so it is put back before the scene is built.
    Screen::width = 1280;
    Screen::height = 720;
    Build();
    Frame(1);
    EXPECT_EQ(camera->angleV, -5);
    // Far outside the yaw range on purpose: the next frame has to clamp it to the 30 degree limit.
    camera->angleH = 90;
    Frame(1);
    EXPECT_EQ(camera->angleH, 30);
}

TEST_F(GamePlayTest, CoverBlockTakesFiveBulletsAndAnEnemyBulletHurtsOnce) {
    Build();
    Node* block = Node::Create("block");
    auto* cover = block->AddComponent<PlayerCoverPointHealth>();
    Ref<Node> kept(block);
    for (int i = 0; i < 4; ++i) cover->DamageCover(1);
    // The frame gives a removal time to take effect, so the check on the reference means something
    // both here and after the fifth bullet.
    Frame(1);
    EXPECT_TRUE(kept);
    cover->DamageCover(1);
    Frame(1);
    EXPECT_FALSE(kept);

    Node* bullet = Node::Create("bullet");
    bullet->SetTag("bullet");
    auto* harm = bullet->AddComponent<PlayerHarming>();
    Collider* playerBody = g->GetComponent<CapsuleCollider>();
    harm->OnTriggerEnter(*playerBody);
    // The player carries two colliders, so one bullet can report more than one contact. The first
    // changes the bullet's tag to "0", and the second must then take no health.
    harm->OnTriggerEnter(*playerBody);
    EXPECT_EQ(g->currentHealth, g->fullHealth - 5);
    EXPECT_EQ(bullet->Tag(), "0");
}

// The assembled scenes: every level builds, and the first holds the player
// on its instruction screen until it is tapped.
TEST_F(GamePlayTest, LevelScenesBuildWithTheirReferences) {
    for (int level : {1, 2, 40}) {
        Prefs::SetInt("selectedLevel", level);
        engine->LoadScene(LevelSceneName(level));
        Frame(3);
        ASSERT_EQ(engine->ActiveSceneName(), LevelSceneName(level));
        GamePlay* gp = GamePlay::instance.Get();
        ASSERT_NE(gp, nullptr) << level;
        EXPECT_TRUE(gp->leftTarget && gp->rightTarget && gp->playerMoveTarget && gp->camerScriptObj) << level;
        EXPECT_EQ(gp->playersArray.size(), 4u);
        EXPECT_TRUE(Named("leftBtn") && Named("gui_PauseAlert") && Named("obj_Bullet")) << level;
        EXPECT_EQ(Named("InstructionScreen") != nullptr, level == 1);
        // Without the instruction screen the player is active at once; with it, noStatus holds the
        // player.
        EXPECT_EQ(GamePlay::playerStatus, level == 1 ? GamePlay::noStatus : GamePlay::actived);
    }
}

// A finger already on the screen as level 1 opens: its press reaches the
// instruction screen before the screen's first frame, and must still let the
// player go rather than be followed by the hold.
TEST_F(GamePlayTest, APressInLevelOnesFirstFrameEndsTheInstructionScreen) {
    Prefs::SetInt("selectedLevel", 1);
    engine->LoadScene("level_1");
    Frame();  // the scene is built at the end of this frame
    ASSERT_EQ(engine->ActiveSceneName(), "level_1");
    EXPECT_EQ(GamePlay::playerStatus, GamePlay::noStatus) << "held from the scene's creation";
    const Vec2 at{Screen::width * 0.5f, Screen::height * 0.5f};
    // Queued before the frame is stepped, so the press is already waiting when the new scene runs
    // its first frame.
    Input::QueuePointer(5, TouchPhase::Began, at);
    Frame();
    Input::QueuePointer(5, TouchPhase::Ended, at);
    Frame(30);
    EXPECT_EQ(GamePlay::playerStatus, GamePlay::actived);
    EXPECT_EQ(EnemyManager::spawnEnemyFlag, 1);
    EXPECT_EQ(Named("InstructionScreen"), nullptr);
}

// The camera keeps out of the level's walls: one put 1 m behind the player
// pulls it in at once, in front of the wall, and it eases back out once the
// wall is gone. The player itself, crouched, standing or running past the
// cover triggers, never pulls it in.
TEST_F(GamePlayTest, CameraPullsInFrontOfAWallBehindThePlayerButNeverForThePlayer) {
    Prefs::SetInt("selectedLevel", 2);
    engine->LoadScene("level_2");
    // 1.5 s let the camera settle, so that the free distance measured later is its resting one.
    Frame(90);
    GamePlay* gp = GamePlay::instance.Get();
    ASSERT_NE(gp, nullptr);
    ShooterGameCamera* cam = gp->camerScriptObj.Get();
    Node* camNode = cam->GetNode();
    // The camera's own wall ray, from its close point to where it wants to be.
    auto close = [&] {
        // Worked out again at each call, since target and yaw change; only the yaw turns this
        // offset, not the pitch.
        return cam->cameraTarget->Position() + math::FromEuler({0, cam->angleH, 0}) * cam->closeOffset;
    };
    auto wayClear = [&] {
        // The wanted place is rebuilt from the camera's own fields, not read from its node, which
        // may already have been pulled in. The ray uses the camera's mask and reaches 0.3 m
        // further.
        const Vec3 wanted = cam->smoothPlayerPos + math::FromEuler({0, cam->angleH, 0}) * cam->pivotOffset +
                            math::FromEuler({-cam->angleV, cam->angleH, 0}) * cam->camOffset;
        const Vec3 from = close();
        return !Physics::Raycast(from, math::Normalize(wanted - from), math::Length(wanted - from) + 0.3f, cam->mask);
    };
    EXPECT_TRUE(wayClear()) << "crouched";
    Monitor::backCam = true;
    Frame(40);
    EXPECT_TRUE(wayClear()) << "standing, the standing collider on";
    Monitor::backCam = false;
    Frame(40);

    const Vec3 player = gp->N().Position();
    Vec3 behind = -camNode->Forward();
    // Dropping the height leaves a level direction, which is shorter than 1 and must be normalised
    // again for the wall to stand exactly 1 m behind.
    behind.y = 0;
    behind = math::Normalize(behind);
    const float free = math::Length(camNode->Position() - close());
    Node* wall = Node::Create("wall");
    wall->SetTag("blocker");
    wall->SetPosition(player + behind + Vec3(0, 1.5f, 0));
    wall->SetRotation(math::LookRotation(behind));
    wall->AddComponent<BoxCollider>()->size = {12, 5, 0.2f};
    Frame(2);
    // The dot product is the signed distance from the wall's centre along the way back. The wall
    // is 0.2 m thick, so below -0.1 lies in front of its near face.
    EXPECT_LT(math::Dot(camNode->Position() - wall->Position(), behind), -0.1f) << "in front of the wall, not in it";
    Destroy(wall);
    Frame(3);
    EXPECT_LT(math::Length(camNode->Position() - close()), free - 0.3f) << "it eases out, it does not jump";
    Frame(120);
    EXPECT_NEAR(math::Length(camNode->Position() - close()), free, 0.05f);

    gp->ButtonPressed(1);
    bool clear = true;
    // At most 600 frames, or 10 s, so a run that never ends cannot hang the test; the status check
    // after the loop catches that case.
    for (int i = 0; i < 600 && GamePlay::playerStatus != GamePlay::actived; ++i) {
        Frame();
        // One blocked frame keeps clear false for good, so a brief pull-in halfway through the run
        // is not missed.
        clear = clear && wayClear();
    }
    EXPECT_TRUE(clear) << "running, with the cover trigger on";
    EXPECT_EQ(GamePlay::playerStatus, GamePlay::actived);
}

TEST_F(GamePlayTest, CoverChangeRunsToTheRightAndMirrorsTheModel) {
    Prefs::SetInt("selectedLevel", 2);
    engine->LoadScene("level_2");
    Frame(3);
    GamePlay* gp = GamePlay::instance.Get();
    ASSERT_NE(gp, nullptr);
    gp->ButtonPressed(1);
    EXPECT_EQ(GamePlay::playerStatus, GamePlay::plrRunning);
    EXPECT_EQ(GamePlay::muzzleFlash, 1);
    for (int i = 0; i < 600 && GamePlay::playerStatus != GamePlay::actived; ++i) Frame();
    EXPECT_EQ(GamePlay::playerStatus, GamePlay::actived);
    EXPECT_EQ(gp->side, 1);
    // The right cover uses the same model flipped by a negative x scale, not a second one.
    EXPECT_EQ(gp->N().LocalScale().x, -1);
    EXPECT_TRUE(gp->leftBtn->enabled);
    ShooterGameCamera* cam = gp->camerScriptObj.Get();
    // The yaw range is mirrored too: the lower limit becomes the negated upper limit of the left
    // cover.
    EXPECT_EQ(cam->minHorizotalAngle, -cam->actualMaxHorizotalAngle);
}

}  // namespace cl::test
