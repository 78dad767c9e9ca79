/*
 * Starts and stops looping menu music by comparing two shared flags. Awake requests "menu", Start
 * builds the audio source and switches the music on, and Update acts when the target differs from
 * the current flag. The flags and the source are static, so they outlast any single switcher.
 */
#include "shell/MusicPlayingScript.h"

#include "platform/Audio.h"
#include "platform/Node.h"
#include "platform/StaticState.h"

namespace cl {

Ref<AudioSource> MusicPlayingScript::backgroungMusic;
std::optional<std::string> MusicPlayingScript::currentMusicFlag;
std::optional<std::string> MusicPlayingScript::targetMusicFlag;
int MusicPlayingScript::isMusicOn = 0;
bool MusicPlayingScript::isCreated = false;

namespace {
const StaticState::Declaration kStatics{"MusicPlayingScript"};
}  // namespace

void MusicPlayingScript::Awake() {
    // Every scene that carries a switcher asks for the menu music, even the
    // copy that goes away.
    targetMusicFlag = "menu";
    N().DontDestroyOnLoad();
    // Read before the flag is set, otherwise the first switcher would take itself for a copy and
    // be destroyed.
    const bool earlier = isCreated;
    isCreated = true;
    if (earlier) DestroyImmediate(&N());
}

void MusicPlayingScript::Start() {
    // Update ignores requests until this is 1, so the "menu" request from Awake waits for the
    // source made here.
    isMusicOn = 1;
    auto* source = N().AddComponent<AudioSource>();
    source->loop = true;
    source->playOnAwake = true;
    source->clip = bgMusic;
    source->volume = 1;
    source->pitch = 1;
    backgroungMusic = source;
}

void MusicPlayingScript::Update() {
    // An unset current flag differs from "menu", so the first pass after Start begins the music.
    if (isMusicOn != 1 || currentMusicFlag == targetMusicFlag) return;
    if (AudioSource* music = backgroungMusic.Get()) {
        if (targetMusicFlag == "menu")
            music->Play();  // from the beginning
        else if (targetMusicFlag == "game" || targetMusicFlag == "airShip")
            music->Stop();
    }
    // Recorded for any target, so an unknown flag leaves the music as it is and is not looked at
    // again.
    currentMusicFlag = targetMusicFlag;
}

void MusicPlayingScript::playButtonSound() {
    if (AudioSource* music = backgroungMusic.Get(); music && buttonSound) music->PlayOneShot(buttonSound);
}

void MusicPlayingScript::RegisterStatics() {
    auto text = [](const std::optional<std::string>& s) { return s ? Json(*s) : Json(nullptr); };
    StaticState::Register(
        "MusicPlayingScript",
        [text] {
            AudioSource* music = backgroungMusic.Get();
            return Json{{"backgroungMusic", music != nullptr},
                        {"playing", music != nullptr && music->IsPlaying()},
                        {"currentMusicFlag", text(currentMusicFlag)},
                        {"targetMusicFlag", text(targetMusicFlag)},
                        {"isMusicOn", isMusicOn},
                        {"isCreated", isCreated}};
        },
        [] {
            backgroungMusic.Reset();
            currentMusicFlag.reset();
            targetMusicFlag.reset();
            isMusicOn = 0;
            isCreated = false;
        });
}

}  // namespace cl
