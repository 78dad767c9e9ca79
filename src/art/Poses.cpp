/*
 * Builds the character clips from hand-set joint angles and keeps them in one table for the rest
 * of the program. The pose helpers go through Full, which fills in the joints they leave out, and
 * the run and walk share one stride recipe whose second half is a mirrored first half. MakeClips
 * puts the poses on timelines the first time AllClips is called, and FindClip returns pointers
 * into that same table. Clips that play once start and end on the idle pose, while looping clips
 * end on the pose they began with.
 */
#include "art/Poses.h"

#include <initializer_list>

namespace cl::art {

namespace {

using J = std::pair<const char*, Vec3>;

// Every limb joint gets a value, so a pose fully replaces the one before it.
PoseData Full(std::initializer_list<J> set, float hipsDrop = 0) {
    PoseData p;
    p.hipsDrop = hipsDrop;
    for (auto& name : JointNames()) {
        // No pose has an entry for the gun, so code reading a pose must not expect one for every
        // joint name.
        if (name == "gun") continue;
        Vec3 e(0);
        // A joint missing from the set stays at zero, and a name that is not in JointNames is
        // dropped without notice, so a misspelt joint shows up as an unmoved limb. If a joint is
        // listed twice, the last value wins.
        for (auto& [n, v] : set)
            if (name == n) e = v;
        p.jointEuler.emplace_back(name, e);
    }
    return p;
}

// Legs swapped, for the second half of a stride. The arms keep holding the
// rifle the same way.
PoseData Mirror(const PoseData& p) {
    PoseData m = p;
    for (auto& [name, e] : m.jointEuler) {
        // Keeps names that begin with "leg" or "shin"; the arms, spine and head stay as copied.
        if (name.rfind("leg", 0) != 0 && name.rfind("shin", 0) != 0) continue;
        std::string other = name;
        if (!other.empty() && other.back() == 'L')
            other.back() = 'R';
        else if (!other.empty() && other.back() == 'R')
            other.back() = 'L';
        // Reads from p and not from m, because m is being overwritten and would hand back legs
        // already swapped. With legL at -50 and legR at 30, the result is 30 and -50. A left-right
        // reflection keeps the turn about x and reverses those about y and z.
        for (auto& [n2, e2] : p.jointEuler)
            if (n2 == other) e = Vec3(e2.x, -e2.y, -e2.z);
    }
    return m;
}

// Rifle held across the body: right hand on the grip, left under the barrel.
constexpr Vec3 kCarryR{-25, 0, 0}, kCarryForeR{-55, 0, 0};
constexpr Vec3 kCarryL{-35, 0, 20}, kCarryForeL{-65, 0, 0};

// The head takes back what the spine adds, so the two turns sum to zero for any breathe and the
// gaze stays level.
PoseData Idle(float breathe) {
    return Full({{"spine", {2 + breathe, 0, 0}},
                 {"head", {-2 - breathe, 0, 0}},
                 {"armR", kCarryR + Vec3(breathe, 0, 0)},
                 {"forearmR", kCarryForeR},
                 {"armL", kCarryL + Vec3(breathe, 0, 0)},
                 {"forearmL", kCarryForeL},
                 {"legL", {0, 0, -3}},
                 {"legR", {0, 0, 3}}});
}

// The left thigh is raised almost to level while the right knee folds underneath. The hips drop
// 0.42 of their 0.95 standing height to bring the bent legs down to the ground. Spine and head
// always sum to 10 degrees, so peek straightens the back without tilting the gaze.
PoseData Crouch(float peek) {
    return Full({{"spine", {22 - peek, 0, 0}},
                 {"head", {-12 + peek, 0, 0}},
                 {"armR", {-30, 0, 0}},
                 {"forearmR", {-60, 0, 0}},
                 {"armL", {-45, 0, 15}},
                 {"forearmL", {-60, 0, 0}},
                 {"legL", {-80, 0, 0}},
                 {"shinL", {100, 0, 0}},
                 {"legR", {-15, 0, 0}},
                 {"shinR", {95, 0, 0}}},
                0.42f);
}

// Recoil kicks both arms further up and tips the spine back by half as much: a recoil of 7 puts
// armR at -92 and the spine at -3.5.
PoseData Aim(float recoil) {
    return Full({{"spine", {-recoil * 0.5f, 0, 0}},
                 {"head", {4, 0, 0}},
                 {"armR", {-85 - recoil, 0, 4}},
                 {"forearmR", {-5, 0, 0}},
                 {"armL", {-80 - recoil, 0, 28}},
                 {"forearmL", {-22, 0, 0}},
                 {"legL", {-12, 0, -4}},
                 {"shinL", {12, 0, 0}},
                 {"legR", {10, 0, 4}},
                 {"shinR", {6, 0, 0}}});
}

// The legs' forward swing at one moment of a stride, in degrees before `reach`.
struct Legs {
    float legL, shinL, legR, shinR;
};

// A moment of a stride; `reach` scales the legs' swing (running reaches
// further). The upper body holds the rifle the same way throughout.
PoseData Stride(Legs legs, float reach, float lean, float drop) {
    return Full({{"spine", {lean, 0, 0}},
                 {"head", {-lean * 0.6f, 0, 0}},
                 {"armR", {-40, 0, 0}},
                 {"forearmR", {-50, 0, 0}},
                 {"armL", {-50, 0, 15}},
                 {"forearmL", {-50, 0, 0}},
                 {"legL", {legs.legL * reach, 0, 0}},
                 {"shinL", {legs.shinL * reach, 0, 0}},
                 {"legR", {legs.legR * reach, 0, 0}},
                 {"shinR", {legs.shinR * reach, 0, 0}}},
                drop);
}

ClipData Cycle(std::string name, float period, float reach, float lean, float drop) {
    // The left leg is forward at -50 and the right leg behind at 30. The hips are lowest here, and
    // the passing pose below uses 30% of the drop, which makes the body bob twice per cycle.
    const PoseData a = Stride({-50, 30, 30, 70}, reach, lean, drop);         // legs apart
    const PoseData m = Stride({-15, 15, -5, 95}, reach, lean, drop * 0.3f);  // passing
    // Keys fall on the quarters of the period: 0, 0.15, 0.3, 0.45 and 0.6 seconds for the run. The
    // last key repeats the first so the loop has no jump.
    return {std::move(name), true,
            {{0, a}, {period * 0.25f, m}, {period * 0.5f, Mirror(a)}, {period * 0.75f, Mirror(m)}, {period, a}}};
}

std::vector<ClipData> MakeClips() {
    std::vector<ClipData> clips;
    clips.push_back({"Idle", true, {{0, Idle(0)}, {1.2f, Idle(3)}, {2.4f, Idle(0)}}});
    clips.push_back({"Crouch", true, {{0, Crouch(0)}, {1.0f, Crouch(4)}, {2.0f, Crouch(0)}}});
    clips.push_back({"StandAndFire", true, {{0, Aim(0)}, {0.05f, Aim(7)}, {0.15f, Aim(0)}}});
    clips.push_back(Cycle("Run", 0.6f, 1.0f, 18, 0.08f));
    clips.push_back(Cycle("Walk", 1.1f, 0.55f, 5, 0.02f));

    // A positive x turn swings a limb backward, so armR at 150 is raised behind the head, while
    // the left arm points forward.
    PoseData windUp = Full({{"spine", {-12, -25, 0}},
                            {"head", {6, 15, 0}},
                            {"armR", {150, 0, 10}},
                            {"forearmR", {-70, 0, 0}},
                            {"armL", {-75, 0, 10}},
                            {"forearmL", {-10, 0, 0}},
                            {"legL", {-25, 0, 0}},
                            {"shinL", {15, 0, 0}},
                            {"legR", {15, 0, 0}},
                            {"shinR", {10, 0, 0}}});
    PoseData release = Full({{"spine", {18, 15, 0}},
                             {"head", {-10, -10, 0}},
                             {"armR", {-125, 0, 5}},
                             {"forearmR", {-10, 0, 0}},
                             {"armL", {-30, 0, 10}},
                             {"forearmL", {-40, 0, 0}},
                             {"legL", {-30, 0, 0}},
                             {"shinL", {25, 0, 0}},
                             {"legR", {20, 0, 0}},
                             {"shinR", {15, 0, 0}}});
    // Copies the release and changes just the throwing arm and the spine, so the legs and left arm
    // hold still through the follow-through.
    PoseData follow = release;
    for (auto& [n, e] : follow.jointEuler) {
        if (n == "armR") e = {-60, 0, -10};
        if (n == "spine") e = {26, 20, 0};
    }
    clips.push_back({"Throw", false, {{0, Idle(0)}, {0.35f, windUp}, {0.55f, release}, {0.75f, follow}, {1.1f, Idle(0)}}});

    PoseData flinch = Full({{"spine", {-20, 8, 0}},
                            {"head", {-25, -10, 0}},
                            {"armR", {-15, 0, 25}},
                            {"forearmR", {-40, 0, 0}},
                            {"armL", {-15, 0, -25}},
                            {"forearmL", {-40, 0, 0}},
                            {"legL", {-15, 0, 0}},
                            {"shinL", {25, 0, 0}},
                            {"legR", {8, 0, 0}}},
                           0.04f);
    // The flinch is reached in 0.08 seconds and fades over the next 0.37, so the hit reads as a
    // jolt.
    clips.push_back({"Hit", false, {{0, Idle(0)}, {0.08f, flinch}, {0.45f, Idle(0)}}});

    // Arm and forearm turns sum to 170 degrees whatever the lift, such as 168 + 2 at a lift of 18.
    // The upper arms pump while the forearms keep their direction.
    auto cheer = [](float lift) {
        return Full({{"spine", {-6, 0, 0}},
                     {"head", {-15, 0, 0}},
                     {"armR", {0, 0, 150 + lift}},
                     {"forearmR", {0, 0, 20 - lift}},
                     {"armL", {0, 0, -150 - lift}},
                     {"forearmL", {0, 0, -20 + lift}},
                     {"legL", {0, 0, -8}},
                     {"legR", {0, 0, 8}}});
    };
    clips.push_back({"Win", true, {{0, cheer(0)}, {0.3f, cheer(18)}, {0.6f, cheer(0)}}});
    return clips;
}

}  // namespace

// Full walks this list, so a joint added here gets a zero entry in every pose, and the order here
// is the order of the entries.
const std::vector<std::string>& JointNames() {
    static const std::vector<std::string> names = {"hips",   "spine",    "head", "armL", "armR",  "forearmL",
                                                   "forearmR", "legL", "legR", "shinL", "shinR", "gun"};
    return names;
}

const std::vector<ClipData>& AllClips() {
    static const std::vector<ClipData> clips = MakeClips();
    return clips;
}

// Matches the exact, case-sensitive name and returns null if there is none. The pointer stays good
// until the program ends because the table is never changed after it is built.
const ClipData* FindClip(const std::string& name) {
    for (auto& c : AllClips())
        if (c.name == name) return &c;
    return nullptr;
}

}  // namespace cl::art
