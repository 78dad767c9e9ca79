// Character poses as plain data: local joint rotations (Euler degrees, z then
// x then y) keyed by joint name, and short clips of such poses. Nothing here
// knows about the animation controller; anything may sample a clip and hand
// the pose to ApplyPose.
//
// The rig (see Models.h) stands on its feet facing +z with arms and legs
// hanging straight down when every joint is at zero. A turn of -90 about x
// swings a limb from hanging to pointing forward; +z swings a hanging limb
// toward +x (so an arm lifts sideways with +z on the right, -z on the left).
#pragma once

#include "platform/Math.h"

#include <string>
#include <utility>
#include <vector>

namespace cl {
class Node;
}

namespace cl::art {

struct PoseData {
    std::vector<std::pair<std::string, Vec3>> jointEuler;
    // How far "hips" sits below its standing height (kneeling lowers it).
    float hipsDrop = 0;
};

// Standing height of "hips" above the character's root, in rig units.
constexpr float kHipsHeight = 0.95f;

struct PoseKey {
    float time = 0;
    PoseData pose;
};

struct ClipData {
    std::string name;
    bool loop = false;
    // Ascending time from 0; a looping clip's last key repeats its first.
    std::vector<PoseKey> keys;
    float Length() const { return keys.empty() ? 0.0f : keys.back().time; }
};

// Joint names every character rig carries.
const std::vector<std::string>& JointNames();

// The clips: "Idle", "Crouch", "StandAndFire", "Run", "Walk", "Throw", "Hit", "Win".
const std::vector<ClipData>& AllClips();
const ClipData* FindClip(const std::string& name);

// The pose of a clip at a time (looping clips wrap; others hold their last key).
PoseData SamplePose(const ClipData& clip, float time);

// Turns every named joint below `root` toward the pose: weight 1 sets it,
// smaller weights blend from the joint's current rotation (slerp), and the
// hips' height likewise. Joints the rig lacks are skipped. Returns how many
// joints were set.
int ApplyPose(Node* root, const PoseData& pose, float weight = 1.0f);

}  // namespace cl::art
