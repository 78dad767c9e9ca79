// Grenadiers behind the grenade gate, with the level controller's warning
// routine live: after one throw begins, no grenadier begins another for the
// warning's four to six seconds, and thrown grenades fly.
#include "enemies/BombThrow.h"
#include "enemies/EnemyWorld.h"

namespace cl::test {

class GrenadierGate : public EnemyWorld {};

TEST_F(GrenadierGate, TwoGrenadiersNeverThrowInsideTheWarningsTime) {
    Build({.totalEnm = 2, .groundPoints = 4, .maximumBomer = 2, .kinds = {2}});
    controller->bombPrefab = GrenadeTemplate();
    std::vector<double> starts;
    std::vector<int> lastFlag(2, 0);
    int grenades = 0;
    for (int frame = 0; frame < 60 * 120; ++frame) {
        Frame();
        auto all = Soldiers(Enemy::grenadier);
        for (size_t i = 0; i < all.size() && i < 2; ++i) {
            if (all[i]->shootFlag == 1 && lastFlag[i] == 0) starts.push_back(Time::time);
            lastFlag[i] = all[i]->shootFlag;
        }
        grenades = std::max(grenades, [&] {
            int c = 0;
            for (Node* n : engine->Nodes()) c += n->Name() == "Grenade";
            return c;
        }());
    }
    ASSERT_EQ(Soldiers(Enemy::grenadier).size(), 2u);
    ASSERT_GE(starts.size(), 6u) << "both keep throwing as the gate reopens";
    for (size_t i = 1; i < starts.size(); ++i) EXPECT_GE(starts[i] - starts[i - 1], 4.0 - 1.0 / 60) << i;
    EXPECT_GE(grenades, 1) << "the throws are live";
}

}  // namespace cl::test
