#include "enemies/PlayerLink.h"

#include "platform/Audio.h"

namespace cl::playerlink {

namespace {
PlayerLink* installed = nullptr;
// Stand-ins for the grenade gate and lesson stage while no level is linked.
int noBombThrowFlag = 0;
int noOneTimeFlag = 0;
}  // namespace

void Install(PlayerLink* link) { installed = link; }

int Status() { return installed ? installed->Status() : 0; }
void SetStatus(int status) {
    if (installed) installed->SetStatus(status);
}
Node* Player() { return installed ? installed->Player() : nullptr; }
Node* AimPoint() { return installed ? installed->AimPoint() : nullptr; }
bool Fired() { return installed && installed->Fired(); }
void Harm(float amount) {
    if (installed) installed->Harm(amount);
}
AudioSource* Audio() { return installed ? installed->Audio() : nullptr; }

void PlayOnce(const std::shared_ptr<AudioClip>& clip) {
    if (!clip) return;
    if (AudioSource* src = Audio()) src->PlayOneShot(clip);
}

int& BombThrowFlag() { return installed ? installed->BombThrowFlag() : noBombThrowFlag; }
int& OneTimeFlag() { return installed ? installed->OneTimeFlag() : noOneTimeFlag; }

void ShowBomb() {
    if (installed) installed->ShowBomb();
}
void ShowBombLesson(Node* enemy, Node* grenade) {
    if (installed) installed->ShowBombLesson(enemy, grenade);
}
void LessonGrenadierDied() {
    if (installed) installed->LessonGrenadierDied();
}
void ThrowbombFrom(Vec3 from, Vec3 target) {
    if (installed) installed->ThrowbombFrom(from, target);
}
void ShowBotInformation(int type) {
    if (installed) installed->ShowBotInformation(type);
}
void PlayBlastSound() {
    if (installed) installed->PlayBlastSound();
}

}  // namespace cl::playerlink
