// The arena scene opened in a fresh engine, with helpers to start the run
// and to bring the player down.
#pragma once

#include "arena/GamePlayRushGun.h"
#include "enemies/Enemy.h"
#include "platform/Node.h"
#include "platform/Overlay.h"
#include "platform/Random.h"
#include "support/GameFixture.h"

namespace cl::test {

class ArenaFixture : public GameFixture {
protected:
    void Open() {
        Random::Seed(11);
        engine->LoadScene("ArenaScene");
        Frame(2);
        ASSERT_EQ(engine->ActiveSceneName(), "ArenaScene");
        ASSERT_NE(GamePlayRushGun::instance.Get(), nullptr);
    }
    // A touch on an overlay picture, lifted the frame after.
    void Press(const std::string& name, int frames = 2) {
        Node* n = Named(name);
        ASSERT_NE(n, nullptr) << name;
        const Vec2 at = n->GetComponent<OverlayImage>()->ScreenRect().Center();
        Input::QueuePointer(7, TouchPhase::Began, at);
        Frame(frames);
        Input::QueuePointer(7, TouchPhase::Ended, at);
        Frame();
    }
    GamePlayRushGun& Arena() { return *GamePlayRushGun::instance.Get(); }
    // Opened and started, with the waves held back so a test sets its own.
    void StartRun() {
        Open();
        Press("HelpScreen");
        Frame(2);
        ASSERT_EQ(GamePlayRushGun::gameStatus, GamePlayRushGun::running);
        Arena().StopAllRoutines();
        Arena().allowEnmToSpawn = false;
        Arena().enmSpawnTime = 1e6f;
    }
    // A pooled enemy brought out and standing still at `at`, at full health.
    Enemy* OutOnThePath(size_t slot, Vec3 at) {
        Enemy* e = Arena().EnemyAt(slot);
        Node* n = e->GetNode();
        n->SetActive(true);
        e->enemyStatus = Enemy::actived;
        e->enmHealth = 5;
        n->SetPosition(at);
        n->SetLocalScale(Vec3(1));
        return e;
    }
    // Dead, with the death panel down.
    void Kill() {
        Arena().StartRoutine(Arena().PlayerDead());
        Frame(60 * 5);
    }
};

}  // namespace cl::test
