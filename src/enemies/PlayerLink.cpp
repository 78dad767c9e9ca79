/*
 * Forwards calls to the level controller's statics or to its current instance. The status, the
 * player and the two flags are statics and need no instance; the rest look the instance up on
 * every call and give false, null or no action when there is none.
 */
#include "enemies/PlayerLink.h"

#include "level/GamePlay.h"
#include "platform/Audio.h"

namespace cl::playerlink {

int Status() { return GamePlay::playerStatus; }
void SetStatus(int status) { GamePlay::playerStatus = status; }
Node* Player() { return GamePlay::player.Get(); }

bool Fired() {
    GamePlay* g = GamePlay::instance.Get();
    return g && g->fired;
}

AudioSource* Audio() {
    GamePlay* g = GamePlay::instance.Get();
    return g ? g->audioSource.Get() : nullptr;
}

void PlayOnce(const std::shared_ptr<AudioClip>& clip) {
    if (!clip) return;
    if (AudioSource* src = Audio()) src->PlayOneShot(clip);
}

// Hands out a reference, so a caller's assignment changes the controller's own flag.
int& BombThrowFlag() { return GamePlay::bombThrowFlag; }
int& OneTimeFlag() { return GamePlay::oneTimeFlag; }

void ShowBomb() {
    if (GamePlay* g = GamePlay::instance.Get()) g->ShowBomb();
}
void ShowBombLesson(Node* enemy, Node* grenade) {
    if (GamePlay* g = GamePlay::instance.Get()) g->ShowBomb(enemy, grenade);
}
void LessonGrenadierDied() {
    if (GamePlay* g = GamePlay::instance.Get()) g->LessonGrenadierDied();
}
void ThrowbombFrom(Vec3 from, Vec3 target) {
    if (GamePlay* g = GamePlay::instance.Get()) g->ThrowbombFrom(from, target);
}
void ShowBotInformation(int type) {
    if (GamePlay* g = GamePlay::instance.Get()) g->ShowBotInformation(type);
}

void PlayBlastSound() {
    if (GamePlay* g = GamePlay::instance.Get()) g->PlayBlastSound();
}

}  // namespace cl::playerlink
