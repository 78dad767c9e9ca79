// A canvas button that does its own hit testing each frame and turns raw
// touches (or the mouse on desktop) into enter, down, hold, clicked, up and
// exit. While held it shrinks with a springy tween and may swap its picture
// or tint; subclasses react through the On... hooks.
//
// The picture is the node's first canvas image; a second canvas image on the
// node, if any, is the tinted one.
#pragma once

#include "platform/Assets.h"
#include "platform/Canvas.h"
#include "platform/Component.h"

#include <memory>

namespace cl {

class ButtonListener : public Behaviour {
public:
    bool scaleOnHold = true;
    std::shared_ptr<Texture> heldTexture;
    Color heldColor = Color::Clear();  // alpha 0: no tint while held
    Color normalColor = Color::White();
    Ref<CanvasImage> imageComponent;     // optional tinted image
    Ref<CanvasImage> rawImageComponent;  // the picture whose texture is swapped
    bool isEnabled = true;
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

}  // namespace cl
