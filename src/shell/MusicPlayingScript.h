// The music switcher: survives scene loads and plays the menu music while the
// game is in its menus. Screens never call it; they write the flag they want
// into `targetMusicFlag` and the switcher acts on the change next frame.
#pragma once

#include "platform/Assets.h"
#include "platform/Component.h"

#include <memory>
#include <optional>
#include <string>

namespace cl {

class AudioSource;

class MusicPlayingScript : public Behaviour {
public:
    std::shared_ptr<AudioClip> bgMusic;
    std::shared_ptr<AudioClip> buttonSound;

    static Ref<AudioSource> backgroungMusic;
    static std::optional<std::string> currentMusicFlag;
    static std::optional<std::string> targetMusicFlag;  // "menu", "game" or "airShip"
    static int isMusicOn;
    static bool isCreated;

    void Awake() override;
    void Start() override;
    void Update() override;
    // A click over the music; for scene buttons.
    void playButtonSound();

    static void RegisterStatics();
};

}  // namespace cl
