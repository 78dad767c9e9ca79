// Character poses as plain data: local joint rotations (Euler degrees, z then
// x then y) keyed by joint name, and short clips of such poses. Animations.h
// turns them into clips for the animation players.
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

}  // namespace cl::art
