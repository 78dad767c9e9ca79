// The button that asks for a rewarded video, or tells the player that none
// is to be had.
#pragma once

#include "shell/ButtonListener.h"

namespace cl {

class RewardVideoButton : public ButtonListener {
public:
    static constexpr const char* kUnavailableHeading = "Video Unavailable!";
    static constexpr const char* kUnavailableText = "Unable to load video.Please Check\nyour Internet Connection.";

    // Bound to the button's press; the lost panel's video command asks the same way.
    static void WatchVideoRequest();

protected:
    void OnButtonClicked() override { WatchVideoRequest(); }
};

}  // namespace cl
