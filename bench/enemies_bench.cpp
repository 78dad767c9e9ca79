// Cost of the soldiers and the spawner: a frame of a street-sized ground
// with the spawner's full complement of soldiers in cover, standing up and
// firing, plus enemy bullets in flight; and making one soldier copy.
#include "enemies/Enemy.h"
#include "enemies/EnemyManager.h"
#include "enemies/EnemyTemplates.h"
#include "game/Game.h"
#include "level/GamePlay.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/StaticState.h"
#include "platform/physics/Physics.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace cl;

// Ground, player, spawner with `points` ground cover points and two sniper
// points; returns the spawner.
EnemyManager* BuildField(int points, bool spawner = true) {
    Node* ground = Node::Create("ground");
    ground->SetPosition({0, -0.5f, 5});
    ground->AddComponent<BoxCollider>()->size = {40, 1, 50};
    Node* player = Node::Create("Player");
    player->SetPosition({0, 0, -12});
    player->SetTag("shooterPlr");
    player->AddComponent<GamePlay>()->SetEnabled(false);
    GamePlay::player = player;
    GamePlay::playerStatus = GamePlay::actived;
    if (!spawner) return nullptr;

    Node* n = Node::Create("EnemyManager");
    n->SetActive(false);
    auto* m = n->AddComponent<EnemyManager>();
    m->level = 30;
    m->totalEnm = 100000;
    m->maximumBomer = 0;
    m->enemyPrefabArray = {SoldierTemplate(Enemy::rifleman)};
    m->snipperEnemy = SoldierTemplate(Enemy::sniper);
    for (int i = 0; i < points; ++i) {
        Node* p = Node::Create("coverPoint");
        p->SetPosition({-12.0f + 24.0f * static_cast<float>(i) / static_cast<float>(points - 1), 0, 6});
        p->SetTag("empty");
        m->enmCoverPtArray.push_back(p);
    }
    for (int i = 0; i < 2; ++i) {
        Node* s = Node::Create("spawnPoint");
        s->SetPosition({i ? 6.0f : -6.0f, 0, 20});
        m->enmSpnPointArray.push_back(s);
        Node* t = Node::Create("topPoint");
        t->SetPosition({i ? 8.0f : -8.0f, 5, 14});
        t->SetTag("empty");
        m->topEnmCoverPtArray.push_back(t);
    }
    n->SetActive(true);
    return m;
}

int CountBullets(Engine& e) {
    int c = 0;
    for (Node* n : e.Nodes()) c += n->Name() == "EnemyBullet";
    return c;
}

// One 60 Hz frame with the soldiers acting and `range(0)` bullets in flight.
void BM_SoldiersFrame(benchmark::State& state) {
    const int bullets = static_cast<int>(state.range(0));
    Log::echoToStdout = false;
    Scenes::Clear();
    RegisterGame();
    Engine engine;
    Random::Seed(7);
    BuildField(8);
    for (int i = 0; i < 60 * 15; ++i) engine.Step(1.0 / 60);  // everyone in cover
    const Template bullet = EnemyBulletTemplate();
    int soldiers = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Keep the bullets in flight topped up, fired from the soldiers' side at the player.
        for (int have = CountBullets(engine); have < bullets; ++have) {
            Node* b = bullet.Instantiate(Vec3(Random::Range(-10.0f, 10.0f), 1.4f, Random::Range(4.0f, 8.0f)),
                                         math::LookRotation(Vec3(0, 0, -1)));
            b->GetComponent<RigidBody>()->AddForce(b->Forward() * 2500.0f);
        }
        state.ResumeTiming();
        engine.Step(1.0 / 60);
    }
    for (Node* n : engine.Nodes()) soldiers += n->GetComponent<Enemy>() != nullptr;
    state.counters["soldiers"] = soldiers;
    state.counters["bullets"] = CountBullets(engine);
    Scenes::Clear();
}
BENCHMARK(BM_SoldiersFrame)->Arg(0)->Arg(30)->Unit(benchmark::kMicrosecond);

// Making one soldier copy (model, colliders, agent, animator, behaviour),
// its first frame, and removing it again, as a spawn and a death pay for it.
void BM_SoldierCopy(benchmark::State& state) {
    Log::echoToStdout = false;
    Scenes::Clear();
    RegisterGame();
    Engine engine;
    BuildField(4, false);
    engine.Step(1.0 / 60);
    const Template t = SoldierTemplate(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Node* n = t.Instantiate(Vec3(0, 0, 20));
        benchmark::DoNotOptimize(n);
        engine.Step(1.0 / 60);
        Destroy(n);
        engine.Step(1.0 / 60);
    }
    Scenes::Clear();
}
BENCHMARK(BM_SoldierCopy)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
