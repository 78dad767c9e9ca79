// Plays an animated GIF on the canvas image of its node. Give it an address
// as `fileName` and call Initialise: the GIF is fetched and decoded off the
// main thread, the first frame goes on the image, the ready event is raised,
// and (with `autoPlay`) the frames follow each other by their own delays in
// real time, so a paused game does not freeze them. A fetch or decode that
// fails is logged and the player stays empty.
#pragma once

#include "platform/Component.h"
#include "platform/image/ImageDecode.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cl {

class Texture;

class AnimatedImagePlayer : public Behaviour {
public:
    std::string fileName;  // the GIF's address
    bool autoPlay = true;
    bool loop = true;

    // Starts loading fileName; a load already under way is dropped. The
    // picture on show stays until the new one is ready; the same address as
    // the one on show is not fetched again, only reported ready again.
    void Initialise();
    // Joins the ready event; a behaviour owner's joins end when it is destroyed.
    // Joining twice means being called twice.
    void OnReady(const Behaviour* owner, std::function<void()> fn);
    int ReadyJoinCount() const;

    // The frame on the image now, or null before the first picture is ready.
    std::shared_ptr<Texture> CurrentTexture() const;
    bool Ready() const { return animation != nullptr; }
    int FrameIndex() const { return frame; }
    int FrameCount() const;
    void Play() { playing = true; }
    void Pause() { playing = false; }

    void Update() override;

private:
    Routine Load(std::string address, uint64_t serial);
    Routine ReportReadyAgain();
    void RaiseReady();
    std::string loadedName;
    void Show(int index);
    struct Join {
        std::shared_ptr<LifeToken> life;
        std::function<void()> fn;
    };
    std::vector<Join> joins;
    std::shared_ptr<Animation> animation;
    uint64_t loadSerial = 0;
    int frame = 0;
    double frameTime = 0;
    bool playing = false;
};

}  // namespace cl
