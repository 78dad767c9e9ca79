// A canvas button (see ButtonInput) that may also tint a second image while
// held, and that a subclass can switch off through isEnabled.
//
// The picture is the node's first canvas image; a second canvas image on the
// node, if any, is the tinted one.
#pragma once

#include "ui/ButtonInput.h"

namespace cl {

class ButtonListener : public ButtonInput {
public:
    Color heldColor = Color::Clear();  // alpha 0: no tint while held
    Color normalColor = Color::White();
    Ref<CanvasImage> imageComponent;     // optional tinted image
    Ref<CanvasImage> rawImageComponent;  // the picture whose texture is swapped
    bool isEnabled = true;

    static int isSomeoneSelected;

    ButtonListener() : ButtonInput(isSomeoneSelected) {}

    void Start() final;
    void Update() final;

    static void RegisterStatics();

private:
    CanvasImage* Picture() const override { return rawImageComponent.Get(); }
    void Tint(TintMoment moment) override;
};

}  // namespace cl
