#include "platform/window/SdlAudio.h"

#include "platform/Log.h"

#include <dlfcn.h>

#include <algorithm>

namespace cl {

namespace {
extern "C" void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// The sound library prints its own complaints to the terminal (eight lines
// when there is no sound card); SDL loads it the same way, so a handler set
// here quiets them, and the one line below says what matters.
void QuietAlsa() {
    static bool done = false;
    if (done) return;
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);  // kept loaded: the handler must stay
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(IgnoreAlsaMessage);
}

void NoDevice() { Log::Warn(std::string("audio: no sound device (") + SDL_GetError() + "); playing silently"); }
}  // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(int sampleRate) {
    QuietAlsa();
    if (!(SDL_WasInit(SDL_INIT_AUDIO) & SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        NoDevice();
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
        NoDevice();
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
