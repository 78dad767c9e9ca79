// The player as the enemies and hazards see it. Enemies sit below the level,
// so they reach the player only through this: its status, its node, the point
// drones aim at, a way to harm it, and the level's sound source, grenade gate
// and warnings. The level implements `PlayerLink` and installs it; with none
// installed the player reads as absent and every call does nothing.
#pragma once

#include "platform/Math.h"

#include <memory>

namespace cl {

class AudioClip;
class AudioSource;
class Node;

// The player status codes (GamePlay.playerStatus), stored as plain integers.
struct PlayerStatusCodes {
    enum PlayerStatus {
        actived = 0,           // in cover at a cover position
        deActived = 1,         // dead
        paused = 2,
        plrRunning = 3,        // running to the other cover position
        collideWithRight = 4,  // reached the right cover; camera and model settle
        collideWithLeft = 5,   // reached the left cover; camera and model settle
        noStatus = 6,          // held: instruction screen or first-grenade lesson
        finishedEnm = 7,       // the spawner found the quota killed
        win = 8,
    };
};

class PlayerLink : public PlayerStatusCodes {
public:
    virtual ~PlayerLink() = default;

    virtual int Status() const = 0;
    virtual void SetStatus(int status) = 0;
    // The player's node (null before the level controller's first frame).
    virtual Node* Player() const = 0;
    // Where drone bullets fly (the player's chest), or null.
    virtual Node* AimPoint() const = 0;
    // True while the player stands out of cover to fire.
    virtual bool Fired() const = 0;
    // Takes health from the player; nothing without a level controller.
    virtual void Harm(float amount) = 0;
    // The level's sound source, or null.
    virtual AudioSource* Audio() const = 0;
    virtual int& BombThrowFlag() = 0;
    virtual int& OneTimeFlag() = 0;

    // The level controller's grenade and bot steps; nothing without a controller.
    virtual void ShowBomb() = 0;                                // grenade warning
    virtual void ShowBombLesson(Node* enemy, Node* grenade) = 0;  // the first-grenade lesson
    virtual void LessonGrenadierDied() = 0;                     // its grenadier is gone before the end
    virtual void ThrowbombFrom(Vec3 from, Vec3 target) = 0;     // a grenade flies to target
    virtual void ShowBotInformation(int type) = 0;              // 1 ground bots, 2 flying bots
    virtual void PlayBlastSound() = 0;                          // one of the level's blast sounds
};

// The installed link, reached through free functions so callers need no null check.
namespace playerlink {

// Installed once by the level, for the whole run.
void Install(PlayerLink* link);

constexpr int kActived = PlayerStatusCodes::actived;
constexpr int kDeActived = PlayerStatusCodes::deActived;
constexpr int kFinishedEnm = PlayerStatusCodes::finishedEnm;
constexpr int kWin = PlayerStatusCodes::win;

int Status();
void SetStatus(int status);
Node* Player();
Node* AimPoint();
bool Fired();
void Harm(float amount);
AudioSource* Audio();
// Plays a clip once on the level's sound source; nothing without one.
void PlayOnce(const std::shared_ptr<AudioClip>& clip);
int& BombThrowFlag();
int& OneTimeFlag();

void ShowBomb();
void ShowBombLesson(Node* enemy, Node* grenade);
void LessonGrenadierDied();
void ThrowbombFrom(Vec3 from, Vec3 target);
void ShowBotInformation(int type);
void PlayBlastSound();

}  // namespace playerlink
}  // namespace cl
