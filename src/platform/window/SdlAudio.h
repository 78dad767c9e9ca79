// The sound device: the engine's mixer hands it stereo frames from the main
// thread, and SDL's own queue carries them to the device, so nothing here
// needs a lock. The queue is kept about 50 ms long, short enough that a shot
// is heard with its flash.
#pragma once

#include "platform/Audio.h"

#include <SDL.h>

#include <memory>

namespace cl {

class SdlAudioOutput : public AudioOutput {
public:
    // Null (logged) when no device can be opened; the game then stays silent.
    static std::unique_ptr<SdlAudioOutput> Open(int sampleRate = 48000);
    ~SdlAudioOutput() override;

    int SampleRate() const override { return rate; }
    int FramesWanted(double dt) override;
    void Submit(const float* stereo, int frames) override;

    // Frames to mix for a frame of dt seconds with `queued` frames still
    // waiting: about dt's worth, steered toward the target queue length. Never
    // less than half of dt's worth, so sources keep the game's pace even when
    // the device stalls.
    static int FramesToQueue(double dt, int queued, int rate, double targetSeconds = 0.05, double maxSeconds = 0.1);

private:
    SdlAudioOutput() = default;
    SDL_AudioDeviceID device = 0;
    int rate = 48000;
};

}  // namespace cl
