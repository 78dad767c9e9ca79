/*
 * Keeps one node with an audio source alive across scene loads and plays the shot clip through it
 * on request.
 */
#include "shell/MusicPlayer.h"

#include "platform/Audio.h"
#include "platform/Node.h"

namespace cl {

bool MusicPlayer::isCreated = false;
Instance<MusicPlayer> MusicPlayer::instance{"MusicPlayer"};

void MusicPlayer::Awake() {
    instance = this;
    if (isCreated) {
        DestroyImmediate(&N());
        return;
    }
    auto* source = N().AddComponent<AudioSource>();
    source->volume = 1;
    audioSource = source;
    N().DontDestroyOnLoad();
    isCreated = true;
}

void MusicPlayer::PlaySound(int number) {
    if (number != 1) return;
    // Both the source and the clip are checked, so a request with either one missing is silent.
    if (AudioSource* s = audioSource.Get(); s && sound_Shoot) s->PlayOneShot(sound_Shoot);
}

void MusicPlayer::RegisterStatics() {
    instance.Register([](Json& j) { j["isCreated"] = isCreated; }, [] { isCreated = false; });
}

}  // namespace cl
