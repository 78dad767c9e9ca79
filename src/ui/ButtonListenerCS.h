// The twin of ButtonListener for buttons with a single canvas image: no
// tint, no enable flag, its own isSomeoneSelected, and OnUpdate after the
// input rather than before. The shared input handling is ButtonInput.
#pragma once

#include "ui/ButtonInput.h"

namespace cl {

class ButtonListenerCS : public ButtonInput {
public:
    Ref<CanvasImage> imageComponent;  // the picture whose texture is swapped

    static int isSomeoneSelected;

    ButtonListenerCS() : ButtonInput(isSomeoneSelected) {}

    void Start() final;
    void Update() final;

    static void RegisterStatics();

private:
    CanvasImage* Picture() const override { return imageComponent.Get(); }
};

// A ButtonListenerCS that runs a numbered command when clicked.
class ButtonResponderCS : public ButtonListenerCS {
public:
    int buttonNumber = 0;

protected:
    void OnButtonClicked() override;
};

}  // namespace cl
