// Enemy fire meeting the player: a bullet covers a metre per physics step,
// more than the player is thick, yet it meets the player wherever its steps
// fall; and a soldier settles in cover facing the player, so the burst it
// fires from a new point goes at the player and not the way it ran.
#include "enemies/EnemyWorld.h"
#include "enemies/PlayerDamage.h"
#include "level/LevelScene.h"

#include <map>

namespace cl::test {
namespace {

class EnemyFire : public EnemyWorld {};

TEST_F(EnemyFire, BulletMeetsTheCrouchedPlayerWhereverItsStepsFall) {
    Build({.totalEnm = 1, .start = false});
    AddPlayerTrunk(playerNode);  // the crouched player's body as the level builds it
    controller->fullHealth = controller->currentHealth = 1e9f;  // forty hits do not end it
    const Template bullet = EnemyBulletTemplate();
    struct Case { float side, height; };
    const Case cases[] = {{0, 0.6f}, {0.2f, 0.3f}, {-0.25f, 1.0f}, {0.3f, 0.65f}};
    for (const Case& c : cases) {
        // Ten starts a tenth of a step apart put the steps at every phase.
        for (int phase = 0; phase < 10; ++phase) {
            SCOPED_TRACE("side " + std::to_string(c.side) + " height " + std::to_string(c.height) + " phase " +
                         std::to_string(phase));
            const Vec3 from = playerNode->Position() + Vec3(c.side, c.height, 12.0f + 0.1f * static_cast<float>(phase));
            Node* b = bullet.Instantiate(from, math::LookRotation(Vec3(0, 0, -1)));
            Ref<Node> ref(b);
            b->GetComponent<RigidBody>()->AddForce(b->Forward() * 2500.0f);
            Frame(20);  // a third of a second: 17 m, past the player
            ASSERT_TRUE(ref);
            EXPECT_EQ(ref->Tag(), "0") << "flew through the player";
            Destroy(b);
            Frame(1);
        }
    }
    // Beside the player it flies on.
    Node* b = bullet.Instantiate(playerNode->Position() + Vec3(0.6f, 0.6f, 12), math::LookRotation(Vec3(0, 0, -1)));
    Ref<Node> ref(b);
    b->GetComponent<RigidBody>()->AddForce(b->Forward() * 2500.0f);
    Frame(20);
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->Tag(), "bullet");
}

TEST_F(EnemyFire, SoldierSettlesInCoverFacingThePlayer) {
    // The outer points: the run there ends well off the line to the player.
    Build({.totalEnm = 3, .groundPoints = 4});
    // Each soldier's facing on the frame it is first in cover and acting.
    std::map<Enemy*, float> settled;
    ASSERT_TRUE(RunUntil([&] {
        for (Node* n : engine->Nodes()) {
            auto* e = n->GetComponent<Enemy>();
            if (!e || e->enemyStatus != Enemy::actived || settled.count(e)) continue;
            const Vec3 to = playerNode->Position() - e->N().Position();
            const Vec3 f = e->N().Forward();
            settled[e] = glm::dot(glm::normalize(Vec3(f.x, 0, f.z)), glm::normalize(Vec3(to.x, 0, to.z)));
        }
        return settled.size() >= 3;
    }, 60 * 30));
    for (const auto& [e, facing] : settled) EXPECT_GT(facing, std::cos(glm::radians(2.0f))) << e->N().Name();
}

}  // namespace
}  // namespace cl::test
