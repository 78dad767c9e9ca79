// A sound player that survives scene loads and holds the shot and impact
// clips; it plays the shot sound on request.
#pragma once

#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/Instance.h"

#include <memory>
#include <vector>

namespace cl {

class AudioSource;

class MusicPlayer : public Behaviour {
public:
    static bool isCreated;
    static Instance<MusicPlayer> instance;  // the one created last

    Ref<AudioSource> audioSource;
    std::shared_ptr<AudioClip> sound_Shoot;
    std::shared_ptr<AudioClip> bgMusic, sound_metal1, sound_metal2, sound_wall, sound_headShot;
    std::vector<std::shared_ptr<AudioClip>> sound_Blast;

    void Awake() override;
    // 1 plays the shot sound; any other number does nothing.
    void PlaySound(int number);

    static void RegisterStatics();
};

}  // namespace cl
