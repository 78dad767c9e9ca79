// The art's pose clips (Poses.h) as content for the animation model: clips,
// the rig's avatar and a controller that plays them on any character from
// Models.h.
//
// Character controller. States, one per clip: "Idle", "Crouch" (the
// default: a character at rest waits in cover), "StandAndFire", "Run",
// "Walk", "Throw", "Hit", "Win". Parameters:
//
//   bools, each holding a looping state while any of its bools is true and
//   falling back to "Crouch" once all are false:
//     "Idle"                                  -> "Idle"
//     "StandAndFire", "StandForFire", "Shoot" -> "StandAndFire"
//     "Run", "LeftButton", "RightButton"      -> "Run"
//     "Walk"                                  -> "Walk"
//   "BombThrow" (bool): from "Crouch", plays "Throw" once and holds its end
//     until cleared.
//   "hit" (bool) or "Hit" (trigger): from any state, plays "Hit" once, then
//     back to "Crouch" (and on into whatever state the bools ask for).
//   "Throw" (trigger): from any state, plays "Throw" once, then back to "Crouch".
//   "Win" (trigger): from any state into the looping "Win", which stays.
#pragma once

#include "platform/anim/Animation.h"

#include <memory>
#include <string>
#include <vector>

namespace cl::art {

// The named clip, made once from its pose data and shared; null for a name
// Poses.h does not have. Every joint of a key becomes a rotation channel
// (math::FromEuler of its angles) and the hips also get a position channel
// at their standing height lowered by the key's hipsDrop. The pose data eases
// in and out of every key; the clip carries that as in-between keys.
std::shared_ptr<AnimationClip> Clip(const std::string& name);

// Every joint of JointNames() -> its path below the character's root node.
std::shared_ptr<Avatar> CharacterAvatar();

// The state machine described above, made once and shared.
std::shared_ptr<AnimatorController> CharacterController();

// The names of the controller's parameters, by kind.
const std::vector<std::string>& CharacterBools();
const std::vector<std::string>& CharacterTriggers();

// Adds a clip player to the character playing the named clip from
// startTime: looping clips go round and round, one-shots hold their last
// pose. The character takes the pose at once. Null for an unknown clip.
AnimationPlayer* PlayClip(Node* character, const std::string& name, float startTime = 0);

}  // namespace cl::art
