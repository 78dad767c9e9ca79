#include "platform/image/AnimatedImage.h"

#include "platform/Assets.h"
#include "platform/Canvas.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/net/Http.h"

#include <algorithm>

namespace cl {

void AnimatedImagePlayer::Initialise() {
    // The same picture again: keep it playing and report ready once more
    // (next frame, so joins made right after this call hear it too).
    if (animation && fileName == loadedName) {
        StartRoutine(ReportReadyAgain());
        return;
    }
    // A new picture: the old one keeps showing until the new one is ready.
    StartRoutine(Load(fileName, ++loadSerial));
}

Routine AnimatedImagePlayer::ReportReadyAgain() {
    co_await NextFrame();
    RaiseReady();
}

void AnimatedImagePlayer::RaiseReady() {
    const auto copy = joins;
    for (const auto& j : copy)
        if (j.fn && (!j.life || j.life->alive)) j.fn();
}

Routine AnimatedImagePlayer::Load(std::string address, uint64_t serial) {
    auto fetch = Http::GetAnimation(address);
    co_await WaitFor(fetch);
    if (serial != loadSerial) co_return;  // a newer load took over
    if (fetch->reply.error || !fetch->animation) {
        Log::Write("Animated picture " + address + " could not be loaded: " + fetch->reply.errorText);
        co_return;
    }
    animation = fetch->animation;
    loadedName = address;
    frameTime = 0;
    Show(0);
    playing = autoPlay;
    RaiseReady();
}

void AnimatedImagePlayer::OnReady(const Behaviour* owner, std::function<void()> fn) {
    std::erase_if(joins, [](const Join& j) { return j.life && !j.life->alive; });
    joins.push_back({owner ? owner->Life() : nullptr, std::move(fn)});
}

int AnimatedImagePlayer::ReadyJoinCount() const {
    return static_cast<int>(std::count_if(joins.begin(), joins.end(),
                                          [](const Join& j) { return !j.life || j.life->alive; }));
}

std::shared_ptr<Texture> AnimatedImagePlayer::CurrentTexture() const {
    if (!animation || animation->frames.empty()) return nullptr;
    return animation->frames[std::clamp(frame, 0, FrameCount() - 1)];
}

int AnimatedImagePlayer::FrameCount() const { return animation ? static_cast<int>(animation->frames.size()) : 0; }

void AnimatedImagePlayer::Show(int index) {
    frame = index;
    if (auto* img = GetComponent<CanvasImage>()) img->texture = CurrentTexture();
}

void AnimatedImagePlayer::Update() {
    if (!playing || !animation || FrameCount() < 2) return;
    frameTime += Time::unscaledDeltaTime;
    // Several frames may pass in one long frame of the game.
    int guard = FrameCount();
    while (frameTime >= animation->delays[frame] && guard-- > 0) {
        frameTime -= animation->delays[frame];
        if (frame + 1 < FrameCount()) {
            Show(frame + 1);
        } else if (loop) {
            Show(0);
        } else {
            playing = false;
            return;
        }
    }
    if (guard <= 0) frameTime = 0;
}

}  // namespace cl
