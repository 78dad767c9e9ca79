// A slot frame of the promotion panel: holds one promotion button with its
// pictures and pressable areas. It does nothing by itself.
#pragma once

#include "platform/Component.h"

namespace cl {

class AppPromoButton;

class AppPromoFrame : public Behaviour {
public:
    Ref<AppPromoButton> appPromoButton;
};

// A pressable area of a promotion button: a click on it (pressed and
// released over it) opens the promoted app's store page.
class AppPromoPressArea : public Behaviour {
public:
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

private:
    bool pressed = false;
};

}  // namespace cl
