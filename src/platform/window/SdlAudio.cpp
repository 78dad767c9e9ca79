#include "platform/window/SdlAudio.h"

#include "platform/Log.h"

#include <algorithm>

namespace cl {

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(int sampleRate) {
    if (!(SDL_WasInit(SDL_INIT_AUDIO) & SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Write(std::string("audio: no sound device (") + SDL_GetError() + "); playing silently");
        return nullptr;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = nullptr;  // queued from the main thread
    SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (dev == 0) {
        Log::Write(std::string("audio: no sound device (") + SDL_GetError() + "); playing silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    auto out = std::unique_ptr<SdlAudioOutput>(new SdlAudioOutput());
    out->device = dev;
    out->rate = have.freq > 0 ? have.freq : sampleRate;
    SDL_PauseAudioDevice(dev, 0);
    return out;
}

SdlAudioOutput::~SdlAudioOutput() {
    if (device) {
        SDL_CloseAudioDevice(device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

int SdlAudioOutput::FramesToQueue(double dt, int queued, int rate, double targetSeconds, double maxSeconds) {
    double frame = std::max(dt, 0.0) * rate;
    double want = frame + 0.5 * (targetSeconds * rate - queued);
    double most = maxSeconds * rate;
    return static_cast<int>(std::clamp(want, std::min(frame * 0.5, most), most));
}

int SdlAudioOutput::FramesWanted(double dt) {
    int queued = static_cast<int>(SDL_GetQueuedAudioSize(device) / (2 * sizeof(float)));
    // A device that stopped taking sound would let the queue grow without end.
    if (queued > rate / 4) {
        SDL_ClearQueuedAudio(device);
        queued = 0;
    }
    return FramesToQueue(dt, queued, rate);
}

void SdlAudioOutput::Submit(const float* stereo, int frames) {
    if (frames <= 0) return;
    if (SDL_QueueAudio(device, stereo, static_cast<Uint32>(frames * 2 * sizeof(float))) != 0) {
        static bool warned = false;
        if (!warned) Log::Write(std::string("audio: queueing failed: ") + SDL_GetError());
        warned = true;
    }
}

}  // namespace cl
