// The button of almost every menu and HUD screen: a click runs the numbered
// command in buttonNumber (1 new game, 2 help, 3 home, 4 fire, 5 pause,
// 6 resume, 7 rewarded video, 8 next level, 9 next level via the menu,
// 10 give up, 11 ask, 101-104 alert answers, 121 continue, 201/202
// character arrows, 203/204 menu and map).
#pragma once

#include "ui/ButtonListener.h"

namespace cl {

class ButtonResponder : public ButtonListener {
public:
    int buttonNumber = 0;

    // Runs command n without a touch, as a scene event would.
    void ClickButtonNum(int n);
    static void RunCommand(int n);

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnButtonHold() override;
    void OnButtonExit() override;
    void OnButtonClicked() override;
};

}  // namespace cl
