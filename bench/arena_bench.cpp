// Cost of the arena: loading its scene, and a frame deep into a run with the
// whole pool of enemies out, bullets in flight and score pop-ups rising.
#include "BootedGame.h"

#include "arena/ArenaParts.h"
#include "arena/GamePlayRushGun.h"
#include "enemies/Enemy.h"

#include <benchmark/benchmark.h>

namespace {

using G = cl::GamePlayRushGun;

// The arena loaded over the running menu: the frame that unloads and builds
// it (scenery, doors, the player, 24 pooled enemies, the overlay) and its
// first frame, which makes the pool and the labels.
void BM_ArenaSceneLoad(benchmark::State& state) {
    BootedGame game;
    game.engine->LoadScene("ArenaScene");  // the kit's meshes are made once, here
    game.Frames(2);
    for (auto _ : state) {
        game.engine->LoadScene("ArenaScene");
        game.Frames(2);
    }
    if (game.engine->ActiveSceneName() != "ArenaScene") state.SkipWithError("the arena did not load");
    state.counters["nodes"] = static_cast<double>(game.engine->Nodes().size());
}
BENCHMARK(BM_ArenaSceneLoad)->Unit(benchmark::kMillisecond);

// One 60 Hz frame of a run past its hundredth spawn: the fastest pace (a
// spawn every 2 s, 3 s approaches), every type, fire held, doors and
// scenery moving. Enemies are told never to reach the player, so the run
// goes on; those that pass go back to the pool and come again.
void BM_ArenaBusiestFrame(benchmark::State& state) {
    BootedGame game;
    game.engine->LoadScene("ArenaScene");
    game.Frames(2);
    G* g = G::instance.Get();
    if (!g) {
        state.SkipWithError("no arena controller");
        return;
    }
    G::gameStatus = G::allowRun;
    game.Frames(2);
    g->countHighLightedEnm = 8;  // every introduction already seen
    g->countSpawnEnemies = 100;
    g->allowEnmToSpawn = true;
    g->enmSpawnTime = 2;
    for (size_t i = 0; i < g->enemyArray.size(); ++i)
        if (g->enemyArray[i])
            if (auto* a = g->enemyArray[i]->GetComponent<cl::ArenaEnemy>()) a->reach = -1;
    // Half a minute in, the pool is well used and the pace at its fastest.
    for (int i = 0; i < 60 * 30; ++i) {
        g->ShootBullet();
        game.Frames(1);
    }
    for (auto _ : state) {
        g->ShootBullet();
        game.Frames(1);
    }
    int out = 0;
    for (size_t i = 0; i < g->enemyArray.size(); ++i)
        if (cl::Enemy* e = g->EnemyAt(i); e && e->enemyStatus != cl::Enemy::deActived) ++out;
    state.counters["enemiesOut"] = out;
    state.counters["bullets"] = game.Count("arenaBullet");
    state.counters["spawns"] = g->countSpawnEnemies;
    state.counters["score"] = static_cast<double>(g->score);
    state.counters["running"] = G::gameStatus == G::running;
}
BENCHMARK(BM_ArenaBusiestFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
