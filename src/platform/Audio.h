// Sound: clips play on sources; the mixer advances every voice each frame and
// hands samples to an output. Headless runs use a silent output that still
// keeps each source's state (playing, position) exactly.
#pragma once

#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/Engine.h"

#include <memory>
#include <vector>

namespace cl {

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;

    void Play();                     // the source's own clip from the start
    void PlayOneShot(std::shared_ptr<AudioClip> c, float volumeScale = 1.0f);  // overlaps
    void Stop();                     // also ends the one-shots
    void Pause();
    void UnPause();
    bool IsPlaying() const;          // the own clip or any one-shot
    float Time() const { return position; }  // seconds into the own clip

protected:
    void OnLiveChanged(bool nowLive) override;

private:
    struct Shot { std::shared_ptr<AudioClip> clip; double position; float volume; };
    bool playing = false;
    bool paused = false;
    bool started = false;
    double position = 0;
    std::vector<Shot> shots;
    friend class AudioMixer;
};

// Where mixed sound goes. The window installs a device output.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual int SampleRate() const = 0;
    // Frames (stereo pairs) the device wants now.
    virtual int FramesWanted(double dt) = 0;
    virtual void Submit(const float* stereo, int frames) = 0;
};

class AudioMixer : public EngineModule {
public:
    const char* Name() const override { return "audio"; }
    void FrameUpdate(float dt) override;
    void SetOutput(std::unique_ptr<AudioOutput> out) { output = std::move(out); }
    AudioOutput* Output() const { return output.get(); }
    float masterVolume = 1.0f;
    void Add(AudioSource* s);
    void Remove(AudioSource* s);
    // Mixes `frames` stereo frames at `rate` and advances every voice by that much.
    void Mix(float* stereo, int frames, int rate, double realDt);
    size_t SourceCount() const { return sources.size(); }

private:
    void Advance(double seconds);
    std::vector<AudioSource*> sources;  // live sources, creation order
    std::unique_ptr<AudioOutput> output;
    std::vector<float> buffer;
};

}  // namespace cl
