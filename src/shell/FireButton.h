// The level HUD's fire button: its pointer events drive the hub's fire hooks.
#pragma once

#include "ui/ButtonListener.h"

namespace cl {

class FireButton : public ButtonListener {
protected:
    void OnButtonDown() override;
    void OnButtonEnter() override;
    void OnButtonUp() override;
    void OnButtonExit() override;
};

}  // namespace cl
