// What the soldiers and the spawner read and write of the level controller,
// in one place: the player status, the player's node, whether the player
// stands out of cover, the level's sound source and the grenade gate.
#pragma once

#include "platform/Math.h"

#include <memory>

namespace cl {

class AudioClip;
class AudioSource;
class Node;

namespace playerlink {

// GamePlay.playerStatus codes used here.
constexpr int kActived = 0;
constexpr int kDeActived = 1;
constexpr int kFinishedEnm = 7;

int Status();
void SetStatus(int status);
// The player's node (null before the level controller's first frame).
Node* Player();
// True while the player stands out of cover to fire.
bool Fired();
// The level's sound source, or null.
AudioSource* Audio();
// Plays a clip once on the level's sound source; nothing without one.
void PlayOnce(const std::shared_ptr<AudioClip>& clip);
int& BombThrowFlag();
int& OneTimeFlag();

// The level controller's grenade and bot steps; nothing without a controller.
void ShowBomb();                                // grenade warning
void ShowBombLesson(Node* enemy, Node* grenade);  // the first-grenade lesson
void LessonGrenadierDied();                     // its grenadier is gone before the end
void ThrowbombFrom(Vec3 from, Vec3 target);     // a grenade flies to target
void ShowBotInformation(int type);              // 1 ground bots, 2 flying bots
void PlayBlastSound();                          // one of the level's blast sounds

}  // namespace playerlink
}  // namespace cl
