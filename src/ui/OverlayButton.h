// A button on an overlay image: lit while pressed, normal once the pointer
// leaves it; a release over it is a click. The level's pause, resume and
// restart buttons and the picture-based menu's play and help buttons.
#pragma once

#include "platform/Assets.h"
#include "platform/Component.h"

#include <memory>

namespace cl {

class OverlayButton : public Behaviour {
public:
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

protected:
    virtual std::shared_ptr<Texture> Normal() const = 0;
    virtual std::shared_ptr<Texture> Glow() const = 0;
    virtual bool Answers() const { return true; }
    virtual void Clicked() = 0;
    void Show(const std::shared_ptr<Texture>& t);
    bool Over(Vec2 screenPoint) const;
};

}  // namespace cl
