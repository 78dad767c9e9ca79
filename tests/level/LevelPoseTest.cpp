// The player's character in a real level scene: crouched low behind the
// cover block while in cover, up over it while firing, and low again after.
#include "level/GamePlay.h"
#include "platform/anim/Animation.h"
#include "support/GameFixture.h"

namespace cl::test {
namespace {

class LevelPoseTest : public GameFixture {
protected:
    void Load(const char* scene) {
        Prefs::SetInt("selectedLevel", 3);
        engine->Boot(0);
        Frame(2);
        SceneManager::LoadScene(scene);
        Frame(3);
        ASSERT_EQ(engine->ActiveSceneName(), scene);
        g = GamePlay::instance.Get();
        ASSERT_NE(g, nullptr);
        animator = g->GetComponent<Animator>();
        ASSERT_NE(animator, nullptr);
    }
    // World height of the shown character's head above the player's feet.
    float HeadHeight() {
        for (const Ref<Node>& model : g->playersArray) {
            if (!model || !model->ActiveInHierarchy()) continue;
            if (Node* head = model->FindDeep("head")) return head->Position().y - g->N().Position().y;
        }
        ADD_FAILURE() << "no shown character with a head";
        return 0;
    }
    GamePlay* g = nullptr;
    Animator* animator = nullptr;
};

TEST_F(LevelPoseTest, CrouchesBehindCoverAndRisesOverItToFire) {
    for (const char* scene : {"level_3", "level_6"}) {
        SCOPED_TRACE(scene);
        Load(scene);
        Frame(60);
        EXPECT_EQ(animator->CurrentState(), "Crouch");
        const float crouched = HeadHeight();
        // Down behind a block about a metre high, not standing over it.
        EXPECT_LT(crouched, 1.2f);

        Input::QueueButton("Jump", true);
        Frame(40);
        EXPECT_EQ(animator->CurrentState(), "StandAndFire");
        EXPECT_GT(HeadHeight(), crouched + 0.3f);

        Input::QueueButton("Jump", false);
        Frame(60);
        EXPECT_EQ(animator->CurrentState(), "Crouch");
        EXPECT_NEAR(HeadHeight(), crouched, 0.15f);
    }
}

}  // namespace
}  // namespace cl::test
