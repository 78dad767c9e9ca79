// The twin of ButtonListener for buttons with a single canvas image: no
// tint, no enable flag, its own isSomeoneSelected, and OnUpdate after the
// input rather than before.
#pragma once

#include "platform/Assets.h"
#include "platform/Canvas.h"
#include "platform/Component.h"

#include <memory>

namespace cl {

class ButtonListenerCS : public Behaviour {
public:
    bool scaleOnHold = true;
    std::shared_ptr<Texture> heldTexture;
    Ref<CanvasImage> imageComponent;  // the picture whose texture is swapped
    std::shared_ptr<Texture> buttonEnter, buttonDown, buttonHold;
    std::shared_ptr<Texture> buttonClicked, buttonUp, buttonExit;
    float ActualWidth = 0;
    float ActualHeight = 0;
    Vec3 ActualScale{1, 1, 1};
    Vec3 PositionBackUp{0, 0, 0};
    int isRecting = 0;
    int isSelected = 0;
    int wasSelected = 0;
    int mouseStatus = 0;

    static int isSomeoneSelected;

    void Awake() final;
    void Start() final;
    void Update() final;

    static void RegisterStatics();

protected:
    virtual void OnAwake() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnButtonEnter() {}
    virtual void OnButtonDown() {}
    virtual void OnButtonHold() {}
    virtual void OnButtonClicked() {}
    virtual void OnButtonUp() {}
    virtual void OnButtonExit() {}

private:
    void ShowPicture(const std::shared_ptr<Texture>& t);
    void Down();
    void Enter();
    void Up();
    void ReleaseWithClick();
    void Exit();
    void SpringBack();
    void HandleTouches(const Rect& r);
    void HandleMouse(const Rect& r);
};

// A ButtonListenerCS that runs a numbered command when clicked.
class ButtonResponderCS : public ButtonListenerCS {
public:
    int buttonNumber = 0;

protected:
    void OnButtonClicked() override;
};

}  // namespace cl
