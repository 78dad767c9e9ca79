/*
 * Plays clips by moving each live source's position forward and, when an output is installed,
 * summing the voices into a stereo buffer. Sources join and leave the mixer as they go live or
 * stop being live. FrameUpdate either advances by the frame's time or mixes the frames the output
 * wants, and Mix then advances by exactly that much.
 */
#include "platform/Audio.h"

#include "platform/Time.h"

#include <algorithm>
#include <cmath>

namespace cl {

static AudioMixer* Mixer() { return Engine::HasCurrent() ? &Engine::Current().Module<AudioMixer>() : nullptr; }

void AudioSource::Play() {
    playing = clip != nullptr;
    paused = false;
    position = 0;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> c, float volumeScale) {
    if (!c || !IsLive()) return;
    shots.push_back({std::move(c), 0.0, volumeScale});
}

void AudioSource::Stop() {
    playing = false;
    paused = false;
    position = 0;
    shots.clear();
}

// Holds only the own clip; one-shots run on, and IsPlaying stays true until they end.
void AudioSource::Pause() { if (playing) paused = true; }
void AudioSource::UnPause() { paused = false; }
bool AudioSource::IsPlaying() const { return (playing && !paused) || !shots.empty(); }

void AudioSource::OnLiveChanged(bool nowLive) {
    AudioMixer* m = Mixer();
    if (!m) return;
    if (nowLive) {
        m->Add(this);
        // The started flag is never lowered, so playOnAwake acts the first time the source goes
        // live and not when it is switched on again.
        if (playOnAwake && !started) Play();
        started = true;
    } else {
        // The mixer keeps bare pointers, so a source has to leave it before it is destroyed.
        m->Remove(this);
        Stop();
    }
}

void AudioMixer::Add(AudioSource* s) {
    if (std::find(sources.begin(), sources.end(), s) == sources.end()) sources.push_back(s);
}

void AudioMixer::Remove(AudioSource* s) { std::erase(sources, s); }

void AudioMixer::Advance(double seconds) {
    for (AudioSource* s : sources) {
        if (s->playing && !s->paused && s->clip) {
            s->position += seconds * s->pitch;
            const double len = s->clip->Length();
            if (s->position >= len) {
                // Keeps the overshoot so the loop stays in time: at 2.3 s in a 2 s clip it goes on
                // from 0.3 s. A clip of no length ends instead.
                if (s->loop && len > 0) s->position = std::fmod(s->position, len);
                else { s->playing = false; s->position = 0; }
            }
        }
        for (auto& shot : s->shots) shot.position += seconds * s->pitch;
        std::erase_if(s->shots, [](const AudioSource::Shot& sh) { return sh.position >= sh.clip->Length(); });
    }
}

// Adds a clip into the buffer from a position, resampled by rate and pitch.
static void MixClip(float* out, int frames, int rate, const AudioClip& clip, double startSeconds, float pitch,
                    float gain, bool loop) {
    const auto& s = clip.Samples();
    if (s.empty() || gain <= 0) return;
    // Clip samples per output frame: a 22050 Hz clip at pitch 1 into 44100 Hz steps by 0.5, so
    // every second frame falls halfway between two samples.
    const double step = static_cast<double>(clip.SampleRate()) * pitch / rate;
    double pos = startSeconds * clip.SampleRate();
    const double n = static_cast<double>(s.size());
    for (int i = 0; i < frames; ++i, pos += step) {
        if (pos >= n) {
            if (!loop) break;
            pos = std::fmod(pos, n);
        }
        const size_t i0 = static_cast<size_t>(pos);
        // The last sample blends towards the first when looping, which avoids a jump at the seam;
        // otherwise it blends with itself.
        const size_t i1 = (i0 + 1 < s.size()) ? i0 + 1 : (loop ? 0 : i0);
        const float f = static_cast<float>(pos - static_cast<double>(i0));
        const float v = (s[i0] + (s[i1] - s[i0]) * f) * gain;
        out[2 * i] += v;
        out[2 * i + 1] += v;
    }
}

void AudioMixer::Mix(float* stereo, int frames, int rate, double realDt) {
    (void)realDt;
    std::fill(stereo, stereo + 2 * frames, 0.0f);
    for (AudioSource* s : sources) {
        if (s->mute) continue;
        const float gain = s->volume * masterVolume;
        if (s->playing && !s->paused && s->clip) MixClip(stereo, frames, rate, *s->clip, s->position, s->pitch, gain, s->loop);
        for (auto& shot : s->shots) MixClip(stereo, frames, rate, *shot.clip, shot.position, s->pitch, gain * shot.volume, false);
    }
    for (int i = 0; i < 2 * frames; ++i) stereo[i] = std::tanh(stereo[i]);  // soft clip when many sounds pile up
    // Comes after the mixing, which reads from the positions at the start of the block. 441 frames
    // at 44100 Hz advance the voices by 0.01 s.
    Advance(static_cast<double>(frames) / rate);
}

void AudioMixer::FrameUpdate(float) {
    const double dt = Time::unscaledDeltaTime;
    if (!output) {
        Advance(dt);
        return;
    }
    const int frames = output->FramesWanted(dt);
    // The voices stay put here: with an output, positions follow the samples handed over, not the
    // frame clock.
    if (frames <= 0) return;
    buffer.resize(static_cast<size_t>(frames) * 2);
    Mix(buffer.data(), frames, output->SampleRate(), dt);
    output->Submit(buffer.data(), frames);
}

}  // namespace cl
