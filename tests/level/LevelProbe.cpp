/*
 * Plays level 3 without input and prints bullets, enemies, the player's state and the captured log
 * for a person to read; the test itself sets no expectations on them.
 */
#include "enemies/Enemy.h"
#include "level/GamePlay.h"
#include "support/GameFixture.h"
#include "platform/physics/Physics.h"
#include <cstdio>
namespace cl::test {
class LevelProbe : public GameFixture {};
TEST_F(LevelProbe, Dbg) {
    Prefs::SetInt("selectedLevel", 3);
    engine->Boot(0); Frame(2);
    engine->LoadScene("level_3"); Frame(2);
    int printed = 0;
    // Stops after 3000 frames or 40 printed lines. Bullets are sampled every third frame, and the
    // limit is tested again inside because one frame may hold several.
    for (int f = 0; f < 3000 && printed < 40; ++f) {
        Frame();
        for (Node* n : engine->Nodes())
            if (n->CompareTag("bullet") && n->GetComponent<RigidBody>() && printed < 40 && f % 3 == 0) {
                printf("f=%d bullet %s v=%s\n", f, math::ToString(n->Position()).c_str(), math::ToString(n->GetComponent<RigidBody>()->Velocity()).c_str());
                ++printed;
            }
    }
    printf("player at %s\n", math::ToString(GamePlay::player->Position()).c_str());
    // Two summaries, 300 frames apart. Only the first, s = 0, lists each enemy.
    for (int s = 0; s < 2; ++s) {
        Frame(300);
        int bullets = 0, enemies = 0;
        for (Node* n : engine->Nodes()) {
            if (n->Name() == "EnemyBullet" || (n->CompareTag("bullet") && n->GetComponent<RigidBody>())) ++bullets;
            if (auto* e = n->GetComponent<Enemy>()) {
                ++enemies;
                if (s % 5 == 0) printf("  enemy %s st=%d shoot=%d pos=%s\n", n->Name().c_str(), e->enemyStatus, e->shootFlag, math::ToString(n->Position()).c_str());
            }
        }
        GamePlay* g = GamePlay::instance.Get();
        // Health shows as -1 when no GamePlay is left.
        printf("t=%d status=%d hp=%.0f enemies=%d bullets=%d\n", s, GamePlay::playerStatus, g ? g->currentHealth : -1.f, enemies, bullets);
    }
    for (auto& l : log->Lines()) printf("LOG %s\n", l.c_str());
}
}
