/*
 * Checks the clip data, the clips made from it and the node trees that the build functions return.
 * The plain tests walk AllClips(), first as raw keys and then through Clip() and Sample(), so a
 * clip is compared with the data it came from. The fixture tests build characters, props, cover
 * and effects, then look parts up by name, since poses and these checks find nodes by name. Names,
 * nesting and a few sizes are therefore a contract here: renaming or moving a part in a builder
 * shows up as a failure.
 */
#include "art/Animations.h"
#include "art/Effects.h"
#include "art/Models.h"
#include "art/Poses.h"
#include "platform/Render.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace cl::art {
namespace {

using ArtEngine = test::EngineFixture;

// The dot product of two unit quaternions is the cosine of half the angle between them, hence the
// doubling: a dot of 0.7071 gives 45 and so 90 degrees. abs makes q and -q, which are the same
// rotation, come out as 0. min keeps a dot that rounds just above 1 from turning acos into NaN.
float AngleBetween(Quat a, Quat b) { return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b))))); }

// Counts the root itself as well as everything below it; the comparison starts n at 0 or 1. A
// lookup such as FindDeep yields one node and could not reveal a duplicate. The root must not be
// null.
int CountNamed(Node* root, const std::string& name) {
    int n = root->Name() == name;
    for (Node* c : root->Children()) n += CountNamed(c, name);
    return n;
}

// Each label is also the name the built root must carry. The builders are wrapped in functions so
// that nothing is built until a test calls them.
std::vector<std::pair<std::string, std::function<Node*()>>> Characters() {
    return {{"Sniper", [] { return BuildSoldier(SoldierKind::Sniper); }},
            {"Rifleman", [] { return BuildSoldier(SoldierKind::Rifleman); }},
            {"Grenadier", [] { return BuildSoldier(SoldierKind::Grenadier); }},
            {"PlayerHawk", [] { return BuildPlayer(1); }},
            {"PlayerBolt", [] { return BuildPlayer(2); }},
            {"PlayerRanger", [] { return BuildPlayer(3); }},
            {"PlayerViper", [] { return BuildPlayer(4); }}};
}

TEST(Poses, ClipsAreWellFormed) {
    std::set<std::string> names;
    for (auto& c : AllClips()) {
        SCOPED_TRACE(c.name);
        names.insert(c.name);
        ASSERT_GE(c.keys.size(), 2u);
        EXPECT_EQ(c.keys.front().time, 0.0f);
        // Times must rise strictly, because two keys at the same time would leave a span of zero
        // length to interpolate over.
        for (size_t i = 1; i < c.keys.size(); ++i) EXPECT_GT(c.keys[i].time, c.keys[i - 1].time);
        // One fewer than JointNames(), because the gun is listed there as a joint but clips do not
        // pose it.
        for (auto& k : c.keys) EXPECT_EQ(k.pose.jointEuler.size(), JointNames().size() - 1) << "every limb joint";
        if (c.loop) {
            // The last key of a loop must repeat the first exactly, or the character would jump at
            // the wrap. Angles are paired by index, so both keys must list their joints in the
            // same order.
            const auto& a = c.keys.front().pose.jointEuler;
            const auto& b = c.keys.back().pose.jointEuler;
            for (size_t j = 0; j < a.size(); ++j) EXPECT_EQ(a[j].second, b[j].second) << a[j].first;
        }
    }
    for (const char* want : {"Idle", "Crouch", "StandAndFire", "Run", "Walk", "Throw", "Hit", "Win"})
        EXPECT_TRUE(names.count(want)) << want;
    // In a loop whose last key repeats its first, two keys would mean no movement, so Run needs at
    // least one more in between.
    EXPECT_GE(FindClip("Run")->keys.size(), 3u);
    EXPECT_EQ(FindClip("nope"), nullptr);
}

// A missing joint is recorded as a failure and yields zero angles, so the calling test carries on.
// ADD_FAILURE is used because the fatal assertions only work in functions that return void.
Vec3 EulerOf(const PoseData& pose, const std::string& joint) {
    for (auto& [n, e] : pose.jointEuler)
        if (n == joint) return e;
    ADD_FAILURE() << "no " << joint;
    return Vec3(0);
}

TEST(Poses, ClipsCarryEveryKeyOfThePoseData) {
    for (auto& data : AllClips()) {
        SCOPED_TRACE(data.name);
        auto clip = Clip(data.name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip, Clip(data.name)) << "made once";
        EXPECT_EQ(clip->name, data.name);
        EXPECT_EQ(clip->loop, data.loop);
        EXPECT_FLOAT_EQ(clip->Length(), data.Length());
        for (auto& key : data.keys) {
            // Sampling exactly at a key's time must give back that key. Rotations are compared as
            // quaternions, since different Euler angles can describe the same rotation.
            Pose p = clip->Sample(key.time);
            for (auto& [joint, euler] : key.pose.jointEuler) {
                const BonePose* b = p.Find(joint);
                // channels is a bit mask, and a bone may be present without a rotation, so the bit
                // is tested before the rotation is read.
                ASSERT_TRUE(b && (b->channels & BonePose::kRotation)) << joint;
                EXPECT_LT(AngleBetween(b->rotation, math::FromEuler(euler)), 0.1f) << joint << " at " << key.time;
            }
            const BonePose* hips = p.Find("hips");
            ASSERT_TRUE(hips && (hips->channels & BonePose::kPosition));
            // hipsDrop counts downwards from the standing height: a drop of 0.4 must put the hips
            // 0.4 below kHipsHeight. With x and z held at 0, a clip never shifts the body sideways
            // or forwards.
            EXPECT_NEAR(hips->position.y, kHipsHeight - key.pose.hipsDrop, 1e-4f);
            EXPECT_EQ(hips->position.x, 0.0f);
            EXPECT_EQ(hips->position.z, 0.0f);
            EXPECT_FALSE(p.Find("gun")) << "the gun keeps its grip";
        }
    }
    EXPECT_FALSE(Clip("nope"));
}

TEST(Poses, SamplingWrapsLoopsAndHoldsOneShots) {
    auto run = Clip("Run");
    // One whole length later a loop must show the same pose. The angles get a small tolerance
    // because adding the length rounds the time.
    Pose a = run->Sample(0.1f), b = run->Sample(0.1f + run->Length());
    ASSERT_EQ(a.bones.size(), b.bones.size());
    for (auto& [bone, pa] : a.bones) {
        ASSERT_TRUE(b.Find(bone)) << bone;
        EXPECT_LT(AngleBetween(pa.rotation, b.Find(bone)->rotation), 0.1f) << bone;
    }
    auto hit = Clip("Hit");
    // A one-shot sampled five seconds past its end must still hold its last pose. No wrapped time
    // is involved, so the values are compared exactly.
    Pose end = hit->Sample(hit->Length()), past = hit->Sample(hit->Length() + 5);
    for (auto& [bone, pe] : end.bones) {
        ASSERT_TRUE(past.Find(bone)) << bone;
        EXPECT_EQ(pe.rotation, past.Find(bone)->rotation) << bone;
        EXPECT_EQ(pe.position, past.Find(bone)->position) << bone;
    }
    // Halfway between two keys lies between their values, and eases: halfway
    // in time is halfway in angle, a quarter in is less than a quarter of it.
    const ClipData& data = *FindClip("Run");
    Quat k0 = math::FromEuler(EulerOf(data.keys[0].pose, "legL"));
    Quat k1 = math::FromEuler(EulerOf(data.keys[1].pose, "legL"));
    float total = AngleBetween(k0, k1);
    // With a smaller swing, the half-degree tolerances below would accept nearly anything.
    ASSERT_GT(total, 5.0f);
    Quat mid = run->Sample(data.keys[1].time * 0.5f).Find("legL")->rotation;
    // Both distances are needed: a rotation about another axis could also lie half the total from
    // k0 without being on the way to k1. For a swing of 40 degrees, both must be about 20.
    EXPECT_NEAR(AngleBetween(k0, mid), total * 0.5f, 0.5f);
    EXPECT_NEAR(AngleBetween(mid, k1), total * 0.5f, 0.5f);
    Quat quarter = run->Sample(data.keys[1].time * 0.25f).Find("legL")->rotation;
    // For a swing of 40 degrees, linear blending would give 10 here, so easing must land below 10
    // but above 0.
    EXPECT_LT(AngleBetween(k0, quarter), total * 0.25f);
    EXPECT_GT(AngleBetween(k0, quarter), 0.0f);
}

TEST_F(ArtEngine, ClipPosesSetEveryNamedJointAndBlend) {
    Node* soldier = BuildSoldier(SoldierKind::Rifleman);
    auto avatar = CharacterAvatar();
    // Both references reach into the clip and its data, so they rely on these staying alive after
    // the statement ends.
    const Pose& aim = Clip("StandAndFire")->keys[0].pose;
    const PoseData& aimData = FindClip("StandAndFire")->keys[0].pose;
    // ApplyPose returns how many joints it set, so the full count means every name in the data was
    // found through the avatar.
    EXPECT_EQ(cl::ApplyPose(*soldier, aim, avatar.get(), 1.0f), static_cast<int>(aimData.jointEuler.size()));
    for (auto& [name, euler] : aimData.jointEuler) {
        Node* j = soldier->FindDeep(name);
        ASSERT_TRUE(j) << name;
        EXPECT_LT(AngleBetween(j->LocalRotation(), math::FromEuler(euler)), 0.1f) << name;
    }
    // Half weight lands halfway from the current pose.
    const Pose& crouch = Clip("Crouch")->keys[0].pose;
    Node* leg = soldier->FindDeep("legL");
    // Read before the next ApplyPose, which changes it. The leg still holds the aiming pose from
    // above, so the blend starts there and not from rest.
    Quat before = leg->LocalRotation();
    Vec3 target = EulerOf(FindClip("Crouch")->keys[0].pose, "legL");
    cl::ApplyPose(*soldier, crouch, avatar.get(), 0.5f);
    float total = AngleBetween(before, math::FromEuler(target));
    EXPECT_NEAR(AngleBetween(before, leg->LocalRotation()), total * 0.5f, 0.5f);
    // Crouching lowers the hips.
    cl::ApplyPose(*soldier, crouch, avatar.get(), 1.0f);
    // At full weight the result no longer depends on the earlier half blend, so this asks for a
    // crouch that drops the hips by more than 0.3.
    EXPECT_LT(soldier->FindDeep("hips")->LocalPosition().y, kHipsHeight - 0.3f);
    // Missing joints are skipped, not an error: found by name without the
    // avatar, not at all where the avatar's paths lead nowhere.
    Node* stub = Node::Create("Stub");
    Node::Create("head", stub);
    EXPECT_EQ(cl::ApplyPose(*stub, aim, nullptr, 1.0f), 1);
    EXPECT_EQ(cl::ApplyPose(*stub, aim, avatar.get(), 1.0f), 0);
}

TEST_F(ArtEngine, EveryCharacterCarriesTheWholeRigOnce) {
    for (auto& [label, make] : Characters()) {
        SCOPED_TRACE(label);
        Node* root = make();
        EXPECT_EQ(root->Name(), label);
        for (auto& joint : JointNames()) {
            // A second node of the same name would make it unclear which one a pose moves.
            EXPECT_EQ(CountNamed(root, joint), 1) << joint;
            Node* j = root->FindDeep(joint);
            ASSERT_TRUE(j);
            if (joint != "gun") {
                // A scale on a joint would pass down to every part and joint below it.
                EXPECT_EQ(j->LocalScale(), Vec3(1)) << "joints carry no scale";
            }
        }
        EXPECT_TRUE(root->FindDeep("head")->CompareTag("head"));
        // Searching from the forearm proves that the gun hangs below it, not merely that it
        // exists.
        EXPECT_TRUE(root->FindDeep("forearmR")->FindDeep("gun")) << "the right hand holds the gun";
        EXPECT_TRUE(root->FindDeep("bulletSpawnPoint"));
        EXPECT_TRUE(root->FindDeep("muzzleFlash"));
        // Standing at rest the head is around 1.6 to 1.9 units up.
        float headY = root->FindDeep("head")->Position().y;
        EXPECT_GT(headY, 1.5f);
        EXPECT_LT(headY, 1.9f);
    }
}

TEST_F(ArtEngine, SoldierKindsReadApart) {
    Node* sniper = BuildSoldier(SoldierKind::Sniper);
    Node* rifleman = BuildSoldier(SoldierKind::Rifleman);
    Node* grenadier = BuildSoldier(SoldierKind::Grenadier);
    // Distinct headgear.
    EXPECT_TRUE(sniper->FindDeep("hood"));
    EXPECT_TRUE(rifleman->FindDeep("helmet"));
    EXPECT_TRUE(grenadier->FindDeep("beanie"));
    EXPECT_FALSE(rifleman->FindDeep("hood"));
    // Distinct body colours.
    auto torso = [](Node* n) { return n->FindDeep("torso")->GetComponent<MeshRenderer>()->material.color; };
    // All three pairs are compared, because two differing pairs still allow the third to match.
    EXPECT_NE(torso(sniper), torso(rifleman));
    EXPECT_NE(torso(rifleman), torso(grenadier));
    EXPECT_NE(torso(sniper), torso(grenadier));
    // Kind-specific parts.
    Node* laser = sniper->FindDeep("laser");
    ASSERT_TRUE(laser);
    ASSERT_TRUE(laser->GetComponent<LineRenderer>());
    EXPECT_EQ(laser->GetComponent<LineRenderer>()->points.size(), 2u);
    EXPECT_TRUE(sniper->FindDeep("Laser Target"));
    EXPECT_TRUE(grenadier->FindDeep("bomb"));
    EXPECT_TRUE(grenadier->FindDeep("bombSpawnPoint"));
    EXPECT_FALSE(rifleman->FindDeep("bomb"));
    for (Node* n : {sniper, rifleman, grenadier}) {
        ASSERT_TRUE(n->FindDeep("healthBar"));
        // Exactly one node must sit between the bar and its frame.
        EXPECT_EQ(n->FindDeep("healthBar")->Parent()->Parent()->Name(), "healthBarFrame");
    }
}

TEST_F(ArtEngine, PropsCarryTheirNamedParts) {
    Node* drone = BuildDrone(1);
    for (const char* part : {"body", "rotor0", "rotor3", "bulletSpawnPoint", "pointLight", "PlrPos", "destination", "healthBar"})
        EXPECT_TRUE(drone->FindDeep(part)) << part;
    EXPECT_FALSE(drone->FindDeep("pointLight")->ActiveSelf());
    EXPECT_EQ(drone->FindDeep("body")->GetComponent<MeshRenderer>()->material.texture->Name(), "skin_drone_1");
    Node* bot = BuildGroundBot(2);
    EXPECT_TRUE(bot->CompareTag("bot"));
    EXPECT_TRUE(bot->FindDeep("botCollider")->CompareTag("botCollider"));
    EXPECT_EQ(bot->FindDeep("body")->GetComponent<MeshRenderer>()->material.texture->Name(), "skin_bot_2");
    Node* drum = BuildDrum();
    EXPECT_TRUE(drum->CompareTag("drum"));
    // Looked up by index, so the blast zone must stay the drum's first child.
    EXPECT_EQ(drum->Child(0)->Name(), "blastZone");
    EXPECT_TRUE(drum->Find("barrel"));
    // Skins out of range fall back to a real one.
    EXPECT_EQ(DroneSkinName(7), "skin_drone_2");
    EXPECT_EQ(BotSkinName(-1), "skin_bot_0");
}

TEST_F(ArtEngine, EveryPartHasAMesh) {
    std::vector<std::function<Node*()>> all;
    for (auto& [label, make] : Characters()) all.push_back(make);
    for (int i = 0; i < kBotSkins; ++i) {
        // The index is captured by value because these functions run after the loop variable is
        // gone.
        all.push_back([i] { return BuildDrone(i); });
        all.push_back([i] { return BuildGroundBot(i); });
    }
    all.push_back([] { return BuildDrum(); });
    for (auto k : {CoverKind::Crate, CoverKind::Sandbags, CoverKind::Concrete}) all.push_back([k] { return BuildCover(k); });
    all.push_back([] { return BuildWall({4, 2, 0.5f}, WallKind::Brick); });
    all.push_back([] { return BuildGround({20, 20}); });
    all.push_back([] { return BuildSkyDome(); });
    all.push_back([] { return BuildExplosion({0, 0, 0}); });
    all.push_back([] { return BuildSparks({0, 0, 0}, {0, 1, 0}); });
    all.push_back([] { return BuildBulletHole({0, 0, 0}, {0, 0, -1}); });
    all.push_back([] { return BuildBloodSplat({0, 0, 0}, {1, 0, 0}); });
    for (auto& make : all) {
        Node* root = make();
        auto renderers = root->GetComponentsInChildren<MeshRenderer>(true);
        // Without this, a root with no renderers would pass the loop below unchecked.
        EXPECT_FALSE(renderers.empty()) << root->Name();
        for (auto* r : renderers) {
            EXPECT_TRUE(r->mesh) << root->Name() << "/" << r->GetNode()->Name();
            if (r->material.texture) {
                EXPECT_GT(r->material.texture->Width(), 0);
            }
        }
    }
    // Cover is low enough to hide behind and wide enough to crouch at.
    for (auto k : {CoverKind::Crate, CoverKind::Sandbags, CoverKind::Concrete}) {
        Node* c = BuildCover(k);
        // Each part's upper bounds corner is taken through its node, and the largest y wins: a
        // part centred at 0.5 with a half height of 0.5 gives 1.0.
        float top = 0;
        for (auto* r : c->GetComponentsInChildren<MeshRenderer>())
            top = std::max(top, r->GetNode()->TransformPoint(r->mesh->BoundsMax()).y);
        EXPECT_GT(top, 0.85f) << c->Name();
        EXPECT_LT(top, 1.3f) << c->Name();
    }
}

TEST_F(ArtEngine, DecalsFaceOutOfTheirSurface) {
    Node* hole = BuildBulletHole({0, 1, 0}, {1, 0, 0});
    // The kit quad's front faces its -z.
    Vec3 front = -hole->Forward();
    EXPECT_GT(front.x, 0.99f);
    // A decal lying exactly in the wall's plane at x = 0 would flicker against it.
    EXPECT_GT(hole->Position().x, 0.0f) << "lifted off the wall";
}

TEST_F(ArtEngine, EffectsAnimateAndRemoveThemselves) {
    Node* boom = BuildExplosion({0, 1, 0}, 2.0f);
    // A Ref turns false once its node is removed, so it can be tested when the raw pointer no
    // longer may be used.
    Ref<Node> boomRef(boom);
    Node* ball = boom->Find("fireball");
    // Six frames are a tenth of a second, early enough that the fireball still exists to be
    // measured.
    Frame(6);
    EXPECT_GT(ball->LocalScale().x, 0.8f) << "the fireball swells";
    Node* tracer = BuildTracer({0, 0, 0}, {0, 0, 10});
    Ref<Node> tracerRef(tracer);
    Node* sparks = BuildSparks({0, 0, 0}, {0, 1, 0});
    Ref<Node> sparksRef(sparks);
    Node* looping = BuildExplosion({5, 1, 0}, 2.0f, true);
    Ref<Node> loopRef(looping);
    Frame(120);  // two seconds
    EXPECT_FALSE(boomRef) << "explosion removes itself";
    EXPECT_FALSE(tracerRef) << "tracer fades out";
    EXPECT_FALSE(sparksRef) << "sparks burn out";
    EXPECT_TRUE(loopRef) << "a looping explosion stays";
}

}  // namespace
}  // namespace cl::art
