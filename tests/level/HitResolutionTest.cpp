// The player's hit resolution headless, through the controller as a bullet's
// probe calls it: what each surface shows and sounds like, what it keeps of
// a hole, and what takes the damage (drums, ground bots, drones, enemy
// cover), and what a shot leaves alone (the player's own cover, a parked
// drone, a head already shot).
#include "enemies/Hazards.h"
#include "enemies/HeadParent.h"
#include "enemies/MachineWorld.h"
#include "enemies/PlayerDamage.h"

namespace cl::test {
namespace {

class HitResolutionTest : public MachineWorld {
protected:
    // The controller's effects as plain named nodes, its clips as short silences.
    void Arm() {
        if (!controller->audioSource) controller->audioSource = playerNode->AddComponent<AudioSource>();
        auto named = [](const char* name) { return Template(name, [name] { return Node::Create(name); }); };
        controller->bulletHitEffect = named("dust");
        controller->sparkEffect = named("spark");
        controller->holeEffect = named("hole");
        controller->labelPrefab = named("label");
        for (auto* clip : {&controller->sound_wall, &controller->sound_metal1, &controller->sound_metal2,
                           &controller->sound_headShot})
            *clip = std::make_shared<AudioClip>("clip", 100, std::vector<float>(10, 0.0f));
    }
    // Sends the controller a bullet's report of a hit on n.
    void Shoot(Node* n) { controller->SendCollisionDetails(HitOn(n), ShotRay()); }
    // A clip is playing while the source holds a copy of it for its one-shot.
    static bool Plays(const std::shared_ptr<AudioClip>& clip, long idle) { return clip.use_count() > idle; }
    Node* Surface(const std::string& tag) {
        Node* n = Node::Create("surface_" + tag);
        n->SetPosition({0, 0, 8});
        n->SetTag(tag);
        n->AddComponent<BoxCollider>();
        return n;
    }
};

struct SurfaceCase {
    const char* tag;
    int dust, sparks;
    float holeLife;  // < 0: no hole; 0: removed at once
    bool small;      // the street light's shrunk hole
    int sound;       // 0 none, 1 wall, 2 metal1, 3 metal2
};

TEST_F(HitResolutionTest, EachSurfaceShowsItsEffectsKeepsItsHoleAndSoundsItsClip) {
    Build({.kinds = {}});
    Arm();
    const SurfaceCase cases[] = {
        {"blocker", 1, 0, 2.5f, false, 1},    {"building", 1, 0, 2.5f, false, 1},
        {"hitable", 1, 0, -1, false, 1},      {"land", 1, 0, -1, false, 1},
        {"streetLight", 0, 1, 2.5f, true, 2}, {"iron", 0, 1, 1.5f, false, 2},
        {"Untagged", 0, 0, -1, false, 0},     {"0", 0, 0, -1, false, 0},
    };
    const std::shared_ptr<AudioClip>* clips[] = {nullptr, &controller->sound_wall, &controller->sound_metal1,
                                                 &controller->sound_metal2};
    for (const SurfaceCase& c : cases) {
        SCOPED_TRACE(c.tag);
        Frame(200);  // holes and sounds of the case before are gone
        long idle[4] = {};
        for (int s = 1; s < 4; ++s) idle[s] = clips[s]->use_count();
        const int dust = CountNamedLive("dust"), sparks = CountNamedLive("spark");
        Shoot(Surface(c.tag));
        EXPECT_EQ(CountNamedLive("dust") - dust, c.dust);
        EXPECT_EQ(CountNamedLive("spark") - sparks, c.sparks);
        for (int s = 1; s < 4; ++s) EXPECT_EQ(Plays(*clips[s], idle[s]), s == c.sound) << "clip " << s;
        Node* hole = Named("hole");
        ASSERT_EQ(hole != nullptr && !hole->BeingDestroyed(), c.holeLife > 0);
        if (c.holeLife <= 0) continue;
        EXPECT_EQ(hole->LocalScale(), c.small ? Vec3(0.05f) : Vec3(1));
        Ref<Node> kept(hole);
        Frame(static_cast<int>(c.holeLife * 60) - 3);
        EXPECT_TRUE(kept);
        Frame(6);
        EXPECT_FALSE(kept) << "gone after " << c.holeLife << " s";
    }
}

TEST_F(HitResolutionTest, MachinesAndEnemyCoverTakeOneAPlayersCoverAndAParkedDroneNone) {
    BuildDrones({.kinds = {}}, {.pool = 2});
    Arm();
    // A drum: the blast on its first child loses one of its five.
    Node* drum = Surface("drum");
    Node* zone = Node::Create("blastZone", drum);
    auto* blast = zone->AddComponent<Blast>();
    blast->blastableItem = drum;
    const long metal2 = controller->sound_metal2.use_count();
    Shoot(drum);
    EXPECT_EQ(blast->health, 4);
    EXPECT_EQ(CountNamedLive("spark"), 1);
    EXPECT_TRUE(Plays(controller->sound_metal2, metal2));
    Ref<Node> drumHole(Named("hole"));
    Frame(27);
    EXPECT_TRUE(drumHole);
    Frame(6);
    EXPECT_FALSE(drumHole) << "a drum's hole lasts half a second";

    // A ground bot: one off its health, its hole gone at once; the damage runs
    // on the controller, so it goes on whatever happens to the bot.
    Node* botNode = GroundBotTemplate().Instantiate({2, 0, 10});
    Frame();
    Bots* bot = botNode->GetComponent<Bots>();
    if (bot->agent) bot->agent->SetEnabled(false);
    const int health = bot->health;
    Shoot(botNode);
    EXPECT_EQ(bot->health, health - 1);
    EXPECT_TRUE(bot->healthBar->Parent()->ActiveSelf());
    Frame();
    EXPECT_EQ(Named("hole"), nullptr) << "a bot's hole goes at once";

    // A drone in flight: its own effect and clip, no sparks, no hole.
    DroneDue();
    Frame();
    FlyingBots* drone = Flying();
    ASSERT_NE(drone, nullptr);
    drone->hitEffect = Template("droneHit", [] { return Node::Create("droneHit"); });
    drone->hitClip = std::make_shared<AudioClip>("droneClip", 100, std::vector<float>(10, 0.0f));
    const long droneClip = drone->hitClip.use_count();
    const int sparks = CountNamedLive("spark");
    const float droneHealth = drone->enmHealth;
    Shoot(drone->GetNode());
    EXPECT_EQ(drone->enmHealth, droneHealth - 1);
    EXPECT_EQ(CountNamedLive("droneHit"), 1);
    EXPECT_TRUE(Plays(drone->hitClip, droneClip));
    EXPECT_EQ(CountNamedLive("spark"), sparks);
    Frame();
    EXPECT_EQ(Named("hole"), nullptr);

    // A parked drone is not in play: the shot leaves it as it is.
    FlyingBots* parked = nullptr;
    for (FlyingBots* f : Drones())
        if (f->N().CompareTag("flyingBot_0")) parked = f;
    ASSERT_NE(parked, nullptr);
    const float parkedHealth = parked->enmHealth;
    Shoot(parked->GetNode());
    EXPECT_EQ(parked->enmHealth, parkedHealth);
    EXPECT_EQ(spawner->countFlyingBotsKilled, 0);

    // Enemy cover: the level's cover damage per shot.
    Node* coverNode = Surface("Untagged");
    auto* cover = coverNode->AddComponent<EnemyCoverPointHealth>();
    controller->damageECpAmount = 2;
    Shoot(coverNode);
    EXPECT_EQ(cover->health, 3);

    // The player's own cover block is no target of the player's shot.
    Node* blockNode = Surface("Untagged");
    auto* block = blockNode->AddComponent<PlayerCoverPointHealth>();
    Shoot(blockNode);
    EXPECT_EQ(block->health, 5);
}

TEST_F(HitResolutionTest, AHeadTakesOneHeadShotWithItsSoundLabelAndCount) {
    Build({.totalEnm = 2});
    Arm();
    Enemy* e = FirstSoldier();
    ASSERT_TRUE(InCover(e));
    Node* head = e->N().FindDeep("head");
    ASSERT_EQ(head->Tag(), "head");
    const long idle = controller->sound_headShot.use_count();
    Shoot(head);
    EXPECT_TRUE(Plays(controller->sound_headShot, idle));
    EXPECT_EQ(head->Tag(), "0");
    EXPECT_EQ(controller->headShot, 1);
    EXPECT_EQ(CountNamedLive("label"), 1);
    EXPECT_EQ(e->enemyStatus, Enemy::deActived);
    EXPECT_EQ(EnemyManager::enemiesKilled, 1);
    Shoot(head);  // the same collider again, before the soldier is removed
    EXPECT_EQ(controller->headShot, 1);
    EXPECT_EQ(CountNamedLive("label"), 1);
    EXPECT_EQ(EnemyManager::enemiesKilled, 1);
}

}  // namespace
}  // namespace cl::test
